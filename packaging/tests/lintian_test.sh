#!/usr/bin/env bash
# lintian on the package the package test built: errors fail, warnings are shown.
#   lintian_test.sh PACKAGE_DIR. Exit 77: skipped.
set -euo pipefail
if ! command -v lintian >/dev/null; then
  echo "SKIPPED: lintian is missing (scripts/install-deps.sh installs it)"
  exit 77
fi
deb=$(ls "$1"/*.deb)
status=0
lintian --allow-root --tag-display-limit 0 "$deb" || status=$?
# lintian ends with 1 when a tag of the fail-on level (error) is reported.
exit $status
