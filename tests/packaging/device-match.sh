#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# device-match.sh built TABLE RULE METAINFO: the built udev rule and metainfo name every mouse of the
#   device table, each once, and nothing else; udevadm checks the rule where it can.
# device-match.sh generator CMAKE SOURCE_DIR: the generator follows tables that differ from the shipped
#   one - another mouse, a mouse listed twice, short ids, entries past deviceCount, a broken entry.
#
# The table is read here with awk, not with the generator's CMake code, so that a fault in how the
# generator reads it shows up as a difference.
set -eu
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# ids TABLE: vid:pid of the entries [0] ... [deviceCount-1] as udev spells them (four lower-case
# digits), each once.
ids() {
  awk '
    { sub(/\r$/, ""); gsub(/^[ \t]+|[ \t]+$/, "") }
    /^\[.*\]$/ { section = substr($0, 2, length($0) - 2); next }
    index($0, "=") {
      key = substr($0, 1, index($0, "=") - 1); sub(/[ \t]+$/, "", key)
      value = substr($0, index($0, "=") + 1); sub(/^[ \t]+/, "", value)
      if (section == "common" && key == "deviceCount") count = value
      if (key == "vid" || key == "pid") id[section, key] = value
    }
    END { for (i = 0; i < count; i++) print id[i, "vid"], id[i, "pid"] }' "$1" |
  while read -r vid pid; do printf '%04x:%04x\n' "0x$vid" "0x$pid"; done | sort -u
}

# covers LABEL TABLE RULE METAINFO: one rule line and one modalias for each mouse of TABLE, no others.
covers() {
  label=$1 mice=$(ids "$2") rule=$3 metainfo=$4
  [ -n "$mice" ] || { fail "$label: the table names no mouse"; return; }
  for id in $mice; do
    vid=${id%:*} pid=${id#*:}
    grep -qxF "KERNEL==\"hidraw*\", SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"$vid\", ATTRS{idProduct}==\"$pid\", TAG+=\"uaccess\"" "$rule" \
      || fail "$label: the rule lacks $id"
    alias=usb:$(echo "v${vid}p$pid" | tr a-f A-F)
    grep -qF "<modalias>$alias*</modalias>" "$metainfo" || fail "$label: the metainfo lacks $alias*"
  done
  n=$(echo "$mice" | wc -l)
  lines=$(grep -cv '^#\|^$' "$rule" || true)
  [ "$lines" -eq "$n" ] || fail "$label: the rule has $lines lines besides its comments, for $n mice"
  lines=$(grep -c '<modalias>' "$metainfo" || true)
  [ "$lines" -eq "$n" ] || fail "$label: the metainfo has $lines modaliases, for $n mice"
}

case $1 in
built)
  covers "built files" "$2" "$3" "$4"
  # udevadm verify arrived with systemd 253; older ones have no offline check of a rule.
  if command -v udevadm >/dev/null && udevadm verify --help >/dev/null 2>&1; then
    udevadm verify --resolve-names=never "$3" || fail "udevadm verify $3"
  fi
  ;;
generator)
  cmake=$2 src=$3
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # name | deviceCount | entry added after the shipped ones | the mice the outputs name, or "fails"
  while IFS='|' read -r name count entry expect; do
    table=$work/table rule=$work/rule metainfo=$work/metainfo
    rm -f "$rule" "$metainfo"
    { sed "s/^deviceCount=.*/deviceCount=$count/" "$src/modules/setting/apConfig.bin"; printf '%b\n' "$entry"; } >"$table"
    if "$cmake" -DTABLE="$table" -DRULE_TEMPLATE="$src/packaging/70-ospra.rules.in" -DRULE="$rule" \
                -DMETAINFO_TEMPLATE="$src/packaging/io.github.ospra.Ospra.metainfo.xml.in" -DMETAINFO="$metainfo" \
                -P "$src/cmake/generate-udev.cmake" >"$work/log" 2>&1; then
      if [ "$expect" = fails ]; then
        fail "$name: the generator accepted the table"
        continue
      fi
      covers "$name" "$table" "$rule" "$metainfo"
      lines=$(grep -cv '^#\|^$' "$rule" || true)
      [ "$lines" -eq "$expect" ] || fail "$name: $lines rule lines, not $expect"
    elif [ "$expect" != fails ]; then
      fail "$name: the generator failed: $(cat "$work/log")"
    elif [ -e "$rule" ] || [ -e "$metainfo" ]; then
      fail "$name: the generator failed but left output behind"
    fi
  done <<'EOF'
a third mouse|3|[2]\nvid=1234\npid=abcd|3
a mouse listed twice, in capitals|3|[2]\nvid=04D9\npid=A1EE|2
ids without leading zeros|3|[2]\nvid=4d9\npid=1|3
an entry past deviceCount|2|[2]\nvid=1234\npid=abcd|2
an entry without a pid|3|[2]\nvid=1234|fails
an entry with a pid that is not hexadecimal|3|[2]\nvid=1234\npid=12g4|fails
EOF
  ;;
*)
  echo "usage: device-match.sh built TABLE RULE METAINFO | generator CMAKE SOURCE_DIR" >&2
  exit 2
  ;;
esac
[ "$failures" -eq 0 ]
