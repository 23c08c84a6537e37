// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// Resources by number, the wait cursor, the clipboard.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace vt {

// String-table text `id`; empty when there is none.
QString LoadString(int id);
// Bitmap or icon resource `id`; a null image ("no image") when the program has none.
QImage LoadBitmap(int id);
QImage LoadIcon(int id);

// The wait cursor. Nesting is safe: the cursor goes when every Begin has had its End; an End
// without a Begin does nothing. The pointer takes the wait shape when the program next handles
// events with a wait still under way; a wait that ends before that (all of this program's waits
// are single steps of work) leaves the pointer alone instead of flickering it, and the cursor
// theme's animated image (megabytes) is not loaded for it.
void BeginWaitCursor();
void EndWaitCursor();

class CWaitCursor final
{
public:
    CWaitCursor() { BeginWaitCursor(); }
    ~CWaitCursor() { EndWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

// The clipboard. Other programs get every form composed (NFC) with the platform's line breaks
// (LF): the Unicode text as "text/plain" (UTF8_STRING), Latin-1 for X11's STRING ('?' for what
// Latin-1 lacks), and the 8-bit text as "text/plain;charset=windows-1252". The program's own
// texts break lines with CR LF; GetText gives them back that way.
namespace clipboard {
// Empties the clipboard and puts both texts on it; false when the clipboard is not available.
bool SetText(const QString& unicodeText, const QByteArray& windows1252Text);
// The same with the 8-bit text converted here ('?' for what Windows-1252 lacks).
bool SetText(const QString& unicodeText);
// The clipboard's Unicode text; empty when it holds none.
QString GetText();
// The clipboard's 8-bit text; empty when it holds none.
QByteArray GetNarrowText();
void Empty();
// From now on, text the program's views put into the X selection (the text selected with the
// mouse, pasted with the middle button) is composed like the clipboard's. Once, at start.
void KeepSelectionComposed();
} // namespace clipboard

} // namespace vt
