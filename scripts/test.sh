#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: the normal build, then an
# AddressSanitizer+UndefinedBehaviorSanitizer build of everything, then the
# tests that use two threads under ThreadSanitizer. Tests labelled x11 start
# their own Xvfb; those labelled wine also run the Windows build under Wine;
# those labelled web open the web pages in headless Chromium.
# Every build here treats compiler warnings as errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=$(nproc)

# The Windows build first: the normal build's tests labelled wine run it
# under Wine.
"$root/scripts/build-windows.sh" "$root/build-windows" >/dev/null

# The web pages: the normal build's tests labelled web open them in
# headless Chromium.
for game in games/demo tests/web/games/input_game tests/web/games/test_game; do
  "$root/scripts/build-web.sh" "$root/$game" "$root/build-web/pages/$(basename "$game")" >/dev/null
done

# The same folder scripts/demo.sh may have made without tests.
"$root/scripts/build.sh" "$root/build" -DZYNOR_TESTS=ON -DZYNOR_BENCH=ON -DZYNOR_WERROR=ON \
  -DZYNOR_WINDOWS_BUILD="$root/build-windows/cross" -DZYNOR_WEB_PAGES="$root/build-web/pages"
(cd "$root/build" && ctest --output-on-failure -j"$jobs" --timeout 600)

"$root/scripts/build.sh" "$root/build-asan" -DZYNOR_SANITIZE=address,undefined -DZYNOR_TESTS=ON -DZYNOR_BENCH=OFF -DZYNOR_WERROR=ON
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j"$jobs" --timeout 600 -LE x11)
# Programs on a real X server: the session-bus connection SDL opens is never
# freed by the system libraries, so the leak check is off there; every other
# check stays on.
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure --timeout 600 -L x11)

# Only the test programs labelled "threads" are built for the thread checker.
tsan_targets=(host_log_tests platform_os_test audio_device_test audio_soak_test audio_threads_test platform_sound_thread_test)
cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZYNOR_SANITIZE=thread -DZYNOR_BENCH=OFF -DZYNOR_WERROR=ON >/dev/null
cmake --build "$root/build-tsan" -j"$jobs" --target "${tsan_targets[@]}"
(cd "$root/build-tsan" && ctest --output-on-failure -j"$jobs" -L threads --timeout 600)
