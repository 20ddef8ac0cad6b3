#!/usr/bin/env bash
# Builds the two C libraries the browser build links, SDL2 and libjpeg-turbo, with emscripten
# from Debian's own source packages (emscripten's ports download from elsewhere, which this
# project does not rely on). Usage: web-deps.sh OUT_DIR. Leaves OUT_DIR/lib/libSDL2.a,
# OUT_DIR/lib/libjpeg.a and their headers under OUT_DIR/include; skips the work when both
# libraries are already there.
set -euo pipefail
out=$(mkdir -p "$1" && cd "$1" && pwd)
# SDL2 without the subsystems a program that only draws with GL and reads the mouse, touch and
# keys never starts: no joysticks, haptics, sensors, audio, HID devices, power, or 2D renderer.
# Their code is about a tenth of the program's download, which a phone waits for.
sdl_flags="-DSDL_JOYSTICK_DISABLED=1 -DSDL_HAPTIC_DISABLED=1 -DSDL_SENSOR_DISABLED=1
  -DSDL_AUDIO_DISABLED=1 -DSDL_HIDAPI_DISABLED=1 -DSDL_POWER_DISABLED=1 -DSDL_RENDER_DISABLED=1"
if [ -f "$out/lib/libSDL2.a" ] && [ -f "$out/lib/libjpeg.a" ] &&
   [ "$(cat "$out/lib/sdl-flags.txt" 2>/dev/null)" = "$sdl_flags" ]; then
  exit 0
fi
work=$out/src
mkdir -p "$work" "$out/lib" "$out/include/SDL2"
export NODE_PATH=/usr/share/nodejs   # emcc needs Debian's node-acorn
export EMSDK_PYTHON=/usr/bin/python3 # skips a slow python shim

"$(dirname "$0")/sources.sh" "$work"
cd "$work"
sdl=$(ls -d "$work"/SDL2-*/ | head -n 1)
jpeg=$(ls -d "$work"/libjpeg-turbo-*/ | head -n 1)

# SDL2: the file list of emscripten's own port (written for 2.0.20) plus the files that newer
# SDL needs, each compiled on its own into one archive.
/usr/bin/python3 - "$sdl" >sdl_files.txt <<'PY'
import os, re, sys
src = open('/usr/share/emscripten/tools/ports/sdl2.py').read()
files = re.search(r"srcs = '''(.*?)'''", src, re.S).group(1).split()
files += ['thread/generic/%s.c' % s for s in ['SDL_syscond', 'SDL_sysmutex', 'SDL_syssem', 'SDL_systhread', 'SDL_systls']]
files += ['SDL_guid.c', 'SDL_list.c', 'SDL_utils.c', 'stdlib/SDL_crc16.c', 'joystick/controller_type.c']
print('\n'.join(f for f in files if os.path.exists(os.path.join(sys.argv[1], 'src', f))))
PY
mkdir -p sdlobj
# shellcheck disable=SC2086 # the flags are words
xargs -P"$(nproc)" -I{} sh -c 'emcc -c -O2 -w '"$(echo $sdl_flags)"' -I'"$sdl"'include '"$sdl"'src/{} -o sdlobj/$(echo {} | tr / _).o' <sdl_files.txt
rm -f "$out/lib/libSDL2.a"
emar rcs "$out/lib/libSDL2.a" sdlobj/*.o
echo "$sdl_flags" >"$out/lib/sdl-flags.txt"
cp "$sdl"include/*.h "$out/include/SDL2/"

# libjpeg-turbo without SIMD. emcmake's default emulator passes node a flag that node 20
# rejects, and the size checks then go wrong; plain node without its fetch API works.
mkdir -p build-jpeg
(cd build-jpeg &&
  emcmake cmake "$jpeg" "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" \
    -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
    -DWITH_TURBOJPEG=OFF >/dev/null &&
  make -j"$(nproc)" jpeg-static >/dev/null)
cp build-jpeg/libjpeg.a "$out/lib/"
cp build-jpeg/jconfig.h "$jpeg"jpeglib.h "$jpeg"jmorecfg.h "$jpeg"jerror.h "$out/include/"
rm -rf "$work"
echo "built: $out/lib/libSDL2.a $out/lib/libjpeg.a"
