#!/usr/bin/env bash
# Sets up, builds and runs the demo game: in a window where a display exists,
# headless otherwise (then the presented frames are written as PNG files).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${ZYNOR_PLATFORM:-}" != headless ]; then
  exec "$root/build/zynor" "$@" "$root/build/games/demo"
fi
# Without a display: 300 frames on a virtual 16 ms clock, with a little
# scripted input, and every 60th frame kept as a picture.
out="$root/build/demo-frames"
mkdir -p "$out"
echo "No display: running the demo headless for 300 frames."
"$root/build/zynor" --platform headless --frames 300 --virtual-clock 16 \
  --capture 60,120,180,240,300 --capture-dir "$out" \
  --input "30 move 200 150; 90 press left 320 240; 91 release left 320 240; 120 type hello" \
  "$@" "$root/build/games/demo"
echo "Pictures of frames 60 to 300: $out/frame_*.png (the demo has no sound yet)."
