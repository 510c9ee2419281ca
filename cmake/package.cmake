# A Debian package of the installation (cpack -G DEB in the build folder).
# Its Depends come from the libraries the programs actually link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pcside)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven DOS file shell and Amiga transfer programs on an emulated PC side")
set(CPACK_PACKAGE_DESCRIPTION "Runs the VARNOK V1.4 file shell, its help programs and the Amiga/DOS \
transfer program in an ordinary terminal, on DOS drives made of host folders \
and an Amiga side made of host folders.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The printed pages' typeface is read at run time, so no library names it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SECTION otherosfs)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "unzip, nomarch, nano")
set(PCSIDE_MAINTAINER "pcside developers <pcside@localhost>" CACHE STRING "The Maintainer field of the package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PCSIDE_MAINTAINER})
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
