// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "data/Text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace vt {

namespace {
constexpr const char* kCodePage = "windows-1252";

// `composed` with every character that Windows-1252 cannot hold replaced by '?' (a surrogate pair
// counts as one character). The converter itself would write its substitute byte 0x1A instead.
QString ReplaceUnencodable(const QString& composed)
{
    static const QString encodable = [] {
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        QString chars = QStringDecoder(kCodePage).decode(all);
        chars.remove(QChar::ReplacementCharacter);
        return chars;
    }();
    QString out;
    out.reserve(composed.size());
    for (qsizetype i = 0; i < composed.size(); ++i) {
        const QChar c = composed.at(i);
        if (c.isHighSurrogate() && i + 1 < composed.size() && composed.at(i + 1).isLowSurrogate()) {
            out.append(u'?');
            ++i;
        } else {
            // ASCII and U+00A0..U+00FF map to themselves; only the rest needs the table.
            const bool plain = c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF);
            out.append(plain || encodable.contains(c) ? c : QChar(u'?'));
        }
    }
    return out;
}
} // namespace

QString Widen(QByteArrayView bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes = bytes.first(nul);
    QStringDecoder decoder(kCodePage);
    const QString text = decoder.decode(bytes);
    return text.normalized(QString::NormalizationForm_D);
}

QByteArray Narrow(const QString& text)
{
    QStringEncoder encoder(kCodePage);
    return encoder.encode(ReplaceUnencodable(text.normalized(QString::NormalizationForm_C)));
}

bool NarrowStrict(const QString& text, QByteArray* out)
{
    QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QByteArray bytes = encoder.encode(composed);
    if (encoder.hasError())
        return false;
    // Some converters replace silently instead of flagging: check by decoding again.
    QStringDecoder decoder(kCodePage);
    if (QString(decoder.decode(bytes)) != composed)
        return false;
    *out = bytes;
    return true;
}

} // namespace vt
