# The installed zynor kit: the targets zynor::headers (the game-facing
# headers), zynor::zynor (the host) and zynor::font-baker, and the functions
# zynor_game, zynor_add_game, zynor_add_assets and zynor_bake_font
# (zynor_game.cmake), and packaging (zynor_package.cmake, zynor-package).
include(${CMAKE_CURRENT_LIST_DIR}/zynorTargets.cmake)
# The icon of a packaged game's menu entry (the Linux kit has one).
get_filename_component(_zynor_icon ${CMAKE_CURRENT_LIST_DIR}/../../../share/zynor/icon.png ABSOLUTE)
if(EXISTS ${_zynor_icon})
  set(ZYNOR_ICON ${_zynor_icon})
endif()
include(${CMAKE_CURRENT_LIST_DIR}/zynor_game.cmake)
