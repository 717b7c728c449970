# The Windows kit: `cmake --install` of the cross build (scripts/build-windows.sh)
# makes the folder to zip, zynor-windows/: the host and its plug-in at the
# top (where a game folder's prog.dll is run from), and sdk/ for building
# games: the headers, the mingw toolchain file, a CMake package
# (find_package(zynor) from that toolchain or from MSVC and MinGW on
# Windows) and the template game. Its version file records this build's
# 32-bit pointers, so a 64-bit configuration is told it does not fit.
include(CMakePackageConfigHelpers)

set(ZYNOR_SDK_CMAKE_DIR sdk/lib/cmake/zynor)
set_target_properties(zynor_api PROPERTIES EXPORT_NAME headers)
install(TARGETS zynor EXPORT zynorTargets RUNTIME DESTINATION .)
install(TARGETS image_tool LIBRARY DESTINATION . RUNTIME DESTINATION .)
install(TARGETS zynor_api EXPORT zynorTargets)
install(DIRECTORY include/zynor DESTINATION ${ZYNOR_INCLUDE_INSTALL_DIR})
install(EXPORT zynorTargets NAMESPACE zynor:: DESTINATION ${ZYNOR_SDK_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/zynorConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES cmake/zynorConfig.cmake cmake/zynor_game.cmake cmake/zynor_package.cmake
  ${CMAKE_BINARY_DIR}/zynorConfigVersion.cmake DESTINATION ${ZYNOR_SDK_CMAKE_DIR})
install(FILES cmake/toolchain-mingw-i686.cmake DESTINATION sdk/cmake)
install(DIRECTORY games/template/ DESTINATION sdk/template)
install(DIRECTORY docs/ DESTINATION sdk/docs FILES_MATCHING PATTERN "*.md")
install(FILES docs/windows/README.txt DESTINATION .)
