// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "MapTestSupport.h"

#include <QFile>

#include <algorithm>

namespace vt::test {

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
