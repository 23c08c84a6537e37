// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "app/App.h"

#include "app/HomeDlg.h"
#include "data/RunFiles.h"

namespace vt {

bool CCountryGuideApp::StartUp()
{
    RemoveLeftOversOfEndedRuns();
    RemoveRunFilesOnSignal();
    CHomeDlg home;
    home.DoModal();
    return false;
}

} // namespace vt
