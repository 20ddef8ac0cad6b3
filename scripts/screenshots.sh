#!/usr/bin/env bash
# Takes screenshots of the intro, a question, the first review page and a result of each
# shipped questionnaire, driving the real program under its own Xvfb.
#   scripts/screenshots.sh [OUTDIR] [VARIANT...]   (default: docs/screenshots, every variant)
# Needs a build in build/ (scripts/build.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
W=1280 H=720
# Everything below runs under an X server of its own: tests/support/xserver.py starts it, sets
# DISPLAY for this script run again, and stops it at the end.
if [ "${1:-}" != --under-own-x ]; then
    exec /usr/bin/python3 "$here/../tests/support/xserver.py" "${W}x${H}" -- \
        "$here/screenshots.sh" --under-own-x "$@"
fi
shift
cd "$here/.."
root=$PWD
out=${1:-docs/screenshots}
shift || true
variants=("$@")
[ ${#variants[@]} -gt 0 ] || variants=(varden tessor kolm)
mkdir -p "$out"
out=$(cd "$out" && pwd)
bin=$root/build/app/creaquiz
tool=$root/build/tools/creaquiz-tool

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Canvas units to screen pixels (the window covers the screen).
px() { echo $(( $1 * W / 640 )); }
py() { echo $(( $1 * H / 352 )); }
click() { xdotool mousemove "$(px "$1")" "$(py "$2")" click 1; sleep 0.3; }
shot() { /usr/bin/import -window root "$1"; }

run() {  # variant, analyse(yes|no) -> leaves the program running in $dir
    dir=$work/$1-$2
    rm -rf "$dir"; cp -r "$root/content" "$dir"
    sed "s/^analyse_answers .*/analyse_answers $2/" "$root/content/config/variants/$1.txt" \
        > "$dir/config/config.txt"
    (cd "$dir" && exec "$bin") &
    prog=$!
    sleep 2
}

for v in "${variants[@]}"; do
    cfg=$root/content/config/variants/$v.txt
    vars_y=$(awk '/^txtb_vars/{f=1} f&&$1=="y"{print $2; exit}' "$cfg")
    d=$work/count; rm -rf "$d"; cp -r "$root/content" "$d"; cp "$cfg" "$d/config/config.txt"
    rows=$("$tool" dump --root "$d" |
        /usr/bin/python3 -c 'import json,sys; print(len(json.load(sys.stdin)["question_table"]))')

    run "$v" yes
    shot "$out/$v-intro.png"
    click 340 335                     # start
    shot "$out/$v-question.png"
    for _ in $(seq "$rows"); do click 340 $((vars_y + 4)); done
    sleep 0.3
    shot "$out/$v-review.png"
    kill $prog; wait $prog 2>/dev/null || true

    run "$v" no
    click 340 335
    for i in $(seq "$rows"); do click 340 $((vars_y + 4 + (i % 2) * 20)); done
    sleep 0.5
    shot "$out/$v-result.png"
    kill $prog; wait $prog 2>/dev/null || true
done
echo "screenshots in $out"
