#!/usr/bin/env bash
# Installs the built program into a temporary prefix, as a packager or `sudo cmake --install` would,
# and checks that it is whole there: program, data, menu entry, icons, file types and manual page, and
# that the installed program finds its data under that prefix.
#
#   install_test.sh BUILD_FOLDER
set -euo pipefail

build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() {
  echo "install test: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log" >&2; fail "cmake --install failed"; }

for f in bin/warpcraft \
  share/warpcraft/English.tdw share/warpcraft/Korean.tdw share/warpcraft/Chinese.tdw \
  share/warpcraft/splash.bmp share/warpcraft/cell.bmp share/warpcraft/examples/locknit.trc \
  share/applications/warpcraft.desktop share/mime/packages/warpcraft.xml \
  share/icons/hicolor/scalable/apps/warpcraft.svg share/man/man1/warpcraft.1; do
  [ -s "$prefix/$f" ] || fail "$f is missing or empty"
done
for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/warpcraft.png
  [ -s "$icon" ] || fail "the ${size}px icon is missing"
  # A PNG holds its width and height at bytes 16..23.
  dims=$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')
  [ "$dims" = "$(printf '%08x%08x' "$size" "$size")" ] || fail "the ${size}px icon is $dims"
done

desktop-file-validate "$prefix/share/applications/warpcraft.desktop" || fail "the menu entry is not valid"
grep -q '^Exec=warpcraft %f$' "$prefix/share/applications/warpcraft.desktop" || fail "the menu entry does not pass a file"
# update-mime-database refuses a package it cannot parse.
update-mime-database "$prefix/share/mime" 2>"$work/mime.log" || { cat "$work/mime.log" >&2; fail "the file types are not valid"; }
for type in x-warpcraft-design x-warpcraft-design+json x-warpcraft-yarn-design; do
  grep -q "application/$type" "$prefix/share/mime/types" || fail "file type application/$type is not registered"
done
grep -q -- '-chart' "$prefix/share/man/man1/warpcraft.1" || fail "the manual page does not list the options"

# The installed program, with a user of its own and no display, reads an installed example ...
export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config TMPDIR=$work
unset DISPLAY WAYLAND_DISPLAY WARPCRAFT_DATA_DIR WARPCRAFT_DATA_SOURCE XDG_RUNTIME_DIR || true
mkdir -p "$HOME"
info=$("$prefix/bin/warpcraft" --info "$prefix/share/warpcraft/examples/locknit.trc") || fail "--info failed"
grep -q '^Guide bars: ' <<<"$info" || fail "--info printed no summary: $info"
# ... and its demo draws the examples shipped under the prefix.
"$prefix/bin/warpcraft" >"$work/demo.log" 2>&1 || { cat "$work/demo.log" >&2; fail "the demo failed"; }
grep -q "example designs of $prefix/share/warpcraft/examples" "$work/demo.log" \
  || { cat "$work/demo.log" >&2; fail "the installed program did not take its data from the prefix"; }
pictures=$(find "$work/warpcraft-demo" -name '*.png' | wc -l)
[ "$pictures" -ge 2 ] || fail "the demo drew $pictures pictures"
echo "install test: installed into $prefix and checked"
