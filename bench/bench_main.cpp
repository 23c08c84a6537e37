// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
//
// Hot paths of the readers, the bookmark file and the history, each beside its floor: the least
// work the same result needs (plain POSIX calls and one zlib call, no checks, no text
// conversion). The pairs are named "case" and "case.floor"; after the run the binary prints
// each pair's ratio (median of the repetitions when there are several, and of their minima).
// The country database is read as the home screen reads it: a reader made without a path,
// which finds "VT*Data.cdb" in the program folder before every read; each floor does the same
// directory lookup (one listing of the folder, one pattern match per entry) before it opens.
//
// Own flags (before Google Benchmark's): --vt_small  a database of 2 subcategories per
// category (smoke runs); --vt_dir=DIR  where the fixtures go (default: a temporary folder).

#include "Fixture.h"
#include "HtmlBench.h"

#include "data/CountryDb.h"
#include "data/DataFiles.h"
#include "data/MapDb.h"
#include "marks/BookmarkFile.h"
#include "marks/HistoryStore.h"
#include "marks/ScreenRef.h"
#include "marks/VisitLog.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/Dialog.h"
#include "platform/TestAccess.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using vt::bench::BenchDb;

BenchDb g_db;
QString g_dir;

// ---- floors: plain calls -----------------------------------------------------------------------

std::string Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The country database's path as found by a plain directory lookup: the program folder's
// entries matched against the pattern ignoring case, the first name in byte order kept.
std::string LookUpDataFile(const std::string& folder)
{
    std::string best;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (::fnmatch("VT*Data.cdb", entry->d_name, FNM_CASEFOLD) == 0 &&
                (best.empty() || std::strcmp(entry->d_name, best.c_str()) < 0))
                best = entry->d_name;
        }
        ::closedir(dir);
    }
    return folder + '/' + best;
}

int OpenDataFile()
{
    return ::open(LookUpDataFile(Native(vt::CurrentDataPlaces().programFolder)).c_str(),
                  O_RDONLY | O_CLOEXEC);
}

// One pread of exactly `length` bytes.
bool PReadAll(int fd, void* out, size_t length, off_t offset)
{
    return ::pread(fd, out, length, offset) == ssize_t(length);
}

// ---- the country file --------------------------------------------------------------------------

void open_index(benchmark::State& state)
{
    // The program opens its one reader once, at start-up.
    vt::CCountryDb db;
    for (auto _ : state)
        benchmark::DoNotOptimize(db.Open());
}

void open_index_floor(benchmark::State& state)
{
    std::vector<unsigned char> index(vt::CountryDbIndex::kSize);
    for (auto _ : state) {
        const int fd = OpenDataFile();
        const off_t size = ::lseek(fd, 0, SEEK_END);
        ::lseek(fd, size - off_t(index.size()), SEEK_SET);
        benchmark::DoNotOptimize(::read(fd, index.data(), index.size()));
        ::close(fd);
    }
}

// The name spans from the index (what the floor loops over).
std::vector<std::pair<qint64, qint64>> NameSpans()
{
    vt::CCountryDb db(g_db.dataPath);
    db.Open();
    std::vector<std::pair<qint64, qint64>> spans;
    for (int i = 1; i <= db.CountryCount(); ++i) {
        const qint64 start = db.Index().Word(i), end = db.Index().Word(i + 1);
        spans.emplace_back(start, end - start);
    }
    return spans;
}

void country_names(benchmark::State& state)
{
    vt::CCountryDb db;
    db.Open();
    for (auto _ : state)
        benchmark::DoNotOptimize(db.ReadCountryNames());
}

void country_names_floor(benchmark::State& state)
{
    const auto spans = NameSpans();
    std::vector<Bytef> in(4096);
    Bytef out[vt::kNameCapacity];
    for (auto _ : state) {
        const int fd = OpenDataFile();
        for (const auto& [offset, length] : spans) {
            benchmark::DoNotOptimize(::read(fd, in.data(), size_t(length)));
            uLongf outLength = sizeof out;
            uncompress(out, &outLength, in.data(), uLong(length));
            benchmark::DoNotOptimize(out);
        }
        ::close(fd);
    }
}

// ---- data screens ------------------------------------------------------------------------------

