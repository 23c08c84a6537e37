// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include "data/DataFiles.h"
#include "data/DbWriter.h"
#include "support/BmpFile.h"

#include <QByteArray>
#include <QString>

namespace vt::test {

// The small database every screen test can use (texts are Windows-1252 bytes):
//
//   country 1  "Côte d'Ivoire"          code "CI"   map 24×16, blue    flag 20×14, orange
//   country 2  "São Tomé and Príncipe"  code "ST"   map 16×12, green   flag 18×14, green
//   country 3  "Neverland"              no code     no map (empty record), flag 22×14, purple
//
//   category 1 "Geography"  subcategories 1 "Location", 2 "Area"
//   category 2 "People"     subcategories 3 "Population", 4 "Languages"
//   category 3 "Economy"    subcategory  5 "Currency"
//
// Data text of (country n, subcategory s) is FixtureText(n, s), e.g. "<b>Location</b> of
// country 1", except two empty records: (2, 2) and (3, 5) read as "No Data".
DatabaseSource FixtureSource();
QByteArray FixtureText(int country, int subcategory); // empty for the two empty records

// The fixture's flags (one colour each, 14 pixels high), by country number - 1.
struct FixtureFlag
{
    int width;
    quint32 rgb;
};
inline constexpr FixtureFlag kFixtureFlags[] = {{20, 0xff8000}, {18, 0x008000}, {22, 0x800080}};

struct FixtureFiles
{
    QString dataPath;  // <dir>/VT<name>Data.cdb
    QString mapsPath;  // <dir>/VT<name>Maps.cdb
    QString flagsPath; // <dir>/VT<name>Flags.cdb; empty when the source has no flags
};

// Writes FixtureSource() (or `source`) as VT<name>Data.cdb, VT<name>Maps.cdb and, when a
// country has a flag, VT<name>Flags.cdb into `dir`.
FixtureFiles MakeFixtureDb(const QString& dir, const QString& name = QStringLiteral("Fixture"));
FixtureFiles MakeFixtureDb(const QString& dir, const DatabaseSource& source,
                           const QString& name = QStringLiteral("Fixture"));

// Points the data places at folders for one test and restores the previous ones after it.
// Typical use: ScopedDataPlaces places({.programFolder = tmp.Path(), .runtimeFolder =
// tmp.File(u"run"_s)}); places left empty are not searched.
class ScopedDataPlaces final
{
public:
    explicit ScopedDataPlaces(const DataPlaces& places);
    ~ScopedDataPlaces();
    ScopedDataPlaces(const ScopedDataPlaces&) = delete;
    ScopedDataPlaces& operator=(const ScopedDataPlaces&) = delete;

private:
    DataPlaces previous;
};

} // namespace vt::test
