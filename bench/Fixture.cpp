// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "Fixture.h"

#include "data/CountryDb.h"
#include "data/DbWriter.h"
#include "data/MapDb.h"
#include "data/RecordFile.h"
#include "support/BmpFile.h"

#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace vt::bench {

namespace {

// Deterministic pseudo-random numbers (the fixture is the same on every run).
struct Lcg
{
    quint32 state;
    quint32 Next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

// Windows-1252 names; a few carry accented letters so the reader's widening sees them.
QByteArray CountryName(int i)
{
    static const char* const kSpecial[] = {"C\xf4te d'Ivoire", "S\xe3o Tom\xe9 and Pr\xedncipe",
                                           "Cura\xe7\x61o", "R\xe9union", "\xc5land Islands"};
    if (i % 50 == 7)
        return QByteArray(kSpecial[(i / 50) % 5]);
    static const char* const kStems[] = {"Avaland", "Borlea",          "Corvania", "Delmara",
                                         "Estovia", "Farrow Islands",  "Galdoria", "Hestan",
                                         "Irrane",  "Jorvik Republic", "Kestrel",  "Lunmark"};
    return QByteArray(kStems[i % 12]) + ' ' + QByteArray::number(i);
}

QByteArray DataText(int country, int subcategory, Lcg& rng)
{
    static const char* const kWords[] = {
        "population", "estimate", "square", "kilometres", "of",       "the",       "coast",
        "river",      "total",    "land",   "water",      "climate",  "temperate", "tropical",
        "mountains",  "plains",   "and",    "northern",   "southern", "border",    "countries",
        "capital",    "region",   "metres", "percent",    "caf\xe9",  "na\xefve",  "r\xe9gion"};
    QByteArray text = "<b>Country " + QByteArray::number(country) + ", field " +
                      QByteArray::number(subcategory) + "</b><br>";
    const int target = 1500 + int(rng.Next() % 2500);
    while (text.size() < target) {
        if (rng.Next() % 9 == 0)
            text += "<br>total: " + QByteArray::number(rng.Next() % 100000) + " sq km; ";
        text += kWords[rng.Next() % (sizeof kWords / sizeof *kWords)];
        text += ' ';
    }
    return text;
}

} // namespace

QByteArray MakeMapBitmap(int k)
{
    // An 8-bit bitmap with a 256-colour palette and rows of runs (land, sea, borders) as map
    // pictures have, as large as the map capacity allows.
    constexpr int kWidth = 480;
    test::BmpSpec spec;
    spec.width = kWidth;
    spec.height = int(kMapCapacity - 14 - 40 - 4 * 256) / kWidth;
    spec.bitsPerPixel = 8;
    for (quint32 c = 0; c < 256; ++c)
        spec.palette.push_back(QRgb(c * 0x010101u));
    auto rng = std::make_shared<Lcg>(Lcg{quint32(k) * 7919u});
    auto left = std::make_shared<int>(0);
    auto colour = std::make_shared<int>(0);
    spec.index = [rng, left, colour](int, int) {
        if (*left == 0) {
            *left = 1 + int(rng->Next() % 40);
            *colour = rng->Next() % 6 == 0 ? 0 : 1 + int(rng->Next() % 4);
        }
        --*left;
        return *colour;
    };
    return test::MakeBmpFile(spec);
}

BenchDb MakeBenchDb(const QString& folder, int subcategoriesPerCategory)
{
    constexpr int kCategories = 6;
    DatabaseSource source;
    int subcategory = 0;
    for (int j = 0; j < kCategories; ++j) {
        SourceCategory category;
        category.name = QByteArray("Category ") + QByteArray::number(j + 1);
        for (int s = 0; s < subcategoriesPerCategory; ++s)
            category.subcategories.push_back(QByteArray("Subcategory ") +
                                             QByteArray::number(++subcategory));
        source.categories.push_back(std::move(category));
    }
    Lcg rng{12345};
    for (int i = 1; i <= kMaxCountries; ++i) {
        SourceCountry country;
        country.name = CountryName(i);
        country.code = QByteArray(1, char('A' + i % 26)) + char('A' + (i / 26) % 26);
        for (int s = 1; s <= subcategory; ++s)
            country.texts.push_back(DataText(i, s, rng));
        if (i <= 3)
            country.map = MakeMapBitmap(i);
        source.countries.push_back(std::move(country));
    }
    BenchDb db;
    db.dataPath = QDir(folder).filePath(QStringLiteral("VTBenchData.cdb"));
    db.mapsPath = QDir(folder).filePath(QStringLiteral("VTBenchMaps.cdb"));
    db.countries = kMaxCountries;
    db.subcategories = subcategory;
    QString error;
    if (!WriteCountryDb(source, db.dataPath, &error) || !WriteMapDb(source, db.mapsPath, &error)) {
        std::fprintf(stderr, "cannot write the benchmark database: %s\n", qPrintable(error));
        std::exit(2);
    }
    return db;
}

} // namespace vt::bench
