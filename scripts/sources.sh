#!/usr/bin/env bash
# Unpacks Debian's source packages of SDL2 and libjpeg-turbo into DIR (SDL2-*/ and
# libjpeg-turbo-*/), for the builds for the browser (web-deps.sh) and for Windows (windows.sh).
# Source packages need a deb-src entry beside the binary one: it is added when there is none.
# Skips the work when both folders are there. Usage: sources.sh DIR
set -euo pipefail
dir=$(mkdir -p "$1" && cd "$1" && pwd)
cd "$dir"
if ls -d SDL2-*/ >/dev/null 2>&1 && ls -d libjpeg-turbo-*/ >/dev/null 2>&1; then
  exit 0
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $SUDO tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
  else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $SUDO tee /etc/apt/sources.list.d/debian-src.list >/dev/null
  fi
  $SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
fi
apt-get source --download-only libsdl2 libjpeg-turbo >/dev/null 2>&1
tar xf libsdl2_*.orig.tar.gz
tar xf libjpeg-turbo_*.orig.tar.gz
