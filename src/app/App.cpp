// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "app/App.h"

#include "app/HomeDlg.h"
#include "data/RunFiles.h"
#include "platform/Automation.h"
#include "platform/Probe.h"

namespace vt {

bool CCountryGuideApp::StartUp()
{
    automation::StartFromEnvironment();
    probe::StartFromEnvironment();
    RemoveLeftOversOfEndedRuns();
    RemoveRunFilesOnSignal();
    CHomeDlg home;
    home.DoModal();
    return false;
}

} // namespace vt
