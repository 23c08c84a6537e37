// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "support/BmpFile.h"

#include <algorithm>

namespace vt::test {

namespace {
void Le16(QByteArray& out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}
void Le32(QByteArray& out, qint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((quint32(v) >> (8 * i)) & 0xFF));
}

QByteArray PackRow(const BmpSpec& spec, int y)
{
    QByteArray row;
    if (spec.bitsPerPixel >= 24) {
        for (int x = 0; x < spec.width; ++x) {
            const QRgb c = spec.rgb(x, y);
            row.append(char(qBlue(c)));
            row.append(char(qGreen(c)));
            row.append(char(qRed(c)));
            if (spec.bitsPerPixel == 32)
                row.append(char(0xFF));
        }
    } else {
        const int perByte = 8 / spec.bitsPerPixel;
        for (int x = 0; x < spec.width; x += perByte) {
            int byte = 0;
            for (int i = 0; i < perByte; ++i) {
                const int value = x + i < spec.width ? spec.index(x + i, y) : 0;
                byte |= value << (8 - spec.bitsPerPixel * (i + 1));
            }
            row.append(char(byte));
        }
    }
    while (row.size() % 4 != 0)
        row.append('\0');
    return row;
}

// Encoded mode only: runs of one index (RLE8) or of two alternating indexes (RLE4), an
// end-of-line after each row, end-of-bitmap last.
QByteArray EncodeRuns(const BmpSpec& spec)
{
    const bool nibbles = spec.compression == BmpCompression::Rle4;
    QByteArray out;
    for (int y = spec.height - 1; y >= 0; --y) {
        int x = 0;
        while (x < spec.width) {
            if (nibbles) {
                // Two pixels a run: the run's byte holds them as its high and low nibble.
                const int run = std::min(2, spec.width - x);
                const int second = run == 2 ? spec.index(x + 1, y) : 0;
                out.append(char(run));
                out.append(char((spec.index(x, y) << 4) | second));
                x += run;
                continue;
            }
            const int value = spec.index(x, y);
            int run = 1;
            while (x + run < spec.width && run < 255 && spec.index(x + run, y) == value)
                ++run;
            out.append(char(run));
            out.append(char(value));
            x += run;
        }
        out.append('\0');
        out.append('\0');
    }
    out.append('\0');
    out.append('\1');
    return out;
}
} // namespace

QByteArray MakeBmpFile(const BmpSpec& spec)
{
    QByteArray pixels;
    if (spec.compression != BmpCompression::None) {
        pixels = EncodeRuns(spec);
    } else {
        for (int i = 0; i < spec.height; ++i)
            pixels += PackRow(spec, spec.topDown ? i : spec.height - 1 - i);
    }
    const int colours = spec.bitsPerPixel <= 8 ? int(spec.palette.size()) : 0;
    const int pixelOffset = 14 + 40 + 4 * colours;

    QByteArray out("BM");
    Le32(out, pixelOffset + qint32(pixels.size()));
    Le32(out, 0);
    Le32(out, pixelOffset);
    Le32(out, 40);
    Le32(out, spec.width);
    Le32(out, spec.topDown ? -spec.height : spec.height);
    Le16(out, 1);
    Le16(out, spec.bitsPerPixel);
    // BI_RGB, BI_RLE8 or BI_RLE4
    Le32(out, spec.compression == BmpCompression::Rle8   ? 1
              : spec.compression == BmpCompression::Rle4 ? 2
                                                         : 0);
    Le32(out, qint32(pixels.size()));
    Le32(out, 2835); // 72 dpi
    Le32(out, 2835);
    Le32(out, colours);
    Le32(out, 0);
    for (int i = 0; i < colours; ++i) {
        const QRgb c = spec.palette[size_t(i)];
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append('\0');
    }
    out.append(pixels);
    return out;
}

QByteArray MakeBmp(int width, int height, quint32 rgb)
{
    BmpSpec spec;
    spec.width = width;
    spec.height = height;
    spec.rgb = [rgb](int, int) { return QRgb(rgb); };
    return MakeBmpFile(spec);
}

} // namespace vt::test
