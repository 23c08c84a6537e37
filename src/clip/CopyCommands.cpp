// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "clip/CopyCommands.h"

#include "clip/ClipboardText.h"
#include "html/HtmlPane.h"
#include "platform/MessageBox.h"
#include "platform/System.h"
#include "res/Ids.h"

namespace vt {

namespace {

void Tell(const QString& text, MbIcon icon)
{
    MessageBox(text, QStringLiteral("Copy"), MbButtons::Ok, icon);
}

} // namespace

QString WordCopiedMessage(const QString& copiedText)
{
    QString message = LoadString(id::str::WordCopied);
    const qsizetype at = message.indexOf(u"%s");
    if (at >= 0)
        message.replace(at, 2, copiedText);
    return message;
}

bool CopySelectedWord(CHtmlPane& pane)
{
    if (!pane.CopySelection()) {
        Tell(LoadString(id::str::SelectWord), MbIcon::Information);
        return false;
    }
    Tell(WordCopiedMessage(CClipboardText().GetText()), MbIcon::Information);
    return true;
}

bool CopyDefinition(CHtmlPane& pane)
{
    pane.SelectAll();
    if (!pane.CopySelection()) {
        Tell(LoadString(id::str::ClipboardError), MbIcon::Stop);
        return false;
    }
    Tell(LoadString(id::str::CountryCopied), MbIcon::Information);
    return true;
}

} // namespace vt
