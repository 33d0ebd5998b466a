# Installing the game like any Linux game: the program in bin/, its content (scenes, templates,
# tables, pictures, translations, the font) in share/quarantine-line/, and the desktop entry, icons,
# AppStream file and man page where desktops and package tools look for them. CPack turns the same
# rules into a .deb (`cpack -G DEB` in the build folder).
include(GNUInstallDirs)

set(QL_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(QL_APPSTREAM_ID io.github.quarantine_line.QuarantineLine)

install(TARGETS qline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The content folder's own layout under share/quarantine-line: the program looks there, beside
# itself, for an installed copy.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quarantine-line
        PATTERN "*.py" EXCLUDE PATTERN "__pycache__" EXCLUDE)

install(FILES ${QL_PACKAGING}/quarantine-line.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 192 512)
  install(FILES ${PROJECT_SOURCE_DIR}/web/icons/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME quarantine-line.png)
endforeach()

configure_file(${QL_PACKAGING}/${QL_APPSTREAM_ID}.metainfo.xml
               ${PROJECT_BINARY_DIR}/packaging/${QL_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${QL_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The man page, compressed as Debian's policy wants it.
configure_file(${QL_PACKAGING}/qline.6 ${PROJECT_BINARY_DIR}/packaging/qline.6 @ONLY)
find_program(QL_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/qline.6.gz
                   COMMAND ${QL_GZIP} -9nc ${PROJECT_BINARY_DIR}/packaging/qline.6 > ${PROJECT_BINARY_DIR}/packaging/qline.6.gz
                   DEPENDS ${PROJECT_BINARY_DIR}/packaging/qline.6 VERBATIM)
add_custom_target(ql_man_page ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/qline.6.gz)
install(FILES ${PROJECT_BINARY_DIR}/packaging/qline.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_PACKAGE_NAME quarantine-line)
set(CPACK_PACKAGE_VENDOR "Quarantine Line developers")
set(CPACK_PACKAGE_CONTACT "Quarantine Line developers <developers@quarantine-line.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person zombie shooter")
set(CPACK_PACKAGE_DESCRIPTION
    "A single-player first-person zombie shooter: thirty levels on four maps, guns to buy, upgrade and equip, a store, quests and a spin wheel. Mouse and keyboard, controller or touch.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries' packages, read from the program itself by dpkg-shlibdeps; SDL and OpenAL
# are loaded only when a window or a sound device opens, so the program does not name them and
# they are listed here (SDL_OpenURL is from SDL 2.0.14).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.14), libopenal1 (>= 1:1.19)")
include(CPack)
