#!/usr/bin/env bash
# Builds every fuzz target (fuzz/*.cpp) with clang, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer, the targets that link no outside library
# also with MemorySanitizer, and runs them all at the same time, each for a
# short time on its seeds (fuzz/corpus/<name>/, and <build>/fuzz/seeds/<name>/
# for the seeds the build writes). New inputs go to the build folders, not
# the seeds.
#
#   scripts/fuzz.sh [NAME...]     all targets, or the ones named
#
# FUZZ_SECONDS (60)       time per target    FUZZ_BUILD_DIR (build-fuzz; the
# FUZZ_JOBS (all cores)   build jobs         MemorySanitizer build beside it
# FUZZ_PARALLEL (cores/2) runs at a time     in build-fuzz-msan)
# FUZZ_ARGS               more libFuzzer flags
# Exits non-zero when a target finds a crash, a leak, an uninitialised read or
# a timeout; the input is kept in <build>/artifacts/<name>/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
msan_build="$build-msan"
cores=$(nproc)
jobs=${FUZZ_JOBS:-$cores}
parallel=${FUZZ_PARALLEL:-$(( cores > 1 ? cores / 2 : 1 ))}
# Targets with every line they run compiled here, so MemorySanitizer can
# follow them; the others link Debian's uninstrumented decoders.
msan_targets=(bmp_tga_decode_fuzz)

bash "$root/scripts/install-deps.sh"

configure() {  # DIR SANITIZERS [MORE COMPILER FLAGS]
  local flags="-fsanitize=fuzzer-no-link ${3:-}"
  cmake -S "$root" -B "$1" -G Ninja \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZYNOR_FUZZ=ON -DZYNOR_TESTS=OFF -DZYNOR_BENCH=OFF \
    -DZYNOR_SANITIZE="$2" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    > "$1.configure.log" 2>&1 || { cat "$1.configure.log"; exit 1; }
}

if [ $# -gt 0 ]; then
  names=("$@")
else
  names=()
  for source in "$root"/fuzz/*.cpp; do names+=("$(basename "$source" .cpp)"); done
fi
msan_names=()
for name in "${names[@]}"; do
  for m in "${msan_targets[@]}"; do [ "$name" = "$m" ] && msan_names+=("$name"); done
done

configure "$build" address,undefined
cmake --build "$build" -j "$jobs" --target zynor_fuzz
if [ ${#msan_names[@]} -gt 0 ]; then
  # -fsanitize-memory-track-origins names where an uninitialised byte came from.
  configure "$msan_build" memory -fsanitize-memory-track-origins
  cmake --build "$msan_build" -j "$jobs" --target "${msan_names[@]}"
fi

# One run: a target in one build folder, with its own corpus, artifacts and log.
run_one() {  # BUILD NAME
  local dir=$1 name=$2
  local corpus="$dir/corpus/$name" artifacts="$dir/artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  local seeds=()
  [ -d "$root/fuzz/corpus/$name" ] && seeds=("$root/fuzz/corpus/$name")
  # Seeds the build writes (the sample readers' sound files).
  [ -d "$dir/fuzz/seeds/$name" ] && seeds+=("$dir/fuzz/seeds/$name")
  # The BMP/TGA target starts from the images' seeds; the animation seeds
  # name them as frames/NAME.
  [ "$name" = bmp_tga_decode_fuzz ] && seeds=("$root/fuzz/corpus/image_load_fuzz")
  ln -sfn "$root/fuzz/corpus/image_load_fuzz" "$dir/frames"
  # -close_fd_mask=1 silences the host log on standard output; findings are
  # reported on standard error. No single allocation may pass 600 MB: the
  # decoders' bounds allow 256 MB of pixels and 256 MB of decoder memory.
  (cd "$dir" && "./$name" "$corpus" "${seeds[@]}" -max_total_time="$seconds" \
      -close_fd_mask=1 -rss_limit_mb=2048 -malloc_limit_mb=600 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" ${FUZZ_ARGS:-}) > "$dir/$name.log" 2>&1
}

runs=()
for name in "${names[@]}"; do runs+=("$build $name"); done
for name in "${msan_names[@]}"; do runs+=("$msan_build $name"); done

echo "== ${#runs[@]} runs of ${seconds}s, $parallel at a time"
declare -A pid_run=()
failed=()
finish() {  # PID STATUS
  local run=${pid_run[$1]} dir name
  read -r dir name <<< "$run"
  unset "pid_run[$1]"
  if [ "$2" -eq 0 ]; then
    echo "== $name ($(basename "$dir")): $(grep -E '^stat::number_of_executed_units' "$dir/$name.log" | tail -1)"
  else
    echo "!! $name ($(basename "$dir")) found a problem; see $dir/$name.log and $dir/artifacts/$name/"
    tail -40 "$dir/$name.log"
    failed+=("$name ($(basename "$dir"))")
  fi
}
wait_one() {
  local status=0 done_pid
  wait -n -p done_pid "${!pid_run[@]}" || status=$?
  finish "$done_pid" "$status"
}
for run in "${runs[@]}"; do
  while [ ${#pid_run[@]} -ge "$parallel" ]; do wait_one; done
  read -r dir name <<< "$run"
  run_one "$dir" "$name" &
  pid_run[$!]=$run
done
while [ ${#pid_run[@]} -gt 0 ]; do wait_one; done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz findings in: ${failed[*]}"
  exit 1
fi
echo "fuzz: ${#runs[@]} runs of ${seconds}s without a finding"
