# Building game programs for the zynor host. Used inside the source tree and
# installed with the kit (find_package(zynor) includes it), so a game builds
# the same way in both places. Needs the targets zynor::headers (the public
# headers) and zynor::zynor (the host); zynor_bake_font needs
# zynor::font-baker.

# The packaging script, beside this file in the tree and in the kit.
set(_ZYNOR_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/zynor_package.cmake)

# The kind of library a game program is: a module the host loads, or on the
# web (Emscripten) a static library linked into the game's page.
if(EMSCRIPTEN)
  set(ZYNOR_GAME_LIBRARY STATIC)
else()
  set(ZYNOR_GAME_LIBRARY MODULE)
endif()

# zynor_game(<target> <dir>)
# Makes an existing library target (of type ${ZYNOR_GAME_LIBRARY}) a game
# program: prog.so (prog.dll on Windows) in <dir>, the name the host loads,
# exporting nothing but ZP_GetInterface (ZYN_EXPORT). On the web: the page of
# the game, with <dir> as its game folder (zynor_web_page, platform/web/page.cmake).
function(zynor_game target dir)
  # The generator expression keeps multi-configuration generators (Visual
  # Studio) from adding a Debug/ or Release/ folder: the host looks in <dir>.
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME prog
    LIBRARY_OUTPUT_DIRECTORY "$<1:${dir}>" RUNTIME_OUTPUT_DIRECTORY "$<1:${dir}>"
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden
    ZYNOR_GAME_DIR "${dir}")
  target_link_libraries(${target} PRIVATE zynor::headers)
  if(EMSCRIPTEN)
    if(NOT COMMAND zynor_web_page)
      message(FATAL_ERROR "zynor_game(${target}): pages are built inside the zynor tree (scripts/build-web.sh)")
    endif()
    zynor_web_page(${target} ${dir})
  endif()
endfunction()

# Where an asset lands in the game folder: a relative path as it is written
# (subfolders kept); an absolute path below the current source or binary
# folder by its path from there; any other absolute path by its file name.
function(_zynor_asset_place asset out_source out_place)
  if(IS_ABSOLUTE "${asset}")
    set(source "${asset}")
    cmake_path(IS_PREFIX CMAKE_CURRENT_SOURCE_DIR "${asset}" NORMALIZE in_source)
    cmake_path(IS_PREFIX CMAKE_CURRENT_BINARY_DIR "${asset}" NORMALIZE in_binary)
    if(in_binary)
      cmake_path(RELATIVE_PATH asset BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" OUTPUT_VARIABLE place)
    elseif(in_source)
      cmake_path(RELATIVE_PATH asset BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" OUTPUT_VARIABLE place)
    else()
      cmake_path(GET asset FILENAME place)
    endif()
  else()
    set(source "${CMAKE_CURRENT_SOURCE_DIR}/${asset}")
    set(place "${asset}")
  endif()
  cmake_path(NORMAL_PATH place)
  set(${out_source} "${source}" PARENT_SCOPE)
  set(${out_place} "${place}" PARENT_SCOPE)
endfunction()

# zynor_add_assets(<game> <files or folders...>)
# Copies each file into the game's folder at its place (above) whenever the
# file changes: every asset is a dependency of the build, so an edited
# picture is in the game folder after the next `cmake --build`. A file made
# by an add_custom_command of the same folder is made first. A folder stands
# for every file below it, kept in its subfolders; a file added to it is
# found at the next build.
function(zynor_add_assets game)
  get_target_property(dir ${game} ZYNOR_GAME_DIR)
  if(NOT dir)
    message(FATAL_ERROR "zynor_add_assets(${game}): ${game} is not a game (zynor_add_game or zynor_game)")
  endif()
  set(copies)
  foreach(asset IN LISTS ARGN)
    _zynor_asset_place("${asset}" source place)
    set(files "${source}")
    set(places "${place}")
    if(IS_DIRECTORY "${source}")
      file(GLOB_RECURSE files LIST_DIRECTORIES false CONFIGURE_DEPENDS "${source}/*")
      set(places)
      foreach(file IN LISTS files)
        cmake_path(RELATIVE_PATH file BASE_DIRECTORY "${source}" OUTPUT_VARIABLE below)
        list(APPEND places "${place}/${below}")
      endforeach()
    endif()
    foreach(file place IN ZIP_LISTS files places)
      set(target_file "${dir}/${place}")
      cmake_path(NORMAL_PATH target_file)
      cmake_path(NORMAL_PATH file)
      if(file STREQUAL target_file)
        # Made in the game folder already: only a dependency.
        list(APPEND copies "${file}")
        continue()
      endif()
      add_custom_command(OUTPUT "${target_file}"
        COMMAND ${CMAKE_COMMAND} -E copy "${file}" "${target_file}"
        DEPENDS "${file}"
        COMMENT "Asset ${place} of ${game}" VERBATIM)
      list(APPEND copies "${target_file}")
    endforeach()
  endforeach()
  if(NOT copies)
    return()
  endif()
  _zynor_asset_target(${game} assets "${copies}")
endfunction()

# A target that makes <files>, built with every build and before the game's run.
function(_zynor_asset_target game what files)
  get_property(count TARGET ${game} PROPERTY ZYNOR_ASSET_TARGETS)
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR count "${count} + 1")
  set_property(TARGET ${game} PROPERTY ZYNOR_ASSET_TARGETS ${count})
  add_custom_target(${game}_${what}_${count} ALL DEPENDS ${files})
  add_dependencies(${game} ${game}_${what}_${count})
endfunction()

# zynor_bake_font(<game> <place> [FONT <ttf or otf>] [SIZE <px>] [DESCRIPTION <text>])
# Bakes a font into the game's folder at <place> with the kit's font baker,
# again whenever the font file or the baker changes. A <place> containing
# ".zft" is a font file; any other is a font descriptor, with its marker
# image at <place>.png, named in the descriptor as the host opens it (from
# the game folder). FONT defaults to the baker's (DejaVu Sans), SIZE to 16.
function(zynor_bake_font game place)
  cmake_parse_arguments(F "" "FONT;SIZE;DESCRIPTION" "" ${ARGN})
  get_target_property(dir ${game} ZYNOR_GAME_DIR)
  if(NOT dir)
    message(FATAL_ERROR "zynor_bake_font(${game}): ${game} is not a game (zynor_add_game or zynor_game)")
  endif()
  if(NOT TARGET zynor::font-baker)
    message(FATAL_ERROR "zynor_bake_font(${game}): this kit has no font baker (zynor::font-baker)")
  endif()
  if(NOT F_SIZE)
    set(F_SIZE 16)
  endif()
  set(args --size ${F_SIZE})
  set(depends zynor::font-baker)
  if(F_FONT)
    if(NOT IS_ABSOLUTE "${F_FONT}")
      set(F_FONT "${CMAKE_CURRENT_SOURCE_DIR}/${F_FONT}")
    endif()
    list(APPEND args --font "${F_FONT}")
    list(APPEND depends "${F_FONT}")
  endif()
  if(DEFINED F_DESCRIPTION)
    list(APPEND args --description "${F_DESCRIPTION}")
  endif()
  set(out "${dir}/${place}")
  cmake_path(GET out PARENT_PATH out_dir)
  if(place MATCHES "\\.zft")
    set(outputs "${out}")
    list(APPEND args --out "${out}")
  else()
    set(outputs "${out}" "${out}.png")
    list(APPEND args --descriptor "${out}" --image "${out}.png" --image-ref "${place}.png")
  endif()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory "${out_dir}"
    COMMAND zynor::font-baker ${args}
    DEPENDS ${depends}
    COMMENT "Baking ${place} of ${game}" VERBATIM)
  _zynor_asset_target(${game} font "${outputs}")
