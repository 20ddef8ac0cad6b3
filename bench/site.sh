#!/usr/bin/env bash
# creaquiz-tool site on the shipped questionnaires (three sets, thirty cards): the time to write
# the whole site, with its card pictures and without (--no-cards), against the floor of copying
# the same input files (the page files and the content) with cp, measured alternately in the
# same run; medians. Needs the page built for the browser (scripts/web-build.sh) and a built
# tool. Not part of the test command.
#
#   bash bench/site.sh [TOOL] [RUNS]     (defaults: build/tools/creaquiz-tool, 5)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tool=${1:-$root/build/tools/creaquiz-tool}
runs=${2:-5}
page=$root/build-web/page
[ -f "$page/creaquiz.wasm" ] || { echo "site.sh: no page in $page (scripts/web-build.sh)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() { # the wall-clock seconds of a command, its output dropped
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

: >"$work/floor"; : >"$work/quick"; : >"$work/cards"
for ((i = 0; i < runs; ++i)); do
  rm -rf "$work/copy" "$work/quick-site" "$work/cards-site"
  mkdir "$work/copy"
  seconds cp -r "$page" "$root/content" "$work/copy/" >>"$work/floor"
  seconds "$tool" --root "$root/content" site --no-cards --page-files "$page" "$work/quick-site" >>"$work/quick"
  seconds "$tool" --root "$root/content" site --page-files "$page" "$work/cards-site" >>"$work/cards"
done
floor=$(median <"$work/floor")
quick=$(median <"$work/quick")
cards=$(median <"$work/cards")
pictures=$(find "$work/cards-site/r" -name '*.jpg' | wc -l)
printf '| benchmark | figure | floor | ratio | budget |\n|---|---|---|---|---|\n'
printf '| site, shipped content, --no-cards (median of %d) | %.2f s | cp of the inputs: %.3f s | %.0f× | < 2 s |\n' \
  "$runs" "$quick" "$floor" "$(echo "$quick / $floor" | bc -l)"
printf '| site, shipped content, %d card pictures (median of %d) | %.2f s | cp of the inputs: %.3f s | %.0f× | < 10 s |\n' \
  "$pictures" "$runs" "$cards" "$floor" "$(echo "$cards / $floor" | bc -l)"
printf 'load average: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
