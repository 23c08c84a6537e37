// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "support/FixtureDb.h"

#include "data/RecordFile.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace vt::test {

namespace {

const char* const kSubcategoryNames[] = {"Location", "Area", "Population", "Languages", "Currency"};

void Require(bool ok, const QString& error)
{
    if (!ok) {
        std::fprintf(stderr, "fixture: %s\n", qPrintable(error));
        std::abort();
    }
}

} // namespace

QByteArray FixtureText(int country, int subcategory)
{
    if ((country == 2 && subcategory == 2) || (country == 3 && subcategory == 5))
        return {};
    return QByteArray("<b>") + kSubcategoryNames[subcategory - 1] + "</b> of country " +
           QByteArray::number(country);
}

DatabaseSource FixtureSource()
{
    DatabaseSource source;
    source.categories = {
        {QByteArray("Geography"), {QByteArray("Location"), QByteArray("Area")}, {}},
        {QByteArray("People"), {QByteArray("Population"), QByteArray("Languages")}, {}},
        {QByteArray("Economy"), {QByteArray("Currency")}, {}},
    };
    source.countries = {
        {QByteArray("C\xf4te d'Ivoire"), QByteArray("CI"), {}, MakeBmp(24, 16, 0x2060c0), {}},
        {QByteArray("S\xe3o Tom\xe9 and Pr\xedncipe"),
         QByteArray("ST"),
         {},
         MakeBmp(16, 12, 0x20a040),
         {}},
        {QByteArray("Neverland"), QByteArray(), {}, std::nullopt, {}},
    };
    for (int n = 1; n <= 3; ++n) {
        source.countries[size_t(n - 1)].flag =
            MakeBmp(kFixtureFlags[n - 1].width, 14, kFixtureFlags[n - 1].rgb);
        for (int s = 1; s <= 5; ++s) {
            const QByteArray text = FixtureText(n, s);
            source.countries[size_t(n - 1)].texts.push_back(text.isEmpty() ? RecordBytes()
                                                                           : RecordBytes(text));
        }
    }
    return source;
}

FixtureFiles MakeFixtureDb(const QString& dir, const DatabaseSource& source, const QString& name)
{
    QDir().mkpath(dir);
    FixtureFiles files{dir + u"/VT" + name + u"Data.cdb", dir + u"/VT" + name + u"Maps.cdb",
                       dir + u"/VT" + name + u"Flags.cdb"};
    QString error;
    Require(WriteCountryDb(source, files.dataPath, &error), error);
    Require(WriteMapDb(source, files.mapsPath, &error), error);
    if (HasFlags(source))
        Require(WriteFlagDb(source, files.flagsPath, &error), error);
    else {
        QFile::remove(files.flagsPath); // one written into the same folder before
        files.flagsPath.clear();
    }
    return files;
}

FixtureFiles MakeFixtureDb(const QString& dir, const QString& name)
{
    return MakeFixtureDb(dir, FixtureSource(), name);
}

ScopedDataPlaces::ScopedDataPlaces(const DataPlaces& places) : previous(CurrentDataPlaces())
{
    SetDataPlaces(places);
}

ScopedDataPlaces::~ScopedDataPlaces()
{
    SetDataPlaces(previous);
}

} // namespace vt::test
