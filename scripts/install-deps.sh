#!/usr/bin/env bash
# Installs the Debian packages the project needs; packages already present
# are not fetched again, and nothing else on the system is upgraded.
#
#   scripts/install-deps.sh          everything: build, tests, benchmarks,
#                                    fuzzing, sanitizers, X server tests
#   scripts/install-deps.sh --demo   only what building and running the demo needs
#
# The package manager's own output goes to a log, shown only when it fails.
set -euo pipefail

# Building and running the host, the image plug-in, the font baker and the demo.
demo_packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libpng-dev libjpeg62-turbo-dev libstb-dev
  libfreetype-dev
  libogg-dev libvorbis-dev
)
# Tests, benchmarks, fuzzing, sanitizers, the 32-bit layout checks, the X
# server tests and their picture tools (ImageMagick also makes the decoder
# tests' pictures in the build, and reads them back), and the font the font
# tests bake.
full_packages=(
  fonts-dejavu-core g++-multilib clang libclang-rt-14-dev llvm
  libgtest-dev libbenchmark-dev
  libpixman-1-dev libsdl2-mixer-dev
  xvfb x11-xkb-utils xdotool imagemagick
)

packages=("${demo_packages[@]}")
what="the demo"
if [ "${1:-}" != --demo ]; then
  packages+=("${full_packages[@]}")
  what="building and testing"
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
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
