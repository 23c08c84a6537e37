// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// Windows bitmap files for tests, written byte by byte so each header field is known.

#include <QByteArray>
#include <QRgb>

#include <functional>
#include <vector>

namespace vt::test {

enum class BmpCompression
{
    None,
    Rle8, // 8 bits per pixel
    Rle4, // 4 bits per pixel
};

struct BmpSpec
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 24;                             // 1, 4, 8 (with `palette`), 24 or 32
    bool topDown = false;                              // rows stored top first (a negative height)
    BmpCompression compression = BmpCompression::None; // run-length coded rows are bottom first
    std::vector<QRgb> palette; // colour table of 1-, 4- and 8-bit files; its size is biClrUsed
    std::function<int(int x, int y)> index; // palette index of (x, y); y = 0 is the top row
    std::function<QRgb(int x, int y)> rgb;  // colour of (x, y) for 24- and 32-bit files
};

QByteArray MakeBmpFile(const BmpSpec& spec);

// A complete uncompressed 24-bit bitmap file of one colour (0xRRGGBB).
QByteArray MakeBmp(int width, int height, quint32 rgb);

} // namespace vt::test
