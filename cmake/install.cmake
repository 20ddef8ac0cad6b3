# Installation: the program and the tool under bin/, the content under share/creaquiz/, a
# desktop entry whose Exec and Path start the program inside its content folder (it reads
# everything relative to its working directory), and icons. Also the Debian package.
include(GNUInstallDirs)

# Installing and packaging copy what is built and build nothing: without this, `cpack` first
# builds every target of the tree, tests included. Build, then install or package.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS creaquiz creaquiz-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/creaquiz
        PATTERN "README.md" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/content/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME README.content.md)

# The entry names absolute paths, so it is written at install time for the prefix actually
# installed to (`cmake --install --prefix` and the package may differ from the configured one).
install(CODE "
  set(ENTRY_TEMPLATE \"${CMAKE_SOURCE_DIR}/packaging/creaquiz.desktop.in\")
  set(ENTRY_STAGING_DIR \"${CMAKE_BINARY_DIR}/packaging\")
  set(ENTRY_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(ENTRY_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  include(\"${CMAKE_SOURCE_DIR}/packaging/desktop-entry.cmake\")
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
# The binaries carry debug information in the build; the package ships them stripped.
set(CPACK_STRIP_FILES ON)
# Dependencies from the libraries actually linked (dpkg-shlibdeps), and libGL.so.1, which SDL
# opens at run time for its OpenGL context on X11 and so no linker records.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS libgl1)
include(CPack)
