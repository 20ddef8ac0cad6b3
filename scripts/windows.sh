#!/usr/bin/env bash
# Builds creaquiz for 64-bit Windows on this Debian 12 machine, and its two downloads:
#   scripts/windows.sh [BUILD_DIR]        (default build-win)
# Installs what is missing (mingw-w64, nasm, NSIS, Wine for the tests), builds SDL2 and
# libjpeg-turbo for Windows from Debian's source packages into a folder outside the clone that
# is kept between runs (CQ_WINDEPS, default /var/cache/creaquiz; rebuilt only when the versions
# change), cross-builds creaquiz.exe and creaquiz-tool.exe, and packs
#   BUILD_DIR/dist/creaquiz-VERSION-win64.zip     the programs, the content, the licences
#   BUILD_DIR/dist/creaquiz-VERSION-setup.exe     the installer (NSIS, 64-bit)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(mkdir -p "${1:-build-win}" && cd "${1:-build-win}" && pwd)
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
nicely=(nice -n 10)

# --- what building and testing needs
scripts/install-deps.sh windows

# --- SDL2 and libjpeg-turbo for Windows, kept by their versions and the compiler's
version_of() { apt-cache policy "$1" | awk '/Candidate:/ {print $2; exit}' | tr ':~+' '_._'; }
gccver=$(x86_64-w64-mingw32-gcc-posix -dumpversion)
key="sdl$(version_of libsdl2-dev)-jpeg$(version_of libjpeg62-turbo-dev)-gcc$gccver"
cache=${CQ_WINDEPS:-/var/cache/creaquiz}
deps=$cache/win64-$key
toolchain=$root/cmake/mingw-w64-x86_64.cmake
if [ ! -f "$deps/done" ]; then
  started=$(date +%s)
  $SUDO mkdir -p "$cache"
  [ -w "$cache" ] || $SUDO chown "$(id -u):$(id -g)" "$cache"
  work=$(mktemp -d "$cache/work.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  "$root/scripts/sources.sh" "$work"
  sdl=$(ls -d "$work"/SDL2-*/ | head -n 1)
  jpeg=$(ls -d "$work"/libjpeg-turbo-*/ | head -n 1)
  rm -rf "$deps.tmp"
  # SDL2 static alone, without what a program that only draws in a window does not use.
  "${nicely[@]}" cmake -S "$sdl" -B "$work/build-sdl" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps.tmp" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF \
    -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_RENDER=OFF >/dev/null
  "${nicely[@]}" cmake --build "$work/build-sdl" -j2 >/dev/null
  cmake --install "$work/build-sdl" >/dev/null
  # libjpeg-turbo with its SIMD code (nasm), static, without the TurboJPEG API.
  "${nicely[@]}" cmake -S "$jpeg" -B "$work/build-jpeg" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps.tmp" -DENABLE_SHARED=OFF \
    -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DCMAKE_ASM_NASM_COMPILER=nasm >/dev/null
  "${nicely[@]}" cmake --build "$work/build-jpeg" -j2 >/dev/null
  cmake --install "$work/build-jpeg" >/dev/null
  # The header-only libraries the tool reads its command line and JSON with, from this
  # machine's packages; their CMake files find the headers relative to themselves.
  for pkg in CLI11 nlohmann_json; do
    mkdir -p "$deps.tmp/share/cmake/$pkg"
    cp /usr/share/cmake/$pkg/*.cmake "$deps.tmp/share/cmake/$pkg/"
  done
  cp -r /usr/include/CLI /usr/include/nlohmann "$deps.tmp/include/"
  touch "$deps.tmp/done"
  rm -rf "$deps"
  mv "$deps.tmp" "$deps"
  rm -rf "$work"
  trap - EXIT
  echo "built SDL2 and libjpeg-turbo for Windows in $deps ($(($(date +%s) - started)) s)"
fi

# --- the two programs (and the bare SDL2 program of the benchmarks)
WINDEPS_PREFIX=$deps "${nicely[@]}" cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCQ_BUILD_BENCH=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DCMAKE_PREFIX_PATH="$deps" >/dev/null
"${nicely[@]}" cmake --build "$build" -j2
for exe in app/creaquiz.exe:2 tools/creaquiz-tool.exe:3; do
  subsystem=${exe#*:}
  exe=${exe%:*}
  x86_64-w64-mingw32-strip "$build/$exe"
  # The program opens no console window (subsystem 2), the tool is one (3); both carry the
  # manifest (DPI-aware) and the version information.
  # (Read whole first: grep -q stopping early would fail the pipe under pipefail.)
  headers=$(x86_64-w64-mingw32-objdump -p "$build/$exe")
  texts=$(strings -e l "$build/$exe")
  if ! grep -qE "^Subsystem\s+0*$subsystem\s" <<<"$headers" ||
    ! grep -q "PerMonitorV2" "$build/$exe" || ! grep -qx FileVersion <<<"$texts"; then
    echo "$exe: wrong subsystem, or no manifest or version information" >&2
    exit 1
  fi
  # One file each: only DLLs that every Windows has.
  others=$(awk '/DLL Name:/ {print tolower($3)}' <<<"$headers" |
    grep -v -E '^(kernel32|user32|gdi32|shell32|ole32|oleaut32|advapi32|imm32|winmm|version|setupapi|opengl32|glu32|msvcrt|cfgmgr32|uuid)\.dll$' || true)
  if [ -n "$others" ]; then
    echo "$exe imports DLLs that Windows does not have:" $others >&2
    exit 1
  fi
done

# --- the downloads
version=$(sed -n 's/^project(creaquiz VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
dist=$build/dist
stage=$dist/creaquiz-$version-win64
rm -rf "$stage" && mkdir -p "$stage"
cp "$build/app/creaquiz.exe" "$build/tools/creaquiz-tool.exe" "$stage/"
cp -r "$root/content/config" "$root/content/database" "$root/content/intf_gfx" "$root/content/pics" "$stage/"
# Texts for Notepad: Windows line ends.
sed 's/$/\r/' "$root/packaging/windows/README.txt" >"$stage/README.txt"
sed 's/$/\r/' "$root/LICENSE" >"$stage/LICENSE.txt"
mv "$stage/intf_gfx/font-license.txt" "$stage/font-license.tmp"
sed 's/$/\r/' "$stage/font-license.tmp" >"$stage/intf_gfx/font-license.txt" && rm "$stage/font-license.tmp"
rm -f "$dist/creaquiz-$version-win64.zip"
(cd "$dist" && cmake -E tar cf "creaquiz-$version-win64.zip" --format=zip "creaquiz-$version-win64")
# What the uninstaller removes: each file of the download, then its folders, deepest first.
(cd "$stage" && {
  find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|'
  find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|'
}) >"$stage.files.nsh"
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DICON="$build/packaging/windows/creaquiz.ico" \
  -DOUTFILE="$dist/creaquiz-$version-setup.exe" "$root/packaging/windows/installer.nsi"
ls -l "$build/app/creaquiz.exe" "$build/tools/creaquiz-tool.exe" "$dist/creaquiz-$version-win64.zip" \
  "$dist/creaquiz-$version-setup.exe" | awk '{print $5, $9}'
