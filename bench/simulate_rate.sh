#!/usr/bin/env bash
# The rate of `creaquiz-tool simulate` on a 10-creature, 30-question set in each scoring
# variant: the shipped sets, each topped up to 30 questions with copies of its first ones.
#
#   bash bench/simulate_rate.sh [TOOL] [RUNS]    (defaults: build/tools/creaquiz-tool, 1000000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tool=$(realpath "${1:-$root/build/tools/creaquiz-tool}")
runs=${2:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/content/config" "$root/content/database" "$work/"
/usr/bin/python3 - "$work" <<'PY'
import re, sys
for name in ("varden", "tessor", "kolm"):
    path = f"{sys.argv[1]}/database/{name}/creaques.txt"
    data = open(path, "rb").read()
    questions = re.split(rb"(?m)^(?=\?)", data)[1:]  # each from its '?' to the next
    if not data.endswith(b"\n"):
        data += b"\n"
    open(path, "wb").write(data + b"".join(questions[:30 - len(questions)]))
PY
cd "$work"
for variant in varden alt_varden tessor kolm; do
  cp "config/variants/$variant.txt" config/config.txt
  printf '%-11s ' "$variant"
  "$tool" simulate --runs "$runs" --seed 1 --timing --no-progress 2>&1 >/dev/null | tail -1
done
