#!/usr/bin/env bash
# The game developer's kit, as a developer uses it: installed into a fresh
# prefix (stripped, the debug symbols apart), the template game built out of
# the tree with find_package and run through its run target, packaged for
# players and run from an empty folder, an edited, an added and a generated
# asset in the game folder after the next build, a game compiled with the
# pkg-config flags and run by the installed host.
#   kit_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/zynor-kit.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; fail "install"; }

for f in bin/zynor lib/zynor/zynor lib/zynor/image_tool.so bin/zynor-font-baker bin/zynor-package \
         lib/cmake/zynor/zynor_package.cmake share/zynor/icon.png \
         include/zynor/zynor.h include/zynor/host.h lib/cmake/zynor/zynorConfig.cmake \
         lib/cmake/zynor/zynorConfigVersion.cmake lib/cmake/zynor/zynor_game.cmake \
         share/pkgconfig/zynor.pc share/zynor/template/CMakeLists.txt share/zynor/template/game.c; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
[ -L "$prefix/bin/zynor" ] || fail "bin/zynor is not a link to the host beside its plug-in"
# Stripped programs; their symbols only with the debug component, where gdb
# looks for them.
for f in lib/zynor/zynor lib/zynor/image_tool.so bin/zynor-font-baker; do
  if readelf -S "$prefix/$f" | grep '\.debug_info' >/dev/null; then fail "$f is installed with its debug symbols"; fi
  readelf -S "$prefix/$f" | grep '\.gnu_debuglink' >/dev/null || fail "$f has no link to its debug file"
done
[ ! -e "$prefix/lib/zynor/.debug" ] || fail "debug symbols installed without being asked for"
cmake --install "$build" --prefix "$prefix" --component debug > "$work/install-debug.log" ||
  { cat "$work/install-debug.log"; fail "install the debug component"; }
for f in lib/zynor/.debug/zynor.debug lib/zynor/.debug/image_tool.so.debug bin/.debug/zynor-font-baker.debug; do
  readelf -S "$prefix/$f" 2>/dev/null | grep '\.debug_info' >/dev/null || fail "$f holds no debug symbols"
done
"$prefix/bin/zynor" --version | grep -q '^zynor ' || fail "the installed host does not run"

# The template, copied out of the kit, against the installed package only.
# Run headless and bounded, as a test must; the developer's run is the same
# command without the two variables.
cp -r "$prefix/share/zynor/template" "$work/mygame"
cmake -S "$work/mygame" -B "$work/mygame-build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  > "$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "configure the template"; }
cmake --build "$work/mygame-build" > "$work/build.log" 2>&1 || { cat "$work/build.log"; fail "build the template"; }
game="$work/mygame-build/template"
for f in prog.so zynor.ini assets/ship.png assets/beep.wav fonts/text.zft; do
  [ -f "$game/$f" ] || fail "the template's $f is not in its game folder"
done
ZYNOR_PLATFORM=headless ZYNOR_FRAMES=5 cmake --build "$work/mygame-build" --target run_template \
  > "$work/run.log" 2>&1 </dev/null || { cat "$work/run.log"; fail "run_template"; }
for line in "template: Template game starts" "<= [OK] ProgImp Library Loaded ok." \
            "..caching bitmap 'assets/ship.png' (32x32x32)" "template: shutdown after 0 beeps" "-Shutdown Core"; do
  grep -qxF -- "$line" "$work/run.log" || { cat "$work/run.log"; fail "run_template did not log '$line'"; }
done
grep -qE "^\.\.caching font 'fonts/text.zft' \([0-9]+px\)$" "$work/run.log" ||
  { cat "$work/run.log"; fail "the baked font did not load"; }
grep -qF "$prefix/lib/zynor/zynor" "$work/mygame-build/build.ninja" || fail "run_template does not run the installed host"

# Packaged for players with the kit's zynor-package, unpacked into an empty
# folder and run with a clean environment: the host, its plug-in and the
# libraries beside it are the package's own, not the kit's or the system's.
"$prefix/bin/zynor-package" "$game" "$work/out" > "$work/package.log" 2>&1 ||
  { cat "$work/package.log"; fail "zynor-package"; }
player="$work/player"
mkdir "$player"
tar xzf "$work/out/template-linux.tar.gz" -C "$player"
for f in template template.desktop template.png lib/zynor lib/image_tool.so lib/libSDL2-2.0.so.0 \
         lib/libvorbisfile.so.3 lib/libpng16.so.16 game/prog.so game/assets/ship.png game/fonts/text.zft; do
  [ -e "$player/template/$f" ] || fail "the package has no $f"
