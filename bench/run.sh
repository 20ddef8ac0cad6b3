#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs all seven against their floors in one go; prints
# the table of docs/performance.md. Takes about five minutes; not part of the test command.
#
#   bash bench/run.sh [BUILD_DIR] [options of bench/run.py, e.g. --json results.json]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
shift || true
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCQ_BUILD_BENCH=ON \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$build" -j2 --target benchmarks
exec /usr/bin/python3 "$root/bench/run.py" --build "$build" --content "$root/content" "$@"
