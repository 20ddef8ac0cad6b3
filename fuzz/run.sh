#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (address and undefined-behaviour sanitizers
# on everything) in build-fuzz/, then runs each for the given number of seconds.
#
#   fuzz/run.sh [SECONDS] [TARGET...]     default: 60 seconds, every target
#
# Targets: token config statistics creatures questions share jpeg bmp text.
# Each run starts from the seeds in fuzz/corpus/<target>/ and the saved reproducers in
# tests/soak/regressions/<target>/, and grows a working corpus in build-fuzz/corpus/<target>/
# (not kept in the repository). A finding is written to build-fuzz/findings/<target>/ and
# stops the script with a non-zero status; replay it with
#   build-fuzz/fuzz/fuzz_<target> build-fuzz/findings/<target>/crash-...
# Environment: FUZZ_BUILD (build folder), FUZZ_LOG (file that receives one summary line per
# target).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-60}
shift || true
all=(token config statistics creatures questions share jpeg bmp text)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
build=${FUZZ_BUILD:-$root/build-fuzz}

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -gline-tables-only"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=OFF -DCQ_BUILD_FUZZ=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
names=()
for t in "${targets[@]}"; do names+=("fuzz_$t"); done
cmake --build "$build" -j"$(nproc)" --target "${names[@]}"

# Mesa and libdbus keep allocations until exit; nothing of ours is suppressed.
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_VIDEODRIVER=offscreen

status=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  findings="$build/findings/$t"
  mkdir -p "$corpus" "$findings"
  seeds=("$root/fuzz/corpus/$t")
  [ -d "$root/tests/soak/regressions/$t" ] && seeds+=("$root/tests/soak/regressions/$t")
  dict=()
  [ -f "$root/fuzz/dict/$t.dict" ] && dict=(-dict="$root/fuzz/dict/$t.dict")
  case $t in
    questions) max_len=32768 ;;  # the shipped question files are up to 22 kB
    jpeg | bmp) max_len=65536 ;;
    *) max_len=16384 ;;
  esac
  log="$build/findings/$t.log"
  echo "== $t: ${seconds}s"
  set +e
  "$build/fuzz/fuzz_$t" "$corpus" "${seeds[@]}" "${dict[@]}" \
    -max_total_time="$seconds" -timeout=30 -rss_limit_mb=3072 -max_len="$max_len" \
    -print_final_stats=1 -artifact_prefix="$findings/" \
    >"$log" 2>&1
  rc=$?
  set -e
  # The last status line says how far it got: executions, coverage, features, corpus size.
  line=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  execs=$(awk '/^stat::number_of_executed_units/ {s+=$2} END {print s+0}' "$log")
  echo "   $line"
  echo "   executions: $execs, exit status $rc"
  if [ -n "${FUZZ_LOG:-}" ]; then
    echo "$t seconds=$seconds executions=$execs status=$rc last: $line" >>"$FUZZ_LOG"
  fi
  if [ $rc -ne 0 ]; then
    echo "   FINDING: see $log and $findings/" >&2
    status=1
  fi
done
exit $status
