#!/usr/bin/env bash
# Installs what is missing, builds, and starts creaquiz on the shipped content.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
cd content
exec ../build/app/creaquiz
