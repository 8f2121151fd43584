# Installing Velmora like any Linux game, and packing it as a Debian package.
#
#   cmake --install build --prefix DIR   the game in DIR/games, its data in DIR/share/velmora, and
#                                        the desktop entry, icons, AppStream metainfo and man page
#   cd build && cpack -G DEB             velmora_<version>_<arch>.deb for /usr
#
# The installed game finds its data relative to its own executable, so an installed tree can be
# moved as a whole and no path of the build machine is kept in it.

include(GNUInstallDirs)

set(VELMORA_INSTALL_BINDIR "games" CACHE STRING "Folder under the prefix for the velmora executable")
set(VELMORA_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/velmora" CACHE STRING
    "Folder under the prefix for the game's scenes, templates, materials and fonts")
set(VELMORA_APP_ID "example.velmora.Velmora")
set(VELMORA_HOMEPAGE "https://velmora.example/")
set(VELMORA_RELEASE_DATE "2026-12-25")
set(VELMORA_ICON_SIZES 16 24 32 48 64 128 256 512)

# The executable reaches its data through this relative path from its own folder.
file(RELATIVE_PATH VELMORA_DATA_FROM_BIN "/${VELMORA_INSTALL_BINDIR}" "/${VELMORA_INSTALL_DATADIR}")
set_property(SOURCE src/app/Options.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             VELMORA_DATA_FROM_BIN="${VELMORA_DATA_FROM_BIN}")

# Run from the build folder, the game reads the source tree's assets through a link beside it.
if(NOT EXISTS "${CMAKE_BINARY_DIR}/assets")
  file(CREATE_LINK "${CMAKE_SOURCE_DIR}/assets" "${CMAKE_BINARY_DIR}/assets" SYMBOLIC)
endif()

# The man page: options from the game's own --help, controls from the README's table.
set(VELMORA_MANPAGE "${CMAKE_BINARY_DIR}/velmora.6.gz")
add_custom_command(
  OUTPUT "${VELMORA_MANPAGE}"
  COMMAND "${CMAKE_COMMAND}" -DGAME=$<TARGET_FILE:velmora> -DREADME=${CMAKE_SOURCE_DIR}/README.md
          -DTEMPLATE=${CMAKE_SOURCE_DIR}/dist/velmora.6.in -DOUTPUT=${VELMORA_MANPAGE}
          -DPROJECT_VERSION=${PROJECT_VERSION} -DVELMORA_RELEASE_DATE=${VELMORA_RELEASE_DATE}
          -DVELMORA_INSTALL_BINDIR=${VELMORA_INSTALL_BINDIR} -DVELMORA_INSTALL_DATADIR=${VELMORA_INSTALL_DATADIR}
          -P "${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake"
  DEPENDS velmora "${CMAKE_SOURCE_DIR}/README.md" "${CMAKE_SOURCE_DIR}/dist/velmora.6.in"
          "${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake"
  COMMENT "Writing the velmora man page"
  VERBATIM)
add_custom_target(velmora_manpage ALL DEPENDS "${VELMORA_MANPAGE}")

configure_file(dist/${VELMORA_APP_ID}.metainfo.xml.in ${VELMORA_APP_ID}.metainfo.xml @ONLY)

install(TARGETS velmora RUNTIME DESTINATION "${VELMORA_INSTALL_BINDIR}")
install(DIRECTORY assets/ DESTINATION "${VELMORA_INSTALL_DATADIR}")
install(FILES "${CMAKE_BINARY_DIR}/${VELMORA_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${VELMORA_MANPAGE}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
foreach(size IN LISTS VELMORA_ICON_SIZES)
  install(FILES "dist/icons/${size}x${size}/${VELMORA_APP_ID}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
# The desktop entry starts the game by its full installed path, which is known only at install
# time (cmake --install --prefix and CPack choose it then).
install(CODE "
  set(VELMORA_EXEC \"\${CMAKE_INSTALL_PREFIX}/${VELMORA_INSTALL_BINDIR}/velmora\")
  configure_file(\"${CMAKE_SOURCE_DIR}/dist/${VELMORA_APP_ID}.desktop.in\"
                 \"${CMAKE_BINARY_DIR}/install-desktop/${VELMORA_APP_ID}.desktop\" @ONLY)
")
install(FILES "${CMAKE_BINARY_DIR}/install-desktop/${VELMORA_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "The Velmora developers")
set(CPACK_PACKAGE_CONTACT "The Velmora developers <games@velmora.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D action game: hunt prey and fight monsters as a wild animal")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VELMORA_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION
    "Steer a wild animal through outdoor levels, hunt prey and fight monsters to\nfinish each level's mission before the countdown ends. Won levels add to the\nscore, which buys stronger animals; a daily prize brings players back.")
# Run-time libraries are read off the linked executable by dpkg-shlibdeps; SDL opens the OpenGL
# library (and through it Mesa) itself at run time, so that one is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1")
# Store pages and the feedback mail are opened through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)

if(VELMORA_TESTS)
  add_test(NAME InstallAndLaunch COMMAND "${CMAKE_SOURCE_DIR}/scripts/check-install" "${CMAKE_BINARY_DIR}")
  set_tests_properties(InstallAndLaunch PROPERTIES TIMEOUT 300 RESOURCE_LOCK install)
endif()
