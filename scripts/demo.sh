#!/usr/bin/env bash
# Sets up, builds and runs the demo game: in a window where a display
# answers, headless otherwise (then the presented frames are written as PNG
# files). Installs and builds the demo and the kit (what `cmake --install`
# installs); scripts/test.sh brings the rest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
"$root/scripts/install-deps.sh" --demo

# A build folder made here has no tests or benchmarks; scripts/test.sh turns
# them on in the same folder.
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "Configuring $build"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZYNOR_TESTS=OFF -DZYNOR_BENCH=OFF > "$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; exit 1; }
fi
echo "Building the host, the image plug-in, the font baker and the demo"
cmake --build "$build" -j"$(nproc)" --target demo kit

if [ "${ZYNOR_PLATFORM:-}" != headless ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # The host itself checks that the display answers and runs headless if not.
  exec "$build/zynor" "$@" "$build/games/demo"
fi
# Without a display: 300 frames on a virtual 16 ms clock, with a little
# scripted input, every 60th frame kept as a picture and the sound as a WAV
# (both the same on every run).
out="$build/demo-frames"
mkdir -p "$out"
echo "No display: running the demo headless for 300 frames."
"$build/zynor" --platform headless --frames 300 --virtual-clock 16 \
  --capture 60,120,180,240,300 --capture-dir "$out" --audio-capture "$out/heard.wav" \
  --input "30 move 40 150; 90 press left 40 240; 91 release left 40 240; 120 type 3; \
150 move 600 300; 160 down SPACE; 161 up SPACE; 200 down M; 201 up M" \
  "$@" "$build/games/demo"
echo "Pictures of frames 60 to 300: $out/frame_*.png"
echo "What was heard (music, ambience, a click on the left, sparks on the right): $out/heard.wav"
