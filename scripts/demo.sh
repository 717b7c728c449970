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
out="$root/build/demo-frames"
mkdir -p "$out"
echo "No display: running the demo headless for 300 frames."
"$root/build/zynor" --platform headless --frames 300 "$@" "$root/build/games/demo"
echo "Headless run finished; its log is in build/games/demo/zyn.log when log_to_file is on."
