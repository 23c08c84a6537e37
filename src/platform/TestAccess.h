// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// What tests, benchmarks and the automation hook see of the platform beyond what screens use: the
// Qt widgets behind the platform's classes (to look at what a widget drew or hand it an event of
// its own) and state only a test asks about. Screens and the program never include this.

#include "platform/MenuBar.h"
#include "platform/Message.h"

#include <QPoint>
#include <QRect>

#include <vector>

class QWidget;

namespace vt {

class CControl;
class CDialog;

class TestAccess
{
public:
    static QWidget* Widget(const CControl& control);
    // The widget a screen's controls live in.
    static QWidget* ClientWidget(const CDialog& dialog);
    // The device's window: the whole 240 x 320 display.
    static QWidget* Window();
    // The desktop's window the display is drawn in.
    static QWidget* TopLevel();

    // EndDialog was called and the screen's modal loop has not been left yet.
    static bool IsEnding(const CDialog& dialog);
    static bool IsTimerArmed(const CDialog& dialog, int id);
    static bool HasScrollBar(const CDialog& dialog, ScrollBar bar);
    static QPoint ClientToDisplay(const CDialog& dialog, QPoint clientPoint);

    // A menu bar's buttons as they stand, left to right.
    static std::vector<CMenuBar::ButtonInfo> MenuBarButtons(const CMenuBar& bar);
    // Presses the button with `command` as a tap would (a drop-down button opens its menu).
    static bool PressMenuBarButton(CMenuBar& bar, int command);
    // The input-panel button of a menu bar, display coordinates.
    static QRect InputPanelButtonRect(const CMenuBar& bar);

    // True between BeginWaitCursor and its EndWaitCursor.
    static bool IsWaitCursorShown();
};

} // namespace vt
