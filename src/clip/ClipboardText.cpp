// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "clip/ClipboardText.h"

#include "data/Text.h"
#include "platform/System.h"

namespace vt {

bool CClipboardText::SetText(const QString& text) const
{
    const std::optional<QByteArray> narrow = ToNarrow(text);
    if (!narrow)
        return false;
    return clipboard::SetText(text, *narrow);
}

QString CClipboardText::GetText() const
{
    return clipboard::GetText();
}

void CClipboardText::Empty() const
{
    clipboard::Empty();
}

std::optional<QByteArray> CClipboardText::ToNarrow(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return Narrow(text);
}

} // namespace vt
