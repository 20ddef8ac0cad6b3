#!/usr/bin/env bash
# The page's benchmarks (not part of the test command): builds the page and the two bench
# programs, lays them out beside the page, and runs bench/web/web_bench.js in headless
# Chromium. Takes about two minutes after the builds, and five more for the phone on a slow
# network (--only network for that alone; it writes floor-text.html into the bench's copy).
#
#   bash bench/web.sh [options of web_bench.js, e.g. --runs 9 --json results.json]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh all
scripts/web-build.sh content build-web/site
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
emcmake cmake -S . -B build-web -DCQ_BUILD_BENCH=ON >/dev/null
cmake --build build-web -j"$(nproc)" --target web-floor web-frame
bench_site=build-web/bench-site
rm -rf "$bench_site"
cp -r build-web/site "$bench_site"
cp build-web/bench/web/web-floor.js build-web/bench/web/web-floor.wasm \
  build-web/bench/web/web-frame.js build-web/bench/web/web-frame.wasm bench/web/bench.html "$bench_site/"
(cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
rows=$(build/tools/creaquiz-tool --root content dump 2>/dev/null |
  python3 -c 'import json, sys; print(len(json.load(sys.stdin)["question_table"]))' || echo 27)
exec node bench/web/web_bench.js --site "$bench_site" --rows "$rows" "$@"
