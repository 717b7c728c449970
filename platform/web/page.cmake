# zynor_web_page(<target> <dir> [DEPENDS <targets...>])
# The page of the game program <target> (a static library on the web):
# ${CMAKE_BINARY_DIR}/page/ with index.html, game.js and game.wasm (the
# host, the image plug-in and the game linked together), game.data (the
# game folder <dir>, as the page's /game) and the page's own scripts.
# DEPENDS: targets that make files in <dir>.
function(zynor_web_page target dir)
  cmake_parse_arguments(P "" "" "DEPENDS" ${ARGN})
  set(out ${CMAKE_BINARY_DIR}/page)
  set(page ${target}_page)
  # The page says what it is in /zynor/page.txt; the packager also needs
  # one file where a game has none of its own (the page makes /game then).
  set(about ${CMAKE_CURRENT_BINARY_DIR}/${page}.txt)
  file(WRITE ${about} "zynor ${PROJECT_VERSION}: the page of the game program ${target}\n")
  file(MAKE_DIRECTORY ${dir})
  add_executable(${page} ${ZYNOR_WEB_DIR}/modules.cpp ${CMAKE_SOURCE_DIR}/host/main.cpp)
  target_compile_definitions(${page} PRIVATE ZYNOR_VERSION="${PROJECT_VERSION}")
  target_link_libraries(${page} PRIVATE zynor_host image_tool ${target})
  set_target_properties(${page} PROPERTIES OUTPUT_NAME game SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${out})
  # The host's loop waits for the browser at the end of every frame: the
  # stack unwinds there and winds back at the next animation frame.
  target_link_options(${page} PRIVATE
    -sASYNCIFY "-sASYNCIFY_IMPORTS=['zyn_web_wait_frame']" -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=web
    "SHELL:--preload-file ${dir}@/game" "SHELL:--preload-file ${about}@/zynor/page.txt"
    "-sEXPORTED_RUNTIME_METHODS=['ENV','FS']")
  if(P_DEPENDS)
    add_dependencies(${page} ${P_DEPENDS})
  endif()
  foreach(file index.html zynor-page.js zynor-audio.js)
    add_custom_command(TARGET ${page} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZYNOR_WEB_DIR}/page/${file} ${out}/${file} VERBATIM)
  endforeach()
endfunction()
