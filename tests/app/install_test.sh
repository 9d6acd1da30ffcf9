#!/usr/bin/env bash
# Installs the built game into a scratch prefix and checks it as a desktop would: the entry
# validates, every icon size is there, and the installed game finds its own data and starts.
set -euo pipefail
BUILD="$1"
PREFIX="$(mktemp -d)"
trap 'rm -rf "$PREFIX"' EXIT
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null
ENTRY="$PREFIX/share/applications/kindwater.desktop"
desktop-file-validate "$ENTRY"
grep -q '^Icon=kindwater$' "$ENTRY"
for n in 16 24 32 48 64 128 256 512; do
  icon="$PREFIX/share/icons/hicolor/${n}x${n}/apps/kindwater.png"
  [ -s "$icon" ] || { echo "missing $icon"; exit 1; }
  # A PNG of the size its folder names (width and height sit at bytes 16 to 23).
  size=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4, $7*256+$8}')
  [ "$size" = "$n $n" ] || { echo "$icon is $size, not $n x $n"; exit 1; }
done
# The installed game must read the installed data, not the build's: run it from the prefix with
# the build folder out of reach of its fallbacks.
DATA="$PREFIX/play"
env -u KINDWATER_DATA_DIR "$PREFIX/bin/kindwater" --headless --fast --frames 300 --data-dir "$DATA"
grep -q "启动完成" "$DATA/logs/kindwater.log"
grep -qF "Shipped data: $PREFIX/share/kindwater/data" "$DATA/logs/kindwater.log"
