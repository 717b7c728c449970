#!/usr/bin/env bash
# Builds and runs the benchmarks: the renderer's blitters and fills beside
# memcpy, pixman and SDL2, then presentation's pixel conversions beside SDL2
# and pixman. Each prints Mpixel/s and our ratio to the best of the others.
# Pinned to one core (BENCH_CPU, default 1); extra arguments go to both.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYNOR_BENCH=ON >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target render_bench display_bench
cpu=${BENCH_CPU:-1}
taskset -c "$cpu" "$root/build/bench/render_bench" "$@"
taskset -c "$cpu" "$root/build/bench/display_bench" "$@"