// A mid-file data screen: country 134, the middle subcategory.
vt::RecordSpan SampleSpan()
{
    vt::CCountryDb db(g_db.dataPath);
    db.Open();
    return db.DataRecordSpan(134, std::max(1, g_db.subcategories / 2));
}

void data_screen(benchmark::State& state)
{
    vt::CCountryDb db;
    db.Open();
    const vt::RecordSpan span = SampleSpan();
    for (auto _ : state)
        benchmark::DoNotOptimize(db.ReadDataText(span));
}

void data_screen_floor(benchmark::State& state)
{
    const vt::RecordSpan span = SampleSpan();
    std::vector<Bytef> in(size_t(span.length));
    std::vector<Bytef> out(vt::kDataTextCapacity);
    for (auto _ : state) {
        // The directory lookup, one pread and one inflate.
        const int fd = OpenDataFile();
        PReadAll(fd, in.data(), in.size(), off_t(span.offset));
        uLongf outLength = uLongf(out.size());
        uncompress(out.data(), &outLength, in.data(), uLong(in.size()));
        benchmark::DoNotOptimize(out.data());
        ::close(fd);
    }
}

// ---- the category tree -------------------------------------------------------------------------

void tree(benchmark::State& state)
{
    vt::CCountryDb db;
    db.Open();
    for (auto _ : state)
        benchmark::DoNotOptimize(db.ReadTree());
}

void tree_floor(benchmark::State& state)
{
    // Every category and subcategory record, in file order, one read and one uncompress each.
    vt::CCountryDb db(g_db.dataPath);
    db.Open();
    std::vector<std::pair<qint64, qint64>> spans;
    const auto& index = db.Index();
    for (int j = 1; j <= db.CategoryCount(); ++j)
        spans.emplace_back(index.Word(270 + j), index.Word(271 + j) - index.Word(270 + j));
    for (int s = 1; s <= db.SubcategoryTotal(); ++s)
        spans.emplace_back(index.Word(281 + s), index.Word(282 + s) - index.Word(281 + s));
    std::vector<Bytef> in(4096);
    Bytef out[vt::kSubcategoryCapacity];
    for (auto _ : state) {
        const int fd = OpenDataFile();
        for (const auto& [offset, length] : spans) {
            PReadAll(fd, in.data(), size_t(length), off_t(offset));
            uLongf outLength = sizeof out;
            uncompress(out, &outLength, in.data(), uLong(length));
            benchmark::DoNotOptimize(out);
        }
        ::close(fd);
    }
}

// ---- the map -----------------------------------------------------------------------------------

void decode_map(benchmark::State& state)
{
    const QString bitmap = QDir(g_dir).filePath(QStringLiteral("map.bmp"));
    for (auto _ : state) {
        const vt::MapDecodeResult result =
            vt::CMapDb::DecodeMap(g_db.mapsPath, 2, g_db.countries, bitmap);
        if (result.bitmapBytes != vt::kMapCapacity)
            state.SkipWithError("the map did not decode to 256000 bytes");
    }
}

