// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// The bitmap reader with palettes shorter than the indexes their pixels name: every pixel of
// the image read names a colour of its table, the colours the file holds and the fixed colour
// for the rest, also when the image is drawn.

#include "support/HostileBitmaps.h"
#include "support/TempDir.h"

#include "platform/Bitmap.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace vt::test {
namespace {

QRgb ExpectedColour(const PaletteCase& c, int width, int x, int y)
{
    const int index = PaletteCaseIndex(c, width, x, y);
    return index < c.colours ? PaletteCaseColour(index) : kMissingPaletteColour;
}

// Every pixel, by its index into the image's colour table and by its colour; empty when all
// are as the case says.
std::string PixelFaults(const PaletteCase& c, const QImage& image)
{
    if (image.isNull())
        return "no image";
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int index = image.pixelIndex(x, y);
            const auto where = " at " + std::to_string(x) + "," + std::to_string(y);
            if (index < 0 || index >= image.colorCount())
                return "index " + std::to_string(index) + " of " +
                       std::to_string(image.colorCount()) + where;
            if (image.pixel(x, y) != ExpectedColour(c, image.width(), x, y))
                return "colour of index " + std::to_string(index) + where;
        }
    }
    return {};
}

// The image drawn enlarged three times, as the display draws it, has the same colours.
std::string DrawingFaults(const PaletteCase& c, const QImage& image)
{
    QImage canvas(image.size() * 3, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.scale(3, 3);
        painter.drawImage(QPoint(0, 0), image);
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (canvas.pixel(3 * x + 1, 3 * y + 1) != ExpectedColour(c, image.width(), x, y))
                return "drawn colour at " + std::to_string(x) + "," + std::to_string(y);
    return {};
}

TEST(Bitmap, EveryPixelNamesAColourOfItsTable)
{
    TempDir dir;
    for (const PaletteCase& c : PaletteCases()) {
        // 16 x 16 runs through all 256 indexes of an 8-bit bitmap; 64 x 32 is the largest flag.
        for (const QSize size : {QSize(16, 16), QSize(64, 32), QSize(7, 3)}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(size.width()) + " x " +
                         std::to_string(size.height()));
            const QByteArray bytes = MakePaletteCaseBitmap(c, size);
            const QImage flag = DecodeBitmap(bytes, QSize(64, 32));
            ASSERT_EQ(flag.size(), size);
            EXPECT_EQ(PixelFaults(c, flag), "");
            EXPECT_EQ(DrawingFaults(c, flag), "");

            const QString path = dir.File(QStringLiteral("map.bmp"));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            file.close();
            const QImage map = LoadBitmapFile(path);
            ASSERT_EQ(map.size(), size);
            EXPECT_EQ(PixelFaults(c, map), "");
            EXPECT_EQ(DrawingFaults(c, map), "");
        }
    }
}

} // namespace
} // namespace vt::test
