#!/usr/bin/env bash
# cmake --install into another prefix under DESTDIR puts every file below
# DESTDIR/PREFIX, nothing elsewhere, and the installed kvf runs there.
#   destdir_test.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
prefix=/opt/korvena-check
DESTDIR="$work/stage" cmake --install "$build" --prefix "$prefix" >"$work/install.log"
outside=$(find "$work/stage" -type f ! -path "$work/stage$prefix/*")
if [ -n "$outside" ]; then
  echo "FAILED: installed outside the prefix: $outside"
  exit 1
fi
root="$work/stage$prefix"
for file in bin/korvena bin/kvf share/korvena/demo/catalog/catalog.sqlite share/korvena/demo/reports/reports.sqlite \
  share/korvena/guide/index.html \
  share/applications/com.nordel.Korvena.desktop share/mime/packages/korvena.xml share/man/man1/kvf.1.gz; do
  [ -e "$root/$file" ] || { echo "FAILED: $prefix/$file is missing"; exit 1; }
done
"$root/bin/kvf" catalog check --catalog "$root/share/korvena/demo/catalog"
echo "installed under DESTDIR$prefix: $(find "$root" -type f | wc -l) files"
