# Installation: the program and the tool under bin/, the content under share/creaquiz/, a
# desktop entry whose Exec and Path start the program inside its content folder (it reads
# everything relative to its working directory), icons, manual pages, AppStream metadata, and
# the copyright file with the Debian changelog. Also the Debian package.
include(GNUInstallDirs)

# Release of the Debian package: its version is the project's, then this.
set(CQ_DEBIAN_RELEASE 1)
set(CQ_METAINFO_ID example.creaquiz.creaquiz)

# The changelog's newest entry must be the version being packaged.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/debian/changelog CQ_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT CQ_CHANGELOG_TOP MATCHES "^creaquiz \\(${PROJECT_VERSION}-${CQ_DEBIAN_RELEASE}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog begins with '${CQ_CHANGELOG_TOP}', not with "
                      "the version ${PROJECT_VERSION}-${CQ_DEBIAN_RELEASE}: add an entry")
endif()

# What is made from packaging/ is made when the tree is configured (installing builds nothing):
# the version put into the manual pages and the metadata, and the compressed files, by gzip -n
# so that they do not change from one build to the next.
set(CQ_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging/files)
file(MAKE_DIRECTORY ${CQ_PACKAGING_OUT})
set(VERSION ${PROJECT_VERSION})
configure_file(${CMAKE_SOURCE_DIR}/packaging/man/creaquiz.6 ${CQ_PACKAGING_OUT}/creaquiz.6 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/man/creaquiz-tool.1 ${CQ_PACKAGING_OUT}/creaquiz-tool.1
               @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/creaquiz.metainfo.xml
               ${CQ_PACKAGING_OUT}/${CQ_METAINFO_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/changelog
               ${CQ_PACKAGING_OUT}/changelog.Debian COPYONLY)
foreach(name creaquiz.6 creaquiz-tool.1 changelog.Debian)
  execute_process(COMMAND gzip -9 -n -f -k ${CQ_PACKAGING_OUT}/${name} RESULT_VARIABLE gzipped)
  if(NOT gzipped EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${CQ_PACKAGING_OUT}/${name}")
  endif()
endforeach()

# Installing and packaging copy what is built and build nothing: without this, `cpack` first
# builds every target of the tree, tests included. Build, then install or package.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS creaquiz creaquiz-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/creaquiz
        PATTERN "README.md" EXCLUDE)
# The page built for the browser (scripts/web-build.sh puts it in build-web/page), from which
# creaquiz-tool site makes a questionnaire's web site; left out when it was not built.
install(DIRECTORY ${CQ_WEB_PAGE}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/creaquiz/web OPTIONAL)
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

install(FILES ${CQ_PACKAGING_OUT}/creaquiz.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CQ_PACKAGING_OUT}/creaquiz-tool.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CQ_PACKAGING_OUT}/${CQ_METAINFO_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The licences of everything installed (the project's and the font's), machine-readable.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/copyright
              ${CQ_PACKAGING_OUT}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

foreach(size 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/creaquiz-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME creaquiz.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME creaquiz)
set(CPACK_PACKAGE_CONTACT "creaquiz developers <creaquiz@users.noreply.invalid>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CQ_DEBIAN_RELEASE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "personality questionnaire in Russian: which creature are you?")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Creaquiz asks a series of multiple-choice questions in Russian, adds up what\n"
  "each answer says about you, and tells you which creature of Orvania, a\n"
  "fantasy world, you resemble most and second most, with percentages, an\n"
  "accuracy figure, descriptions and pictures. It can walk you through your\n"
  "answers with a specialist's comment on each.\n"
  "\n"
  "Three questionnaires come with it. For authors of new ones, creaquiz-tool\n"
  "checks a questionnaire and shows how it plays.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": Debian keeps that section's programs in /usr/games, which is not on every PATH
# (root's, for one); the program is started by name from a shell, so it lies in /usr/bin.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The binaries carry debug information in the build; the package ships them stripped.
set(CPACK_STRIP_FILES ON)
# Dependencies from the libraries actually linked (dpkg-shlibdeps), and libGL.so.1, which SDL
# opens at run time for its OpenGL context on X11 and so no linker records.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS libgl1)
# creaquiz-tool site composes the sites' card pictures with ImageMagick in PT Sans; without them
# the cards carry no picture.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "imagemagick, fonts-paratype")
include(CPack)
