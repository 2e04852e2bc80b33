#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# completion.sh SOURCE_DIR: what the bash completion offers at the places a user presses Tab, and
# that the zsh completion parses.
set -u
. /usr/share/bash-completion/bash_completion
. "$1/packaging/completions/ospractl.bash"
zsh -n "$1/packaging/completions/_ospractl" || { echo "FAIL: the zsh completion does not parse"; exit 1; }

failures=0
# expect "OFFERED" WORD...: Tab after the last word offers OFFERED.
expect()
{
    local want=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    "_$1"
    if [[ "${COMPREPLY[*]}" != "$want" ]]; then
        echo "FAIL: '$*' offers '${COMPREPLY[*]}', not '$want'"
        failures=$((failures + 1))
    fi
}

expect "profile" ospractl pro
expect "profile" ospractl --data-dir /tmp --emulate 553 pro
expect "list use switch export import reset copy" ospractl profile ""
expect "dpi dpi-stage" ospractl help dp
expect "--json" ospractl --js
expect "get set" ospractl global ""
expect "125 250 500 1000" ospractl rate ""
expect "560 560,encoded 560,report=64" ospractl --emulate 56
expect "--hidden" ospra --hi
expect "" ospractl devices ""
exit $((failures > 0))
