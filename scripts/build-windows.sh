#!/usr/bin/env bash
# Builds ZYNOR for 32-bit Windows and makes the folder to zip:
#   scripts/build-windows.sh [BUILD_DIR]     (default: build-windows)
# -> BUILD_DIR/zynor-windows/: zynor.exe, image_tool.dll, demo/ (prog.dll with
#    its assets), sdk/ (headers, toolchain file, CMake package, template,
#    reference) and README.txt. The libraries are cross-built once
#    (scripts/build-windows-libs.sh); the demo's assets and the cursor and
#    icon art come from a Linux build (build-windows-tools), whose tools make them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-windows}
mkdir -p "$build"
build=$(cd "$build" && pwd)
jobs=$(nproc)

"$root/scripts/build-windows-libs.sh" "$build"

# The tools run here: the resource art, the font baker and the demo's pictures.
tools=$build/tools-linux
cmake -S "$root" -B "$tools" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZYNOR_TESTS=OFF -DZYNOR_BENCH=OFF >/dev/null
cmake --build "$tools" -j"$jobs" --target zynor-resource-art zynor_demo_assets zynor-font-baker >/dev/null

cross=$build/cross
cmake -S "$root" -B "$cross" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" \
  -DZYNOR_WINDOWS_PREFIX="$build/libs/prefix" -DZYNOR_RESOURCE_ART="$tools/tools/zynor-resource-art" \
  -DZYNOR_TESTS=OFF -DZYNOR_BENCH=OFF -DZYNOR_WERROR=ON >/dev/null
cmake --build "$cross" -j"$jobs"

out=$build/zynor-windows
rm -rf "$out"
cmake --install "$cross" --prefix "$out" --strip >/dev/null
mkdir -p "$out/demo"
cp "$cross/games/demo/prog.dll" "$out/demo/"
# The demo's assets as the Linux build made them (pictures, fonts, settings).
find "$tools/games/demo" -maxdepth 1 -type f ! -name '*.so' ! -name '*.cmake' -exec cp {} "$out/demo/" \;
# The kit has no font baker for Windows: the template's font comes baked, as
# its CMakeLists.txt bakes it on Linux.
mkdir -p "$out/sdk/template/fonts"
"$tools/zynor-font-baker" --size 16 --out "$out/sdk/template/fonts/text.zft" >/dev/null
echo "Windows folder ready: $out"
