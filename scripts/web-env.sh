# Sourced by the web build's scripts: what Debian's Emscripten needs on this
# machine, and where its CMake toolchain is.
if ! command -v emcc >/dev/null; then
  echo "emcc is not installed: scripts/install-deps.sh installs it" >&2
  exit 1
fi
# emcc's optimizer loads Debian's acorn, which a node other than Debian's
# own does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emscripten_toolchain=$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake
