#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# man-warnings.sh MAN PAGE: formats PAGE as man shows it on an 80-column terminal and fails on any
# warning (a line that cannot be broken, an unknown request, a bad escape).
set -u
warnings=$(MANWIDTH=80 "$1" --warnings -l "$2" 2>&1 >/dev/null)
status=$?
if [ $status -ne 0 ] || [ -n "$warnings" ]; then
  echo "man -l $2 (status $status):"
  echo "$warnings"
  exit 1
fi
