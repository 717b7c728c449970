#!/usr/bin/env bash
# Cross-builds the libraries of the Windows build as static libraries, from
# Debian's own source packages at the versions the Linux build uses:
#   scripts/build-windows-libs.sh [BUILD_DIR]    (default: build-windows)
# libogg, libvorbis (vorbisfile), libpng and libjpeg-turbo, each configured
# for i686-w64-mingw32 as it ships; zlib is Debian's libz-mingw-w64-dev.
# Everything lands in BUILD_DIR/libs/prefix; a library already built at its
# version is not built again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$root/build-windows}" && cd "${1:-$root/build-windows}" && pwd)
libs=$build/libs
prefix=$libs/prefix
host=i686-w64-mingw32
jobs=$(nproc)
mkdir -p "$libs/src" "$libs/logs" "$prefix/lib/pkgconfig" "$prefix/include"

export CC=$host-gcc-posix CXX=$host-g++-posix AR=$host-ar RANLIB=$host-ranlib
export CFLAGS="-O2" CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib"
# configure looks for the cross-built libraries only.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig

# autotools, jpeg_turbo, stb_pc, static_pc: the source packages at the
# Linux build's versions, built into $prefix.
source "$root/scripts/source-packages.sh"

jpeg() {
  jpeg_turbo -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" -DCMAKE_ASM_NASM_COMPILER=nasm
}

# zlib comes built from Debian (libz-mingw-w64-dev); its static library is
# copied beside the others, so that nothing picks its import library.
zlib_pc() {
  cp /usr/$host/lib/libz.a "$prefix/lib/libz.a"
  cat >"$prefix/lib/pkgconfig/zlib.pc" <<PC
prefix=$prefix
Name: zlib
Description: zlib (libz-mingw-w64-dev)
Version: $(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)
Libs: -L\${prefix}/lib -lz
Cflags:
PC
}

zlib_pc
stb_pc
start=$(date +%s)
pids=()
( autotools ogg libogg "$(version_of libogg-dev)" &&
  autotools vorbis libvorbis "$(version_of libvorbis-dev)" --with-ogg="$prefix" --disable-docs --disable-examples ) &
pids+=($!)
( autotools png libpng1.6 "$(version_of libpng-dev)" --with-zlib-prefix=/usr/$host \
    CPPFLAGS="-I$prefix/include -I/usr/$host/include" LDFLAGS="-L$prefix/lib" ) &
pids+=($!)
jpeg &
pids+=($!)
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ $failed -eq 0 ] || exit 1
static_pc
echo "Windows libraries ready in $prefix ($(( $(date +%s) - start )) s)"
