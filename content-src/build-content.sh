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

# Binds every one-letter word (в, с, к, о, у, и, а, я) to the word after it with a no-break
# space (Windows-1251 0xA0): the text widget breaks lines only at blanks, so the pair always
# stays on one line, and the font draws 0xA0 as a blank. A word starts after anything but a
# letter or digit, or right after a colour code or line break written as \6 or \n.
bind_short_words() {
  perl -CSD -Mutf8 -pe 's/(?:(?<=\\[0-9n])|(?<![\p{L}\p{N}\\]))([вскоуиаяВСКОУИАЯ]) (?=[\p{L}\p{N}«"\\])/$1\x{A0}/g'
}

convert_set() {
  local set="$1"
  local src="$root/content-src/database/$set"
  local dst="$out/database/$set"
  mkdir -p "$dst"
  for f in creastat.txt creabase.txt creaques.txt; do
    bind_short_words <"$src/$f" | iconv -f UTF-8 -t WINDOWS-1251 >"$dst/$f.tmp"
    mv "$dst/$f.tmp" "$dst/$f"
  done
  echo "converted $set"
}

# The configuration: config.txt as written (it selects varden), one ready copy per scoring
# variant under config/variants/, identical but for its use_calculator line and, in kolm's copy,
# its undefined_delta, and the layouts read on top of whichever is chosen (config/layouts/).
kolm_undefined_delta=-15
convert_config() {
  local src="$root/content-src/config/config.txt"
  local dst="$out/config"
  mkdir -p "$dst/variants"
  bind_short_words <"$src" | iconv -f UTF-8 -t WINDOWS-1251 >"$dst/config.txt.tmp"
  mv "$dst/config.txt.tmp" "$dst/config.txt"
  for v in varden alt_varden tessor kolm; do
    sed "s/^use_calculator .*/use_calculator $v/" "$dst/config.txt" >"$dst/variants/$v.txt"
  done
  # kolm gives each creature values only on the parameters that define it; every parameter left
  # without a value costs the creature this much, so that a player far from all of a creature's
  # defining sides does not count towards it at all and the verdicts come out clear.
  sed -i "s/^undefined_delta .*/undefined_delta $kolm_undefined_delta/" "$dst/variants/kolm.txt"
  mkdir -p "$dst/layouts"
  for layout in "$root"/content-src/config/layouts/*.txt; do
    iconv -f UTF-8 -t WINDOWS-1251 "$layout" >"$dst/layouts/$(basename "$layout")"
  done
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
