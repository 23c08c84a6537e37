// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include <gtest/gtest.h>

namespace vt::test {

// The status CTest takes for "skipped" (every test's SKIP_RETURN_CODE, tests/CMakeLists.txt).
inline constexpr int kSkippedStatus = 77;

// The exit status of a test run: RUN_ALL_TESTS's `result`, or kSkippedStatus when no case
// failed and a case skipped itself, so that CTest shows the skip instead of a pass.
inline int RunStatus(int result)
{
    if (result == 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0)
        return kSkippedStatus;
    return result;
}

} // namespace vt::test
