// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include <QByteArray>
#include <QString>

namespace vt::bench {

// The benchmark database: 268 countries (a few names with accented letters), 6 categories of
// `subcategoriesPerCategory` subcategories, an HTML text of 1.5 to 4 KB for every data screen,
// and 256000-byte bitmaps for countries 1 to 3. Written with the data layer's writers into
// `folder` as VTBenchData.cdb and VTBenchMaps.cdb.
struct BenchDb
{
    QString dataPath;
    QString mapsPath;
    int countries = 0;
    int subcategories = 0;
};

BenchDb MakeBenchDb(const QString& folder, int subcategoriesPerCategory);

// The bitmap stored as the map of country k (header included), nearly 256000 bytes.
QByteArray MakeMapBitmap(int k);

} // namespace vt::bench
