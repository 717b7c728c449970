#!/usr/bin/env bash
# The Debian package CPack makes: the kit's files at their places under /usr
# and its dependencies declared.
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/zynor-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { cat "$work/cpack.log"; fail "no package made"; }

dpkg-deb -c "$deb" > "$work/contents"
for f in ./usr/lib/zynor/zynor ./usr/lib/zynor/image_tool.so ./usr/bin/zynor-font-baker \
         ./usr/include/zynor/zynor.h ./usr/lib/cmake/zynor/zynorConfig.cmake \
         ./usr/share/pkgconfig/zynor.pc ./usr/share/zynor/template/game.c; do
  grep -qE " $f( |$)" "$work/contents" || { cat "$work/contents"; fail "$f is not in the package"; }
done
grep -qE " ./usr/bin/zynor -> \.\./lib/zynor/zynor$" "$work/contents" || { cat "$work/contents"; fail "/usr/bin/zynor is not a link to the host"; }
# Nothing of the build tree: no tests, benchmarks or test games.
if grep -qE "tests/|bench|test_game" "$work/contents"; then cat "$work/contents"; fail "build-tree files in the package"; fi

# Stripped programs: the debug symbols are not in the package.
dpkg-deb -x "$deb" "$work/root"
for f in usr/lib/zynor/zynor usr/lib/zynor/image_tool.so usr/bin/zynor-font-baker; do
  if readelf -S "$work/root/$f" | grep '\.debug_info' >/dev/null; then fail "$f is packaged with its debug symbols"; fi
done
size=$(du -sk "$work/root/usr" | cut -f1)
echo "package: ${size} KiB installed"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libpng16-16 libjpeg62-turbo libvorbisfile3 libc6; do
  echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = zynor ] || fail "package name"
echo "package: $(basename "$deb"), Depends: $depends"