endfunction()

# The zynor tree this file is in, when it is (not in the installed kit).
get_filename_component(ZYNOR_TREE ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
if(NOT EXISTS ${ZYNOR_TREE}/scripts/build-web.sh)
  set(ZYNOR_TREE "")
endif()

# zynor_add_game(<target> SOURCES <files...> [OUTPUT_DIR <dir>] [ASSETS <files or folders...>]
#                [WEB_PAGE <dir>])
# Builds the game program <target> into OUTPUT_DIR (default: a folder named
# <target> in the current binary folder), keeps ASSETS there (see
# zynor_add_assets), and adds the target run_<target>, which runs the host on
# that folder, and package_<target>, which packages the game with the host
# for players (a folder and an archive in the binary folder's package/):
#   cmake --build build --target run_<target>
#   cmake --build build --target package_<target>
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
  if(G_ASSETS)
    zynor_add_assets(${target} ${G_ASSETS})
  endif()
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
  # The host (built first inside the tree), through
  # CMAKE_CROSSCOMPILING_EMULATOR (wine) when the game is cross-built.
  add_custom_target(run_${target}
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:zynor::zynor> ${G_OUTPUT_DIR}
    DEPENDS ${target} USES_TERMINAL VERBATIM
    COMMENT "Running ${target} in ${G_OUTPUT_DIR}")
  set(icon)
  if(DEFINED ZYNOR_ICON)
    set(icon -DICON=${ZYNOR_ICON})
  endif()
  add_custom_target(package_${target}
    COMMAND ${CMAKE_COMMAND} -DGAME_DIR=${G_OUTPUT_DIR} -DOUT=${CMAKE_BINARY_DIR}/package -DNAME=${target}
      -DHOST_DIR=$<TARGET_FILE_DIR:zynor::zynor> -DSYSTEM=${CMAKE_SYSTEM_NAME} ${icon} -P ${_ZYNOR_PACKAGE_SCRIPT}
    DEPENDS ${target} VERBATIM
    COMMENT "Packaging ${target} for players in ${CMAKE_BINARY_DIR}/package")
endfunction()
