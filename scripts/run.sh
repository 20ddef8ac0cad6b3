#!/usr/bin/env bash
# Installs what building and running creaquiz needs, builds the program alone (no tests, no
# tool) and starts it on the shipped content. scripts/test.sh installs and builds everything.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build build -j"$(nproc)" --target creaquiz
cd content
exec ../build/app/creaquiz
