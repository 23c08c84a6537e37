// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace vt::vtdb {

// `text` safe to write to a terminal: control characters (C0, DEL, C1) and the characters that
// reorder text on screen (bidirectional embeddings, overrides and isolates) are written as
// escapes: "\n", "\r", "\t", "\033" (octal for the other C0 ones and DEL), "\u0085" (C1 and
// the reordering ones). Every other character stays as it is.
QString Printable(QStringView text);

// A file name's bytes for a message: the name itself when its bytes are UTF-8, otherwise its
// ASCII bytes as they are and every other byte as "\xNN".
QString ShownName(const QByteArray& name);

} // namespace vt::vtdb
