// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// Indexed bitmaps whose pixels name colours beyond the palette their file holds: every depth
// and compression with short palettes, and with whole ones to compare. Used by the bitmap
// reader's tests, the map fuzz target's seeds and the valgrind run of the program.

#include "support/BmpFile.h"

#include <QByteArray>
#include <QRgb>
#include <QSize>

#include <vector>

namespace vt::test {

struct PaletteCase
{
    const char* name; // "8-bit RLE8, 2 colours"
    int bitsPerPixel; // 1, 4 or 8
    BmpCompression compression;
    int colours; // entries of the file's palette (biClrUsed)
};

// 1-bit with 1 and 2 colours; 4-bit, plain and RLE4, with 1, 2 and 16; 8-bit, plain and RLE8,
// with 1, 2, 16 and 256.
std::vector<PaletteCase> PaletteCases();

// The palette index of pixel (x, y) (y = 0 the top row) in a bitmap `width` pixels wide: the
// pixels run through every index the depth can name, row after row.
int PaletteCaseIndex(const PaletteCase& c, int width, int x, int y);
// Palette entry `i` of the file: never black, so a colour missing from the palette shows.
QRgb PaletteCaseColour(int i);
// The bitmap file of case `c`.
QByteArray MakePaletteCaseBitmap(const PaletteCase& c, QSize size = QSize(16, 16));

} // namespace vt::test
