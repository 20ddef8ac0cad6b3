#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first the plain build (Release) with
# the page in the browser, then the same suite built with AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer (without the page, whose code runs in the browser). Both suites run whatever
# the other's outcome; the last line says how each went, and the status is 1 when either failed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/install-deps.sh all
# The Windows programs and downloads (build-win/), tested under Wine by ctest (label windows)
# against this build's Linux program. scripts/windows.sh installs mingw-w64, Wine and NSIS and
# keeps SDL2 and libjpeg-turbo for Windows between runs. Only on amd64 (Wine runs 64-bit
# Windows programs there); CQ_WINDOWS=0 leaves Windows out.
windows=(-DCQ_WINDOWS_BUILD=)
if [ "${CQ_WINDOWS:-1}" != 0 ] && [ "$(dpkg --print-architecture)" = amd64 ]; then
  scripts/windows.sh build-win
  windows=(-DCQ_WINDOWS_BUILD="$root/build-win")
fi
scripts/build.sh build -DCMAKE_BUILD_TYPE=Release -DCQ_WEB_SITE="$root/build-web/site" "${windows[@]}"
# The page's preview cards are written by the creaquiz-tool just built.
CQ_TOOL="$root/build/tools/creaquiz-tool" scripts/web-build.sh content build-web/site
# The browser is Debian's; puppeteer-core is told not to fetch one of its own.
(cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)

# Each suite runs whatever the other one did: a failure in one must not hide the other's state.
# suite NAME DIR [VAR=VALUE...] runs ctest in DIR with those variables set and adds
# "NAME N tests, M failed" to $summary.
summary=()
failed=()
suite() {
  local name=$1 dir=$2 log
  shift 2
  log=$(mktemp)
  local code=0
  (cd "$dir" && env "$@" ctest --output-on-failure -j"$(nproc)") 2>&1 | tee "$log" || code=$?
  local total bad
  total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  bad=$(sed -n 's/.* \([0-9]*\) tests failed out of.*/\1/p' "$log" | tail -n 1)
  rm -f "$log"
  summary+=("$name ${total:-?} tests, ${bad:-?} failed")
  if [ "$code" -ne 0 ] || [ "${bad:-1}" != 0 ]; then
    failed+=("$name")
  fi
}
suite "the plain suite" build

# The sanitized suite, in a folder of its own. Any report fails the test that caused it.
scripts/build.sh build-asan -DCQ_SANITIZE=ON -DCQ_WEB_SITE= -DCQ_WINDOWS_BUILD=
# SDL unloads Mesa's drivers and libdbus when it shuts down, and LeakSanitizer then cannot tell
# whose allocations those were. Preloaded, they stay mapped to the end, so what they keep stays
# theirs; tests/lsan.supp names them should a stack still point there. (They are not ASan's
# runtime, hence verify_asan_link_order=0.)
preload=()
for lib in libEGL_mesa.so.0 libGLX_mesa.so.0 dri/swrast_dri.so libdbus-1.so.3; do
  for dir in /usr/lib/x86_64-linux-gnu /usr/lib/aarch64-linux-gnu /usr/lib64 /usr/lib; do
    if [ -e "$dir/$lib" ]; then
      preload+=("$dir/$lib")
      break
    fi
  done
done
suite "the sanitized suite" build-asan \
  "ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0:detect_stack_use_after_return=0" \
  "LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0" \
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1" "LD_PRELOAD=${preload[*]}"

if [ ${#failed[@]} -eq 0 ]; then
  echo "test.sh: passed: ${summary[0]}; ${summary[1]}"
else
  echo "test.sh: FAILED in $(IFS=,; echo "${failed[*]}" | sed 's/,/ and /'): ${summary[0]}; ${summary[1]}"
  exit 1
fi
