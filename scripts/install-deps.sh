#!/usr/bin/env bash
# Installs the Debian packages the project needs; packages already present
# are not fetched again, and nothing else on the system is upgraded.
#
#   scripts/install-deps.sh          everything: build, tests, benchmarks,
#                                    fuzzing, sanitizers, X server tests,
#                                    the Windows and web builds
#   scripts/install-deps.sh --demo   only what building and running the demo needs
#
# The package manager's own output goes to a log, shown only when it fails.
set -euo pipefail

# Building and running the host, the image plug-in, the font baker and the
# demo, and the template game of the kit (its text is baked from DejaVu Sans).
demo_packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libpng-dev libjpeg62-turbo-dev libstb-dev
  libfreetype-dev fonts-dejavu-core
  libogg-dev libvorbis-dev
)
# Tests, benchmarks, fuzzing, sanitizers, the 32-bit layout checks, the X
# server tests and their picture tools (ImageMagick also makes the decoder
# tests' pictures in the build, and reads them back). The font tests bake
# the demo's DejaVu Sans.
full_packages=(
  g++-multilib clang libclang-rt-14-dev llvm
  libgtest-dev libbenchmark-dev
  libpixman-1-dev libsdl2-mixer-dev
  xvfb x11-xkb-utils xdotool imagemagick
)
# The Windows build: the mingw-w64 cross compiler (posix threads), the tools
# that cross-build the libraries from Debian's source packages, and 32-bit
# Wine to run the tests.
windows_packages=(
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev
  libz-mingw-w64-dev dpkg-dev nasm make
  wine wine32:i386
)

# The web build: Emscripten (with the same source-package tools as the
# Windows libraries) and the browser its tests drive.
web_packages=(emscripten chromium)

packages=("${demo_packages[@]}")
what="the demo"
if [ "${1:-}" != --demo ]; then
  packages+=("${full_packages[@]}" "${windows_packages[@]}" "${web_packages[@]}")
  what="building and testing"
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# 32-bit Wine needs the i386 architecture; the Windows libraries are built
# from the release's source packages, which need a source entry.
need_update=0
if [ "${1:-}" != --demo ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
    need_update=1
  fi
  src_list=/etc/apt/sources.list.d/zynor-bookworm-src.sources
  if [ ! -f "$src_list" ]; then
    # The point releases' and security updates' sources too: the Linux
    # build's libraries may come from either.
    printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm bookworm-updates" \
      "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" "" \
      "Types: deb-src" "URIs: http://deb.debian.org/debian-security" "Suites: bookworm-security" \
      "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
      $sudo tee "$src_list" >/dev/null
    need_update=1
  fi
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  [ $need_update -eq 0 ] || $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq >/dev/null 2>&1 || true
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
log=$(mktemp "${TMPDIR:-/tmp}/zynor-install-deps.XXXXXX.log")
echo "Installing ${#missing[@]} Debian packages for $what: ${missing[*]}"
if ! { $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq &&
       $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"; } \
     >"$log" 2>&1; then
  tail -40 "$log"
  echo "Installing the packages failed; the whole log is $log" >&2
  exit 1
fi
rm -f "$log"
echo "Packages installed."
