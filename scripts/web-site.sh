#!/usr/bin/env bash
# Lays out the page's folder from a built program (build-web/app) and a content tree.
# Usage: web-site.sh [--public-url URL] CONTENT_DIR SITE_DIR
#   index.html, creaquiz.js, creaquiz.wasm   the page and the program (icon.png its icon)
#   common.data/.js                          configuration, interface pictures, font
#   set-<name>.data/.js                      one questionnaire: its database folder and pictures
#   r/<set>/<creature>.html, .jpg            the page with the creature's preview card (Open
#                                            Graph and Twitter tags) and the card's picture
#   manifest.webmanifest, icons/             installing the page as an app
#   sw.js                                    the service worker: this build's files, offline
# The page fetches the shared package and the chosen questionnaire's only, each with the build's
# version after '?v=' (the project's version and a hash of the files).
# --public-url (or CQ_PUBLIC_URL) is the address the site is served from: the cards then carry
# absolute addresses of their page and picture, as crawlers need them; without it they carry
# neither. The cards are made by creaquiz-tool (CQ_TOOL, else build-web-tool/ or build/) and
# ImageMagick.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
public_url=${CQ_PUBLIC_URL:-}
if [ "${1:-}" = --public-url ]; then
  public_url=$2
  shift 2
fi
content=$(cd "$1" && pwd)
mkdir -p "$2"
site=$(cd "$2" && pwd)
packager=/usr/share/emscripten/tools/file_packager.py
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
tool=${CQ_TOOL:-}
for built in "$root/build-web-tool/tools/creaquiz-tool" "$root/build/tools/creaquiz-tool"; do
  [ -n "$tool" ] || [ ! -x "$built" ] || tool=$built
done
if [ -z "$tool" ]; then
  echo "web-site.sh: no creaquiz-tool (build it, or name it in CQ_TOOL)" >&2
  exit 1
fi
[ -z "$public_url" ] || [[ $public_url == */ ]] || public_url+=/

rm -rf "$site"/*.data "$site"/*.js "$site"/*.wasm "$site"/index.html "$site"/icon.png \
  "$site"/manifest.webmanifest "$site"/icons "$site"/r
cp "$root/build-web/app/creaquiz.js" "$root/build-web/app/creaquiz.wasm" "$site/"
cp "$root/packaging/icons/creaquiz-64.png" "$site/icon.png"
mkdir -p "$site/icons"
cp "$root/packaging/icons/creaquiz-192.png" "$site/icons/icon-192.png"
cp "$root/packaging/icons/creaquiz-512.png" "$site/icons/icon-512.png"
cp "$root/packaging/icons/creaquiz-maskable-512.png" "$site/icons/icon-maskable-512.png"
cp "$root/packaging/web/manifest.webmanifest" "$site/"

# Which set each variant's ?variant= fetches, and, without one, the set the shipped
# configuration chooses: the program's own reader tells both (devtools/variant_sets.cpp).
{
  read -r variant_sets
  read -r default_set
} < <(cd "$content" && node "$root/build-web/devtools/variant-sets.js")

# One package: its .data file and the script that fetches it into the program's file system.
# The packager's reminders go unshown unless it fails.
pack() {
  local said
  if ! said=$(cd "$site" && /usr/bin/python3 "$packager" "$@" 2>&1 >/dev/null); then
    echo "$said" >&2
    exit 1
  fi
}
pack common.data --preload "$content/config@/config" "$content/intf_gfx@/intf_gfx" \
  --js-output=common.js
sets=()
for dir in "$content"/database/*/; do
  set=$(basename "$dir")
  sets+=("$set")
  args=("$content/database/$set@/database/$set")
  [ -d "$content/pics/$set" ] && args+=("$content/pics/$set@/pics/$set")
  pack "set-$set.data" --preload "${args[@]}" --js-output="set-$set.js"
done

