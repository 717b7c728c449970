#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: the normal build, then an
# AddressSanitizer+UndefinedBehaviorSanitizer build and a ThreadSanitizer run
# of the tests that use two threads.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

"$root/scripts/build.sh" "$root/build"
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)")

"$root/scripts/build.sh" "$root/build-asan" -DZYNOR_SANITIZE=address,undefined -DZYNOR_BENCH=OFF
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j"$(nproc)")

"$root/scripts/build.sh" "$root/build-tsan" -DZYNOR_SANITIZE=thread -DZYNOR_BENCH=OFF
(cd "$root/build-tsan" && ctest --output-on-failure -j"$(nproc)" -L threads)
