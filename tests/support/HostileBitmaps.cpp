// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "support/HostileBitmaps.h"

namespace vt::test {

std::vector<PaletteCase> PaletteCases()
{
    using enum BmpCompression;
    return {
        {"1-bit, 1 colour", 1, None, 1},         {"1-bit, 2 colours", 1, None, 2},
        {"4-bit, 1 colour", 4, None, 1},         {"4-bit, 2 colours", 4, None, 2},
        {"4-bit, 16 colours", 4, None, 16},      {"4-bit RLE4, 1 colour", 4, Rle4, 1},
        {"4-bit RLE4, 2 colours", 4, Rle4, 2},   {"4-bit RLE4, 16 colours", 4, Rle4, 16},
        {"8-bit, 1 colour", 8, None, 1},         {"8-bit, 2 colours", 8, None, 2},
        {"8-bit, 16 colours", 8, None, 16},      {"8-bit, 256 colours", 8, None, 256},
        {"8-bit RLE8, 1 colour", 8, Rle8, 1},    {"8-bit RLE8, 2 colours", 8, Rle8, 2},
        {"8-bit RLE8, 16 colours", 8, Rle8, 16}, {"8-bit RLE8, 256 colours", 8, Rle8, 256},
    };
}

int PaletteCaseIndex(const PaletteCase& c, int width, int x, int y)
{
    return (y * width + x) % (1 << c.bitsPerPixel);
}

QRgb PaletteCaseColour(int i)
{
    return qRgb(40 + (i * 37) % 200, 220 - (i * 23) % 160, 60 + (i * 51) % 180);
}

QByteArray MakePaletteCaseBitmap(const PaletteCase& c, QSize size)
{
    BmpSpec spec;
    spec.width = size.width();
    spec.height = size.height();
    spec.bitsPerPixel = c.bitsPerPixel;
    spec.compression = c.compression;
    for (int i = 0; i < c.colours; ++i)
        spec.palette.push_back(PaletteCaseColour(i));
    const int width = size.width();
    spec.index = [c, width](int x, int y) { return PaletteCaseIndex(c, width, x, y); };
    return MakeBmpFile(spec);
}

} // namespace vt::test