void decode_map_floor(benchmark::State& state)
{
    const std::string path = Native(g_db.mapsPath);
    const std::string bitmap = Native(QDir(g_dir).filePath(QStringLiteral("map-floor.bmp")));
    std::vector<unsigned char> table(vt::kMapTableSize);
    std::vector<Bytef> in;
    for (auto _ : state) {
        // The buffer lives for the call only, as the reader's does; the bitmap file is made
        // afresh (removed, then created exclusively), as the reader's is.
        std::unique_ptr<Bytef[]> out(new Bytef[vt::kMapCapacity]);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        PReadAll(fd, table.data(), table.size(), 0);
        const qint64 start = vt::ReadLe32(table.data() + 8), end = vt::ReadLe32(table.data() + 12);
        in.resize(size_t(end - start));
        PReadAll(fd, in.data(), in.size(), off_t(start));
        ::close(fd);
        uLongf outLength = uLongf(vt::kMapCapacity);
        uncompress(out.get(), &outLength, in.data(), uLong(in.size()));
        ::unlink(bitmap.c_str());
        const int outFd = ::open(bitmap.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        benchmark::DoNotOptimize(::write(outFd, out.get(), outLength));
        ::close(outFd);
    }
}

// ---- the bookmark file -------------------------------------------------------------------------

vt::ScreenRef Bookmark(int i)
{
    const QByteArray label = QByteArray("BM - Bookmarked screen number ") + QByteArray::number(i);
    return vt::ScreenRef::Make(label, i % 268, 1000 + i, 300);
}

// A folder holding a bookmark file of `count` records (newest first: count-1 … 0).
QString BookmarkFolder(int count)
{
    const QString folder = QDir(g_dir).filePath(QStringLiteral("marks-%1").arg(count));
    QDir().mkpath(folder);
    QByteArray bytes;
    for (int i = count - 1; i >= 0; --i) {
        const vt::ScreenRef ref = Bookmark(i);
        bytes.append(ref.Bytes().data(), ref.Bytes().size());
    }
    QFile file(QDir(folder).filePath(QStringLiteral("bookmark.dat")));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    return folder;
}

void add_entry(benchmark::State& state)
{
    const int count = int(state.range(0));
    vt::CBookmarkFile file(BookmarkFolder(count));
    int next = 0;
    for (auto _ : state) {
        // Bookmarking a screen that is marked already: the file keeps its length.
        if (!file.AddEntry(Bookmark(next++ % count)))
            state.SkipWithError("AddEntry failed");
    }
}

// Floor of a rewrite: one read of the whole file, the kept records gathered in memory, one
// write of the temporary file, its flush, the rename and the folder's flush.
void RewriteFloor(const std::string& path, const std::string& folder, const vt::ScreenRef* first,
                  QByteArrayView dropLabel, std::vector<char>& in, std::vector<char>& out)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t got = ::read(fd, in.data(), in.size());
    ::close(fd);
    size_t used = 0;
    if (first) {
        std::memcpy(out.data(), first->Bytes().data(), vt::ScreenRef::kSize);
        used = vt::ScreenRef::kSize;
    }
    for (ssize_t at = 0; at + vt::ScreenRef::kSize <= got; at += vt::ScreenRef::kSize) {
        const char* record = in.data() + at;
        if (::strnlen(record, 64) == size_t(dropLabel.size()) &&
            std::memcmp(record, dropLabel.data(), size_t(dropLabel.size())) == 0)
            continue;
        std::memcpy(out.data() + used, record, vt::ScreenRef::kSize);
        used += vt::ScreenRef::kSize;
    }
    const std::string temp = path + ".temp";
    const int tfd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    benchmark::DoNotOptimize(::write(tfd, out.data(), used));
    ::fsync(tfd);
    ::close(tfd);
    ::rename(temp.c_str(), path.c_str());
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dfd);
    ::close(dfd);
}

void add_entry_floor(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString folder = BookmarkFolder(count);
    const std::string path = Native(QDir(folder).filePath(QStringLiteral("bookmark.dat")));
    std::vector<char> in(size_t(count + 1) * vt::ScreenRef::kSize),
        out(in.size() + vt::ScreenRef::kSize);
    const std::string folderName = Native(folder);
    int next = 0;
    for (auto _ : state) {
        const vt::ScreenRef ref = Bookmark(next++ % count);
        const QByteArray label = ref.LabelBytes();
        RewriteFloor(path, folderName, &ref, label, in, out);
    }
    if (QFileInfo(QString::fromLocal8Bit(path)).size() != count * vt::ScreenRef::kSize)
        state.SkipWithError("the file did not keep its length");
}

void remove_entry(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString folder = BookmarkFolder(count);
    vt::CBookmarkFile file(folder);
    int next = 0;
    for (auto _ : state) {
        const vt::ScreenRef ref = Bookmark(next++ % count);
        if (file.RemoveEntry(ref.Label()) != vt::RemoveResult::Done)
            state.SkipWithError("RemoveEntry failed");
        state.PauseTiming();
        file.AddEntry(ref); // back to `count` records
        state.ResumeTiming();
    }
}

void remove_entry_floor(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString folder = BookmarkFolder(count);
    vt::CBookmarkFile file(folder);
    const std::string path = Native(QDir(folder).filePath(QStringLiteral("bookmark.dat")));
    std::vector<char> in(size_t(count + 1) * vt::ScreenRef::kSize),
        out(in.size() + vt::ScreenRef::kSize);
    const std::string folderName = Native(folder);
    int next = 0;
    for (auto _ : state) {
        const vt::ScreenRef ref = Bookmark(next++ % count);
        const QByteArray label = ref.LabelBytes();
        RewriteFloor(path, folderName, nullptr, label, in, out);
        state.PauseTiming();
        file.AddEntry(ref);
        state.ResumeTiming();
    }
}

