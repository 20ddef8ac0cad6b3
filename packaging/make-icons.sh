#!/usr/bin/env bash
# Renders the application icons from the gold dragon's picture source.
set -euo pipefail
cd "$(dirname "$0")/.."
src=content-src/art/svg/pics/varden/gold_dragon.svg
mkdir -p packaging/icons
for size in 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$src" -o "packaging/icons/creaquiz-$size.png"
done

# The page's icons (the web app manifest's), made from the 256-pixel icon: 192 and 512 pixels,
# and a maskable one for home screens that cut icons into a shape of their own. Every such shape
# keeps the middle circle of 80 %, so the maskable one holds the icon at 75 % with soft edges
# over a blurred copy of itself that fills the rest.
icon=packaging/icons/creaquiz-256.png
for size in 192 512; do
  /usr/bin/convert "$icon" -filter Lanczos -resize "${size}x$size" "packaging/icons/creaquiz-$size.png"
done
/usr/bin/convert \( "$icon" -filter Lanczos -resize 512x512 -blur 0x16 \) \
  \( "$icon" -filter Lanczos -resize 384x384 \
     \( -size 384x384 xc:black -fill white -draw 'roundrectangle 14,14 369,369 60,60' -blur 0x12 \) \
     -alpha off -compose CopyOpacity -composite \) \
  -compose over -gravity center -composite -background white -flatten \
  packaging/icons/creaquiz-maskable-512.png
