// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "about/AboutDlg.h"

#include "res/Ids.h"

namespace vt {

CAboutDlg::CAboutDlg(CDialog* parent) : CDialog(id::dlg::About, parent) {}

CAboutDlg::~CAboutDlg()
{
    boldFont.reset();
}

bool CAboutDlg::InitScreen()
{
    CDialog::InitScreen();

    fontDescription = FontSpec{};
    fontDescription.cellHeight = kBoldHeight;
    fontDescription.weight = kBoldWeight;
    boldFont = fontDescription;

    for (const int id : {id::ctl::ProductName, id::ctl::MakerName}) {
        if (CControl* control = Control(id))
            control->SetFont(*boldFont);
    }
    if (CStatic* buildLine = Static(id::ctl::BuildLine))
        buildLine->SetText(LoadString(id::str::BuildLine));
    return true;
}

void RunAboutBox()
{
    CAboutDlg about;
    about.DoModal();
}

} // namespace vt