done
grep -qx "Exec=sh -c 'exec \"\$(dirname \"%k\")/template\"'" "$player/template/template.desktop" ||
  { cat "$player/template/template.desktop"; fail "the menu entry does not run the launcher beside it"; }
(cd / && env -i "$player/template/template" --platform headless --frames 5) > "$work/player.log" 2>&1 ||
  { cat "$work/player.log"; fail "the unpacked package did not run"; }
for line in "<= [OK] ProgImp Library Loaded ok." "template: Template game starts" \
            "..caching bitmap 'assets/ship.png' (32x32x32)" "template: shutdown after 0 beeps" "-Shutdown Core"; do
  grep -qxF -- "$line" "$work/player.log" || { cat "$work/player.log"; fail "the packaged game did not log '$line'"; }
done
# Which files the running host mapped.
(cd / && exec env -i "$player/template/template" --platform headless) > "$work/player2.log" 2>&1 &
pid=$!
for _ in $(seq 300); do grep -q "template: Template game starts" "$work/player2.log" && break; sleep 0.1; done
maps=$(cat "/proc/$pid/maps" 2>/dev/null || true)
kill -INT "$pid"
wait "$pid" || { cat "$work/player2.log"; fail "the packaged game did not end in order on Ctrl+C"; }
for lib in zynor image_tool.so libSDL2-2.0.so.0 libvorbisfile.so.3 libpng16.so.16 libjpeg.so.62 libstdc++.so.6; do
  grep -qF "$player/template/lib/$lib" <<<"$maps" || { echo "$maps"; fail "$lib was not loaded from the package"; }
done

# Assets are dependencies of the build: an edited one is copied by the next
# build without relinking the game, a file added to an asset folder is
# found, a generated one is taken by its absolute path.
before=$(stat -c %y "$game/prog.so")
cp "$work/mygame/assets/beep.wav" "$work/mygame/assets/ship.png"
mkdir -p "$work/mygame/assets/levels"
echo "level one" > "$work/mygame/assets/levels/1.txt"
cat >> "$work/mygame/CMakeLists.txt" <<'CMAKE'
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/made/map.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/made
  COMMAND ${CMAKE_COMMAND} -E echo_append generated > ${CMAKE_CURRENT_BINARY_DIR}/made/map.txt)
zynor_add_assets(template ${CMAKE_CURRENT_BINARY_DIR}/made/map.txt)
CMAKE
cmake --build "$work/mygame-build" > "$work/rebuild.log" 2>&1 || { cat "$work/rebuild.log"; fail "rebuild"; }
cmp -s "$work/mygame/assets/ship.png" "$game/assets/ship.png" ||
  { cat "$work/rebuild.log"; fail "the edited asset was not copied by the next build"; }
[ "$(stat -c %y "$game/prog.so")" = "$before" ] || fail "an asset's change relinked the game"
[ "$(cat "$game/assets/levels/1.txt")" = "level one" ] || fail "a file added to the asset folder is not in the game folder"
[ "$(cat "$game/made/map.txt")" = "generated" ] || fail "the generated asset is not in the game folder"
# And nothing is copied again when nothing changed.
cmake --build "$work/mygame-build" > "$work/rebuild2.log" 2>&1 || { cat "$work/rebuild2.log"; fail "third build"; }
grep -q "no work to do" "$work/rebuild2.log" || { cat "$work/rebuild2.log"; fail "an unchanged game built again"; }

# The same game compiled by hand with the flags pkg-config gives.
cflags=$(PKG_CONFIG_PATH="$prefix/share/pkgconfig" pkg-config --cflags zynor)
host=$(PKG_CONFIG_PATH="$prefix/share/pkgconfig" pkg-config --variable=host zynor)
mkdir -p "$work/bypc"
cc -shared -fPIC $cflags "$src/games/template/game.c" -o "$work/bypc/prog.so"
"$host" --platform headless --frames 3 "$work/bypc" > "$work/pc.log" 2>&1 </dev/null ||
  { cat "$work/pc.log"; fail "the pkg-config build did not run"; }
grep -qxF "template: shutdown after 0 beeps" "$work/pc.log" || { cat "$work/pc.log"; fail "the pkg-config build did not run to its end"; }
echo "kit: installed stripped, template built out of tree and run, assets followed, pkg-config build run"
