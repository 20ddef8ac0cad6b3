# Installation: the program and the tool under bin/, the content under share/creaquiz/, a
# desktop entry whose Exec and Path start the program inside its content folder (it reads
# everything relative to its working directory), and icons. Also the Debian package.
include(GNUInstallDirs)

install(TARGETS creaquiz creaquiz-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/creaquiz
        PATTERN "README.md" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/content/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME README.content.md)

# The desktop entry names absolute paths, so it is written at install time for the prefix
# actually installed to (cmake --install --prefix may differ from the configured one).
install(CODE "
  set(bindir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  set(datadir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
  file(READ \"${CMAKE_SOURCE_DIR}/packaging/creaquiz.desktop.in\" entry)
  string(REPLACE \"@BINDIR@\" \"\${bindir}\" entry \"\${entry}\")
  string(REPLACE \"@DATADIR@\" \"\${datadir}\" entry \"\${entry}\")
  file(WRITE \"${CMAKE_BINARY_DIR}/creaquiz.desktop\" \"\${entry}\")
  file(INSTALL \"${CMAKE_BINARY_DIR}/creaquiz.desktop\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
")

foreach(size 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/creaquiz-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME creaquiz.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME creaquiz)
set(CPACK_PACKAGE_CONTACT "creaquiz team <creaquiz@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Personality questionnaire in Russian: which creature of Orvania are you?")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Dependencies from the libraries actually linked (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
