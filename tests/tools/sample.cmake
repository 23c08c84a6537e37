# SPDX-License-Identifier: MIT
# Tests of the sample world database and its flag bitmaps.
vt_add_test(NAME test_sample_flags SOURCES test_sample_flags.cpp LIBS vt_data Qt6::Gui
  SKIPPABLE SampleFlags.BuiltIntoTheFlagsFileAtTheirRow)
target_compile_definitions(test_sample_flags PRIVATE
  VT_SAMPLE_WORLD_DIR="${PROJECT_SOURCE_DIR}/sample/world"
  VT_FLAGS_DIR="${PROJECT_SOURCE_DIR}/sample/world/flags")
if(TARGET database_World)
  target_compile_definitions(test_sample_flags PRIVATE
    VT_SAMPLE_FLAGS_FILE="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/VTWorldFlags.cdb")
  add_dependencies(test_sample_flags database_World)
endif()

# The committed source folder passes the generator's checks (sample/check_world.py), and the
# checks find the wrong values that once shipped.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME check_sample_world
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/sample/check_world.py ${PROJECT_SOURCE_DIR}/sample/world)
  add_test(NAME test_check_world
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/test_check_world.py
      ${PROJECT_SOURCE_DIR}/sample ${PROJECT_SOURCE_DIR}/sample/world)
  # Its charts and images (sample/check_history.py), and the faults that check finds.
  add_test(NAME check_sample_history
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/sample/check_history.py ${PROJECT_SOURCE_DIR}/sample/world)
  add_test(NAME test_check_history
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/test_check_history.py
      ${PROJECT_SOURCE_DIR}/sample ${PROJECT_SOURCE_DIR}/sample/world)
else()
  add_test(NAME check_sample_world COMMAND ${CMAKE_COMMAND} -E echo "python3 is needed to check sample/world")
  set_tests_properties(check_sample_world PROPERTIES WILL_FAIL TRUE)
  foreach(name test_check_world check_sample_history test_check_history)
    vt_absent_test(${name} "needs python3")
  endforeach()
endif()

# The generator's readers of the Factbook editions and its unit-slip rules, where Node.js is
# installed (the generator needs it; building and the other tests do not).
find_program(VT_NODE node)
if(VT_NODE)
  add_test(NAME test_history_js COMMAND ${VT_NODE} --test ${PROJECT_SOURCE_DIR}/sample/generate/test/)
else()
  vt_absent_test(test_history_js "needs Node.js (node)")
endif()

# The built World database (sample/CMakeLists.txt makes it beside the executable; the verify
# tests of every built database live in CMakeLists.txt beside this file).
if(NOT TARGET database_World)
  vt_absent_test(test_sample_db "the build makes no World database")
  return()
endif()
vt_add_test(NAME test_sample_db SOURCES test_sample_db.cpp LIBS vt_data Qt6::Gui)
target_compile_definitions(test_sample_db PRIVATE
  VT_SAMPLE_WORLD_DIR="${PROJECT_SOURCE_DIR}/sample/world"
  VT_SAMPLE_DATA_FILE="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/VTWorldData.cdb"
  VT_SAMPLE_MAPS_FILE="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/VTWorldMaps.cdb")
add_dependencies(test_sample_db database_World)
