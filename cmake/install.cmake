# The game developer's kit: `cmake --install` puts the host with its image
# plug-in beside it, the font baker, the headers, a CMake package
# (find_package(zynor)) and a pkg-config file into a prefix; CPack makes a
# Debian package of the same files. The host and its plug-in live in
# lib/zynor (the host looks for the plug-in in its own folder), bin/zynor
# links to it.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZYNOR_HOST_DIR lib/zynor)
set(ZYNOR_CMAKE_DIR lib/cmake/zynor)

set_target_properties(zynor_api PROPERTIES EXPORT_NAME headers)
set_target_properties(zynor-font-baker PROPERTIES EXPORT_NAME font-baker)
install(TARGETS zynor EXPORT zynorTargets RUNTIME DESTINATION ${ZYNOR_HOST_DIR})
install(TARGETS image_tool LIBRARY DESTINATION ${ZYNOR_HOST_DIR})
install(TARGETS zynor-font-baker EXPORT zynorTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS zynor_api EXPORT zynorTargets)
install(DIRECTORY include/zynor DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(CODE "
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(CREATE_LINK ../${ZYNOR_HOST_DIR}/zynor \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zynor\" SYMBOLIC)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zynor -> ../${ZYNOR_HOST_DIR}/zynor\")")

install(EXPORT zynorTargets NAMESPACE zynor:: DESTINATION ${ZYNOR_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/zynorConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES cmake/zynorConfig.cmake cmake/zynor_game.cmake ${CMAKE_BINARY_DIR}/zynorConfigVersion.cmake
  DESTINATION ${ZYNOR_CMAKE_DIR})

# Headers only, so arch-independent; found by pkg-config under any prefix.
configure_file(cmake/zynor.pc.in ${CMAKE_BINARY_DIR}/zynor.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/zynor.pc DESTINATION share/pkgconfig)

install(DIRECTORY games/template/ DESTINATION share/zynor/template)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES platform/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME platform.md)
install(FILES tools/font_baker/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME font-baker.md)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zynor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "host for 2D game programs, with the kit to write them")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "ZYNOR developers")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the host, the plug-in and the baker link, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The kit builds games: a C compiler and CMake or pkg-config.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gcc | c-compiler, cmake, pkg-config")
include(CPack)

# The replay test's check, which zynor_game.cmake's zynor_add_replay_test runs.
install(FILES cmake/zynor_replay_check.cmake DESTINATION ${ZYNOR_CMAKE_DIR})
