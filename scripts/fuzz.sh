#!/usr/bin/env bash
# Builds every fuzz target (fuzz/*.cpp) with clang, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs each for a short time on its seeds
# (fuzz/corpus/<name>/). New inputs go to the build folder, not the seeds.
#
#   scripts/fuzz.sh [NAME...]     all targets, or the ones named
#
# FUZZ_SECONDS (60)  time per target     FUZZ_BUILD_DIR (build-fuzz)
# FUZZ_JOBS (2)      build jobs          FUZZ_ARGS      more libFuzzer flags
# Exits non-zero when a target finds a crash, a leak or a timeout; the input
# is kept in <build>/artifacts/<name>/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
jobs=${FUZZ_JOBS:-2}

bash "$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZYNOR_FUZZ=ON -DZYNOR_TESTS=OFF -DZYNOR_BENCH=OFF \
  -DZYNOR_SANITIZE=address,undefined \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$jobs" --target zynor_fuzz

if [ $# -gt 0 ]; then
  names=("$@")
else
  names=()
  for source in "$root"/fuzz/*.cpp; do names+=("$(basename "$source" .cpp)"); done
fi

failed=()
for name in "${names[@]}"; do
  corpus="$build/corpus/$name"
  artifacts="$build/artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  seeds=()
  [ -d "$root/fuzz/corpus/$name" ] && seeds=("$root/fuzz/corpus/$name")
  echo "== $name: ${seconds}s"
  # -close_fd_mask=1 silences the host log on standard output; findings are
  # reported on standard error. No single allocation may pass 600 MB: the
  # decoders' bounds allow 256 MB of pixels and 256 MB of decoder memory.
  if (cd "$build" && "./$name" "$corpus" "${seeds[@]}" -max_total_time="$seconds" \
        -close_fd_mask=1 -rss_limit_mb=2048 -malloc_limit_mb=600 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" ${FUZZ_ARGS:-}) > "$build/$name.log" 2>&1; then
    grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|Done )' "$build/$name.log" | tail -2
  else
    echo "!! $name found a problem; see $build/$name.log and $artifacts/"
    tail -40 "$build/$name.log"
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz findings in: ${failed[*]}"
  exit 1
fi
echo "fuzz: ${#names[@]} targets ran ${seconds}s each without a finding"
