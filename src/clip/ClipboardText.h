// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vt {

// Text on the system clipboard. The program writes two formats, plain 8-bit Windows-1252 text
// and Unicode text, and reads only the Unicode text. Stateless: create it where it is needed;
// every operation takes and releases the clipboard itself.
class CClipboardText final
{
public:
    // Replaces the clipboard's content with `text` in both formats. False, with the clipboard
    // untouched, for an empty text; otherwise true when the clipboard took both formats.
    bool SetText(const QString& text) const;
    // The clipboard's Unicode text; empty when it holds none (or belongs to a program that does
    // not answer).
    QString GetText() const;
    void Empty() const;

    // `text` as zero-terminated Windows-1252 bytes (composed first, see vt::Narrow; a character
    // the code page lacks becomes '?'); nothing for an empty text.
    static std::optional<QByteArray> ToNarrow(const QString& text);
};

} // namespace vt
