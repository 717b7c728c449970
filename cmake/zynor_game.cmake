# Building game programs for the zynor host. Used inside the source tree and
# installed with the kit (find_package(zynor) includes it), so a game builds
# the same way in both places. Needs the targets zynor::headers (the public
# headers) and zynor::zynor (the host).

# zynor_game(<target> <dir>)
# Makes an existing library target a game program: prog.so in <dir>, the name
# the host loads, exporting nothing but ZP_GetInterface (ZYN_EXPORT).
function(zynor_game target dir)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME prog
    LIBRARY_OUTPUT_DIRECTORY ${dir} C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden)
  target_link_libraries(${target} PRIVATE zynor::headers)
endfunction()

# zynor_add_game(<target> SOURCES <files...> [OUTPUT_DIR <dir>] [ASSETS <files...>])
# Builds the game program <target> into OUTPUT_DIR (default: a folder named
# <target> in the current binary folder), copies ASSETS beside it, and adds
# the target run_<target>, which runs the host on that folder:
#   cmake --build build --target run_<target>
function(zynor_add_game target)
  cmake_parse_arguments(G "" "OUTPUT_DIR" "SOURCES;ASSETS" ${ARGN})
  if(NOT G_SOURCES)
    message(FATAL_ERROR "zynor_add_game(${target}): no SOURCES")
  endif()
  if(NOT G_OUTPUT_DIR)
    set(G_OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/${target})
  endif()
  add_library(${target} MODULE ${G_SOURCES})
  zynor_game(${target} ${G_OUTPUT_DIR})
  foreach(asset IN LISTS G_ASSETS)
    get_filename_component(name ${asset} NAME)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/${asset} ${G_OUTPUT_DIR}/${name}
      VERBATIM)
  endforeach()
  add_custom_target(run_${target}
    COMMAND $<TARGET_FILE:zynor::zynor> ${G_OUTPUT_DIR}
    DEPENDS ${target} USES_TERMINAL VERBATIM
    COMMENT "Running ${target} in ${G_OUTPUT_DIR}")
endfunction()

# The replay test's check, beside this file in the tree and in the kit.
set(_ZYNOR_REPLAY_CHECK ${CMAKE_CURRENT_LIST_DIR}/zynor_replay_check.cmake)

# zynor_add_replay_test(<name> <game> <recording> [FRAMES <n>...])
# Adds the test <name> (run by ctest once enable_testing() is on): the host
# replays <recording>, a file made with `zynor --record FILE`, headless on
# the folder of the game target <game>, and compares the frames FRAMES
# (default: every one stored) with the pictures stored beside the recording,
# in the folder named like it without its extension (tests/bug.zrec:
# tests/bug/frame_00120.png). The target <name>_pictures writes those
# pictures from a replay: run it once, and again after a change meant to
# change them. A relative <recording> is taken from the current source folder.
function(zynor_add_replay_test name game recording)
  cmake_parse_arguments(R "" "" "FRAMES" ${ARGN})
  if(NOT TARGET ${game})
    message(FATAL_ERROR "zynor_add_replay_test(${name}): no game target ${game}")
  endif()
  if(NOT IS_ABSOLUTE "${recording}")
    set(recording "${CMAKE_CURRENT_SOURCE_DIR}/${recording}")
  endif()
  cmake_path(REMOVE_EXTENSION recording LAST_ONLY OUTPUT_VARIABLE pictures)
  string(REPLACE ";" "," frames "${R_FRAMES}")
  set(args -DHOST=$<TARGET_FILE:zynor::zynor> -DGAME_DIR=$<TARGET_FILE_DIR:${game}> -DRECORDING=${recording}
    -DPICTURES=${pictures} "-DFRAMES=${frames}" -DOUT=${CMAKE_CURRENT_BINARY_DIR}/${name})
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} ${args} -P ${_ZYNOR_REPLAY_CHECK})
  add_custom_target(${name}_pictures
    COMMAND ${CMAKE_COMMAND} ${args} -DWRITE=1 -P ${_ZYNOR_REPLAY_CHECK}
    DEPENDS ${game} VERBATIM
    COMMENT "Storing the pictures of ${name} in ${pictures}")
endfunction()
