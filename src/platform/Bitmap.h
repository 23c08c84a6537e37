// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// Windows bitmaps from outside the program (maps and flags of a database), read into images
// that are safe to draw. Qt Gui only (library vt_bitmap), so the fuzz targets read bitmaps
// exactly as the program does.

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QSize>
#include <QString>

namespace vt {

// The colour of every palette index a bitmap uses beyond the colours its file holds.
inline constexpr QRgb kMissingPaletteColour = 0xff000000; // opaque black

// A Windows bitmap file (BMP) from disk; a null image when it is missing, not a Windows bitmap
// (any other image format included) or larger than the reader's allocation limit. Pixels a damaged
// file does not supply are colour 0, never whatever the memory held. An indexed image (1-bit:
// Format_Mono; 4- and 8-bit, also run-length coded: Format_Indexed8) always has the format's
// whole colour table (2 or 256 colours): the indexes past the colours the file holds are
// kMissingPaletteColour, so every pixel names a colour of the table.
QImage LoadBitmapFile(const QString& path);
// A Windows bitmap held in memory (a flag from a data file), read as LoadBitmapFile reads a file;
// a null image also when it is wider or higher than `largest`.
QImage DecodeBitmap(const QByteArray& bmp, QSize largest);

} // namespace vt
