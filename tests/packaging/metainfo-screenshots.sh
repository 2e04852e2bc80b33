#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# metainfo-screenshots.sh METAINFO SOURCE_DIR: every screenshot the metainfo names is a file of the
# repository (made by tools/screenshots), under the path its address ends in.
set -eu
metainfo=$1
src=$2
urls=$(grep -o '<image>[^<]*</image>' "$metainfo" | sed 's|<image>||; s|</image>||')
[ -n "$urls" ] || { echo "FAIL: no screenshots"; exit 1; }
for url in $urls; do
  path=${url#https://raw.githubusercontent.com/ospra/ospra/main/}
  [ "$path" != "$url" ] || { echo "FAIL: $url is not a file of the repository"; exit 1; }
  [ -f "$src/$path" ] || { echo "FAIL: $path is missing"; exit 1; }
done
