#!/usr/bin/env bash
# Builds the Debian package from the built tree, unpacks it into a temporary
# root and runs the programs found there on the demo data they ship with.
#   package_test.sh BUILD_DIR WORK_DIR VERSION
# Leaves the package in WORK_DIR/pkg for the lintian check. Exit 77: skipped.
set -euo pipefail
build=$1 work=$2 version=$3

for tool in cpack dpkg-deb dpkg-shlibdeps file; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is missing (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

rm -rf "$work"
mkdir -p "$work"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/pkg/*.deb)
echo "package: $deb ($(du -k "$deb" | cut -f1) KiB)"

fail() { echo "FAILED: $*" >&2; exit 1; }

# Dependencies computed from the binaries.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libqt6widgets6 libsqlite3-0 libc6; do
  grep -q "$lib" <<<"$depends" || fail "the dependencies lack $lib"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
share="$root/usr/share"
for file in bin/korvena bin/kvf share/applications/com.nordel.Korvena.desktop \
  share/metainfo/com.nordel.Korvena.metainfo.xml share/mime/packages/korvena.xml \
  share/icons/hicolor/scalable/apps/korvena.svg share/icons/hicolor/48x48/apps/korvena.png \
  share/man/man1/kvf.1.gz share/man/man1/korvena.1.gz share/doc/korvena/copyright \
  share/korvena/demo/catalog/catalog.sqlite share/korvena/demo/catalog/KVFurniture.ini \
  share/korvena/demo/reports/reports.sqlite share/korvena/demo/reports/offer.kfr \
  share/korvena/demo/orders/flat.kfo370 share/korvena/demo/selections/mixed.kfs370; do
  [ -e "$root/usr/$file" ] || fail "the package lacks /usr/$file"
done

# The programs run from the unpacked root with the libraries of the system.
kvf="$root/usr/bin/kvf"
korvena="$root/usr/bin/korvena"
[ "$("$kvf" --version)" = "$version" ] || fail "kvf --version printed \"$("$kvf" --version)\", not $version"
[ "$("$korvena" --version)" = "$version" ] || fail "korvena --version printed \"$("$korvena" --version)\""
"$kvf" demo sweep --catalog "$share/korvena/demo/catalog" >"$work/sweep.log" || { cat "$work/sweep.log"; fail "demo sweep"; }
tail -n 1 "$work/sweep.log"

# A user of the installed program: own settings, a copy of the demo data as
# the working configuration, then the desktop program up to its main window.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen
unset KORVENA_REGISTRY KORVENA_DEMO_DIR
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
demo="$work/home/demo"
mkdir -p "$demo/server/Orders" "$demo/temp"
cp -r "$share/korvena/demo/catalog" "$share/korvena/demo/reports" "$demo/"
cp "$share/korvena/demo/orders/"*.kfo370 "$demo/server/Orders/"
"$kvf" config add "Демо" --catalog "$demo/catalog" --server "$demo/server" --reports "$demo/reports" \
  --temp "$demo/temp" --default
caption=$(timeout 60 "$korvena" --start-check --nopresentation) || fail "korvena --start-check ended with $?"
echo "main window: $caption"
grep -q "Korvena ФУРНИТУРА" <<<"$caption" || fail "the main window's caption is \"$caption\""
echo "the installed package works"
