#!/usr/bin/env bash
# Builds the libraries of the web build with Emscripten as static wasm
# libraries, from Debian's own source packages at the versions the Linux
# build uses:
#   scripts/build-web-libs.sh [BUILD_DIR]    (default: build-web)
# zlib, libogg, libvorbis (vorbisfile), libpng and libjpeg-turbo (without its
# SIMD code, which is x86 and ARM assembly). Everything lands in
# BUILD_DIR/libs/prefix; a library already built at its version is not built
# again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$root/build-web}" && cd "${1:-$root/build-web}" && pwd)
libs=$build/libs
prefix=$libs/prefix
host=wasm32-unknown-none
jobs=$(nproc)
mkdir -p "$libs/src" "$libs/logs" "$prefix/lib/pkgconfig" "$prefix/include"

# emcc, the environment it needs here (scripts/web-env.sh).
source "$root/scripts/web-env.sh"
export CC=emcc CXX=em++ AR=emar RANLIB=emranlib
export CFLAGS="-O2" CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib"
# configure looks for the libraries built here only.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig

# built, autotools, jpeg_turbo, stb_pc, static_pc: the source packages at
# the Linux build's versions, built into $prefix.
source "$root/scripts/source-packages.sh"

# zlib's own configure script (not autotools): a static library only.
zlib_make() { "$1/configure" --static --prefix="$prefix" && make -j"$jobs" libz.a && make install; }

# CMake runs its size checks' programs through node; emcmake's own emulator
# line names a flag node 20 refuses.
jpeg() {
  jpeg_turbo -DCMAKE_TOOLCHAIN_FILE="$emscripten_toolchain" -DWITH_SIMD=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch"
}

stb_pc
start=$(date +%s)
pids=()
( autotools ogg libogg "$(version_of libogg-dev)" &&
  autotools vorbis libvorbis "$(version_of libvorbis-dev)" --with-ogg="$prefix" --disable-docs --disable-examples ) &
pids+=($!)
( built zlib zlib "$(version_of zlib1g-dev)" zlib_make && autotools png libpng1.6 "$(version_of libpng-dev)" --with-zlib-prefix="$prefix" ) &
pids+=($!)
jpeg &
pids+=($!)
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ $failed -eq 0 ] || exit 1
static_pc
echo "web libraries ready in $prefix ($(( $(date +%s) - start )) s)"
