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

# Everything the rules below install; scripts/demo.sh builds it, so that
# `cmake --install` finds every file after the demo.
add_custom_target(kit)
add_dependencies(kit zynor image_tool zynor-font-baker zynor_icon_png)

# Installed programs are stripped; their debug symbols go to a file of their
# own (made in the build's debug/ folder), installed only with
# `cmake --install build --component debug` into a .debug folder beside each
# program, where gdb finds it through the link the stripped file keeps.
set(ZYNOR_DEBUG_FILES)
function(zynor_install_stripped target dir)
  set(debug_file ${CMAKE_BINARY_DIR}/debug/$<TARGET_FILE_NAME:${target}>.debug)
  set(debug_out ${CMAKE_BINARY_DIR}/debug/${target}.debug-made)
  add_custom_command(OUTPUT ${debug_out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debug
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${debug_file}
    COMMAND ${CMAKE_COMMAND} -E touch ${debug_out}
    DEPENDS ${target} VERBATIM)
  set(ZYNOR_DEBUG_FILES ${ZYNOR_DEBUG_FILES} ${debug_out} PARENT_SCOPE)
  install(CODE "
    set(file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${dir}/$<TARGET_FILE_NAME:${target}>\")
    execute_process(COMMAND ${CMAKE_OBJCOPY} --strip-unneeded --add-gnu-debuglink=${debug_file}
      \"\${file}\" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"cannot strip \${file}\")
    endif()")
  install(FILES ${debug_file} DESTINATION ${dir}/.debug COMPONENT debug EXCLUDE_FROM_ALL)
endfunction()

set_target_properties(zynor_api PROPERTIES EXPORT_NAME headers)
set_target_properties(zynor-font-baker PROPERTIES EXPORT_NAME font-baker)
install(TARGETS zynor EXPORT zynorTargets RUNTIME DESTINATION ${ZYNOR_HOST_DIR})
install(TARGETS image_tool LIBRARY DESTINATION ${ZYNOR_HOST_DIR})
install(TARGETS zynor-font-baker EXPORT zynorTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
zynor_install_stripped(zynor ${ZYNOR_HOST_DIR})
zynor_install_stripped(image_tool ${ZYNOR_HOST_DIR})
zynor_install_stripped(zynor-font-baker ${CMAKE_INSTALL_BINDIR})
add_custom_target(zynor_debug_files ALL DEPENDS ${ZYNOR_DEBUG_FILES})
add_dependencies(kit zynor_debug_files)
install(TARGETS zynor_api EXPORT zynorTargets)
install(DIRECTORY include/zynor DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(CODE "
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(CREATE_LINK ../${ZYNOR_HOST_DIR}/zynor \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zynor\" SYMBOLIC)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zynor -> ../${ZYNOR_HOST_DIR}/zynor\")")

install(EXPORT zynorTargets NAMESPACE zynor:: DESTINATION ${ZYNOR_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/zynorConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES cmake/zynorConfig.cmake cmake/zynor_game.cmake cmake/zynor_package.cmake
  ${CMAKE_BINARY_DIR}/zynorConfigVersion.cmake DESTINATION ${ZYNOR_CMAKE_DIR})
install(PROGRAMS tools/zynor-package DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/share/icon.png DESTINATION share/zynor)

# Headers only, so arch-independent; found by pkg-config under any prefix.
configure_file(cmake/zynor.pc.in ${CMAKE_BINARY_DIR}/zynor.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/zynor.pc DESTINATION share/pkgconfig)

install(DIRECTORY games/template/ DESTINATION share/zynor/template)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES platform/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME platform.md)
install(FILES tools/font_baker/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME font-baker.md)
# The reference of every slot, format, setting and option.
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/reference FILES_MATCHING PATTERN "*.md")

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
# The kit builds games: a C compiler and CMake or pkg-config; the font baker's
# own font is DejaVu Sans.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gcc | c-compiler, cmake, pkg-config, fonts-dejavu-core")
include(CPack)
