#!/usr/bin/env bash
# Builds the page: the program for the browser and the questionnaire's files as packages the
# page fetches. Usage: web-build.sh [CONTENT_DIR] [SITE_DIR]  (defaults: content, build-web/site)
# Installs what is missing first. The site is a folder of static files for any web server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
content=$(cd "${1:-$root/content}" && pwd)
site=${2:-$root/build-web/site}
cd "$root"
scripts/install-deps.sh web
export NODE_PATH=/usr/share/nodejs   # emcc needs Debian's node-acorn
export EMSDK_PYTHON=/usr/bin/python3 # skips a slow python shim
scripts/web-deps.sh build-web-deps
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  -DCQ_WEB_DEPS="$root/build-web-deps" >/dev/null
cmake --build build-web -j"$(nproc)" --target creaquiz variant-sets
scripts/web-site.sh "$content" "$site"
