// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "platform/Application.h"
#include "platform/Device.h"
#include "support/RunStatus.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Screens are tested headless unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform's application object: it turns input into the screens' messages.
    vt::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    vt::Device::Reset();
    return vt::test::RunStatus(result);
}
