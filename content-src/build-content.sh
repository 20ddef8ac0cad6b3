#!/usr/bin/env bash
# Converts the questionnaire sources (UTF-8, under content-src/database/<set>/) into the
# Windows-1251 files the program reads (content/database/<set>/). Run from anywhere; the
# converted files are committed, so this is needed only after editing a source.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

convert_set() {
  local set="$1"
  local src="$root/content-src/database/$set"
  local dst="$root/content/database/$set"
  mkdir -p "$dst"
  for f in creastat.txt creabase.txt creaques.txt; do
    iconv -f UTF-8 -t WINDOWS-1251 "$src/$f" >"$dst/$f.tmp"
    mv "$dst/$f.tmp" "$dst/$f"
  done
  echo "converted $set"
}

# The configuration: config.txt as written (it selects varden), and one ready copy per scoring
# variant under config/variants/, identical but for its use_calculator line.
convert_config() {
  local src="$root/content-src/config/config.txt"
  local dst="$root/content/config"
  mkdir -p "$dst/variants"
  iconv -f UTF-8 -t WINDOWS-1251 "$src" >"$dst/config.txt.tmp"
  mv "$dst/config.txt.tmp" "$dst/config.txt"
  for v in varden alt_varden tessor kolm; do
    sed "s/^use_calculator .*/use_calculator $v/" "$dst/config.txt" >"$dst/variants/$v.txt"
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
