# Cross-building for 32-bit Windows with Debian's mingw-w64, posix-threads
# variant (the win32-threads GCC has no std::thread or std::mutex): the
# project's Windows build, and games against the Windows kit (installed as
# zynor-windows/sdk/cmake/toolchain-mingw-i686.cmake).
# Libraries cross-built by scripts/build-windows-libs.sh are found through
# ZYNOR_WINDOWS_PREFIX (its install prefix, with the pkg-config files).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_AR i686-w64-mingw32-ar CACHE FILEPATH "")
set(CMAKE_RANLIB i686-w64-mingw32-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP i686-w64-mingw32-strip CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
if(ZYNOR_WINDOWS_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${ZYNOR_WINDOWS_PREFIX})
  # Only the cross-built libraries' pkg-config files, never the host's.
  set(ENV{PKG_CONFIG_LIBDIR} ${ZYNOR_WINDOWS_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
# Installed in the Windows kit (sdk/cmake/), the kit's own package is found
# by find_package(zynor) with nothing more to say.
get_filename_component(_zynor_sdk "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
if(EXISTS "${_zynor_sdk}/lib/cmake/zynor/zynorConfig.cmake")
  list(APPEND CMAKE_FIND_ROOT_PATH "${_zynor_sdk}")
endif()
# Programs built here run under Wine where it is installed (the kit's
# run_<game> targets).
find_program(ZYNOR_WINE wine)
if(ZYNOR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZYNOR_WINE})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No mingw runtime DLL beside the programs: libgcc, libstdc++ and
# winpthread go into each module.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
