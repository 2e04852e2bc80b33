#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# deb-roundtrip.sh BUILD_DIR VERSION: packs the built tree as a .deb (cpack), installs it with dpkg into
# an empty root, runs the installed ospractl as a user without settings, upgrades to a repacked newer
# package whose device table and translation changed and checks that the user sees them with their own
# profile and macro untouched, removes the package and checks that none of its files is left.
#
# cpack would first run the build tree's preinstall step, which visits every target of a tree with the
# tests in it (about four minutes on two busy cores) though nothing is left to build. The tree is
# installed (stripped, as cpack strips it) into a staging folder instead and cpack packs that folder:
# the same files, the same control data, in seconds.
set -eu
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$work/stage" --strip >"$work/install.log" 2>&1 \
  || { cat "$work/install.log"; fail "cmake --install"; }
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" -D CPACK_INSTALL_CMAKE_PROJECTS= \
      -D "CPACK_INSTALLED_DIRECTORIES=$work/stage;usr" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/*.deb)
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libqt6core6 libqt6quick6 libhidapi-hidraw0 libudev1 qml6-module-qtquick qt6-translations-l10n; do
  echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib"
done

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/ospra ./usr/bin/ospractl ./usr/lib/udev/rules.d/70-ospra.rules \
            ./usr/share/ospra/modules/setting/apConfig.bin ./usr/share/man/man1/ospra.1.gz \
            ./usr/share/man/man1/ospractl.1.gz ./usr/share/doc/ospra/copyright \
            ./usr/share/doc/ospra/changelog.gz ./usr/share/applications/io.github.ospra.Ospra.desktop \
            ./usr/share/metainfo/io.github.ospra.Ospra.metainfo.xml \
            ./usr/share/bash-completion/completions/ospractl ./usr/share/zsh/vendor-completions/_ospractl \
            ./usr/share/icons/hicolor/scalable/apps/io.github.ospra.Ospra.svg \
            ./usr/share/icons/hicolor/symbolic/apps/io.github.ospra.Ospra-symbolic.svg; do
  echo "$files" | grep -qx "$path" || fail "the package lacks $path"
done
echo "$files" | grep -q "tst_\|bench" && fail "the package holds tests or benchmarks"

# The changelog's newest entry is this version: a release that forgets it ships a stale history.
top=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/ospra/changelog.gz | gzip -dc | head -1)
[ "$top" = "ospra ($version) unstable; urgency=medium" ] || fail "the changelog begins '$top', not version $version"

# lintian, as a distribution runs it, finds nothing but the tags the README names and justifies:
#   binary-has-unneeded-section .comment: the compiler's name in the executables, which cmake's and
#   cpack's strip keep (a Debian source package's dh_strip removes it).
accepted='binary-has-unneeded-section'
lintian --pedantic --display-info --display-experimental --tag-display-limit 0 --fail-on none "$deb" \
  >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian did not run"; }
found=$(grep '^[EWIPX]: ' "$work/lintian.log" | awk '{print $3}' | grep -vx "$accepted" || true)
[ -z "$found" ] || { cat "$work/lintian.log"; fail "lintian: $(echo $found)"; }

root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
dpkg="dpkg --root=$root --force-depends --force-not-root --force-bad-path --log=/dev/null"
$dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; }

[ "$("$root/usr/bin/ospractl" --version)" = "ospractl $version" ] || fail "ospractl --version"
home=$work/home
mkdir -p "$home"
user() { HOME=$home XDG_DATA_HOME= XDG_CONFIG_HOME= LANGUAGE= LC_ALL= LC_MESSAGES= LANG=C.UTF-8 "$root/usr/bin/ospractl" "$@"; }
out=$(user --emulate 553 devices) || fail "ospractl --emulate 553 devices: $out"
echo "$out"
echo "$out" | grep -q "selected" || fail "the installed ospractl selects no mouse"
mine=$home/.local/share/ospra/modules
[ -f "$mine/setting/apConfig.bin" ] || fail "no per-user settings were made"
[ -z "$(find "$mine" -path "$mine/i18n" -o -name 'p[0-9D]*.bin' -o -name 'apConfigD.bin')" ] \
  || fail "factory files were copied into the user's folder: $(find "$mine" -type f)"

# The user changes a profile and makes a macro.
user set mouse/reportRate 1 >/dev/null || fail "ospractl set"
user macro create Burst >/dev/null || fail "ospractl macro create"
profile=$(cat "$mine/setting/p1.bin") && macro=$(cat "$mine/macro/Burst.bin") || fail "the user's files were not written"

# A newer package: a device entry and a translation changed. The user had started the older one.
next=$work/next
dpkg-deb -R "$deb" "$next"
sed -i 's/^pid=a1ee$/pid=a1ef/' "$next/usr/share/ospra/modules/setting/apConfig.bin"
sed -i 's/^0=Gun editor$/0=Recoil editor/' "$next/usr/share/ospra/modules/i18n/English.ini"
sed -i "s/^Version: .*/Version: $version+next1/" "$next/DEBIAN/control"
(cd "$next" && find usr -type f -exec md5sum {} + >DEBIAN/md5sums)
dpkg-deb --root-owner-group -b "$next" "$work/next.deb" >/dev/null || fail "repacking the newer package"
$dpkg -i "$work/next.deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i of the newer package"; }
[ "$(user global get 1/pid)" = "a1ef" ] || fail "the newer device entry does not reach the user: $(user global get 1/pid)"
[ "$(user lang gunControl | head -1)" = "$(printf '0\tRecoil editor')" ] \
  || fail "the newer translation does not reach the user: $(user lang gunControl | head -1)"
[ "$(user get mouse/reportRate)" = "1" ] || fail "the user's profile change is lost"
[ "$(cat "$mine/setting/p1.bin")" = "$profile" ] || fail "the user's profile changed with the upgrade"
[ "$(cat "$mine/macro/Burst.bin")" = "$macro" ] || fail "the user's macro changed with the upgrade"
user macro list | grep -qx Burst || fail "the user's macro is not listed after the upgrade"

$dpkg -P ospra >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -P"; }
left=$(cd "$root" && find . -path ./var/lib/dpkg -prune -o ! -type d -print)
[ -z "$left" ] || fail "left after removal: $left"
left=$(cd "$root" && find . -mindepth 1 -path ./var -prune -o -type d -print)
[ -z "$left" ] || fail "directories left after removal: $left"
echo "installed, ran and removed cleanly"
