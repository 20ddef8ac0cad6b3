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

# creaquiz-tool encode writes the Windows-1251 files with a no-break space wherever a line must
# not break, as the text widget breaks lines only at blanks: after each one-letter word (в, с,
# к, о, у, и, а, я), before a dash, and inside a creature's name of several words as it is
# inflected (the names of every set, for texts that name another set's creature): the one in
# CQ_TOOL, else the one built in build/.
tool=${CQ_TOOL:-$root/build/tools/creaquiz-tool}
[ -x "$tool" ] || { echo "build-content.sh: no creaquiz-tool at $tool (build it, or name it in CQ_TOOL)" >&2; exit 1; }

names=(--names-from "$root/content-src/database")

convert_set() {
  "$tool" encode "${names[@]}" "$root/content-src/database/$1" "$out/database/$1" >/dev/null
  echo "converted $1"
}

# The configuration: config.txt as written (it selects varden), one ready copy per scoring
# variant under config/variants/, identical but for its use_calculator line, its intro where its
# set has one of its own (content-src/config/intros/<set>.txt: the text as a style's text is
# written, on one line; config.txt's own is varden's) and, in kolm's copy, its undefined_delta,
# and the layouts read on top of whichever is chosen (config/layouts/).
kolm_undefined_delta=-10
set_of_variant() {
  case "$1" in alt_varden) echo varden ;; *) echo "$1" ;; esac
}
# Copies a configuration from stdin, with the text of the txt_intro block taken from the file
# named (none: unchanged).
with_intro() {
  INTRO="$1" perl -CSD -Mutf8 -pe '
    BEGIN {
      if ($ENV{INTRO} ne "") {
        open my $f, "<:encoding(UTF-8)", $ENV{INTRO} or die "$ENV{INTRO}: $!\n";
        $intro = <$f>;
        chomp $intro;
      }
    }
    $in = 1 if /^txt_intro\s*\{/;
    $in = 0 if /^\}/;
    s/^(\s*text\s+)".*"$/$1"$intro"/ if $in && defined $intro;
  '
}
convert_config() {
  local src="$root/content-src/config" work
  work=$(mktemp -d)
  mkdir -p "$work/variants" "$work/layouts"
  cp "$src/config.txt" "$work/"
  cp "$src"/layouts/*.txt "$work/layouts/"
  for v in varden alt_varden tessor kolm; do
    local intro="$src/intros/$(set_of_variant "$v").txt"
    [ -f "$intro" ] || intro=""
    with_intro "$intro" <"$src/config.txt" |
      sed "s/^use_calculator .*/use_calculator $v/" >"$work/variants/$v.txt"
  done
  # kolm gives each creature values only on the parameters that define it; every parameter left
  # without a value costs the creature this much: enough that a player far from all of a
  # creature's defining sides does not count towards it, little enough that a random player
  # still sees a second creature and an accuracy below 100 %.
  sed -i "s/^undefined_delta .*/undefined_delta $kolm_undefined_delta/" "$work/variants/kolm.txt"
  "$tool" encode "${names[@]}" "$work" "$out/config" >/dev/null
  rm -rf "$work"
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
