// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "data/Text.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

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
// Length of the run of ASCII bytes at the start of [p, end), eight bytes at a time.
qsizetype AsciiRun(const char* p, const char* end)
{
    const char* q = p;
    while (end - q >= 8) {
        std::uint64_t word;
        std::memcpy(&word, q, sizeof word);
        if (word & 0x8080808080808080ULL)
            break;
        q += 8;
    }
    while (q < end && static_cast<unsigned char>(*q) < 0x80)
        ++q;
    return q - p;
}

bool IsAscii(QByteArrayView bytes)
{
    return AsciiRun(bytes.data(), bytes.data() + bytes.size()) == bytes.size();
}

bool IsAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// What Widen makes of each single byte: Qt's decoding, then NFD. Windows-1252 is a single-byte
// code page without combining characters, so every decomposition starts with a starter and the
// widening of a text is the widening of its bytes one by one (no reordering across them). The
// table is derived from Qt's own conversion once, on first use.
struct WideByte
{
    std::array<char16_t, 4> units{};
    int size = 0;
};

const std::array<WideByte, 256>& WideTable()
{
    static const std::array<WideByte, 256> table = [] {
        // The code page gives one UTF-16 unit per byte: all 256 bytes are decoded in one call.
        std::array<char, 256> bytes{};
        for (int b = 0; b < 256; ++b)
            bytes[size_t(b)] = char(b);
        QStringDecoder decoder(kCodePage);
        const QString all = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        std::array<WideByte, 256> t{};
        for (int b = 0; b < 256; ++b) {
            QString wide = all.mid(b, 1);
            // ASCII has nothing to decompose.
            if (b >= 0x80)
                wide = wide.normalized(QString::NormalizationForm_D);
            t[size_t(b)].size = int(std::min<qsizetype>(wide.size(), 4));
            for (int i = 0; i < t[size_t(b)].size; ++i)
                t[size_t(b)].units[size_t(i)] = wide.at(i).unicode();
        }
        return t;
    }();
    return table;
}

} // namespace

QString Widen(QByteArrayView bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes = bytes.first(nul);
    // ASCII decodes to itself and has nothing to decompose.
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes);
    const auto& table = WideTable();
    // Room for the longest widening of every byte; the text is cut to what was written.
    static const int widest = [&table] {
        int most = 1;
        for (const WideByte& wide : table)
            most = std::max(most, wide.size);
        return most;
    }();
    QString text(bytes.size() * widest, Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(text.data());
    char16_t* out = begin;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        // Most of a text is ASCII: copied run by run in a loop the compiler can vectorise.
        const qsizetype run = AsciiRun(p, end);
        for (qsizetype k = 0; k < run; ++k)
            out[k] = char16_t(static_cast<unsigned char>(p[k]));
        out += run;
        p += run;
        if (p == end)
            break;
        const WideByte& wide = table[static_cast<unsigned char>(*p++)];
        for (int i = 0; i < wide.size; ++i)
            *out++ = wide.units[size_t(i)];
    }
    text.truncate(out - begin);
    return text;
}

bool WidensTo(QByteArrayView bytes, QStringView text)
{
    const auto& table = WideTable();
    const char* p = bytes.data();
    const char* const end = p + qstrnlen(p, size_t(bytes.size()));
    qsizetype at = 0;
    while (p < end) {
        // ASCII widens to itself: a run of it is compared at once.
        const qsizetype run = AsciiRun(p, end);
        if (run > 0) {
            if (text.size() - at < run || text.sliced(at, run) != QLatin1StringView(p, run))
                return false;
            at += run;
            p += run;
            continue;
        }
        const WideByte& wide = table[static_cast<unsigned char>(*p++)];
        if (text.size() - at < wide.size)
            return false;
        for (int i = 0; i < wide.size; ++i)
            if (text[at++].unicode() != wide.units[size_t(i)])
                return false;
    }
    return at == text.size();
}

QByteArray Narrow(const QString& text)
{
    // ASCII is its own composition and its own encoding.
    if (IsAscii(text))
        return text.toLatin1();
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
