#!/usr/bin/env bash
# The kit's replay test, as a game developer uses it: the template built out
# of the tree against an installed kit, a session of it recorded, its frames
# stored by the test's _pictures target, the test passing under ctest; then
# the recording with one key taken out, and the test failing on the frames
# after that key only.
#   replay_kit_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/zynor-replay-kit.XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; fail "install"; }
[ -f "$prefix/lib/cmake/zynor/zynor_replay_check.cmake" ] || fail "the replay test's check is not installed"

game="$work/mygame"
cp -r "$prefix/share/zynor/template" "$game"
cat >> "$game/CMakeLists.txt" <<'CMAKE'
enable_testing()
zynor_add_replay_test(template_replay template tests/session.zrec FRAMES 20 70)
CMAKE
mkdir -p "$game/tests"
cmake -S "$game" -B "$work/b" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" > "$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "configure the template"; }
cmake --build "$work/b" > "$work/build.log" 2>&1 || { cat "$work/build.log"; fail "build the template"; }

# The session: the square moved right, then down, on the real clock.
"$prefix/bin/zynor" --platform headless --frames 80 --record "$game/tests/session.zrec" \
  --input "5 down RIGHT; 30 up RIGHT; 40 down DOWN; 60 up DOWN" "$work/b/template" > "$work/live.log" 2>&1 </dev/null ||
  { cat "$work/live.log"; fail "the recorded session"; }

cmake --build "$work/b" --target template_replay_pictures > "$work/pictures.log" 2>&1 ||
  { cat "$work/pictures.log"; fail "storing the pictures"; }
for f in frame_00020.png frame_00070.png; do
  [ -f "$game/tests/session/$f" ] || { cat "$work/pictures.log"; fail "$f is not stored"; }
done
(cd "$work/b" && ctest --output-on-failure > "$work/ctest.log" 2>&1) || { cat "$work/ctest.log"; fail "the replay test"; }
grep -q "100% tests passed, 0 tests failed out of 1" "$work/ctest.log" ||
  { cat "$work/ctest.log"; fail "the replay test did not pass"; }

# Without the Down key the square stays up: frame 70 differs, frame 20 does not.
grep -v " down DOWN\| up DOWN" "$game/tests/session.zrec" > "$work/edited.zrec"
cp "$work/edited.zrec" "$game/tests/session.zrec"
if (cd "$work/b" && ctest --output-on-failure > "$work/edited.log" 2>&1); then
  cat "$work/edited.log"; fail "the test passed on a recording without its Down key"
fi
grep -qF "frames 70 differ from the stored pictures" "$work/edited.log" ||
  { cat "$work/edited.log"; fail "the failing test does not name frame 70 alone"; }
echo "replay kit: a recorded session of the template replayed by zynor_add_replay_test; one key taken out fails it"
