// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "html/HelpDlg.h"

#include "data/Text.h"
#include "html/HtmlPane.h"
#include "res/Ids.h"
#include "res/Resources.h"

namespace vt {

// Shows help pages in a modal dialog: a menu command's number selects a stored page, which is
// widened to Unicode and handed to the HTML pane. The pane lives from InitScreen to OnOK.
CHelpDlg::CHelpDlg(CDialog* parent) : CDialog(id::dlg::Help, parent) {}

// Defined here, where CHtmlPane is a complete type, because unique_ptr needs that to delete it;
// the header only forward-declares it.
CHelpDlg::~CHelpDlg() = default;

QString CHelpDlg::Page(int command)
{
    if (command < id::cmd::FirstHelpPage || command > id::cmd::LastHelpPage)
        return {};
    const std::optional<QByteArray> bytes =
        res::ResourceFile(QStringLiteral("help/%1.htm").arg(command));
    // A page with no resource gives the same empty string as a number out of range.
    return bytes ? Widen(*bytes) : QString();
}

bool CHelpDlg::InitScreen()
{
    pane = std::make_unique<CHtmlPane>(*this, paneX, paneY, paneWidth, paneHeight);
    pane->Create();
    if (CControl* view = pane->View())
        view->Show();
    // The empty pane covers the screen; the instruction text stays readable in front of it until
    // the first page replaces it.
    if (CStatic* text = Static(id::ctl::HelpText))
        text->RaiseToTop();
    CMenuBar& bar = MenuBar();
    if (bar.Create() && bar.LoadMenuBar(id::menuBar::Help))
        bar.Show();
    return true;
}

void CHelpDlg::OnCommand(int id)
{
    if (id >= id::cmd::FirstHelpPage && id <= id::cmd::LastHelpPage)
        OnPage(id);
}

void CHelpDlg::OnPage(int command)
{
    // Hidden again on each page; only InitScreen raises it.
    if (CStatic* text = Static(id::ctl::HelpText))
        text->Hide();
    if (pane)
        pane->SetContents(Page(command));
}

void CHelpDlg::OnOK()
{
    // The pane was built on this dialog, so it goes before the base class handles OK; the reset
    // makes HtmlPane() null again.
    if (pane) {
        pane->Destroy();
        pane.reset();
    }
    CDialog::OnOK();
}

void RunHelpScreen()
{
    CHelpDlg help;
    help.DoModal();
}

} // namespace vt
