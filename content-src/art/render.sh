#!/usr/bin/env bash
# Rebuilds every picture of the program from the SVG sources in this folder.
#   creatures/<set>/<id>.svg  drawings, composed with the set's frame into svg/pics/<set>/<id>.svg
#   intf/<name>.svg           interface pictures, each at its own pixel size
# Output: content/pics/<set>/<id>.jpg (256x256) and content/intf_gfx/<name>.jpg.
# With --sheet, also writes a contact sheet of everything to /tmp/creaquiz-art-sheet.png.
# Needs rsvg-convert (librsvg2-bin), ImageMagick and python3.
set -euo pipefail
shopt -s nullglob
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
magick=/usr/bin/convert   # the real ImageMagick, not a stand-in earlier on PATH
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

to_jpeg() { # svg, jpg
    rsvg-convert --format=png -o "$tmp/p.png" "$1"
    # No metadata, no interlacing, always RGB: the same bytes on every rebuild.
    "$magick" "$tmp/p.png" -strip -background black -alpha remove -type TrueColor \
        -interlace none -sampling-factor 2x2 -quality 90 "$2"
}

rm -rf "$here/svg/pics"
python3 "$here/compose.py" "$here/creatures" "$here/svg/pics"
for svg in "$here"/svg/pics/*/*.svg; do
    set_name="$(basename "$(dirname "$svg")")"
    mkdir -p "$root/content/pics/$set_name"
    to_jpeg "$svg" "$root/content/pics/$set_name/$(basename "$svg" .svg).jpg"
done
mkdir -p "$root/content/intf_gfx"
for svg in "$here"/intf/*.svg; do
    to_jpeg "$svg" "$root/content/intf_gfx/$(basename "$svg" .svg).jpg"
done

# Every picture must come out at the size the program's screens are laid out for.
bad=0
check_size() { # jpg, WxH
    local got
    got="$(identify -format '%wx%h' "$1")"
    if [ "$got" != "$2" ]; then echo "wrong size: $1 is $got, expected $2" >&2; bad=1; fi
}
for jpg in "$root"/content/pics/*/*.jpg; do check_size "$jpg" 256x256; done
check_size "$root/content/intf_gfx/backgr.jpg" 1024x512
check_size "$root/content/intf_gfx/wincapt.jpg" 1024x64
check_size "$root/content/intf_gfx/backgr_portrait.jpg" 512x1024
check_size "$root/content/intf_gfx/wincapt_portrait.jpg" 512x64
for n in screen terminal xz; do check_size "$root/content/intf_gfx/$n.jpg" 256x256; done
# The program writes the percentage in large type over the bottom rows of a creature's picture:
# nothing of the creature may be there but its base (class="base": a bust's shoulders, ground,
# water), or the number would hide a beard, a paw or a mouse.
band="$(python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import compose; print(compose.PERCENT_BAND)' "$here")"
python3 "$here/compose.py" --subject "$here/creatures" "$tmp/subject"
for svg in "$tmp"/subject/*/*.svg; do
    rsvg-convert --format=png -o "$tmp/s.png" "$svg"
    # The lowest row with ink of at least a tenth of full cover.
    lowest="$("$magick" "$tmp/s.png" -alpha extract -threshold 10% -format '%@' info: | sed -E 's/^[0-9]+x([0-9]+)\+[0-9]+\+([0-9]+)$/\1 \2/' | awk '{print $1 + $2}')"
    if [ "$lowest" -gt $((256 - band)) ]; then
        echo "in the percentage band: $(basename "$(dirname "$svg")")/$(basename "$svg") reaches row $lowest (the band starts at $((256 - band)))" >&2
        bad=1
    fi
done
[ "$bad" -eq 0 ] || exit 1

if [ "${1:-}" = "--sheet" ]; then
    montage -background '#222' -fill '#ddd' -font DejaVu-Sans -label '%t' -pointsize 11 -geometry 256x256+6+6 -tile 6x \
        "$root"/content/pics/varden/*.jpg "$root"/content/pics/tessor/*.jpg \
        "$root"/content/pics/kolm/*.jpg "$root"/content/intf_gfx/{screen,terminal,xz}.jpg \
        /tmp/creaquiz-art-sheet.png
    echo "contact sheet: /tmp/creaquiz-art-sheet.png"
fi
