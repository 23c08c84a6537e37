// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "platform/Bitmap.h"

#include <QBuffer>
#include <QImageReader>
#include <QList>

#include <climits>
#include <cstdlib>

namespace vt {

namespace {

// Qt draws an indexed image by looking every pixel up in its colour table without a bound, and
// its BMP reader makes the table as long as the file's palette (biClrUsed), whatever indexes the
// pixels hold: an 8-bit file with 2 colours and pixels of 255 would be drawn from memory past
// the table. The table is made as long as the format can index.
void CompletePalette(QImage& image)
{
    qsizetype full = 0;
    switch (image.format()) {
    case QImage::Format_Indexed8:
        full = 256;
        break;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        full = 2;
        break;
    default:
        return;
    }
    QList<QRgb> table = image.colorTable();
    if (table.size() >= full)
        return;
    table.resize(full, kMissingPaletteColour);
    image.setColorTable(table);
}

// Reads the bitmap `reader` was made for (its format set, not guessed) into an image of the
// bitmap's size and format that owns its pixels, filled with colour 0 first: the reader leaves
// alone the pixels a damaged file does not supply, which would otherwise be whatever the memory
// held. A null image when the bitmap is damaged, wider or higher than `largest`, or past the
// reader's allocation limit.
QImage ReadBitmap(QImageReader& reader, QSize largest)
{
    reader.setAutoDetectImageFormat(false);
    // A top-down bitmap reports its stored, negative height.
    const QSize stored = reader.size();
    const int height = stored.height() == INT_MIN ? 0 : std::abs(stored.height());
    const QSize size(stored.width(), height);
    const QImage::Format format = reader.imageFormat();
    if (!size.isValid() || size.isEmpty() || format == QImage::Format_Invalid ||
        size.width() > largest.width() || size.height() > largest.height())
        return {};
    const qint64 bytes =
        qint64(size.width()) * size.height() * QImage::toPixelFormat(format).bitsPerPixel() / 8;
    if (bytes > qint64(QImageReader::allocationLimit()) * 1024 * 1024)
        return {};
    QImage image(size, format);
    if (image.isNull())
        return {};
    image.fill(0);
    if (!reader.read(&image) || image.size() != size)
        return {};
    CompletePalette(image);
    return image;
}

} // namespace

QImage DecodeBitmap(const QByteArray& bmp, QSize largest)
{
    if (!bmp.startsWith("BM"))
        return {};
    QBuffer buffer;
    buffer.setData(bmp);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, "BMP");
    return ReadBitmap(reader, largest);
}

QImage LoadBitmapFile(const QString& path)
{
    if (path.isEmpty())
        return {};
    // Windows bitmaps only, whatever the name or the content says: the map file holds nothing
    // else, and no other decoder is offered a file's bytes.
    QImageReader reader(path, "BMP");
    return ReadBitmap(reader, QSize(INT_MAX, INT_MAX));
}

} // namespace vt
