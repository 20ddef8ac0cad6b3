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

# The same binding for two more pairs a reader should never see split across lines: the space
# before a dash (no line begins with «—») and the spaces inside a creature's name of several
# words, in any case form («Костяной дракон», «костяного дракона»). The names are those of every
# set's creabase.txt; each word of a name matches with its last two letters and up to four more
# free, which covers the Russian endings.
creature_names() {
  perl -CSD -Mutf8 -ne 'print "$1\n" if /^<name>\s+"([^"]*\s[^"]*)"/' \
    "$root"/content-src/database/*/creabase.txt
}
bind_dashes_and_names() {
  CQ_NAMES="$(creature_names)" perl -CSD -Mutf8 -pe '
    BEGIN {
      my $names = $ENV{CQ_NAMES};
      utf8::decode($names);
      for my $name (split /\n/, $names) {
        my @words = map { my $stem = length($_) > 3 ? substr($_, 0, -2) : $_;
                          "(?i:\Q" . substr($stem, 0, 1) . "\E)\Q" . substr($stem, 1) . "\E\\p{L}{0,4}" }
                    split / /, $name;
        push @names, qr/(?<![\p{L}\p{N}])@{[join " ", @words]}(?![\p{L}\p{N}])/;
      }
    }
    s/ (?=—)/\x{A0}/g;
    for my $re (@names) { s/($re)/(my $m = $1) =~ tr{ }{\x{A0}}; $m/ge; }
  '
}

convert_set() {
  local set="$1"
  local src="$root/content-src/database/$set"
  local dst="$out/database/$set"
  mkdir -p "$dst"
  for f in creastat.txt creabase.txt creaques.txt; do
    bind_short_words <"$src/$f" | bind_dashes_and_names | iconv -f UTF-8 -t WINDOWS-1251 >"$dst/$f.tmp"
    mv "$dst/$f.tmp" "$dst/$f"
  done
  echo "converted $set"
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
  local src="$root/content-src/config/config.txt"
  local dst="$out/config"
  mkdir -p "$dst/variants"
  bind_short_words <"$src" | bind_dashes_and_names | iconv -f UTF-8 -t WINDOWS-1251 >"$dst/config.txt.tmp"
  mv "$dst/config.txt.tmp" "$dst/config.txt"
  for v in varden alt_varden tessor kolm; do
    local intro="$root/content-src/config/intros/$(set_of_variant "$v").txt"
    [ -f "$intro" ] || intro=""
    with_intro "$intro" <"$src" | bind_short_words | bind_dashes_and_names |
      iconv -f UTF-8 -t WINDOWS-1251 |
      sed "s/^use_calculator .*/use_calculator $v/" >"$dst/variants/$v.txt"
  done
  # kolm gives each creature values only on the parameters that define it; every parameter left
  # without a value costs the creature this much: enough that a player far from all of a
  # creature's defining sides does not count towards it, little enough that a random player
  # still sees a second creature and an accuracy below 100 %.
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
