#!/usr/bin/env bash
# Starts the desktop program on a per-user demo installation, made when missing:
#   $XDG_DATA_HOME/korvena/demo (default ~/.local/share/korvena/demo)
#     catalog/   the demo catalog (catalog.sqlite) and KVFurniture.ini with the demo firm
#     server/    Orders/ (the demo orders), Selection/ (the demo selection), Registry/
#     reports/   the report folder
#     temp/      base of the per-run temporary folders
# registered as the default database configuration "Демо". Without a display
# it runs the command-line demo instead.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
repo=$(cd "$(dirname "$0")/.." && pwd)
kvf="$build/src/cli/kvf"
korvena="$build/src/app/korvena"
demo="${XDG_DATA_HOME:-$HOME/.local/share}/korvena/demo"

# The same operation as the program's first start: makes what is missing,
# refreshes the catalog and the report folder from a newer build, registers
# "Демо" when it is new and lists the demo orders in a new registry.
echo "The demo installation: $("$kvf" demo install --target "$demo")"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (DISPLAY and WAYLAND_DISPLAY are empty): running the command-line demo instead."
  out="$demo/cli-demo"
  mkdir -p "$out"
  cp "$repo/data/demo/orders/flat.kfo370" "$out/flat.kfo370"
  echo "Recalculating the demo order $out/flat.kfo370 against the demo catalog"
  "$kvf" order recalc "$out/flat.kfo370" --catalog "$demo/catalog"
  first=$("$kvf" order dump "$out/flat.kfo370" | sed -n 's/^ *"No": "\(.*\)",*$/\1/p' | head -n 1)
  "$kvf" sketch "$out/flat.kfo370" --pos "$first" --png "$out/flat-position-$first.png"
  echo "The recalculated order: $out/flat.kfo370 (kvf order dump shows it as JSON)"
  echo "The sketch of its position $first: $out/flat-position-$first.png"
  exit 0
fi
exec "$korvena"
