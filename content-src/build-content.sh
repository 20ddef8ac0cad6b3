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
