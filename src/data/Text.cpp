// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "data/Text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace vt {

namespace {
constexpr const char* kCodePage = "windows-1252";
}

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
    return encoder.encode(text.normalized(QString::NormalizationForm_C));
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