// ---- the history -------------------------------------------------------------------------------

// The country screen layout holds the history list (control 1025).
class CBenchScreen final : public vt::CDialog
{
public:
    CBenchScreen() : CDialog(129) {}
};

constexpr int kHistoryLabels = vt::HistoryStore::kCapacity + 1; // each added label is new

std::vector<vt::ScreenRef> HistoryRefs()
{
    std::vector<vt::ScreenRef> refs;
    for (int i = 0; i < kHistoryLabels; ++i)
        refs.push_back(vt::ScreenRef::Make(
            QByteArray(QByteArray("HS - Visited screen ") + QByteArray::number(i)), i, 2000 + i,
            400));
    return refs;
}

void add_history(benchmark::State& state)
{
    CBenchScreen screen;
    vt::CListBox& list = *screen.ListBox(1025);
    vt::HistoryStore store;
    vt::CVisitLog log(g_dir);
    const auto refs = HistoryRefs();
    int next = 0;
    for (int i = 0; i < vt::HistoryStore::kCapacity; ++i)
        log.AddHistory(refs[size_t(next++)], list, store);
    for (auto _ : state)
        log.AddHistory(refs[size_t(next++ % kHistoryLabels)], list, store);
    if (store.Count() != vt::HistoryStore::kCapacity || list.GetCount() != 22)
        state.SkipWithError("the store or the list is not full");
}

// The floor's list: bare Qt, a scroll area over a list of strings (not the program's list).
class CFloorList final : public QAbstractScrollArea
{
public:
    QStringList rows;

    void Changed()
    {
        verticalScrollBar()->setRange(0, std::max(0, int(rows.size()) - 10));
        viewport()->update();
    }
};

void add_history_floor(benchmark::State& state)
{
    // A linear search of the 20 stored labels, the entry replaced, one row inserted at the top
    // of the entries, the oldest row dropped (the scroll range set and a repaint asked for),
    // and the new row's width measured (the list's horizontal extent has to fit it).
    CBenchScreen screen;
    CFloorList list;
    list.setFont(vt::TestAccess::Widget(*screen.ListBox(1025))->font()); // the case's font
    vt::HistoryStore store;
    const auto refs = HistoryRefs();
    std::vector<QString> texts;
    for (const auto& ref : refs)
        texts.push_back(ref.Label());
    list.rows = {QStringLiteral("History"), QStringLiteral("---Clear All---")};
    int next = 0;
    for (; next < vt::HistoryStore::kCapacity; ++next) {
        store.Add(refs[size_t(next)]);
        list.rows.insert(2, texts[size_t(next)]);
    }
    list.Changed();
    for (auto _ : state) {
        const int i = next++ % kHistoryLabels;
        int slot = 0;
        for (int e = 0; e < store.Count(); ++e)
            if (std::memcmp(store.Entries()[size_t(e)].label, refs[size_t(i)].label, 64) == 0)
                slot = e;
        store.Replace(slot, refs[size_t(i)]);
        list.rows.insert(2, texts[size_t(i)]);
        list.rows.removeAt(22);
        list.Changed();
        benchmark::DoNotOptimize(list.fontMetrics().horizontalAdvance(texts[size_t(i)]));
    }
}

// ---- the ratio table ---------------------------------------------------------------------------

// Collects every run, then prints each case beside its floor.
class RatioReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            const double scale = run.time_unit == benchmark::kMillisecond  ? 1000.0
                                 : run.time_unit == benchmark::kNanosecond ? 0.001
                                                                           : 1.0;
            const Times t{run.GetAdjustedRealTime() * scale, run.GetAdjustedCPUTime() * scale};
            if (run.run_type == Run::RT_Iteration)
                single[name] = t;
            else if (run.aggregate_name == "median")
                median[name] = t;
            else if (run.aggregate_name == "min")
                minimum[name] = t;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto& best = median.empty() ? single : median;
        std::printf("\n%-22s %12s %12s %7s %9s %9s\n", "case", "median us", "floor us", "ratio",
                    "min ratio", "cpu ratio");
        for (const auto& [name, value] : best) {
            if (name.find(".floor") != std::string::npos)
                continue;
            std::string floorName = name;
            const auto slash = name.find('/');
            floorName.insert(slash == std::string::npos ? name.size() : slash, ".floor");
            const auto floor = best.find(floorName);
            if (floor == best.end())
                continue;
            const auto mn = minimum.find(name), mf = minimum.find(floorName);
            std::printf("%-22s %12.2f %12.2f %7.2f", name.c_str(), value.real, floor->second.real,
                        value.real / floor->second.real);
            if (mn != minimum.end() && mf != minimum.end())
                std::printf(" %9.2f", mn->second.real / mf->second.real);
            else
                std::printf(" %9s", "");
            std::printf(" %9.2f\n", value.cpu / floor->second.cpu);
        }
    }