# The build's version: the project's, and what tells these files from any other build's.
version=$(sed -n 's/^project(creaquiz VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
version+=-$( (cd "$site" && cat creaquiz.js creaquiz.wasm ./*.data ./*.js icon.png icons/* \
  manifest.webmanifest) | cat - "$root/app/backends/web.html" "$root/packaging/web/sw.js" \
  <(echo "$public_url") | sha256sum | cut -c1-12)

# The page, and a copy of it for each creature with its card; creaquiz-tool reads the
# questionnaires with the program's own readers and says which pictures to make.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed -e "s/@VARIANT_SETS@/$variant_sets/" -e "s/@DEFAULT_SET@/$default_set/g" -e "s/@BUILD@/$version/g" \
  "$root/app/backends/web.html" >"$work/page.html"
# The page's relative addresses stay at the site's root when a result changes the address.
sed 's|^<!--@CARD@-->$|<base href="./">|' "$work/page.html" >"$site/index.html"
"$tool" --root "$content" cards --page "$work/page.html" --site "$site" \
  ${public_url:+--public-url "$public_url"} >"$work/cards.tsv"
[ -n "$public_url" ] ||
  echo "web-site.sh: no public address (--public-url): the preview cards name no page or picture" >&2

# A card's picture, 1200 x 630: the creature's picture scaled up in a gold frame on the left,
# its name (as large as its longest word allows) and its short description on the right, on
# the page's night. Texts go to ImageMagick as arguments, where '%' and '\' are its own.
im=/usr/bin/convert
fonts=/usr/share/fonts/truetype/paratype
quoted() {
  local s=${1//\\/\\\\}
  printf '%s' "${s//%/%%}"
}
$im -size 1200x630 gradient:'#211c38-#0e0c15' \
  \( -size 1200x630 xc:black -seed 11 +noise Random -channel R -separate +channel \
     -threshold 99.93% -morphology Dilate Disk:1 -blur 0x0.7 -background '#d8d0f0' -alpha shape \
     -channel A -evaluate multiply 0.5 +channel \) -compose over -composite \
  \( -size 900x900 radial-gradient:'#f0c86e38-#f0c86e00' \) -gravity West -geometry -130+0 \
  -compose over -composite "$work/night.png"
# The lines of a text in a font and size, none wider than the room (pixels). ImageMagick's own
# wrapping (caption:) breaks lines at no-break spaces and garbles the letters around them, so the
# lines are made here from the widths of the words (with what no-break spaces join to them) and
# of a space, measured in one call.
lines() {
  local font=$1 size=$2 room=$3 text=$4 words=() labels=() widths=() word i line='' width=0 space
  read -r -a words <<<"$text"
  [ ${#words[@]} -gt 0 ] || return 0
  for word in "${words[@]}"; do labels+=("label:$(quoted "$word")"); done
  mapfile -t widths < <($im -font "$font" -pointsize "$size" label:'a a' label:aa "${labels[@]}" \
    -format '%w\n' info:)
  space=$((widths[0] - widths[1]))
  for i in "${!words[@]}"; do
    word=${words[i]}
    if [ -n "$line" ] && [ $((width + space + widths[i + 2])) -gt "$room" ]; then
      printf '%s\n' "$line"
      line=''
    fi
    if [ -n "$line" ]; then
      line+=" $word"
      width=$((width + space + widths[i + 2]))
    else
      line=$word
      width=${widths[i + 2]}
    fi
  done
  printf '%s' "$line"
}
card() {
  local out=$1 picture=$2 name=$3 description=$4 parts=() words=() word widest size
  if [ -n "$picture" ]; then
    picture=$content/$picture
  elif [ -f "$content/intf_gfx/xz.jpg" ]; then
    picture=$content/intf_gfx/xz.jpg # the program's picture for no creature
  else
    picture=xc:'#221c2c'
  fi
  # The name as large as its longest word allows, at most 84 points.
  read -r -a parts <<<"$name"
  for word in "${parts[@]}"; do words+=("label:$(quoted "$word")"); done
  size=84
  if [ ${#words[@]} -gt 0 ]; then
    widest=$($im -font "$fonts/PTS75F.ttf" -pointsize 100 "${words[@]}" -format '%w\n' info: |
      sort -n | tail -1)
    [ $((100 * 500 / widest)) -ge $size ] || size=$((100 * 500 / widest))
  fi
  name=$(lines "$fonts/PTS75F.ttf" "$size" 500 "$name")
  description=$(lines "$fonts/PTS55F.ttf" 33 500 "$description")
  [ -n "$name" ] || name=' ' # ImageMagick makes no label of nothing
  [ -n "$description" ] || description=' '
  $im "$work/night.png" \
    \( "$picture" -filter Lanczos -resize 500x500 -unsharp 0x0.8+0.5+0 \
       -background '#15121c' -gravity center -extent 500x500 \
       -bordercolor '#15121c' -border 4 -bordercolor '#c8a860' -border 5 \
       \( +clone -background black -shadow 70x14+0+10 \) +swap -background none -layers merge \
       +repage \) -gravity West -geometry +58+4 -compose over -composite \
    \( -background none -fill '#f0c86e' -font "$fonts/PTS75F.ttf" -pointsize "$size" \
       -interline-spacing -8 label:"$(quoted "$name")" \
       \( -size 500x30 xc:none -fill '#c8a860' -draw 'rectangle 2,14 110,16' \) \
       \( +size -background none -fill '#e8dcc0' -font "$fonts/PTS55F.ttf" -pointsize 33 \
          -interline-spacing 3 label:"$(quoted "$description")" \) \
       -background none -gravity NorthWest -append \) -gravity West -geometry +636-12 \
    -compose over -composite \
    \( +size -background none -fill '#c8a860' -font "$fonts/PTS55F.ttf" -pointsize 26 \
       label:'creaquiz · какое вы существо?' \) -gravity SouthWest -geometry +636+52 \
    -compose over -composite -quality 88 -sampling-factor 4:4:4 "$site/$out"
}
# Two at a time on two cores and more, each the only user of its output.
while IFS=$'\t' read -r out picture name description; do
  card "$out" "$picture" "$name" "$description" &
  [ "$(jobs -rp | wc -l)" -lt "$(nproc)" ] || wait -n
done <"$work/cards.tsv"
wait
while IFS=$'\t' read -r out _; do
  [ -s "$site/$out" ] || { echo "web-site.sh: the card picture $out was not made" >&2; exit 1; }
done <"$work/cards.tsv"

# The service worker, with this build's version and files: what every visit needs, and for each
# questionnaire its package and its creatures' pages.
json_list() {
  local first=1 f
  printf '['
  for f in "$@"; do
    [ $first = 1 ] || printf ', '
    printf '"%s"' "$f"
    first=0
  done
  printf ']'
}
core=(./ "creaquiz.js?v=$version" "creaquiz.wasm?v=$version" "common.js?v=$version"
  "common.data?v=$version" icon.png manifest.webmanifest icons/icon-192.png icons/icon-512.png
  icons/icon-maskable-512.png)
by_set="{"
for set in "${sets[@]}"; do
  files=("set-$set.js?v=$version" "set-$set.data?v=$version")
  while IFS=$'\t' read -r out _; do
    [[ $out == r/$set/* ]] && files+=("${out%.jpg}.html")
  done <"$work/cards.tsv"
  [ "$by_set" = "{" ] || by_set+=", "
  by_set+="\"$set\": $(json_list "${files[@]}")"
done
by_set+="}"
CORE=$(json_list "${core[@]}") SETS=$by_set VERSION=$version /usr/bin/python3 -c '
import os, sys
text = open(sys.argv[1], encoding="utf-8").read()
for key in ("VERSION", "CORE", "SETS"):
    text = text.replace("@" + key + "@", os.environ[key])
open(sys.argv[2], "w", encoding="utf-8").write(text)
' "$root/packaging/web/sw.js" "$site/sw.js"
echo "site: $site (version $version)"
