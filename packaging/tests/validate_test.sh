#!/usr/bin/env bash
# Runs one desktop-file validator if it is there.
#   validate_test.sh TOOL [ARGS...] FILE. Exit 77: skipped.
set -euo pipefail
if ! command -v "$1" >/dev/null; then
  echo "SKIPPED: $1 is missing (scripts/install-deps.sh installs it)"
  exit 77
fi
exec "$@"
