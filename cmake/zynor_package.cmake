# Packages a game for players (CMake script mode, so it runs wherever the
# kit's CMake runs, Linux or Windows):
#   cmake -DGAME_DIR=<game folder> -DOUT=<folder> [-DNAME=<name>] -DHOST_DIR=<folder of the host>
#         [-DSYSTEM=Linux|Windows] [-DICON=<png>] -P zynor_package.cmake
# The kit's `zynor-package GAME_DIR OUT` and the run_<game>'s sibling
# package_<game> call it.
#
# Linux: OUT/NAME/ with the launcher NAME (the host on the game folder,
# libraries found beside it), NAME.desktop and NAME.png, lib/ (the host, its
# plug-in and the libraries they need that a desktop system does not bring:
# SDL2, the Ogg and Vorbis, PNG and JPEG libraries, the C++ runtime) and
# game/; and OUT/NAME-linux.tar.gz of it. Unpacked anywhere, it runs with no
# package installed.
# Windows: OUT/NAME/ with zynor.exe, image_tool.dll and the game beside them
# (a double click on zynor.exe runs it), and OUT/NAME-windows.zip of it.
cmake_minimum_required(VERSION 3.25)

foreach(var GAME_DIR OUT HOST_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "zynor-package: ${var} is not given")
  endif()
endforeach()
if(NOT IS_DIRECTORY "${GAME_DIR}")
  message(FATAL_ERROR "zynor-package: the game folder '${GAME_DIR}' does not exist")
endif()
file(REAL_PATH "${GAME_DIR}" GAME_DIR)
if(NOT NAME)
  cmake_path(GET GAME_DIR FILENAME NAME)
endif()
if(NOT SYSTEM)
  if(EXISTS "${GAME_DIR}/prog.dll")
    set(SYSTEM Windows)
  else()
    set(SYSTEM Linux)
  endif()
endif()
set(root "${OUT}/${NAME}")
file(REMOVE_RECURSE "${root}")

# Everything of the game folder but what a run leaves there.
function(copy_game to)
  file(COPY "${GAME_DIR}/" DESTINATION "${to}"
    PATTERN "zyn.log" EXCLUDE PATTERN "capture" EXCLUDE PATTERN "*.debug" EXCLUDE)
endfunction()

if(SYSTEM STREQUAL Windows)
  foreach(f zynor.exe image_tool.dll)
    if(NOT EXISTS "${HOST_DIR}/${f}")
      message(FATAL_ERROR "zynor-package: '${HOST_DIR}' has no ${f} (give the Windows kit's folder)")
    endif()
  endforeach()
  if(NOT EXISTS "${GAME_DIR}/prog.dll")
    message(FATAL_ERROR "zynor-package: '${GAME_DIR}' has no prog.dll, a game built for Windows")
  endif()
  copy_game("${root}")
  file(COPY "${HOST_DIR}/zynor.exe" "${HOST_DIR}/image_tool.dll" DESTINATION "${root}")
  set(archive "${OUT}/${NAME}-windows.zip")
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${archive}" --format=zip "${NAME}"
    WORKING_DIRECTORY "${OUT}" RESULT_VARIABLE failed)
else()
  foreach(f zynor image_tool.so)
    if(NOT EXISTS "${HOST_DIR}/${f}")
      message(FATAL_ERROR "zynor-package: '${HOST_DIR}' has no ${f}")
    endif()
  endforeach()
  if(NOT EXISTS "${GAME_DIR}/prog.so")
    message(FATAL_ERROR "zynor-package: '${GAME_DIR}' has no prog.so, a game built for Linux")
  endif()
  copy_game("${root}/game")
  file(COPY "${HOST_DIR}/zynor" "${HOST_DIR}/image_tool.so" DESTINATION "${root}/lib")
  # What the host, its plug-in and the game need, less what every desktop
  # system has: the C library, the display, sound and system services (and
  # ALSA, whose plug-ins must match the system's own).
  file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES "${HOST_DIR}/zynor"
    MODULES "${HOST_DIR}/image_tool.so" "${GAME_DIR}/prog.so"
    RESOLVED_DEPENDENCIES_VAR libraries
    UNRESOLVED_DEPENDENCIES_VAR missing
    PRE_EXCLUDE_REGEXES
      "^ld-linux" "^libc\\.so" "^libm\\.so" "^libdl\\.so" "^libpthread\\.so" "^librt\\.so" "^libresolv\\.so"
      "^libasound" "^libpulse" "^libX" "^libxcb" "^libxkbcommon" "^libwayland" "^libdecor" "^libdrm"
      "^libgbm" "^libGL" "^libEGL" "^libOpenGL" "^libvulkan" "^libdbus" "^libsystemd" "^libudev"
      "^libz\\.so" "^libexpat" "^libffi" "^libcap" "^libgcrypt" "^libgpg-error" "^liblzma" "^libzstd"
      "^liblz4" "^libbsd" "^libmd\\.so" "^libsndfile" "^libFLAC" "^libopus" "^libmpg123" "^libmp3lame"
      "^libasyncns" "^libvorbisenc")
  if(missing)
    message(FATAL_ERROR "zynor-package: libraries not found: ${missing}")
  endif()
  foreach(library IN LISTS libraries)
    # The file under the name the loader asks for (a link's target copied).
    cmake_path(GET library FILENAME soname)
    file(REAL_PATH "${library}" file)
    file(COPY_FILE "${file}" "${root}/lib/${soname}")
  endforeach()
  # The launcher: the libraries beside the host before the system's. With
  # --install-desktop-entry it puts the menu entry of where it was unpacked
  # into the user's applications.
  file(WRITE "${root}/${NAME}" "#!/bin/sh
# Runs ${NAME}: the host in lib/ on the game in game/; options go to the host.
here=$(dirname \"$(readlink -f \"$0\")\")
if [ \"\${1:-}\" = --install-desktop-entry ]; then
  apps=\"\${XDG_DATA_HOME:-$HOME/.local/share}/applications\"
  mkdir -p \"$apps\" &&
    sed -e \"s|^Exec=.*|Exec=\\\"$here/${NAME}\\\"|\" -e \"s|^Icon=.*|Icon=$here/${NAME}.png|\" \\
      \"$here/${NAME}.desktop\" > \"$apps/${NAME}.desktop\" && echo \"$apps/${NAME}.desktop\"
  exit
fi
LD_LIBRARY_PATH=\"$here/lib\${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}\" exec \"$here/lib/zynor\" \"$@\" \"$here/game\"
")
  file(CHMOD "${root}/${NAME}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
  if(EXISTS "${GAME_DIR}/icon.png")
    set(ICON "${GAME_DIR}/icon.png")
  endif()
  if(ICON AND EXISTS "${ICON}")
    file(COPY_FILE "${ICON}" "${root}/${NAME}.png")
  endif()
  # %k is the entry's own path: the launcher beside it, wherever it was
  # unpacked (`NAME --install-desktop-entry` writes one with whole paths).
  file(WRITE "${root}/${NAME}.desktop" "[Desktop Entry]
Type=Application
Name=${NAME}
Exec=sh -c 'exec \"$(dirname \"%k\")/${NAME}\"'
Icon=${NAME}.png
Terminal=false
Categories=Game;
")
  set(archive "${OUT}/${NAME}-linux.tar.gz")
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar czf "${archive}" "${NAME}"
    WORKING_DIRECTORY "${OUT}" RESULT_VARIABLE failed)
endif()
if(failed)
  message(FATAL_ERROR "zynor-package: cannot write ${archive}")
endif()
message(STATUS "${NAME} for ${SYSTEM} players: ${root}/ and ${archive}")
