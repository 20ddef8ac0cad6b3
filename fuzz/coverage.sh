#!/usr/bin/env bash
# Line coverage that the fuzz corpora reach: builds the targets with clang's source-based
# coverage in build-fuzz-cov/, runs each once over its seeds, its saved reproducers and the
# working corpus that fuzz/run.sh grew (build-fuzz/corpus/<target>/), and prints the lines
# covered in the files that target is about.
#
#   fuzz/coverage.sh [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
all=(token config statistics creatures questions share jpeg bmp text)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
build=$root/build-fuzz-cov

flags="-fsanitize=fuzzer-no-link -fprofile-instr-generate -fcoverage-mapping"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=OFF -DCQ_BUILD_FUZZ=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" >/dev/null
names=()
for t in "${targets[@]}"; do names+=("fuzz_$t"); done
cmake --build "$build" -j"$(nproc)" --target "${names[@]}" >/dev/null

export SDL_VIDEODRIVER=offscreen
for t in "${targets[@]}"; do
  case $t in
    token) files=(data/token.cpp) ;;
    config) files=(data/config.cpp data/token.cpp base/strings.cpp base/numbers.cpp) ;;
    statistics) files=(data/statistics.cpp) ;;
    creatures) files=(data/creatures.cpp data/token.cpp) ;;
    questions) files=(data/questions.cpp quiz/scoring.cpp) ;;
    share) files=(quiz/share.cpp) ;;
    jpeg | bmp) files=(widgets/texture.cpp) ;;
    text) files=(widgets/text.cpp widgets/font.cpp) ;;
  esac
  inputs=("$root/fuzz/corpus/$t")
  [ -d "$root/tests/soak/regressions/$t" ] && inputs+=("$root/tests/soak/regressions/$t")
  [ -d "$root/build-fuzz/corpus/$t" ] && inputs+=("$root/build-fuzz/corpus/$t")
  raw="$build/$t.profraw"
  LLVM_PROFILE_FILE="$raw" "$build/fuzz/fuzz_$t" -runs=0 "${inputs[@]}" >/dev/null 2>&1 || true
  llvm-profdata merge -sparse "$raw" -o "$build/$t.profdata"
  paths=()
  for f in "${files[@]}"; do paths+=("$root/$f"); done
  echo "== $t"
  llvm-cov report "$build/fuzz/fuzz_$t" -instr-profile="$build/$t.profdata" "${paths[@]}" |
    awk -v root="$root/" 'NR > 2 && !/^-+$/ {
      sub(root, "", $1)
      printf "   %-20s lines %5s covered (%s of %s missed), branches %s covered\n", $1, $10, $9, $8, $13
    }'
done
