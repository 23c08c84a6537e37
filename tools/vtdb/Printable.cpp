// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "Printable.h"

#include <QStringDecoder>

namespace vt::vtdb {

// Turns text and file names into strings fit for a message, spelling out what cannot be shown or
// decoded as escapes.
QString Printable(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n') {
            out += u"\\n";
        } else if (u == u'\r') {
            out += u"\\r";
        } else if (u == u'\t') {
            out += u"\\t";
        } else if (u < 0x20 || u == 0x7F) {
            // Three octal digits, filled with zeros: ESC, 0x1B, becomes "\033".
            out += QStringLiteral("\\%1").arg(uint(u), 3, 8, QLatin1Char('0'));
        } else if ((u >= 0x80 && u <= 0x9F) || (u >= 0x202A && u <= 0x202E) ||
                   (u >= 0x2066 && u <= 0x2069)) {
            out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out;
}

QString ShownName(const QByteArray& name)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = decoder.decode(name);
    if (!decoder.hasError())
        return decoded;
    QString out;
    for (const char byte : name) {
        const auto b = static_cast<unsigned char>(byte);
        // Bytes from 0x80 up are escaped one by one, even those of valid sequences: 0xE9 becomes
        // "\xe9".
        if (b < 0x80)
            out += QLatin1Char(byte);
        else
            out += QStringLiteral("\\x%1").arg(uint(b), 2, 16, QLatin1Char('0'));
    }
    return out;
}

} // namespace vt::vtdb
