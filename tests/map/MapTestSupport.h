// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// Bitmap files for the map viewer's tests, written byte by byte so each header field is known.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace vt::test {

struct BmpSpec
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 24;                  // 1, 4, 8 (with `palette`), 24 or 32
    bool topDown = false;                   // rows stored top first (a negative height)
    bool rle8 = false;                      // 8-bit run-length compression (rows bottom first)
    std::vector<QRgb> palette;              // colour table of 1-, 4- and 8-bit files
    std::function<int(int x, int y)> index; // palette index of (x, y); y = 0 is the top row
    std::function<QRgb(int x, int y)> rgb;  // colour of (x, y) for 24- and 32-bit files
};

QByteArray MakeBmpFile(const BmpSpec& spec);

// A 4-bit map of `width` × `height` in four quadrants (red, green, blue, yellow from the
// top-left, clockwise) with a black 1-pixel frame, so a picture shows which part is in view.
QByteArray MakeQuadrantMap(int width, int height);
QRgb QuadrantColour(int width, int height, int x, int y);

bool WriteFile(const QString& path, const QByteArray& bytes);

} // namespace vt::test
