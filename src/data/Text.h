// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vt {

// The data files, bookmark labels and help pages hold Windows-1252 bytes.
//
// Widen decodes the bytes up to the first NUL (or all of them when there is none) and then
// decomposes every accented letter into base letter + combining mark (Unicode NFD), as the
// handheld's conversion did. Narrow composes first (NFC) and then encodes, so any text that
// Widen produced narrows back to exactly the bytes it came from. A character that
// Windows-1252 cannot hold becomes '?'.
QString Widen(QByteArrayView bytes);
QByteArray Narrow(const QString& text);
// Widen(bytes) == text, without making the string (for comparing stored labels one by one).
bool WidensTo(QByteArrayView bytes, QStringView text);

// Narrow, but reports whether every character could be encoded (for tools that must reject
// such text instead of replacing it).
bool NarrowStrict(const QString& text, QByteArray* out);

} // namespace vt
