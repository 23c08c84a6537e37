# SPDX-License-Identifier: MIT
# The fuzz targets and what each links; shared by the libFuzzer build (fuzz/CMakeLists.txt) and
# the replay tests built with the normal compiler (tests/reliability).
set(VT_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(VT_FUZZ_TARGETS country_db map_db bookmark_file vtdb_verify html_pane)
set(VT_FUZZ_LIBS_country_db vt_data)
set(VT_FUZZ_LIBS_map_db vt_data vt_bitmap)
set(VT_FUZZ_LIBS_bookmark_file vt_marks_core)
set(VT_FUZZ_LIBS_vtdb_verify vt_vtdb)
set(VT_FUZZ_LIBS_html_pane vt_html)

if(NOT TARGET vt_fuzz_seeds)
  # The seed corpus, made by the writers (and the test fixture built with them).
  add_library(vt_fuzz_seeds STATIC
    ${VT_FUZZ_DIR}/Seeds.cpp ${VT_FUZZ_DIR}/Seeds.h
    ${PROJECT_SOURCE_DIR}/tests/support/FixtureDb.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/BmpFile.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/HostileBitmaps.cpp)
  target_include_directories(vt_fuzz_seeds PUBLIC
    ${VT_FUZZ_DIR} ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(vt_fuzz_seeds PUBLIC vt_data vt_marks_core Qt6::Gui)
  target_compile_definitions(vt_fuzz_seeds PRIVATE VT_HELP_DIR="${PROJECT_SOURCE_DIR}/src/res/help")
endif()
