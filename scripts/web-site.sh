#!/usr/bin/env bash
# Lays out the page's folder from a built program (build-web/app) and a content tree.
# Usage: web-site.sh CONTENT_DIR SITE_DIR
#   index.html, creaquiz.js, creaquiz.wasm   the page and the program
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

rm -f "$site"/*.data "$site"/*.js "$site"/*.wasm "$site"/index.html
cp "$root/build-web/app/creaquiz.js" "$root/build-web/app/creaquiz.wasm" "$site/"

# Without ?variant= the page reads the shipped configuration, so it fetches the set that
# configuration chooses: every variant but kolm and tessor reads varden.
calculator=$(awk '$1 == "use_calculator" { gsub(/"/, "", $2); print tolower($2); exit }' \
  "$content/config/config.txt" 2>/dev/null || true)
case "$calculator" in
  tessor | kolm) default_set=$calculator ;;
  *) default_set=varden ;;
esac
sed "s/@DEFAULT_SET@/$default_set/" "$root/app/backends/web.html" >"$site/index.html"

(cd "$site" &&
  /usr/bin/python3 "$packager" common.data --preload "$content/config@/config" \
    "$content/intf_gfx@/intf_gfx" --js-output=common.js 2>&1 >/dev/null | grep -v FORCE_FILESYSTEM || true)
for dir in "$content"/database/*/; do
  set=$(basename "$dir")
  args=("$content/database/$set@/database/$set")
  [ -d "$content/pics/$set" ] && args+=("$content/pics/$set@/pics/$set")
  (cd "$site" && /usr/bin/python3 "$packager" "set-$set.data" --preload "${args[@]}" \
    --js-output="set-$set.js" 2>&1 >/dev/null | grep -v FORCE_FILESYSTEM || true)
done
echo "site: $site"
