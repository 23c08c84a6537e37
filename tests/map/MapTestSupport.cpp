// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "MapTestSupport.h"

#include <QFile>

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

// Encoded mode only: runs of one index, an end-of-line after each row, end-of-bitmap last.
QByteArray EncodeRle8(const BmpSpec& spec)
{
    QByteArray out;
    for (int y = spec.height - 1; y >= 0; --y) {
        int x = 0;
        while (x < spec.width) {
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
    if (spec.rle8) {
        pixels = EncodeRle8(spec);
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
    Le32(out, spec.rle8 ? 1 : 0); // BI_RGB or BI_RLE8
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
    return out + pixels;
}

QRgb QuadrantColour(int width, int height, int x, int y)
{
    if (x == 0 || y == 0 || x == width - 1 || y == height - 1)
        return qRgb(0, 0, 0);
    const bool right = x >= width / 2;
    const bool bottom = y >= height / 2;
    if (!bottom)
        return right ? qRgb(0, 255, 0) : qRgb(255, 0, 0);
    return right ? qRgb(0, 0, 255) : qRgb(255, 255, 0);
}

QByteArray MakeQuadrantMap(int width, int height)
{
    // 4 bits per pixel keeps even a 460 x 520 map well under the 256000-byte map capacity.
    const std::vector<QRgb> palette{qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0),
                                    qRgb(0, 0, 255), qRgb(255, 255, 0)};
    BmpSpec spec;
    spec.width = width;
    spec.height = height;
    spec.bitsPerPixel = 4;
    spec.palette = palette;
    spec.index = [width, height, palette](int x, int y) {
        const QRgb c = QuadrantColour(width, height, x, y);
        return int(std::find(palette.begin(), palette.end(), c) - palette.begin());
    };
    return MakeBmpFile(spec);
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace vt::test
