// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// The two items of the country screen's Copy pop-up, on the screen's HTML pane. Each puts text on
// the clipboard and says so in a message box captioned "Copy" with the single button OK.

#include <QString>

namespace vt {

class CHtmlPane;

// "Copy Selected Word": copies whatever is selected in the pane (several words or lines are
// copied whole) and shows "Word '<text>' copied"; with nothing selected shows "Please select a
// word to copy" and the clipboard keeps its earlier text. Returns whether something was copied.
bool CopySelectedWord(CHtmlPane& pane);

// "Copy Definition": selects the whole page and copies it, then shows "Country information
// copied." or, when nothing reached the clipboard, "Error in accessing clipboard!! Try again
// later" (error icon). Returns whether the page was copied.
bool CopyDefinition(CHtmlPane& pane);

// The message for a copied selection: string 32813 with the copied text in place of its "%s".
// The text is inserted as it stands; a "%" in it is never read as a format.
QString WordCopiedMessage(const QString& copiedText);

} // namespace vt
