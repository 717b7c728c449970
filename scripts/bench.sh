#!/usr/bin/env bash
# Builds and runs the benchmarks, pinned to one core (BENCH_CPU, default 1):
#  1. the renderer's blitters and fills beside memcpy, pixman and SDL2, then
#     presentation's pixel conversions beside SDL2 and pixman (extra
#     arguments go to both);
#  2. a whole frame presented through each backend's real path beside one
#     memcpy of the frame: headless, and SDL on its dummy and off-screen
#     video drivers and on an X server (Xvfb);
#  3. the demo's whole frame (drawing, console, presentation) on the virtual
#     clock beside the sum of its parts;
#  4. the renderer's own rows built for x86-64, for i686 and for Windows (run
#     under Wine), side by side with the ratios to x86-64; then the Windows
#     build's whole frame presented through DirectDraw under Wine on Xvfb
#     (at 1x and at a window scale of 3, where the stretch is our own).
# BENCH_PARTS=1,2 runs only those parts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cpu=${BENCH_CPU:-1}
parts=${BENCH_PARTS:-1,2,3,4}
want() { [[ ",$parts," == *",$1,"* ]]; }
pin() { taskset -c "$cpu" "$@"; }
build=$root/build
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYNOR_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target render_bench display_bench present_bench kernel_bench frame_probe \
  zynor demo_game zynor_i686

if want 1; then
  pin "$build/bench/render_bench" "$@"
  pin "$build/bench/display_bench" "$@"
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zynor-bench.XXXXXX")
xvfb_pid=""
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# Present rows: "backend/SIZE/row MPIX/S RATIO-TO-MEMCPY".
present() { pin "$build/bench/present_bench" "$@" 2>/dev/null | grep -v '^[>.]' || true; }
if want 2 || want 3; then
  echo
  echo "== a whole frame through each backend's real path (ratio: to one memcpy of the frame) =="
  present --platform headless | tee "$tmp/present_headless.txt"
fi
if want 2; then
  SDL_VIDEODRIVER=dummy present --platform sdl
  SDL_VIDEODRIVER=offscreen present --platform sdl
  display=:$((100 + RANDOM % 800))
  Xvfb "$display" -screen 0 2560x1440x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  sleep 1
  DISPLAY=$display SDL_VIDEODRIVER=x11 present --platform sdl
  kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
fi

if want 3; then
  # The demo run by a game program that times it (bench/frame_probe.c),
  # with the demo's assets beside it; the first second is not counted.
  probe=$build/bench/frame_probe
  for f in "$build"/games/demo/*; do
    case $(basename "$f") in prog.so|CMakeFiles|cmake_install.cmake) ;; *) ln -sfn "$f" "$probe/";; esac
  done
  frame() {
    pin "$build/zynor" --platform headless --frames 2000 --virtual-clock 16 --input "$1" "$probe" 2>&1 |
      sed -n 's/^frame_probe: .*whole frame \([0-9.]*\) us, game.s drawing \([0-9.]*\) us$/\1 \2/p'
  }
  read -r closed_whole closed_draw < <(frame "")
  read -r open_whole open_draw < <(frame "5 down CONSOLE; 6 up CONSOLE")
  present_rate=$(awk '$1 == "headless/640x480/present_frame" {print $2}' "$tmp/present_headless.txt")
  echo
  echo "== the demo's whole frame, headless at 640 x 480 on the virtual clock, beside the sum of its parts =="
  awk -v cw="$closed_whole" -v cd="$closed_draw" -v ow="$open_whole" -v od="$open_draw" -v pr="$present_rate" 'BEGIN {
    present = 640 * 480 / pr
    console = ow - cw - (od - cd)
    printf "console closed: %7.1f us a frame (%.2f frames/ms); parts: drawing %.1f + present %.1f = %.1f us (whole/sum %.2f; the rest, %.1f us, is the host pass and the sound)\n", cw, 1000 / cw, cd, present, cd + present, cw / (cd + present), cw - cd - present
    printf "console open:   %7.1f us a frame (%.2f frames/ms); parts: drawing %.1f + console %.1f + present %.1f = %.1f us (whole/sum %.2f)\n", ow, 1000 / ow, od, console, present, od + console + present, ow / (od + console + present)
  }'
fi

if want 4; then
  # The same rows on three builds: Linux x86-64, Linux i686 (-m32) and the
  # Windows build under Wine, whose benchmark build shares the cross-built
  # libraries and tools of scripts/build-windows.sh.
  "$root/scripts/build-windows.sh" "$root/build-windows" >/dev/null
  wbench=$root/build-windows/bench
  cmake -S "$root" -B "$wbench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" \
    -DZYNOR_WINDOWS_PREFIX="$root/build-windows/libs/prefix" \
    -DZYNOR_RESOURCE_ART="$root/build-windows/tools-linux/tools/zynor-resource-art" \
    -DZYNOR_TESTS=OFF -DZYNOR_BENCH=ON >/dev/null
  cmake --build "$wbench" -j"$(nproc)" --target kernel_bench present_bench >/dev/null
  pin "$build/bench/kernel_bench" >"$tmp/rows64.txt"
  pin "$build/i686/kernel_bench_i686" >"$tmp/rows32.txt"
  WINEPREFIX=$wbench/wine WINEDEBUG=-all pin wine "$wbench/bench/kernel_bench.exe" 2>/dev/null | tr -d '\r' >"$tmp/rowswin.txt"
  echo
  echo "== the renderer's rows, Mpixel/s: x86-64, i686 and Windows (Wine) builds, with their ratios to x86-64 =="
  grep -h '^#' "$tmp/rows64.txt" "$tmp/rows32.txt" "$tmp/rowswin.txt"
  awk 'FNR == 1 { file++ } /^#/ { next } { rate[file, $1] = $2; if (file == 1) order[++n] = $1 }
    END {
      printf "%-36s %10s %10s %6s %10s %6s\n", "row", "x86-64", "i686", "ratio", "windows", "ratio"
      for (i = 1; i <= n; i++) {
        r = order[i]; a = rate[1, r]; b = rate[2, r]; c = rate[3, r]
        printf "%-36s %10.1f %10.1f %6.2f %10.1f %6.2f\n", r, a, b, (a > 0 ? b / a : 0), c, (a > 0 ? c / a : 0)
      }
    }' "$tmp/rows64.txt" "$tmp/rows32.txt" "$tmp/rowswin.txt"
  echo
  echo "== a whole frame through the Windows build's DirectDraw under Wine (ratio: to one memcpy of what is shown) =="
  display=:$((100 + RANDOM % 800))
  Xvfb "$display" -screen 0 2560x1440x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  sleep 1
  DISPLAY=$display WINEPREFIX=$wbench/wine WINEDEBUG=-all pin wine "$wbench/bench/present_bench.exe" --platform win32 \
    2>/dev/null | tr -d '\r' | grep -vE '^([>.]|RegisterClassEx)' || true
  kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
fi
