#!/usr/bin/env bash
# Installs what is missing, builds the page and serves it on 127.0.0.1 (port 8640, or $1).
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8640}
scripts/web-build.sh content build-web/site
echo "creaquiz: http://127.0.0.1:$port/  (Ctrl+C ends the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
