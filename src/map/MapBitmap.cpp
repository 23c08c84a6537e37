// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "map/MapBitmap.h"

#include <QImageReader>

#include <climits>
#include <cstdlib>

namespace vt {

QImage LoadMapBitmap(const QString& path)
{
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // A top-down bitmap reports its stored, negative height.
    const QSize stored = reader.size();
    const int height = stored.height() == INT_MIN ? 0 : std::abs(stored.height());
    const QSize size(stored.width(), height);
    const QImage::Format format = reader.imageFormat();
    if (!size.isValid() || size.isEmpty() || format == QImage::Format_Invalid)
        return {};
    const qint64 bytes =
        qint64(size.width()) * size.height() * QImage::toPixelFormat(format).bitsPerPixel() / 8;
    if (bytes > qint64(QImageReader::allocationLimit()) * 1024 * 1024)
        return {};

    // The reader fills an image of the right size and format in place and leaves alone the
    // pixels the file does not supply; they would otherwise be whatever the memory held.
    QImage image(size, format);
    if (image.isNull())
        return {};
    image.fill(0);
    if (!reader.read(&image) || image.size() != size)
        return {};
    return image;
}

} // namespace vt
