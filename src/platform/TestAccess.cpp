// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "platform/TestAccess.h"

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/PlatformPrivate.h"

namespace vt {

// Forwards each call to the control, dialog, menu bar or namespace-level function that holds the
// answer, and keeps no state of its own, so a result describes only the moment of the call.
// ClientWidget goes through the dialog's screen pointer, which therefore has to be set by then.
QWidget* TestAccess::Widget(const CControl& control)
{
    return control.Widget();
}

QWidget* TestAccess::ClientWidget(const CDialog& dialog)
{
    return dialog.screen->Client();
}

QWidget* TestAccess::Window()
{
    return DeviceWindow::Instance();
}

bool TestAccess::IsEnding(const CDialog& dialog)
{
    return dialog.IsEnding();
}

bool TestAccess::IsTimerArmed(const CDialog& dialog, int id)
{
    return dialog.IsTimerArmed(id);
}

bool TestAccess::HasScrollBar(const CDialog& dialog, ScrollBar bar)
{
    return dialog.HasScrollBar(bar);
}

QPoint TestAccess::ClientToDisplay(const CDialog& dialog, QPoint clientPoint)
{
    return dialog.ClientToDisplay(clientPoint);
}

std::vector<CMenuBar::ButtonInfo> TestAccess::MenuBarButtons(const CMenuBar& bar)
{
    return bar.Buttons();
}

bool TestAccess::PressMenuBarButton(CMenuBar& bar, int command)
{
    return bar.PressButton(command);
}

QRect TestAccess::InputPanelButtonRect(const CMenuBar& bar)
{
    return bar.InputPanelButtonRect();
}

bool TestAccess::IsWaitCursorShown()
{
    // The vt:: prefix is needed: inside this class the bare name means this method, which would
    // then call itself without end.
    return vt::IsWaitCursorShown();
}

QWidget* TestAccess::TopLevel()
{
    return HostWindow::Instance();
}

} // namespace vt
