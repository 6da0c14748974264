#!/usr/bin/env bash
# The MIME types recognise the demo files by name and, renamed, by content.
#   mime_test.sh MIME_XML DEMO_SOURCE_DIR WORK_DIR. Exit 77: skipped.
set -euo pipefail
xml=$1 demo=$2 work=$3
for tool in update-mime-database gio; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is missing (scripts/install-deps.sh installs it)"
    exit 77
  fi
done
rm -rf "$work"
mkdir -p "$work/share/mime/packages" "$work/files"
cp "$xml" "$work/share/mime/packages/korvena.xml"
export XDG_DATA_HOME="$work/share" XDG_DATA_DIRS="$work/share:/usr/share"
update-mime-database "$work/share/mime"

status=0
check() { # FILE EXPECTED_TYPE
  local type
  type=$(gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p')
  if [ "$type" = "$2" ]; then
    echo "ok: $(basename "$1") is $type"
  else
    echo "FAILED: $(basename "$1") is \"$type\", not $2"
    status=1
  fi
}
while read -r file type; do
  check "$demo/$file" "$type"
  # Without its extension the file is known by its first bytes.
  cp "$demo/$file" "$work/files/$(basename "$file" | cut -d. -f1)-renamed"
  check "$work/files/$(basename "$file" | cut -d. -f1)-renamed" "$type"
done <<'LIST'
orders/flat.kfo370 application/x-korvena-order
selections/mixed.kfs370 application/x-korvena-selection
reports/offer.kfr application/x-korvena-report
reports/materials.kfr application/x-korvena-report
LIST
exit $status
