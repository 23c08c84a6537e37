// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include <QImage>
#include <QString>

namespace vt {

// The map bitmap file at `path` as an image: any bitmap file Qt's image reader knows (1-, 4-,
// 8-, 24- and 32-bit BMP, bottom-up or top-down, run-length encoded). Pixels the file does not
// supply (a file cut short, a run-length stream that ends early) are colour index 0, or black,
// never left over memory. A null image when the file is missing, is no image, or claims more
// pixels than the reader's allocation limit allows.
QImage LoadMapBitmap(const QString& path);

} // namespace vt
