# The installed zynor kit: the targets zynor::headers (the game-facing
# headers), zynor::zynor (the host) and zynor::font-baker, and the functions
# zynor_game and zynor_add_game (zynor_game.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/zynorTargets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/zynor_game.cmake)
