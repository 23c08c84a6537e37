// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// Bitmap files for the map viewer's tests.

#include "support/BmpFile.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace vt::test {

// A 4-bit map of `width` × `height` in four quadrants (red, green, blue, yellow from the
// top-left, clockwise) with a black 1-pixel frame, so a picture shows which part is in view.
QByteArray MakeQuadrantMap(int width, int height);
QRgb QuadrantColour(int width, int height, int x, int y);

bool WriteFile(const QString& path, const QByteArray& bytes);

} // namespace vt::test
