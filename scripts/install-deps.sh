#!/usr/bin/env bash
# Installs what building, running and testing creaquiz needs on Debian 12 (as root).
# Skips apt entirely when everything is already there, so repeated runs are quick.
#   install-deps.sh run      building and running the program alone (scripts/run.sh)
#   install-deps.sh          the desktop program, its tools and tests
#   install-deps.sh web      building the page (emscripten; SDL2 and libjpeg come as sources)
#                            and its preview cards
#   install-deps.sh all      both, the browser the page's tests run in, and debootstrap
#   install-deps.sh windows  cross-building for Windows (mingw-w64, nasm, NSIS; SDL2 and
#                            libjpeg come as sources) and running it under Wine with Xvfb
set -euo pipefail
what=${1:-desktop}
# The compiler, CMake and the libraries the program links; configuring the tree also looks for
# the tool's two header-only libraries (JSON, command line), small beside the rest.
run=(
  g++ make cmake
  libsdl2-dev libx11-dev libglu1-mesa-dev libjpeg-dev nlohmann-json3-dev libcli11-dev
  pkg-config zlib1g-dev libbrotli-dev
)
desktop=(
  "${run[@]}" build-essential pkg-config git python3 libfreetype-dev
  libgtest-dev libgmock-dev libbenchmark-dev googletest
  xvfb xauth xfonts-base xdotool x11-utils imagemagick
  clang libclang-rt-14-dev
  librsvg2-bin fonts-paratype desktop-file-utils dpkg-dev file valgrind
  lintian appstream gzip
)
# The page's cards: creaquiz-tool built for this machine, ImageMagick and PT Sans.
web=(emscripten python3 dpkg-dev gzip brotli build-essential cmake pkg-config libsdl2-dev libx11-dev
  libglu1-mesa-dev libjpeg-dev nlohmann-json3-dev libcli11-dev zlib1g-dev libbrotli-dev imagemagick
  fonts-paratype)
# mingw-w64 with the posix thread model (std::thread needs it with GCC 12); installing only
# that variant makes x86_64-w64-mingw32-g++ point to it. Wine 8 runs the 64-bit programs.
windows=(g++-mingw-w64-x86-64-posix mingw-w64-tools nasm ninja-build dpkg-dev cmake imagemagick
  nsis wine wine64 fonts-wine xvfb xauth xdotool x11-utils python3)
# Node.js (with npm) drives the browser; the machines here come with it, Debian has it too.
browser=(chromium)
command -v npm >/dev/null || browser+=(nodejs npm)
# The fresh Debian 12 root the package is installed into (ctest -L install, install.container).
container=(debootstrap)
case "$what" in
  run) pkgs=("${run[@]}") ;;
  desktop) pkgs=("${desktop[@]}") ;;
  web) pkgs=("${web[@]}") ;;
  all) pkgs=("${desktop[@]}" "${web[@]}" "${browser[@]}" "${container[@]}") ;;
  windows) pkgs=("${windows[@]}") ;;
  *) echo "usage: install-deps.sh [run|desktop|web|all|windows]" >&2; exit 2 ;;
esac
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
# Another installation may hold dpkg's lock for a while: wait for it.
$SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y \
  --no-install-recommends "${missing[@]}"
