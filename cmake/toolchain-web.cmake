# Building the web pages with Debian's Emscripten (scripts/build-web.sh).
# Libraries built by scripts/build-web-libs.sh are found through
# ZYNOR_WEB_PREFIX (their install prefix, with the pkg-config files).
execute_process(COMMAND em-config EMSCRIPTEN_ROOT OUTPUT_VARIABLE zynor_emscripten_root
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
# Emscripten calls the processor x86 unless told otherwise (for old
# projects); the x86 vector kernels (SSE2, AVX2 files) are not for it.
set(EMSCRIPTEN_SYSTEM_PROCESSOR wasm32)
include(${zynor_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZYNOR_WEB_PREFIX)
if(ZYNOR_WEB_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${ZYNOR_WEB_PREFIX})
  # Only the web libraries' pkg-config files, never the host's.
  set(ENV{PKG_CONFIG_LIBDIR} ${ZYNOR_WEB_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
