#!/usr/bin/env bash
# Lays out the page's folder from a built program (build-web/app) and a content tree.
# Usage: web-site.sh CONTENT_DIR SITE_DIR
#   index.html, creaquiz.js, creaquiz.wasm   the page and the program (icon.png its icon)
#   common.data/.js                          configuration, interface pictures, font
#   set-<name>.data/.js                      one questionnaire: its database folder and pictures
# The page fetches the shared package and the chosen questionnaire's only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
content=$(cd "$1" && pwd)
mkdir -p "$2"
site=$(cd "$2" && pwd)
packager=/usr/share/emscripten/tools/file_packager.py
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3

rm -f "$site"/*.data "$site"/*.js "$site"/*.wasm "$site"/index.html "$site"/icon.png
cp "$root/build-web/app/creaquiz.js" "$root/build-web/app/creaquiz.wasm" "$site/"
cp "$root/packaging/icons/creaquiz-64.png" "$site/icon.png"

# Which set each variant's ?variant= fetches, and, without one, the set the shipped
# configuration chooses: the program's own reader tells both (devtools/variant_sets.cpp).
{
  read -r variant_sets
  read -r default_set
} < <(cd "$content" && node "$root/build-web/devtools/variant-sets.js")
sed -e "s/@VARIANT_SETS@/$variant_sets/" -e "s/@DEFAULT_SET@/$default_set/" \
  "$root/app/backends/web.html" >"$site/index.html"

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
for dir in "$content"/database/*/; do
  set=$(basename "$dir")
  args=("$content/database/$set@/database/$set")
  [ -d "$content/pics/$set" ] && args+=("$content/pics/$set@/pics/$set")
  pack "set-$set.data" --preload "${args[@]}" --js-output="set-$set.js"
done
echo "site: $site"
