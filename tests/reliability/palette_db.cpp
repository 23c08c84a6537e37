// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
//
// vt_palette_db FOLDER: writes VTPaletteData.cdb, VTPaletteMaps.cdb and VTPaletteFlags.cdb into
// FOLDER, one country for each short-palette case (support/HostileBitmaps.h), named after the
// case, with the categories of the test fixture ("Map" second in "Geography"). Its flag is the
// case's bitmap at the largest flag size (64 x 32), its map the same case at 300 x 200, larger
// than the viewer. Prints the country names, one a line. Used by valgrind-bitmaps.
#include "support/FixtureDb.h"
#include "support/HostileBitmaps.h"

#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace vt;
    if (argc != 2) {
        std::fprintf(stderr, "usage: vt_palette_db FOLDER\n");
        return 2;
    }
    DatabaseSource source = test::FixtureSource();
    const SourceCountry model = source.countries.front();
    source.countries.clear();
    for (const test::PaletteCase& c : test::PaletteCases()) {
        SourceCountry country = model;
        country.name = RecordBytes(QByteArray(c.name));
        country.code.clear();
        country.flag = RecordBytes(test::MakePaletteCaseBitmap(c, QSize(64, 32)));
        country.map = RecordBytes(test::MakePaletteCaseBitmap(c, QSize(300, 200)));
        source.countries.push_back(country);
        std::puts(c.name);
    }
    test::MakeFixtureDb(QFile::decodeName(argv[1]), source, QStringLiteral("Palette"));
    return 0;
}
