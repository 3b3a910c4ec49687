# How the application is installed (the usual layout below the prefix) and the
# Debian package made from an installation of the build.
#
#   bin/halcy                          the program
#   lib/<multiarch>/halcy/libhalcy-notes.so   its note renderer module
#   share/halcy/                       its resources (Resources/ without icons/)
#   share/applications, mime/packages, icons/hicolor, metainfo
#   share/doc/halcy/                   copyright and changelog
#
# The program finds its resources and module beside itself in a build folder
# and at ../share/halcy and ../lib/<multiarch>/halcy from its folder once
# installed; it
# never writes below the prefix.
include(GNUInstallDirs)

set(HALCY_RELEASE_DATE "2026-12-29" CACHE STRING "Date of this version's release (YYYY-MM-DD)")
set(HALCY_PACKAGE_MAINTAINER "Tolva Works <halcy@tolvaworks.invalid>" CACHE STRING
    "Maintainer named in the Debian package")

install(TARGETS halcy RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS halcy_notes LIBRARY DESTINATION "${HALCY_MODULE_INSTALL_DIR}")

set(halcy_share "${CMAKE_INSTALL_DATADIR}/halcy")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/Resources/" DESTINATION "${halcy_share}"
        PATTERN icons EXCLUDE)
# The bundle font and its licence are Debian's fonts-mplus files, which the
# package depends on: links to them rather than copies.
install(CODE "
  set(font \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${halcy_share}/font\")
  file(MAKE_DIRECTORY \"\${font}\")
  file(CREATE_LINK \"${HALCY_BUNDLE_FONT}\" \"\${font}/rounded-x-mplus-1p-bold.ttf\" SYMBOLIC)
  file(CREATE_LINK \"${HALCY_BUNDLE_FONT_LICENCE}\" \"\${font}/LICENSE-mplus.txt\" SYMBOLIC)
  message(STATUS \"Linked: \${font}/rounded-x-mplus-1p-bold.ttf\")")

# The desktop entry registers the URL schemes and archive types, so the desktop
# starts the application with them as arguments.
install(FILES "${PROJECT_SOURCE_DIR}/platform/linux/halcy.desktop"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME com.tolvaworks.halcy.desktop)
install(FILES "${PROJECT_SOURCE_DIR}/platform/linux/halcy-mime.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME com.tolvaworks.halcy.xml)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/Resources/icons/hicolor" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
configure_file("${PROJECT_SOURCE_DIR}/platform/linux/halcy.metainfo.xml.in"
               "${CMAKE_BINARY_DIR}/package/com.tolvaworks.halcy.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/package/com.tolvaworks.halcy.metainfo.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The copyright file (the maker's notice, the notes on the resources' material
# and the Debian copyright texts of what is compiled into the program) and the
# changelog in Debian's form; the manual page.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(halcy_doc "${CMAKE_BINARY_DIR}/package/doc")
add_custom_command(
  OUTPUT "${halcy_doc}/copyright" "${halcy_doc}/changelog.gz" "${halcy_doc}/halcy.1.gz"
  COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/tools/package-doc.py" "${halcy_doc}"
          "${PROJECT_VERSION}" "${HALCY_RELEASE_DATE}" "${HALCY_PACKAGE_MAINTAINER}"
  WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
  DEPENDS "${PROJECT_SOURCE_DIR}/tools/package-doc.py" "${PROJECT_SOURCE_DIR}/tools/make-license-table.py"
          "${PROJECT_SOURCE_DIR}/Resources/LICENSES" "${PROJECT_SOURCE_DIR}/platform/linux/halcy.1"
  COMMENT "Writing the package's copyright file and changelog" VERBATIM)
add_custom_target(halcy_package_doc ALL
                  DEPENDS "${halcy_doc}/copyright" "${halcy_doc}/changelog.gz" "${halcy_doc}/halcy.1.gz")
install(FILES "${halcy_doc}/copyright" "${halcy_doc}/changelog.gz" DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/halcy)
install(FILES "${halcy_doc}/halcy.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package: `bash tools/package.sh` runs CPack on the build.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME halcy)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Tolva Works")
set(CPACK_PACKAGE_CONTACT "${HALCY_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HALCY_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make games and stories with programming blocks")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Children learn programming by snapping graphical blocks together:
characters with poses, sounds and scripts act on a stage, and Play runs
every script at once. Poses, backdrops and sounds have editors of their
own; parents and teachers set a daily play time, the blocks offered and
whether works may be shared.")
# The libraries the program and its module link; tools/package.sh adds those
# it opens at run time and the programs and fonts it uses.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
