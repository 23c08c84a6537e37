# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vantorel developers
#
# `cpack -G DEB` in a build folder: a Debian package of what `cmake --install` puts in place,
# under /usr, with what Debian's rules add to it (prebuild.cmake): the copyright file, the
# changelog, compressed manual pages. The binaries are stripped; dpkg-shlibdeps finds the
# libraries they link, and the Qt platform plugins (loaded at run time, so not among them) are
# named here. A Release build takes dpkg-buildflags' hardening flags (cmake/DebianFlags.cmake).
set(VANTOREL_MAINTAINER "The Vantorel developers <developers@vantorel.org>")

set(CPACK_PACKAGE_NAME vantorel)
set(CPACK_PACKAGE_VENDOR "The Vantorel developers")
set(CPACK_PACKAGE_CONTACT "${VANTOREL_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${VANTOREL_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "offline country reference with facts, flags and maps")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_BINARY_DIR}/packaging/deb/prebuild.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # vantorel_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
# The long description, wrapped for the package managers' 80 columns.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
Vantorel is a country reference made for a small portrait touch screen and
shown on the desktop in one window. A home screen lists the countries under a
search box; each country has its flag, a tree of categories with a short page
for every fact, charts of figures over time, and a map to scroll.

Everything is read from local database files; nothing goes over the network.
A World database of 252 countries and territories built from open data (the
World Factbook's final edition, Natural Earth and others) comes with it.
Bookmarks are kept between runs, any text can be copied, and the vtdb tool
builds, checks and extracts databases.]=])

configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in packaging/deb/changelog @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/prebuild.cmake.in packaging/deb/prebuild.cmake @ONLY)
include(CPack)