private:
    // Wall-clock and CPU time (user + system of the process) of one iteration, in microseconds.
    struct Times
    {
        double real = 0;
        double cpu = 0;
    };
    std::map<std::string, Times> single, median, minimum;
};

double Minimum(const std::vector<double>& v)
{
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

void Register()
{
    auto add = [](const std::string& name, void (*run)(benchmark::State&)) {
        return benchmark::RegisterBenchmark(name.c_str(), run)
            ->Unit(benchmark::kMicrosecond)
            ->ComputeStatistics("min", Minimum);
    };
    struct Pair
    {
        const char* name;
        void (*run)(benchmark::State&);
        void (*floor)(benchmark::State&);
        bool sized;
    };
    const Pair pairs[] = {
        {"open_index", open_index, open_index_floor, false},
        {"country_names", country_names, country_names_floor, false},
        {"data_screen", data_screen, data_screen_floor, false},
        {"tree", tree, tree_floor, false},
        {"decode_map", decode_map, decode_map_floor, false},
        {"add_entry", add_entry, add_entry_floor, true},
        {"remove_entry", remove_entry, remove_entry_floor, true},
        {"add_history", add_history, add_history_floor, false},
    };
    for (const Pair& p : pairs) {
        for (auto* b : {add(p.name, p.run), add(std::string(p.name) + ".floor", p.floor)}) {
            if (p.sized)
                b->Arg(10)->Arg(100)->Arg(1000);
        }
    }
    vt::bench::RegisterHtmlBenchmarks([](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Minimum);
    });
}

} // namespace

// --vt_bookmark=DATAFILE,COUNTRY,SUBCATEGORY,FOLDER: stores a bookmark of that data screen
// (1-based numbers) in FOLDER's bookmark file, for the program runs of bench/run.
int MakeBookmark(const QString& argument)
{
    const QStringList parts = argument.split(u',');
    if (parts.size() != 4)
        return 2;
    vt::CCountryDb db(parts[0]);
    if (db.Open() == 0)
        return 2;
    const int country = parts[1].toInt(), subcategory = parts[2].toInt();
    const vt::RecordSpan span = db.DataRecordSpan(country, subcategory);
    const QString label = db.CountryCode(country).value_or(QString()) + u" - " +
                          db.ReadCountryNames().value(country - 1) + u": " +
                          db.ReadSubcategoryName(subcategory);
    vt::ScreenRef ref =
        vt::ScreenRef::Make({}, country - 1, qint32(span.offset), qint32(span.length));
    ref.SetLabel(label);
    return vt::CBookmarkFile(parts[3]).AddEntry(ref) ? 0 : 1;
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--vt_bookmark=", 14) == 0)
            return MakeBookmark(QString::fromLocal8Bit(argv[i] + 14));
    bool small = false;
    QString dir;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--vt_small")
            small = true;
        else if (arg.rfind("--vt_dir=", 0) == 0)
            dir = QString::fromLocal8Bit(arg.substr(9));
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    vt::Application app(restCount, rest.data());
    QTemporaryDir temp;
    g_dir = dir.isEmpty() ? temp.path() : dir;
    QDir().mkpath(g_dir);
    // The database lies in a folder of its own that stands for the program folder.
    const QString programFolder = QDir(g_dir).filePath(QStringLiteral("program"));
    QDir().mkpath(programFolder);
    g_db = vt::bench::MakeBenchDb(programFolder, small ? 2 : 5);
    vt::DataPlaces places;
    places.programFolder = programFolder;
    vt::SetDataPlaces(places);

    Register();
    benchmark::Initialize(&restCount, rest.data());
    // Every benchmark also reports the minimum over its repetitions, the figure least touched by
    // other work on the machine.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    vt::Device::Reset(); // the display goes before the application object
    return 0;
}
