#!/usr/bin/env bash
# Renders the application icons from the gold dragon's picture source.
set -euo pipefail
cd "$(dirname "$0")/.."
src=content-src/art/svg/pics/varden/gold_dragon.svg
mkdir -p packaging/icons
for size in 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$src" -o "packaging/icons/creaquiz-$size.png"
done
