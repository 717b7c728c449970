# Building game programs for the zynor host. Used inside the source tree and
# installed with the kit (find_package(zynor) includes it), so a game builds
# the same way in both places. Needs the targets zynor::headers (the public
# headers) and zynor::zynor (the host).

# The kind of library a game program is: a module the host loads, or on the
# web (Emscripten) a static library linked into the game's page.
if(EMSCRIPTEN)
  set(ZYNOR_GAME_LIBRARY STATIC)
else()
  set(ZYNOR_GAME_LIBRARY MODULE)
endif()

# zynor_game(<target> <dir>)
# Makes an existing library target (of type ${ZYNOR_GAME_LIBRARY}) a game
# program: prog.so in <dir>, the name the host loads, exporting nothing but
# ZP_GetInterface (ZYN_EXPORT). On the web: the page of the game, with <dir>
# as its game folder (zynor_web_page, platform/web/page.cmake).
function(zynor_game target dir)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME prog
    LIBRARY_OUTPUT_DIRECTORY ${dir} C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden)
  target_link_libraries(${target} PRIVATE zynor::headers)
  if(EMSCRIPTEN)
    if(NOT COMMAND zynor_web_page)
      message(FATAL_ERROR "zynor_game(${target}): pages are built inside the zynor tree (scripts/build-web.sh)")
    endif()
    zynor_web_page(${target} ${dir})
  endif()
endfunction()

# The zynor tree this file is in, when it is (not in the installed kit).
get_filename_component(ZYNOR_TREE ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
if(NOT EXISTS ${ZYNOR_TREE}/scripts/build-web.sh)
  set(ZYNOR_TREE "")
endif()

# zynor_add_game(<target> SOURCES <files...> [OUTPUT_DIR <dir>] [ASSETS <files...>]
#                [WEB_PAGE <dir>])
# Builds the game program <target> into OUTPUT_DIR (default: a folder named
# <target> in the current binary folder), copies ASSETS beside it, and adds
# the target run_<target>, which runs the host on that folder:
#   cmake --build build --target run_<target>
# WEB_PAGE: also the target web_<target>, which makes the game's web page in
# <dir> (scripts/build-web.sh on this game's folder; a game built inside the
# zynor tree, where the host's sources are).
function(zynor_add_game target)
  cmake_parse_arguments(G "" "OUTPUT_DIR;WEB_PAGE" "SOURCES;ASSETS" ${ARGN})
  if(NOT G_SOURCES)
    message(FATAL_ERROR "zynor_add_game(${target}): no SOURCES")
  endif()
  if(NOT G_OUTPUT_DIR)
    set(G_OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/${target})
  endif()
  add_library(${target} ${ZYNOR_GAME_LIBRARY} ${G_SOURCES})
  zynor_game(${target} ${G_OUTPUT_DIR})
  foreach(asset IN LISTS G_ASSETS)
    get_filename_component(name ${asset} NAME)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/${asset} ${G_OUTPUT_DIR}/${name}
      VERBATIM)
  endforeach()
  if(EMSCRIPTEN)
    return()  # the page is served, not run (scripts/build-web.sh)
  endif()
  if(G_WEB_PAGE)
    if(NOT ZYNOR_TREE)
      message(FATAL_ERROR "zynor_add_game(${target} WEB_PAGE): web pages are built inside the zynor tree")
    endif()
    get_filename_component(page ${G_WEB_PAGE} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
    add_custom_target(web_${target}
      COMMAND ${ZYNOR_TREE}/scripts/build-web.sh ${CMAKE_CURRENT_SOURCE_DIR} ${page}
      USES_TERMINAL VERBATIM COMMENT "Making the web page of ${target} in ${page}")
  endif()
  add_custom_target(run_${target}
    COMMAND $<TARGET_FILE:zynor::zynor> ${G_OUTPUT_DIR}
    DEPENDS ${target} USES_TERMINAL VERBATIM
    COMMENT "Running ${target} in ${G_OUTPUT_DIR}")
endfunction()
