// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// The automation hook for whole-program tests and screenshots; off unless VANTOREL_SCRIPT names
// a script file. One command per line (blank lines and lines starting with "#" are skipped):
//   key NAME|<letter or digit>   press and release a key (NAME: a name of KeyTable.h, such as
//                      Left, Up, Right, Down, Enter, Escape, Back, Tab, Space, PageUp, Home)
//   keys F1|Ctrl+B|...    press and release a desktop key with its modifiers
//   type TEXT          type the rest of the line into the focused edit box
//   tap X Y            pen down and up at display point (X, Y)
//   pen down|move|up X Y
//   ok                 the caption bar's "ok" button
//   command ID         the command ID to the screen in front (tool buttons, menu items)
//   wait MS            let the program run MS milliseconds
//   grab FILE.png      the whole display as PNG
//   dump FILE          a text dump of the screen in front (DumpFrontScreen)
//   answer ok|cancel   answer the following message boxes so (recorded in dumps); "answer show"
//                      shows them again
//   probe NAME         names the next input gesture in the latency probe's lines (Probe.h)
//   quit               close the device window (the program ends cleanly)
// Relative FILE names are relative to the script's folder. Errors go to stderr and the line is
// skipped. After the last line the program goes on running (add "quit" to end it).

#include <QString>

namespace vt::automation {

// Starts the script named by VANTOREL_SCRIPT, if any; its commands run from the event loop of
// whatever screen is running. Returns false when the variable is unset or the file is unreadable.
bool StartFromEnvironment();
// Starts the given script.
bool Start(const QString& scriptPath);

// A text dump of the screen in front: caption, then one line per visible control (number, kind,
// display geometry, text; list rows with the selection marked; tree items with their level,
// expanded state and the current item marked), the menu bar's buttons, the input panel's state, an
// open pop-up menu with its items, an open message box, and the message boxes answered so far by
// the hook.
QString DumpFrontScreen();

} // namespace vt::automation
