# SPDX-License-Identifier: MIT
# Tests of the sample world database and its flag bitmaps.
vt_add_test(NAME test_sample_flags SOURCES test_sample_flags.cpp LIBS Qt6::Gui)
target_compile_definitions(test_sample_flags PRIVATE
  VT_SAMPLE_WORLD_DIR="${PROJECT_SOURCE_DIR}/sample/world"
  VT_FLAGS_DIR="${PROJECT_SOURCE_DIR}/src/res/flags")

# The built database files: sample/CMakeLists.txt builds them beside the executable, once the
# build has a rule for database source folders.
if(NOT COMMAND vt_add_database)
  return()
endif()
set(VT_SAMPLE_DATA_FILE ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/VTWorldData.cdb)
set(VT_SAMPLE_MAPS_FILE ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/VTWorldMaps.cdb)
vt_add_test(NAME test_sample_db SOURCES test_sample_db.cpp LIBS vt_data Qt6::Gui)
target_compile_definitions(test_sample_db PRIVATE
  VT_SAMPLE_WORLD_DIR="${PROJECT_SOURCE_DIR}/sample/world"
  VT_SAMPLE_DATA_FILE="${VT_SAMPLE_DATA_FILE}"
  VT_SAMPLE_MAPS_FILE="${VT_SAMPLE_MAPS_FILE}")
add_test(NAME sample_vtdb_verify_data COMMAND vtdb verify ${VT_SAMPLE_DATA_FILE})
add_test(NAME sample_vtdb_verify_maps COMMAND vtdb verify ${VT_SAMPLE_MAPS_FILE})
