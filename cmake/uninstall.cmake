# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vantorel developers
#
# Removes what the last `cmake --install` of this build folder installed: every file
# install_manifest.txt lists, then each folder of those files that is left empty, and its
# parents while they are left empty too, up to the prefix. The prefix's shared folders (bin,
# share, the manual's folders, applications, metainfo, icons, doc) stay even when empty, and
# nothing the install did not list is touched: bookmarks and databases of a user stay.
#
# Run as: cmake -D MANIFEST=... -D BINDIR=... -D DATADIR=... -D MANDIR=... -P uninstall.cmake
# (the install folders relative to the prefix, as GNUInstallDirs gives them).
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "${MANIFEST} does not exist: nothing was installed from this build folder")
endif()
file(STRINGS "${MANIFEST}" files)

# The prefix of that install, from where the program went (<prefix>/<BINDIR>/vantorel); an
# install made with --prefix differs from the configured one.
# An absolute install folder (-DCMAKE_INSTALL_BINDIR=/opt/bin) is the same under any prefix.
set(prefix "")
set(found FALSE)
foreach(file IN LISTS files)
  if(IS_ABSOLUTE "${BINDIR}")
    if(file STREQUAL "${BINDIR}/vantorel")
      set(found TRUE)
    endif()
  elseif(file MATCHES "^(.*)/${BINDIR}/vantorel$")
    set(prefix "${CMAKE_MATCH_1}")
    set(found TRUE)
  endif()
endforeach()
if(NOT found)
  message(FATAL_ERROR "${MANIFEST} lists no ${BINDIR}/vantorel: not an install of this project")
endif()

set(kept "${prefix}")
foreach(dir "${BINDIR}" "${DATADIR}" "${MANDIR}" "${MANDIR}/man1" "${DATADIR}/applications"
            "${DATADIR}/metainfo" "${DATADIR}/icons" "${DATADIR}/doc")
  if(IS_ABSOLUTE "${dir}")
    list(APPEND kept "${dir}")
  else()
    list(APPEND kept "${prefix}/${dir}")
  endif()
endforeach()

# A file that belongs to an installed Debian package (the same files installed by apt, after
# this install was overwritten) is the package manager's to remove.
set(packaged "")
find_program(DPKG_QUERY dpkg-query)
if(DPKG_QUERY)
  execute_process(COMMAND ${DPKG_QUERY} --search ${files}
                  OUTPUT_VARIABLE owners ERROR_QUIET)
  string(REGEX MATCHALL "[^\n]+" owners "${owners}")
  foreach(line IN LISTS owners)
    if(line MATCHES "^[^:]+: (/.*)$")
      list(APPEND packaged "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()

set(status 0)
set(folders "")
foreach(file IN LISTS files)
  if(file IN_LIST packaged)
    message(WARNING "${file} belongs to an installed Debian package; left to apt-get remove")
    continue()
  endif()
  if(IS_SYMLINK "${file}" OR EXISTS "${file}")
    if(IS_DIRECTORY "${file}" AND NOT IS_SYMLINK "${file}")
      message(WARNING "${file} is now a folder; left alone")
      continue()
    endif()
    file(REMOVE "${file}")
    if(IS_SYMLINK "${file}" OR EXISTS "${file}")
      message(SEVERE_ERROR "cannot remove ${file}")
      set(status 1)
      continue()
    endif()
    message(STATUS "Removed: ${file}")
  else()
    message(STATUS "Already gone: ${file}")
  endif()
  get_filename_component(folder "${file}" DIRECTORY)
  list(APPEND folders "${folder}")
endforeach()

# Deepest folders first, so a parent is looked at after its children.
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
  while(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
    string(FIND "${folder}/" "${prefix}/" at)
    if(NOT at EQUAL 0 OR folder IN_LIST kept)
      break()
    endif()
    file(GLOB left LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
    if(left)
      break()
    endif()
    # rmdir removes only an empty folder, whatever appeared in it meanwhile.
    execute_process(COMMAND rmdir -- "${folder}" ERROR_QUIET)
    if(IS_DIRECTORY "${folder}")
      message(SEVERE_ERROR "cannot remove the empty folder ${folder}")
      set(status 1)
      break()
    endif()
    message(STATUS "Removed the empty folder: ${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()

if(status)
  message(FATAL_ERROR "some files or folders could not be removed")
endif()
