// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// Message boxes drawn inside the device screen, modal. Tests install a responder that records
// and answers each box, so no test ever blocks on one.

#include <QRect>
#include <QString>

#include <functional>

namespace vt {

enum class MbButtons
{
    Ok,
    OkCancel,
};

enum class MbIcon
{
    None,
    Exclamation,
    Information,
    Stop, // error
};

struct MessageBoxRecord
{
    QString text;
    QString caption;
    MbButtons buttons = MbButtons::Ok;
    MbIcon icon = MbIcon::None;
};

// Shows a box over the screen in front and returns the button pressed: IDOK or IDCANCEL
// (Escape and closing the device window count as IDCANCEL; with the OK button alone as IDOK).
int MessageBox(const QString& text, const QString& caption, MbButtons buttons = MbButtons::Ok,
               MbIcon icon = MbIcon::None);

// When set, MessageBox shows nothing and returns what the responder returns.
using MessageBoxResponder = std::function<int(const MessageBoxRecord&)>;
void SetMessageBoxResponder(MessageBoxResponder responder); // empty function: boxes are shown

// The box being shown (for the automation hook and tests that drive a real box); false when none.
bool CurrentMessageBox(MessageBoxRecord* record);
// Where the box being shown lies and how its text fits (display coordinates): the text needs
// textHeight pixels; when that is more than `text` shows, the text scrolls (Up, Down, Page Up,
// Page Down, Home, End, the wheel or the pen on its scroll bar) and is scrolled down by
// `scrolled` pixels. False when no box is shown.
struct MessageBoxGeometry
{
    QRect box;
    QRect text;
    QRect okButton;
    int textHeight = 0;
    int scrolled = 0;
};
bool CurrentMessageBoxGeometry(MessageBoxGeometry* geometry);
// Presses a button of the box being shown (IDOK / IDCANCEL); false when no box is shown.
bool AnswerCurrentMessageBox(int button);

} // namespace vt
