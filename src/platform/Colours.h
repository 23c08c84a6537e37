// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// The handheld's system colours, which the platform layer paints its own parts with and gives
// Qt's controls as their palette (white and black are Qt's own).

#include <QColor>

namespace vt::colour {

inline constexpr QColor kCaption{0x1f, 0x4f, 0xa8};    // caption bar, message box title, "i" sign
inline constexpr QColor kFace{0xd4, 0xd0, 0xc8};       // menu bar, input panel, buttons
inline constexpr QColor kFaceLight{0xe8, 0xe6, 0xe2};  // the lit side of raised edges
inline constexpr QColor kFaceMid{0xa0, 0xa0, 0xa0};    // between the face and its shadow
inline constexpr QColor kShadow{0x80, 0x80, 0x80};     // shaded edges, tree lines, key frames
inline constexpr QColor kDarkShadow{0x40, 0x40, 0x40}; // the outer shade of sunken edges
inline constexpr QColor kSelection{0x0a, 0x24, 0x6a};  // selected rows and text (white text on it)
inline constexpr QColor kWarning{0xff, 0xd8, 0x00};    // the exclamation sign
inline constexpr QColor kStop{0xd0, 0x10, 0x10};       // the stop sign
inline constexpr QColor kCase{0x3c, 0x40,
                              0x46}; // the handheld's case: the frame around the display

} // namespace vt::colour
