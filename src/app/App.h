// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include "platform/Platform.h"

namespace vt {

// The application object: starts the automation script (VANTOREL_SCRIPT) and the latency probe
// (VANTOREL_PROBE) when their variables are set, then runs the home screen modally; when it
// closes, the program ends.
//
// The HTML view is part of the platform layer and needs no library to be loaded for the run,
// so there is no process-wide viewer state to keep or to release.
class CCountryGuideApp final : public CWinApp
{
public:
    CCountryGuideApp() = default;
    ~CCountryGuideApp() override = default;

protected:
    // Runs the home screen; answers that no message loop follows.
    bool StartUp() override;
};

} // namespace vt
