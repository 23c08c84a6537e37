// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace vt::test {

TempDir::TempDir()
{
    EXPECT_TRUE(dir.isValid());
}

} // namespace vt::test
