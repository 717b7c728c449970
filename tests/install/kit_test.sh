#!/usr/bin/env bash
# The game developer's kit, as a developer uses it: installed into a fresh
# prefix, the template game built out of the tree with find_package and run
# through its run target, a game compiled with the pkg-config flags and run
# by the installed host.
#   kit_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/zynor-kit.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; fail "install"; }

for f in bin/zynor lib/zynor/zynor lib/zynor/image_tool.so bin/zynor-font-baker \
         include/zynor/zynor.h include/zynor/host.h lib/cmake/zynor/zynorConfig.cmake \
         lib/cmake/zynor/zynorConfigVersion.cmake lib/cmake/zynor/zynor_game.cmake \
         share/pkgconfig/zynor.pc share/zynor/template/CMakeLists.txt share/zynor/template/game.c; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
[ -L "$prefix/bin/zynor" ] || fail "bin/zynor is not a link to the host beside its plug-in"
"$prefix/bin/zynor" --version | grep -q '^zynor ' || fail "the installed host does not run"

# The template, copied out of the kit, against the installed package only.
# Run headless and bounded, as a test must; the developer's run is the same
# command without the two variables.
cp -r "$prefix/share/zynor/template" "$work/mygame"
cmake -S "$work/mygame" -B "$work/mygame-build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  > "$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "configure the template"; }
cmake --build "$work/mygame-build" > "$work/build.log" 2>&1 || { cat "$work/build.log"; fail "build the template"; }
[ -f "$work/mygame-build/template/prog.so" ] || fail "the template's prog.so is not where the host looks"
ZYNOR_PLATFORM=headless ZYNOR_FRAMES=5 cmake --build "$work/mygame-build" --target run_template \
  > "$work/run.log" 2>&1 </dev/null || { cat "$work/run.log"; fail "run_template"; }
for line in "template: Template game starts" "<= [OK] ProgImp Library Loaded ok." "template: shutdown" "-Shutdown Core"; do
  grep -qxF -- "$line" "$work/run.log" || { cat "$work/run.log"; fail "run_template did not log '$line'"; }
done
grep -qF "$prefix/lib/zynor/zynor" "$work/mygame-build/build.ninja" || fail "run_template does not run the installed host"

# The same game compiled by hand with the flags pkg-config gives.
cflags=$(PKG_CONFIG_PATH="$prefix/share/pkgconfig" pkg-config --cflags zynor)
host=$(PKG_CONFIG_PATH="$prefix/share/pkgconfig" pkg-config --variable=host zynor)
mkdir -p "$work/bypc"
cc -shared -fPIC $cflags "$src/games/template/game.c" -o "$work/bypc/prog.so"
"$host" --platform headless --frames 3 "$work/bypc" > "$work/pc.log" 2>&1 </dev/null ||
  { cat "$work/pc.log"; fail "the pkg-config build did not run"; }
grep -qxF "template: shutdown" "$work/pc.log" || { cat "$work/pc.log"; fail "the pkg-config build did not run to its end"; }
echo "kit: installed, template built out of tree and run, pkg-config build run"
