// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
//
// The fact search: building the index from a country database, and one keystroke's search
// (the index's hits and the rows' texts, as the search screen makes them) for each prefix of a
// typed query. Beside the build, its floor: reading and decompressing every record alone. Run on
// the World database and on a database at the format's capacity (268 countries × 127
// subcategories × 4500-byte records, words drawn from a 20000-word vocabulary).
// Counter: the index's own bytes. --vt_peak=PATH instead builds the index of PATH once, in this
// fresh process, and prints the growth of its peak resident set from after opening the database
// to the end of the build (the index still held), in kilobytes.
//
// Own flags (before Google Benchmark's): --vt_world=PATH  the World database (default:
// VTWorldData.cdb beside this program); --vt_dir=DIR  where the capacity database is written
// (default: a temporary folder).

#include "data/CountryDb.h"
#include "data/DbWriter.h"
#include "data/FactIndex.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

QString g_world;
QString g_capacity;

long PeakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// --vt_peak=PATH: the growth of this process's peak resident set while it builds the index of
// `path` once, in kilobytes, on standard output. 1 when the database cannot be opened.
int MeasurePeak(const QString& path)
{
    vt::CCountryDb db(path);
    if (db.Open() == 0)
        return 1;
    const long before = PeakRssKb();
    vt::CFactIndex index;
    index.Build(db);
    std::printf("%ld\n", PeakRssKb() - before);
    return 0;
}

QString MakeCapacityDb(const QString& folder)
{
    std::mt19937 random(29);
    std::vector<QByteArray> vocabulary;
    for (int i = 0; i < 20000; ++i) {
        QByteArray word;
        const int length = 3 + int(random() % 8);
        for (int k = 0; k < length; ++k)
            word += char('a' + random() % 26);
        vocabulary.push_back(word);
    }
    vt::DatabaseSource source;
    for (int j = 0; j < vt::kMaxCategories; ++j) {
        vt::SourceCategory category;
        category.name = QByteArray("Category ") + QByteArray::number(j + 1);
        const int count = j < 1 ? 127 - 8 * 14 : 14; // 15 + 8 × 14 = 127
        for (int k = 0; k < count; ++k)
            category.subcategories.push_back(QByteArray("Subcategory ") +
                                             QByteArray::number(j * 100 + k));
        source.categories.push_back(category);
    }
    for (int c = 0; c < vt::kMaxCountries; ++c) {
        vt::SourceCountry country;
        country.name = QByteArray("Country ") + QByteArray::number(c + 1);
        for (int s = 0; s < vt::kMaxSubcategories; ++s) {
            QByteArray text;
            while (text.size() < 4480) {
                const bool tag = random() % 12 == 0;
                text += tag ? QByteArray("<b>") : QByteArray();
                text += vocabulary[random() % vocabulary.size()];
                text += tag ? QByteArray("</b> ") : QByteArray(" ");
            }
            text.truncate(4500);
            country.texts.push_back(text);
        }
        source.countries.push_back(country);
    }
    source.compressionLevel = 1;
    const QString path = folder + QStringLiteral("/VTCapacityData.cdb");
    QString error;
    if (!vt::WriteCountryDb(source, path, &error))
        qFatal("capacity database: %s", qPrintable(error));
    return path;
}

void IndexBuild(benchmark::State& state, const QString* path)
{
    vt::CCountryDb db(*path);
    if (db.Open() == 0) {
        state.SkipWithError("no database");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        vt::CFactIndex index;
        index.Build(db);
        bytes = index.MemoryBytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["index_bytes"] = double(bytes);
}

// The build's floor: every data record read and decompressed as the build reads them, nothing
// else done with the bytes.
void ReadRecords(benchmark::State& state, const QString* path)
{
    vt::CCountryDb db(*path);
    if (db.Open() == 0) {
        state.SkipWithError("no database");
        return;
    }
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (int c = 1; c <= db.CountryCount(); ++c)
            db.ReadCountryRecords(
                c, [&bytes](int, QByteArrayView record) { bytes += std::size_t(record.size()); });
        benchmark::DoNotOptimize(bytes);
    }
}

// Every keystroke of `typed`: the hits for the text so far and the texts of the rows shown
// (at most 1000), as the search screen lists them.
void Keystroke(benchmark::State& state, const QString* path, const char* typed)
{
    vt::CCountryDb db(*path);
    if (db.Open() == 0) {
        state.SkipWithError("no database");
        return;
    }
    // One index per database for every run of the case (Google Benchmark calls a case more than
    // once).
    static std::map<QString, std::unique_ptr<vt::CFactIndex>> built;
    std::unique_ptr<vt::CFactIndex>& slot = built[*path];
    if (!slot) {
        slot = std::make_unique<vt::CFactIndex>();
        slot->Build(db);
    }
    const vt::CFactIndex& index = *slot;
    const QStringList names = db.ReadCountryNames();
    QStringList subs;
    for (const vt::TreeCategory& category : db.ReadTree())
        subs += category.subcategoryNames;
    const QString text = QString::fromUtf8(typed);
    std::size_t hits = 0;
    for (auto _ : state) {
        for (qsizetype n = 1; n <= text.size(); ++n) {
            const std::vector<vt::FactHit> found = index.Find(QStringView(text).left(n));
            QStringList rows;
            for (std::size_t i = 0; i < found.size() && i < 1000; ++i)
                rows.append(names.value(found[i].country - 1) + QStringLiteral(": ") +
                            subs.value(found[i].subcategory - 1));
            hits = found.size();
            benchmark::DoNotOptimize(rows);
        }
    }
    // Time per keystroke.
    state.SetItemsProcessed(state.iterations() * text.size());
    state.counters["keystroke"] =
        benchmark::Counter(double(state.iterations() * text.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["last_hits"] = double(hits);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_world = QCoreApplication::applicationDirPath() + QStringLiteral("/VTWorldData.cdb");
    QString dir;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--vt_world=", 11) == 0)
            g_world = QString::fromLocal8Bit(argv[i] + 11);
        else if (std::strncmp(argv[i], "--vt_dir=", 9) == 0)
            dir = QString::fromLocal8Bit(argv[i] + 9);
        else if (std::strncmp(argv[i], "--vt_peak=", 10) == 0)
            return MeasurePeak(QString::fromLocal8Bit(argv[i] + 10));
        else
            rest.push_back(argv[i]);
    }
    QTemporaryDir temporary;
    if (dir.isEmpty())
        dir = temporary.path();
    QDir().mkpath(dir);
    g_capacity = MakeCapacityDb(dir);

    benchmark::RegisterBenchmark("fact_index_build/world", IndexBuild, &g_world)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("fact_index_build/capacity", IndexBuild, &g_capacity)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("fact_read_records/world", ReadRecords, &g_world)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("fact_read_records/capacity", ReadRecords, &g_capacity)
        ->Unit(benchmark::kMillisecond);
    for (const char* typed : {"portuguese", "port lang", "a", "e"}) {
        benchmark::RegisterBenchmark((std::string("fact_keystroke/world/") + typed).c_str(),
                                     Keystroke, &g_world, typed)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("fact_keystroke/capacity/") + typed).c_str(),
                                     Keystroke, &g_capacity, typed)
            ->Unit(benchmark::kMicrosecond);
    }
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
