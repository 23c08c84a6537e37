# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vantorel developers
#
# A Release build on Debian takes the distribution's hardening flags (stack protector, fortified
# functions, format checks, read-only relocations, immediate binding, control-flow protection)
# from dpkg-buildflags, as a Debian package build does; the optimisation level stays the build
# type's. Without dpkg-buildflags, or in other build types, nothing changes.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Release" OR VANTOREL_SANITIZE OR VANTOREL_FUZZ)
  return()
endif()
find_program(VANTOREL_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT VANTOREL_DPKG_BUILDFLAGS)
  return()
endif()
foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${VANTOREL_DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  # Debug information and the level are the build type's choice.
  string(REGEX REPLACE "(^| )(-g|-O[0-9s]?)( |$)" " " flags " ${flags} ")
  string(REGEX REPLACE "(^| )(-g|-O[0-9s]?)( |$)" " " flags "${flags}")
  string(STRIP "${flags}" debian_${kind})
endforeach()
string(APPEND CMAKE_C_FLAGS " ${debian_CPPFLAGS} ${debian_CFLAGS}")
string(APPEND CMAKE_CXX_FLAGS " ${debian_CPPFLAGS} ${debian_CXXFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${debian_LDFLAGS}")
message(STATUS "Hardening flags from dpkg-buildflags: ${debian_CPPFLAGS} ${debian_CXXFLAGS} | ${debian_LDFLAGS}")
