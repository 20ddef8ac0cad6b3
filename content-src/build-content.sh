#!/usr/bin/env bash
# Converts the questionnaire sources (UTF-8, under content-src/database/<set>/) into the
# Windows-1251 files the program reads (content/database/<set>/). Run from anywhere; the
# converted files are committed, so this is needed only after editing a source.
#
#   build-content.sh [--out DIR] [SET...]
#
# --out DIR writes into DIR (DIR/database/<set>/, DIR/config/) instead of content/, for
# comparing what the sources give with what ships.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/content"
if [ "${1:-}" = "--out" ]; then
  [ $# -ge 2 ] || { echo "build-content.sh: --out needs a folder" >&2; exit 2; }
  mkdir -p "$2"
  out="$(cd "$2" && pwd)"
  shift 2
fi

# creaquiz-tool encode writes the Windows-1251 files, each one-letter word (в, с, к, о, у, и, а,
# я) bound to the word after it by a no-break space, as the text widget breaks lines only at
# blanks: the one in CQ_TOOL, else the one built in build/.
tool=${CQ_TOOL:-$root/build/tools/creaquiz-tool}
[ -x "$tool" ] || { echo "build-content.sh: no creaquiz-tool at $tool (build it, or name it in CQ_TOOL)" >&2; exit 1; }

convert_set() {
  "$tool" encode "$root/content-src/database/$1" "$out/database/$1" >/dev/null
  echo "converted $1"
}

# The configuration: config.txt as written (it selects varden), one ready copy per scoring
# variant under config/variants/, identical but for its use_calculator line and, in kolm's copy,
# its undefined_delta, and the layouts read on top of whichever is chosen (config/layouts/).
kolm_undefined_delta=-15
convert_config() {
  local dst="$out/config"
  "$tool" encode "$root/content-src/config" "$dst" >/dev/null
  mkdir -p "$dst/variants"
  for v in varden alt_varden tessor kolm; do
    sed "s/^use_calculator .*/use_calculator $v/" "$dst/config.txt" >"$dst/variants/$v.txt"
  done
  # kolm gives each creature values only on the parameters that define it; every parameter left
  # without a value costs the creature this much, so that a player far from all of a creature's
  # defining sides does not count towards it at all and the verdicts come out clear.
  sed -i "s/^undefined_delta .*/undefined_delta $kolm_undefined_delta/" "$dst/variants/kolm.txt"
  echo "converted config"
}

# Every set that has sources, or only the sets named on the command line.
if [ $# -gt 0 ]; then
  sets=("$@")
else
  sets=()
  for d in "$root"/content-src/database/*/; do sets+=("$(basename "$d")"); done
fi
for set in "${sets[@]}"; do
  convert_set "$set"
done
[ $# -gt 0 ] || convert_config
