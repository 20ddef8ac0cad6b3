#!/usr/bin/env bash
# Configures and builds creaquiz, its tool and its tests into build/ (or the folder given as $1,
# with extra cmake args, which come last and so win). A warning stops the build here. The tests
# are asked for each time: scripts/run.sh builds the same folder without them.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  -DBUILD_TESTING=ON "$@" \
  >/dev/null
cmake --build "$dir" -j"$(nproc)"
