// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "clip/CopyCommands.h"

#include "clip/ClipboardText.h"
#include "html/HtmlPane.h"
#include "platform/MessageBox.h"
#include "platform/System.h"

namespace vt {

namespace {

constexpr int kWordCopiedString = 32813;       // "Word '%s' copied"
constexpr int kSelectWordString = 32814;       // "Please select a word to copy"
constexpr int kClipboardErrorString = 32815;   // "Error in accessing clipboard!! Try again later"
constexpr int kDefinitionCopiedString = 32816; // "Country information copied."

void Tell(const QString& text, MbIcon icon)
{
    MessageBox(text, QStringLiteral("Copy"), MbButtons::Ok, icon);
}

} // namespace

QString WordCopiedMessage(const QString& copiedText)
{
    QString message = LoadString(kWordCopiedString);
    const qsizetype at = message.indexOf(u"%s");
    if (at >= 0)
        message.replace(at, 2, copiedText);
    return message;
}

bool CopySelectedWord(CHtmlPane& pane)
{
    if (!pane.CopySelection()) {
        Tell(LoadString(kSelectWordString), MbIcon::Information);
        return false;
    }
    Tell(WordCopiedMessage(CClipboardText().GetText()), MbIcon::Information);
    return true;
}

bool CopyDefinition(CHtmlPane& pane)
{
    pane.SelectAll();
    if (!pane.CopySelection()) {
        Tell(LoadString(kClipboardErrorString), MbIcon::Stop);
        return false;
    }
    Tell(LoadString(kDefinitionCopiedString), MbIcon::Information);
    return true;
}

} // namespace vt
