// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// The Qt widgets behind the platform's classes, for tests and benchmarks that look at what a
// widget drew or hand it an event of their own. Screens and the program never include this.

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
};

} // namespace vt
