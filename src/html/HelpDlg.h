// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include "platform/Dialog.h"

#include <QString>

#include <memory>

namespace vt {

class CHtmlPane;

// The help screen: an instruction text, a menu bar with the drop-down menus "How-To ---" (eight
// pages on using the program) and "Definitions" (ten pages explaining the categories), and an
// HTML pane filling the screen that shows the chosen page. Opened from the Help buttons of the
// home screen and the country screen, with no parent.
class CHelpDlg final : public CDialog
{
public:
    // One command per page; the page of command c is the help page "c.htm".

    explicit CHelpDlg(CDialog* parent = nullptr);
    ~CHelpDlg() override;

    // Page of `command` (id::cmd::FirstHelpPage ... id::cmd::LastHelpPage) as the pane gets it: the
    // stored Windows-1252 bytes widened. Empty for any other number.
    static QString Page(int command);

    // The pane while the screen runs; nullptr before and after.
    CHtmlPane* HtmlPane() const { return pane.get(); }

protected:
    bool InitScreen() override;
    void OnCommand(int id) override;
    void OnOK() override;

private:
    void OnPage(int command);

    std::unique_ptr<CHtmlPane> pane;
    // Placement of the pane in the client area, pixels.
    int paneX = 2;
    int paneY = 2;
    int paneWidth = 236;
    int paneHeight = 265;
};

// Runs the help screen modally over the screen in front: the Help command of every screen.
void RunHelpScreen();

} // namespace vt
