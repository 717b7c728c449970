#!/usr/bin/env bash
# The README's "Writing a game", done as written: the C example saved as
# mygame.c and the shell steps run as they stand, in a folder laid out like
# the project's top folder (include/ and build/). Then the steps of "With
# the installed kit". The runs are headless; the first is bounded by
# ZYNOR_FRAMES, as the README says, and once more unbounded: it must say how
# to stop it, and Ctrl+C must end it in order.
#   writing_a_game.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/zynor-readme.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The n-th fenced block of the given language in the "Writing a game" section.
block() {
  awk -v lang="$1" -v want="$2" '
    /^## / { inside = ($0 == "## Writing a game") }
    !inside { next }
    /^```/ { if (open) { open = 0; next } if ($0 == "```" lang && ++n == want) { open = 1; next } }
    open { print }' "$src/README.md"
}

root="$work/root"
mkdir -p "$root"
ln -s "$src/include" "$root/include"
ln -s "$build" "$root/build"
block c 1 > "$root/mygame.c"
block sh 1 > "$work/steps.sh"
block sh 2 > "$work/kit-steps.sh"
[ -s "$root/mygame.c" ] && [ -s "$work/steps.sh" ] && [ -s "$work/kit-steps.sh" ] ||
  fail "the README's example or its steps were not found"

export HOME="$work/home"
mkdir -p "$HOME"
unset DISPLAY WAYLAND_DISPLAY ZYNOR_PLATFORM

(cd "$root" && ZYNOR_FRAMES=30 bash -e "$work/steps.sh") > "$work/run.log" 2>&1 </dev/null ||
  { cat "$work/run.log"; fail "the steps failed"; }
grep -qxF "hello from My game" "$work/run.log" || { cat "$work/run.log"; fail "the game did not start"; }
grep -qxF -- "-Shutdown Core" "$work/run.log" || { cat "$work/run.log"; fail "the run did not end in order"; }

# The last step again, without a bound: it says how to stop, Ctrl+C stops it.
run=$(tail -1 "$work/steps.sh")
(cd "$root" && exec bash -c "exec $run") > "$work/unbounded.log" 2>&1 </dev/null &
pid=$!
for _ in $(seq 600); do
  grep -q "stop it with Ctrl+C" "$work/unbounded.log" && grep -q "hello from My game" "$work/unbounded.log" && break
  sleep 0.1
done
kill -INT "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { cat "$work/unbounded.log"; fail "Ctrl+C ended the run with $status"; }
grep -q "bound it with --frames N, or stop it with Ctrl+C" "$work/unbounded.log" ||
  { cat "$work/unbounded.log"; fail "the unbounded run did not say how to stop it"; }
grep -qxF -- "-Shutdown Core" "$work/unbounded.log" || { cat "$work/unbounded.log"; fail "Ctrl+C skipped the shutdown"; }

(cd "$root" && ZYNOR_PLATFORM=headless ZYNOR_FRAMES=30 bash -e "$work/kit-steps.sh") > "$work/kit.log" 2>&1 </dev/null ||
  { cat "$work/kit.log"; fail "the installed kit's steps failed"; }
grep -qxF "template: Template game starts" "$work/kit.log" || { cat "$work/kit.log"; fail "the template did not run"; }
echo "README: example built and run as written, with the installed kit too"
