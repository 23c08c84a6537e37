# SPDX-License-Identifier: MIT
# Tests of the sample world database and its flag bitmaps.
vt_add_test(NAME test_sample_flags SOURCES test_sample_flags.cpp LIBS Qt6::Gui)
target_compile_definitions(test_sample_flags PRIVATE
  VT_SAMPLE_WORLD_DIR="${PROJECT_SOURCE_DIR}/sample/world"
  VT_FLAGS_DIR="${PROJECT_SOURCE_DIR}/src/res/flags")
