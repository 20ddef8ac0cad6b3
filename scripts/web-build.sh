#!/usr/bin/env bash
# Builds the page: the program for the browser and the questionnaire's files as packages the
# page fetches, with a preview card for every creature and what installs the page as an app.
# Usage: web-build.sh [--public-url URL] [CONTENT_DIR] [SITE_DIR]
#   (defaults: content, build-web/site). --public-url is the address the site will be served
#   from (https://example.org/quiz/): the preview cards need it to name their page and picture.
# Installs what is missing first. The site is a folder of static files for any web server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
public=()
if [ "${1:-}" = --public-url ]; then
  public=(--public-url "$2")
  shift 2
fi
content=$(cd "${1:-$root/content}" && pwd)
site=${2:-$root/build-web/site}
cd "$root"
scripts/install-deps.sh web
export NODE_PATH=/usr/share/nodejs   # emcc needs Debian's node-acorn
export EMSDK_PYTHON=/usr/bin/python3 # skips a slow python shim
scripts/web-deps.sh build-web-deps
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  -DCQ_WEB_DEPS="$root/build-web-deps" >/dev/null
cmake --build build-web -j"$(nproc)" --target creaquiz
# The page files as creaquiz installs them (share/creaquiz/web): what creaquiz-tool site makes a
# site of. A build of the desktop program configured with this folder there installs it.
page=build-web/page
rm -rf "$page"
mkdir -p "$page/icons"
cp build-web/app/creaquiz.js build-web/app/creaquiz.wasm packaging/web/manifest.webmanifest \
  packaging/web/sw.js "$page/"
cp app/backends/web.html "$page/page.html"
cp packaging/icons/creaquiz-64.png "$page/icon.png"
cp packaging/icons/creaquiz-192.png "$page/icons/icon-192.png"
cp packaging/icons/creaquiz-512.png "$page/icons/icon-512.png"
cp packaging/icons/creaquiz-maskable-512.png "$page/icons/icon-maskable-512.png"
# The program compressed once, as hard as gzip and Brotli go, for hosts that send a file's .gz or
# .br twin as it is; creaquiz-tool site copies these instead of compressing the program again.
for f in "$page/creaquiz.js" "$page/creaquiz.wasm"; do
  gzip -9 -n -k -f "$f"
  brotli -q 11 -k -f "$f"
done
# The site is laid out by creaquiz-tool for this machine: the one named in CQ_TOOL (the test
# command's own build), else one built in a folder of its own.
tool=${CQ_TOOL:-}
if [ -z "$tool" ]; then
  cmake -S . -B build-web-tool -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    -DBUILD_TESTING=OFF >/dev/null
  cmake --build build-web-tool -j"$(nproc)" --target creaquiz-tool
  tool=$root/build-web-tool/tools/creaquiz-tool
fi
CQ_TOOL=$tool scripts/web-site.sh "${public[@]}" "$content" "$site"
