// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "Extract.h"
#include "Inspect.h"
#include "Source.h"
#include "data/CountryDb.h"
#include "data/DbWriter.h"
#include "data/MapDb.h"
#include "data/RecordFile.h"
#include "support/FixtureDb.h"
#include "support/ReadWatch.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

using namespace Qt::Literals::StringLiterals;
using vt::test::TempDir;

using Files = std::map<QString, QByteArray>;

// Creates parent folders as it goes, so a test can name "data/001/002.html" without preparing
// data/001 first. The QFile closes at the end of each round, which puts the bytes on disk before
// the next step reads them. A failed ASSERT leaves just this helper; the calling test carries on.
void WriteFiles(const QString& root, const Files& files)
{
    for (const auto& [relative, bytes] : files) {
        const QString path = QDir(root).filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
}

// A file that cannot be opened and an empty file both give empty bytes. Where the difference
// matters, ask QFile::exists as well, as the flags test does for 002.bmp.
QByteArray Load(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates before writing, because tests put contents of different lengths at one path: a
// 1000-byte case saved over a full database must not keep the old tail.
void Save(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

struct ToolRun
{
    // Stays -1 when the process did not exit normally. No test expects -1, so a crash cannot pass
    // for an expected failure status.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built vtdb directly, without a shell, so paths with spaces need no quoting. Both
// streams are read after the process has ended, and a run that takes longer than 60 seconds counts
// as a test failure. Command lines that need redirection or odd byte names go through /bin/sh in
// the VtdbCommand test instead.
ToolRun Vtdb(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(VTDB_PATH), args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The smallest source the tests build from: two countries, one category, one subcategory, and no
// database.txt. Fault cases lean on these counts: data/003 is wrong because there are two
// countries, and data/001/002.html because there is one subcategory. Adding an entry here can turn
// such a case into a valid source. The text is UTF-8, as source files are.
const Files kMinimal = {
    {u"countries.txt"_s, "CI\tC\xc3\xb4te d'Ivoire\n-\tNowhere\n"},
    {u"categories.txt"_s, "Geography\n  Location\n"},
};

// Puts the accepted variations of the format into one folder: byte order mark, CRLF, comments,
// blank lines, both ways of indenting, and the difference between an absent record and an empty
// one.
TEST(VtdbSource, ReadsTheLayout)
{
    TempDir dir;
    Files files = kMinimal;
    files[u"database.txt"_s] = "# comment\nname = Tiny\n";
    // The comment line and the blank line take no row, so CI is country 1, "-" country 2 and XY
    // country 3. "<empty>" stands for a record that is absent (nullopt), while nothing after the
    // tab is a present name of zero length.
    files[u"countries.txt"_s] =
        "\xef\xbb\xbf# list\r\nCI\tC\xc3\xb4te d'Ivoire\r\n\r\n-\t<empty>\r\nXY\t\r\n";
    // A tab and four spaces both mark a subcategory. "<empty>" counts at either level: indented,
    // it is Geography's second subcategory; at the margin, it is the third category. "Empty" is an
    // ordinary name whose category has no subcategories.
    files[u"categories.txt"_s] = "Geography\n\tLocation\n    <empty>\nEmpty\n<empty>\n";
    files[u"data/001/002.html"_s] = "<b>\xc3\xa9</b>\n";
    // An empty file is still a data text, of length zero. It must come back as an empty QByteArray
    // and not as an absent record.
    files[u"data/003/001.html"_s] = "";
    // The length is passed because the bytes hold a NUL, where the plain constructor would stop
    // after "BM". It also shows that a map's bytes are taken over as they are.
    files[u"maps/002.bmp"_s] = QByteArray("BM\0\x01", 4);
    WriteFiles(dir.Path(), files);
    QStringList errors;
    const auto source = vt::vtdb::ReadSourceFolder(dir.Path(), &errors);
    ASSERT_TRUE(source) << qPrintable(errors.join(u'\n'));
    EXPECT_EQ(source->name, u"Tiny"_s);
    const vt::DatabaseSource& db = source->database;
    ASSERT_EQ(db.countries.size(), 3u);
    // Names are held in Windows-1252: the two UTF-8 bytes C3 B4 of the source become the single
    // byte F4. The data text below is converted the same way, C3 A9 to E9.
    EXPECT_EQ(db.countries[0].name, QByteArray("C\xf4te d'Ivoire"));
    EXPECT_EQ(db.countries[0].code, QByteArray("CI"));
    EXPECT_EQ(db.countries[1].name, std::nullopt);
    EXPECT_EQ(db.countries[1].code, QByteArray());
    EXPECT_EQ(db.countries[2].name, QByteArray(""));
    ASSERT_EQ(db.categories.size(), 3u);
    EXPECT_EQ(db.categories[0].subcategories,
              (std::vector<vt::RecordBytes>{QByteArray("Location"), std::nullopt}));
    EXPECT_TRUE(db.categories[1].subcategories.empty());
    EXPECT_EQ(db.categories[2].name, std::nullopt);
    // Folders and files count from 1, the vectors from 0: data/001/002.html is
    // countries[0].texts.at(1), and data/003/001.html is countries[2].texts.at(0). Using at()
    // makes a texts vector that is too short throw instead of reading past its end.
    EXPECT_EQ(db.countries[0].texts.at(1), QByteArray("<b>\xe9</b>\n"));
    EXPECT_EQ(db.countries[2].texts.at(0), QByteArray(""));
    EXPECT_EQ(db.countries[0].map, std::nullopt);
    EXPECT_EQ(db.countries[1].map, QByteArray("BM\0\x01", 4));
}

// Lays one change at a time over the minimal source and looks at the first error, which must begin
// with the folder's path and contain the expected file, line and reason. A case therefore needs
// its intended fault to be the first one reported.
TEST(VtdbSource, FaultsNameFileAndLine)
{
    struct Case
    {
        const char* what;
        // Entries here replace those of the same name in kMinimal, or are added to it.
        Files change;
        const char16_t* expected; // a part of the first error line
    };
    const QByteArray tooManyCategories = QByteArray("A\nB\nC\nD\nE\nF\nG\nH\nI\nJ\n");
    QByteArray tooManySubcategories("A\n");
    for (int i = 0; i < 128; ++i)
        tooManySubcategories += " s" + QByteArray::number(i) + "\n";
    const Case cases[] = {
        {"character outside Windows-1252",
         {{u"countries.txt"_s, "CI\tIvory\nPL\t\xc5\x81\xc3\xb3\x64\xc5\xba\n"}},
         u"countries.txt:2: character U+0141"},
        {"not UTF-8",
         {{u"countries.txt"_s, "CI\tIvory\n\nXX\tBad \xff\n"}},
         u"countries.txt:3: not valid UTF-8"},
        {"no tab",
         {{u"countries.txt"_s, "CI Ivory\n"}},
         u"countries.txt:1: expected CODE<TAB>Name"},
        {"three-letter code",
         {{u"countries.txt"_s, "CIV\tIvory\n"}},
         u"countries.txt:1: a code is two"},
        {"name over 48 bytes",
         {{u"countries.txt"_s, "CI\t" + QByteArray(49, 'x') + "\n"}},
         u"countries.txt:1: name"},
        {"no countries", {{u"countries.txt"_s, "# none\n"}}, u"countries.txt: no countries"},
        {"category name over 24 bytes",
         {{u"categories.txt"_s, QByteArray(25, 'c') + "\n"}},
         u"categories.txt:1: name"},
        {"subcategory name over 56 bytes",
         {{u"categories.txt"_s, "A\n  " + QByteArray(57, 's') + "\n"}},
         u"categories.txt:2: name"},
        {"ten categories",
         {{u"categories.txt"_s, tooManyCategories}},
         u"categories.txt:10: more than 9"},
        {"128 subcategories",
         {{u"categories.txt"_s, tooManySubcategories}},
         u"categories.txt:129: more than 127"},
        {"subcategory first",
         {{u"categories.txt"_s, "  s\nA\n"}},
         u"categories.txt:1: a subcategory before"},
        {"empty category with subcategories",
         {{u"categories.txt"_s, "<empty>\n  s\n"}},
         u"categories.txt:2: an empty category record"},
        {"data of a country that does not exist",
         {{u"data/003/001.html"_s, "x"}},
         u"data/003: expected"},
        {"data of a subcategory that does not exist",
         {{u"data/001/002.html"_s, "x"}},
         u"data/001/002.html: expected"},
        {"a stray file", {{u"data/001/001.htm"_s, "x"}}, u"001.htm: expected"},
        {"data text over 4500 bytes",
         {{u"data/001/001.html"_s, QByteArray(4501, 't')}},
         u"001.html: 4501 bytes"},
        {"character outside Windows-1252 in a data text",
         {{u"data/002/001.html"_s, "line one\nline \xe2\x82\xac two\nthree \xe2\x86\x92\n"}},
         u"data/002/001.html:3: character U+2192"},
        {"map over 256000 bytes",
         {{u"maps/001.bmp"_s, QByteArray(256001, 'm')}},
         u"001.bmp: 256001 bytes"},
        {"bad database name",
         {{u"database.txt"_s, "name = ../x\n"}},
         u"database.txt:1: a name may hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so files added by one case, such as data/003, do not cause
        // errors in the next.
        TempDir dir;
        Files files = kMinimal;
        for (const auto& [k, v] : c.change)
            files[k] = v;
        WriteFiles(dir.Path(), files);
        QStringList errors;
        EXPECT_FALSE(vt::vtdb::ReadSourceFolder(dir.Path(), &errors));
        ASSERT_FALSE(errors.isEmpty());
        EXPECT_TRUE(errors[0].contains(QString::fromUtf16(c.expected))) << qPrintable(errors[0]);
        // The path is given in full, so the message can be followed from whatever folder the tool
        // was started in.
        EXPECT_TRUE(errors[0].startsWith(dir.Path())) << qPrintable(errors[0]);
    }
}

// Only regular files inside the source folder are read: a link to a file or folder outside, a
// FIFO (never waited on) and a device are refused by name, and nothing of them is read; no file
// is read past 16 MB.
TEST(VtdbSource, ReadsOnlyRegularFilesInsideTheFolder)
{
    struct Case
    {
        const char* what;
        QString entry; // made in the folder by `make`
        // Creates the entry at `path` and returns whether that worked. `outside` is a folder
        // beside the source, known only once the case runs, which is why the table holds functions
        // and not finished paths.
        std::function<bool(const QString& path, const QString& outside)> make;
        const char16_t* expected;
    };
    // Returns a maker for a link to `target`; an empty target means secret.txt in the outside
    // folder. The target is captured by value because the maker outlives this call. QFile::link
    // takes the existing file first and the new link second.
    const auto link = [](const QString& target) {
        return [target](const QString& path, const QString& outside) {
            return QFile::link(target.isEmpty() ? outside + u"/secret.txt"_s : target, path);
        };
    };
    // Nothing writes to this FIFO, so a reader that opened it in the usual blocking way would hang
    // the test instead of failing it. The kind of file has to be found out before it is opened for
    // reading.
    const auto fifo = [](const QString& path, const QString&) {
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    };
    // The linked folders point at `outside`, which holds files called 001.html and 001.bmp. A
    // reader that followed the link would find valid names there and report no error, so the case
    // would fail as it should.
    const Case cases[] = {
        {"a data text linked to a file outside", u"data/001/001.html"_s, link({}),
         u"001.html: a symbolic link"},
        {"a map linked to a file outside", u"maps/001.bmp"_s, link({}),
         u"001.bmp: a symbolic link"},
        {"countries.txt linked to a file outside", u"countries.txt"_s, link({}),
         u"countries.txt: a symbolic link"},
        {"a data text linked to /dev/zero", u"data/001/001.html"_s, link(u"/dev/zero"_s),
         u"001.html: a symbolic link"},
        {"a country folder linked to a folder outside", u"data/001"_s,
         [](const QString& path, const QString& outside) { return QFile::link(outside, path); },
         u"data/001: a symbolic link"},
        {"the maps folder linked to a folder outside", u"maps"_s,
         [](const QString& path, const QString& outside) { return QFile::link(outside, path); },
         u"maps: a symbolic link"},
        {"a data text that is a FIFO", u"data/001/001.html"_s, fifo,
         u"001.html: not a regular file"},
        {"a map that is a FIFO", u"maps/001.bmp"_s, fifo, u"001.bmp: not a regular file"},
        {"database.txt that is a FIFO", u"database.txt"_s, fifo,
         u"database.txt: not a regular file"},
        {"database.txt linked to a missing file", u"database.txt"_s,
         [](const QString& path, const QString& outside) {
             // The target does not exist, so an ordinary existence test says the file is missing.
             // As database.txt may be missing, that would let the link pass unnoticed; it has to
             // be recognised as a link first.
             return QFile::link(outside + u"/none"_s, path);
         },
         u"database.txt: a symbolic link"},
        {"a map of 17 MB (sparse)", u"maps/001.bmp"_s,
         [](const QString& path, const QString&) {
             QFile file(path);
             // 17 << 20 is 17825792 bytes, above the 16777216 of the read limit. Resizing writes
             // no data, so on a file system with sparse files the case takes almost no space. The
             // expected message is the read limit's, not the 256000-byte limit for maps.
             return file.open(QIODevice::WriteOnly) && file.resize(17 << 20);
         },
         u"001.bmp: larger than 16777216 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // Beside the source folder and not within it, yet still inside the case's temporary
        // folder.
        const QString outside = dir.File(u"outside"_s);
        WriteFiles(
            outside,
            {{u"secret.txt"_s, "SECRET"}, {u"001.html"_s, "SECRET"}, {u"001.bmp"_s, "SECRET"}});
        const QString root = dir.File(u"source"_s);
        // The rest of the source is valid, so the special entry is the one thing left to complain
        // about.
        WriteFiles(root, kMinimal);
        const QString path = QDir(root).filePath(c.entry);
        // A link or FIFO cannot be made where a file already stands, and kMinimal has just written
        // countries.txt. For entries that do not exist the call fails, which does no harm.
        QFile::remove(path);
        // Makes the parent and not the entry: for data/001/001.html that is data/001, but for
        // data/001 it is just data, leaving the name free for the link.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        ASSERT_TRUE(c.make(path, outside));
        QStringList errors;
        EXPECT_FALSE(vt::vtdb::ReadSourceFolder(root, &errors));
        ASSERT_FALSE(errors.isEmpty());
        EXPECT_TRUE(errors[0].contains(QString::fromUtf16(c.expected))) << qPrintable(errors[0]);
    }
}

// build → extract → build gives the same bytes, for the example and for writer-made databases
// at the format's limits.
TEST(VtdbRoundTrip, ExtractThenBuildIsByteIdentical)
{
    TempDir dir;
    const auto fixture = vt::test::MakeFixtureDb(dir.File(u"fixture"_s));

    // A database at the limits: 9 categories, 127 subcategories, 268 countries, and names and a
    // data text of the greatest length. The source checks must let each of these through when the
    // extracted folder is built again.
    vt::DatabaseSource limits;
    int total = 0;
    for (int j = 1; j <= 9; ++j) {
        vt::SourceCategory category{QByteArray(24, char('A' + j)), {}, {}};
        // Category 3 stays empty, to cover a category without subcategories in the middle of the
        // table. The others take 16 each until 127 is reached: 16, 16, 0, 16, 16, 16, 16, 16 make
        // 112, and the ninth takes the remaining 15.
        const int count = j == 3 ? 0 : std::min(16, 127 - total); // 127 in all
        for (int k = 0; k < count; ++k)
            category.subcategories.push_back(QByteArray(56, char('a' + k)));
        total += count;
        limits.categories.push_back(category);
    }
    ASSERT_EQ(total, 127);
    for (int n = 1; n <= 268; ++n) {
        vt::SourceCountry country;
        // Odd countries have names of the full 48 bytes. Even ones begin with byte C5, a letter
        // outside ASCII, so that the names must survive the way to UTF-8 and back.
        country.name =
            n % 2 ? QByteArray(48, 'N') : QByteArray("\xc5land ") + QByteArray::number(n);
        // Countries whose number is a multiple of 3 have no code, so the "-" form of the country
        // list is used too.
        if (n % 3)
            country.code = "Q" + QByteArray(1, char('A' + n % 26));
        country.texts.resize(3);
        // One of the first three subcategories has a text, chosen by n % 3; the other places stay
        // unfilled. Country 7 gets 4500 bytes, the most that fits, at index 1.
        country.texts[size_t(n % 3)] = QByteArray(n == 7 ? 4500 : 10, 't');
        if (n % 5 == 0)
            country.map = vt::test::MakeBmp(4, 4, 0x123456);
        limits.countries.push_back(country);
    }
    const auto big = vt::test::MakeFixtureDb(dir.File(u"limits"_s), limits, u"Limits"_s);

    for (const auto& files : {fixture, big}) {
        SCOPED_TRACE(files.dataPath.toStdString());
        // A folder that does not exist yet, since extract refuses one that holds something.
        const QString source = files.dataPath + u".src";
        const auto result = vt::vtdb::ExtractDatabase({files.dataPath, files.mapsPath}, source);
        EXPECT_TRUE(result.written) << qPrintable(result.errors.join(u'\n'));
        // Losses are kept apart from errors: a folder can be written and still lack something.
        // Here nothing may be lost, or the bytes could not come back.
        EXPECT_TRUE(result.losses.isEmpty()) << qPrintable(result.losses.join(u'\n'));

        const QString rebuilt = files.dataPath + u".out";
        // Extraction used the library, while building goes through the program. No --name is
        // given, so the file names expected below show that the database's name came back from the
        // extracted folder.
        const ToolRun run = Vtdb({u"build"_s, source, u"-o"_s, rebuilt});
        ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
        // "Data.cdb" has 8 characters: VTLimitsData.cdb leaves VTLimits, to which the Data and
        // Maps endings are added.
        const QString base = QFileInfo(files.dataPath).fileName().chopped(8); // "VT<name>"
        EXPECT_EQ(Load(rebuilt + u'/' + base + u"Data.cdb"), Load(files.dataPath));
        EXPECT_EQ(Load(rebuilt + u'/' + base + u"Maps.cdb"), Load(files.mapsPath));
    }

    // The example: built by the tool, extracted, built again.
    const ToolRun first =
        Vtdb({u"build"_s, QStringLiteral(EXAMPLE_SOURCE_DIR), u"-o"_s, dir.File(u"ex1"_s)});
    ASSERT_EQ(first.exitCode, 0) << qPrintable(first.err);
    const ToolRun extract =
        Vtdb({u"extract"_s, dir.File(u"ex1/VTExampleData.cdb"_s),
              dir.File(u"ex1/VTExampleMaps.cdb"_s), u"-o"_s, dir.File(u"exsrc"_s)});
    ASSERT_EQ(extract.exitCode, 0) << qPrintable(extract.err);
    ASSERT_EQ(Vtdb({u"build"_s, dir.File(u"exsrc"_s), u"-o"_s, dir.File(u"ex2"_s)}).exitCode, 0);
    for (const QString& name : {u"VTExampleData.cdb"_s, u"VTExampleMaps.cdb"_s})
        EXPECT_EQ(Load(dir.File(u"ex2/"_s + name)), Load(dir.File(u"ex1/"_s + name)))
            << qPrintable(name);
}

// Extraction goes through although the records hold things the text files cannot express; each one
// is listed as a loss, and `written` stays true. Refusing a folder that is in use is an error
// instead, and nothing is written.
TEST(VtdbExtract, ReportsWhatTheLayoutCannotHold)
{
    vt::DatabaseSource source = vt::test::FixtureSource();
    // The lengths, 10 here and 12 below, carry the text past its NUL; without them the literal
    // would end there and nothing would be lost.
    source.countries[0].name = QByteArray("Nul\0inside", 10);
    source.countries[1].texts[0] = QByteArray("before\0after", 12);
    // The category's record now claims five subcategories, while the database's total stays 5.
    // Category 1 owns the first two, so category 2 begins at 3 and its claim runs to 7.
    source.categories[1].storedCount = 5;
    TempDir dir;
    const auto files = vt::test::MakeFixtureDb(dir.Path(), source);
    const auto result = vt::vtdb::ExtractDatabase({files.dataPath}, dir.File(u"out"_s));
    EXPECT_TRUE(result.written);
    const QString all = result.losses.join(u'\n');
    EXPECT_TRUE(all.contains(u"country 1: bytes from a NUL on dropped")) << qPrintable(all);
    EXPECT_TRUE(all.contains(u"data 2/1: bytes from a NUL on dropped")) << qPrintable(all);
    // Category 2 holds five subcategories, as the program shows it: 3 … 7, past the total.
    EXPECT_TRUE(all.contains(u"category 2: subcategories 6 … 7 past the total 5"))
        << qPrintable(all);
    // Index word 281 holds the subcategory total. The comparison names the first place where a
    // rebuilt database would differ, so this one line stands for the differences after it as well.
    EXPECT_TRUE(
        all.contains(u"building the folder again gives different records (first: index word 281)"))
        << qPrintable(all);

    // Never into a folder that holds something.
    const auto again = vt::vtdb::ExtractDatabase({files.dataPath}, dir.File(u"out"_s));
    EXPECT_FALSE(again.written);
    ASSERT_FALSE(again.errors.isEmpty());
    EXPECT_TRUE(again.errors[0].contains(u"not empty"));
}

// The comparison after extracting reads the original in pieces: a map database grown (sparse)
// to 40 MB or 64 GB costs no memory of its size, and the loss names the first record that differs.
TEST(VtdbExtract, ComparesAHugeFileInPieces)
{
    // The casts to qint64 come before the shifts because 64 << 30 does not fit an int.
    for (const qint64 size : {qint64(40) << 20, qint64(64) << 30}) {
        TempDir dir;
        const auto files = vt::test::MakeFixtureDb(dir.Path());
        QFile grown(files.mapsPath);
        // Not every file system takes a file of this size, and that says nothing about the
        // extractor, so the test is skipped and not failed.
        if (!grown.resize(size))
            GTEST_SKIP() << "the file system holds no sparse file of " << size << " bytes";
        const vt::test::CReadWatch watch;
        const auto result = vt::vtdb::ExtractDatabase({files.mapsPath}, dir.File(u"out"_s));
        EXPECT_TRUE(result.written) << qPrintable(result.errors.join(u'\n'));
        // The same bound of 1 MiB holds for both sizes. It is a fortieth of the smaller file and
        // 1/65536 of the larger, so reading either file whole would break it.
        EXPECT_LE(watch.Largest(), qint64(1) << 20) << size;
        const QString all = result.losses.join(u'\n');
        // The grown file's last record runs to its end: damaged, so the records differ there.
        EXPECT_TRUE(
            all.contains(u"building the folder again gives different records (first: maps 3)"))
            << qPrintable(all);
    }
}

// Works on a copy and returns it, so calls can be nested to damage several words while the good
// bytes stay usable for the next case. `byteOffset` counts bytes, not index words. Four bytes
// replace four, so everything after them keeps its place.
QByteArray WithWord(QByteArray file, qsizetype byteOffset, qint32 value)
{
    QByteArray le;
    vt::AppendLe32(le, value);
    return file.replace(byteOffset, 4, le);
}

// Applies one kind of damage per case to a good database and looks for the fault lines it must
// cause. The texts hold table, entry number and offset, so a change in the fixture's record sizes
// moves the literal offsets in them.
TEST(VtdbVerify, OneLinePerFaultNamingTableEntryAndOffset)
{
    TempDir dir;
    const auto files = vt::test::MakeFixtureDb(dir.Path());
    // The undamaged files must give no line at all; otherwise the faults found below could not be
    // put down to the damage.
    EXPECT_EQ(vt::vtdb::VerifyCountryDb(files.dataPath), QStringList());
    EXPECT_EQ(vt::vtdb::VerifyMapDb(files.mapsPath), QStringList());

    const QByteArray data = Load(files.dataPath);
    const qsizetype index = data.size() - vt::CountryDbIndex::kSize;
    // Byte position in the file of index word w. The index block is the last part of the file, so
    // its start is measured from the end.
    auto word = [&](int w) { return index + 4 * w; };
    // The data table has 128 words per country from word 410 on, with countries and subcategories
    // counted from 1. Country 1, subcategory 1 is therefore word 410 + 128 + 1 = 539, and its
    // value is the record's position from the start of the file.
    const qint32 text11 = vt::ReadLe32(reinterpret_cast<const unsigned char*>(data.constData()) +
                                       word(410 + 128 + 1));
    QByteArray garbled = data;
    // XOR with 0x55 is sure to change the byte, whatever it was. Position 3 is past the two-byte
    // zlib header, so the stream's contents are hit while its length and the offsets stay right.
    garbled[text11 + 3] = char(garbled[text11 + 3] ^ 0x55);
    QByteArray cut = data;
    // The index is found from the end and survives, but the offsets in it now point 50 bytes too
    // far into the records.
    cut.remove(0, 50);
    const QByteArray maps = Load(files.mapsPath);
    struct Case
    {
        const char* what;
        QString file;
        QByteArray bytes;
        QStringList expected; // each fault line must contain its entry, in order
    };
    // Neighbouring records share a word: the start of one is the end of the one before. Setting
    // word 2 to 900000 therefore breaks names 1, which now ends there, and names 2, which starts
    // there. The map case does the same at byte 8, word 2 of the map table: 100 lies before map
    // 1's start at 1076. Setting word 1 to 4 leaves the name table starting somewhere other than
    // the file's first byte.
    const Case cases[] = {
        {"country count",
         u"VTxData.cdb"_s,
         WithWord(data, word(0), 0),
         {u"index country count at offset "_s + QString::number(word(0)) + u": 0 is not within"}},
        {"category count and subcategory total",
         u"VTxData.cdb"_s,
         WithWord(WithWord(data, word(270), 12), word(281), 4),
         {u"index category count at offset"_s, u"index subcategory total at offset"_s}},
        {"name offset",
         u"VTxData.cdb"_s,
         WithWord(data, word(2), 900000),
         {u"names 1 at offset 0: spans 0 … 900000, outside"_s,
          u"names 2 at offset 900000: ends at"_s}},
        {"damaged data record",
         u"VTxData.cdb"_s,
         garbled,
         {u"data 1/1 at offset "_s + QString::number(text11) + u": "}},
        {"names not from 0",
         u"VTxData.cdb"_s,
         WithWord(data, word(1), 4),
         {u"names 1 at offset "_s + QString::number(word(1)) + u": starts at 4"}},
        {"file cut at the front",
         u"VTxData.cdb"_s,
         cut,
         {u"names 2 at offset 21: 29 bytes are not a complete zlib stream"_s}},
        {"bytes after a record's stream",
         u"VTxData.cdb"_s,
         [&] {
             // The case needs a file the writer does not make: it is built normally, then one byte
             // is put between the first record and the second.
             vt::DatabaseSource s = vt::test::FixtureSource();
             s.countries[0].name = QByteArray("A");
             QByteArray bytes = vt::BuildCountryDb(s).value();
             // Country 1's record, one byte longer: the name table is moved on by one.
             bytes.insert(vt::Deflate("A").size(), 'x');
             QByteArray le;
             for (int w = 2; w <= 4; ++w) {
                 // Taken from the size after the insertion, since the index has moved by one byte
                 // too. Words 2 and 3 are the starts of names 2 and 3, and word 4 is the end of
                 // the last name.
                 const qsizetype at = bytes.size() - vt::CountryDbIndex::kSize + 4 * w;
                 // AppendLe32 adds to the end of the array, so the bytes of the round before must
                 // go first.
                 le.clear();
                 vt::AppendLe32(
                     le,
                     vt::ReadLe32(reinterpret_cast<const unsigned char*>(bytes.constData()) + at) +
                         1);
                 bytes.replace(at, 4, le);
             }
             return bytes;
         }(),
         {u"names 1 at offset 0: 1 bytes after the end of its zlib stream"_s}},
        {"too short",
         u"VTxData.cdb"_s,
         data.left(1000),
         {u"file size at offset 0: 1000 bytes, shorter than its 139908-byte index block"_s}},
        {"record over its capacity",
         u"VTxData.cdb"_s,
         [&] {
             vt::DatabaseSource s = vt::test::FixtureSource();
             // One byte more than a name may have. The writer stores it without complaint, so the
             // limit has to be noticed when the record is read.
             s.countries[2].name = QByteArray(49, 'n');
             return vt::BuildCountryDb(s).value();
         }(),
         {u"names 3 at offset 50: decompresses to more than its capacity of 48 bytes"_s}},
        {"map entry",
         u"VTxMaps.cdb"_s,
         WithWord(maps, 8, 100),
         {u"maps 1 at offset 1076: ends at 100, before its start"_s,
          u"maps 2 at offset 100: spans"_s}},
        {"map not a bitmap",
         u"VTxMaps.cdb"_s,
         [&] {
             vt::DatabaseSource s = vt::test::FixtureSource();
             // The record is a complete zlib stream; it is the decompressed contents that are
             // wrong.
             s.countries[1].map = QByteArray("not a bitmap");
             return vt::BuildMapDb(s).value();
         }(),
         {u"maps 2 at offset"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.File(c.file);
        Save(path, c.bytes);
        // The file name decides which check runs. The map check is told that the fixture has 3
        // countries.
        const QStringList faults = c.file.contains(u"Maps") ? vt::vtdb::VerifyMapDb(path, 3)
                                                            : vt::vtdb::VerifyCountryDb(path);
        // The expected texts are a minimum, since one wrong word can disturb other records too.
        // Each text is looked for in the joined list.
        ASSERT_GE(faults.size(), c.expected.size()) << qPrintable(faults.join(u'\n'));
        for (qsizetype i = 0; i < c.expected.size(); ++i)
            EXPECT_TRUE(faults.join(u'\n').contains(c.expected[i]))
                << qPrintable(c.expected[i]) << "\nin\n"
                << qPrintable(faults.join(u'\n'));
    }
}

// A wholly broken data table gives tens of thousands of faults: each table lists its first 50
// and counts the rest in one line; the checks themselves still cover every record.
TEST(VtdbVerify, LongFaultListsAreCut)
{
    TempDir dir;
    const auto files = vt::test::MakeFixtureDb(dir.Path());
    QByteArray data = Load(files.dataPath);
    const qsizetype index = data.size() - vt::CountryDbIndex::kSize;
    auto word = [&](int w) { return index + 4 * w; };
    // Every data span of 268 countries (a count of 0 is read as 268) points far past the file.
    data = WithWord(data, word(0), 0);
    // Taken from the index and not written as a number, so the test follows the fixture if
    // subcategories are added.
    const int total =
        vt::ReadLe32(reinterpret_cast<const unsigned char*>(data.constData()) + word(281));
    // Each start is 16 bytes after the one before it in the row, and a later row starts higher
    // still. So the spans run forward, and what is wrong with them is that they lie outside the
    // file: 0x10000000 is about 268 million. Rows up to 268 are filled because the count of 0
    // makes the reader go through that many.
    for (int row = 1; row <= vt::kMaxCountries; ++row)
        for (int column = 1; column <= total; ++column)
            data = WithWord(data, word(410 + 128 * row + column),
                            0x10000000 + 16 * (row * 128 + column));
    const QString path = dir.File(u"VTxData.cdb"_s);
    Save(path, data);

    const QStringList faults = vt::vtdb::VerifyCountryDb(path);
    // The space after "data" matters: it picks the lines for single records and leaves out the
    // closing line, which begins with "data:".
    const auto dataLines = std::count_if(faults.begin(), faults.end(),
                                         [](const QString& f) { return f.startsWith(u"data "_s); });
    EXPECT_EQ(dataLines, 50);
    // The last record of the table ends at row 0's first word, so it is faulty too.
    const int records = vt::kMaxCountries * total;
    // The remainder must be exact, which shows that checking went on after the list was full. With
    // 5 subcategories there are 268 * 5 = 1340 records, so 1290 would be counted here.
    EXPECT_TRUE(
        faults.contains(u"data: "_s + QString::number(records - 50) + u" more faults not listed"))
        << qPrintable(faults.join(u'\n'));
}

// Each command line through the shell (so redirections and byte names work), run in a folder
// holding the fixture database and the example source: exit status and the first line of
// stdout and of stderr ("" for none; a case's text is a prefix of the line).
TEST(VtdbCommand, CommandLinesExitStatusAndFirstLines)
{
    TempDir dir;
    const auto files = vt::test::MakeFixtureDb(dir.Path());
    // A name that looks like an option. It can be given only after "--", and the table tries it
    // with and without.
    QFile::copy(files.dataPath, dir.File(u"-x.cdb"_s));
    QFile::copy(files.dataPath, dir.File(u"VTcaf\u00e9Data.cdb"_s)); // a UTF-8 name
    Save(dir.File(u"notdb.txt"_s), "root:x:0:0:root:/root:/bin/bash\n");
    Save(dir.File(u"empty.cdb"_s), {});
    QByteArray damaged = Load(files.dataPath);
    // Shorter than the index block, so there is no index to read.
    damaged.truncate(1000);
    Save(dir.File(u"VTDamagedData.cdb"_s), damaged);
    QByteArray faulty = Load(files.mapsPath);
    // Ten bytes into the first map record. The table in front of it is untouched, so info can
    // still describe the file while reporting it as faulty.
    faulty[vt::kMapTableSize + 10] = char(faulty[vt::kMapTableSize + 10] ^ 0x55);
    Save(dir.File(u"VTFaultyMaps.cdb"_s), faulty);
    // The name has a euro sign followed by an arrow. The euro sign exists in Windows-1252, so the
    // error must name the arrow, U+2192.
    WriteFiles(dir.File(u"badsrc"_s), {{u"countries.txt"_s, "CI\t\xe2\x82\xac\xe2\x86\x92\n"},
                                       {u"categories.txt"_s, "A\n"}});
    WriteFiles(dir.File(u"src"_s), kMinimal);

    // One command line with the status and first lines it must give.
    struct Case
    {
        const char* line; // after "vtdb "
        int exitCode;
        const char* out;
        const char* err;
    };
    // Status 2 is for a command line that makes no sense, 1 for a command that failed or found
    // faults, 0 for success. The rows run in order in one folder: the first extract into ex must
    // succeed so that the last row finds it not empty. Writing to /dev/full fails with "No space
    // left on device", which shows that lost output is reported. In the row with \\351 the shell's
    // printf makes the byte E9, which is not valid UTF-8 and is shown as U+FFFD (\357\277\275).
    const Case cases[] = {
        {"", 2, "", "vtdb: no command; try 'vtdb --help'"},
        {"--version", 0, "vtdb " VANTOREL_VERSION, ""},
        {"--help", 0, "Usage: vtdb COMMAND [options] [--] ARGUMENTS", ""},
        {"-h", 0, "Usage: vtdb COMMAND", ""},
        {"build --help", 0, "Usage: vtdb build [options] [--] SOURCE_DIR", ""},
        {"extract -h", 0, "Usage: vtdb extract [options] [--] FILE...", ""},
        {"--help >/dev/full", 1, "", "vtdb: cannot write the output: No space left on device"},
        {"frobnicate", 2, "", "vtdb: unknown command frobnicate; try 'vtdb --help'"},
        {"--frob", 2, "", "vtdb: unknown option --frob"},
        {"build src", 2, "", "vtdb: build: -o DIR (--output=DIR) is required"},
        {"build src -o a -o b", 2, "", "vtdb: build: --output given more than once"},
        {"build src -o a --name x --name y", 2, "", "vtdb: build: --name given more than once"},
        {"build src --output=", 2, "", "vtdb: build: --output needs a non-empty value"},
        {"build src other -o a", 2, "", "vtdb: build: takes one SOURCE_DIR"},
        {"build src -o a --name a/b", 2, "", "vtdb: build: --name may hold only letters"},
        {"build src --output=out1", 0, "out1/VTWorldData.cdb: 2 countries", ""},
        {"build src -o out2 --name Atlas", 0, "out2/VTAtlasData.cdb: 2 countries", ""},
        {"build badsrc -o o", 1, "", "vtdb: badsrc/countries.txt:1: character U+2192"},
        {"build nosuch -o o", 1, "", "vtdb: nosuch: not a folder"},
        {"build src -o notdb.txt/o", 1, "", "vtdb: notdb.txt/o: Not a directory"},
        {"info", 2, "", "vtdb: info: takes one or more FILEs"},
        {"info --output=x VTFixtureData.cdb", 2, "", "vtdb: info: Unknown option 'output'."},
        {"info VTFixtureData.cdb", 0, "VTFixtureData.cdb: country database, ", ""},
        {"info VTFixtureMaps.cdb", 0, "VTFixtureMaps.cdb: map database, ", ""},
        {"info VTFixtureFlags.cdb", 0, "VTFixtureFlags.cdb: flag database, ", ""},
        {"info VTFixtureData.cdb >/dev/full", 1, "",
         "vtdb: cannot write the output: No space left on device"},
        {"info nosuch.cdb", 1, "", "vtdb: nosuch.cdb: No such file or directory"},
        {"info notdb.txt", 1, "", "vtdb: notdb.txt: not a country database: "},
        {"info empty.cdb", 1, "", "vtdb: empty.cdb: not a country database: "},
        {"info src", 1, "", "vtdb: src: Is a directory"},
        {"info VTFaultyMaps.cdb", 1, "VTFaultyMaps.cdb: map database, ",
         "vtdb: VTFaultyMaps.cdb: faulty (vtdb verify lists the faults)"},
        {"info -x.cdb", 2, "", "vtdb: info: Unknown options: x, ., c, d, b."},
        {"info -- -x.cdb", 0, "-x.cdb: country database, ", ""},
        {"info \"$(printf 'VT\\351Data.cdb')\"", 0, "VT\357\277\275Data.cdb: country database", ""},
        {"info VTcaf\303\251Data.cdb", 0, "VTcaf\303\251Data.cdb: country database", ""},
        {"verify VTFixtureData.cdb VTFixtureMaps.cdb VTFixtureFlags.cdb", 0,
         "VTFixtureData.cdb: clean", ""},
        {"verify VTDamagedData.cdb", 1, "VTDamagedData.cdb: file size at offset 0", ""},
        {"verify nosuch.cdb", 1, "", "vtdb: nosuch.cdb: No such file or directory"},
        {"extract VTFixtureData.cdb", 2, "", "vtdb: extract: -o DIR (--output=DIR) is required"},
        {"extract VTFixtureData.cdb VTFixtureMaps.cdb VTFixtureFlags.cdb -o ex", 0, "", ""},
        {"extract VTFixtureData.cdb -o ex", 1, "", "vtdb: ex: not empty"},
    };
    // A name that is not UTF-8 (byte E9): made by the shell, as a user's file would be.
    QProcess::execute(u"/bin/sh"_s,
                      {u"-c"_s, u"cd '"_s + dir.Path() +
                                    u"' && cp VTFixtureData.cdb \"$(printf 'VT\\351Data.cdb')\""});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The program's path reaches the shell as a variable used in double quotes, so spaces or
    // special characters in it cannot change the command line under test.
    environment.insert(u"VTDB"_s, QStringLiteral(VTDB_PATH));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        QProcess shell;
        shell.setProcessEnvironment(environment);
        // The rows use relative names, which also keeps the temporary folder's path out of the
        // expected messages.
        shell.setWorkingDirectory(dir.Path());
        shell.start(u"/bin/sh"_s, {u"-c"_s, u"\"$VTDB\" "_s + QString::fromUtf8(c.line)});
        ASSERT_TRUE(shell.waitForStarted());
        ASSERT_TRUE(shell.waitForFinished(60000));
        auto first = [](const QByteArray& bytes) {
            return QString::fromUtf8(bytes.left(bytes.indexOf('\n')));
        };
        const QString out = first(shell.readAllStandardOutput());
        const QString err = first(shell.readAllStandardError());
        EXPECT_EQ(shell.exitCode(), c.exitCode) << qPrintable(out) << qPrintable(err);
        const QString wantOut = QString::fromUtf8(c.out), wantErr = QString::fromUtf8(c.err);
        // An empty expectation means that nothing may be printed. It needs its own branch, because
        // startsWith accepts an empty prefix for whatever text came out.
        EXPECT_TRUE(wantOut.isEmpty() ? out.isEmpty() : out.startsWith(wantOut)) << qPrintable(out);
        EXPECT_TRUE(wantErr.isEmpty() ? err.isEmpty() : err.startsWith(wantErr)) << qPrintable(err);
    }
}

// ---- a database written by another program -------------------------------------------------

// Written the plain way, independently of the project's writers: every text with its
// terminating NUL, every record compressed at zlib's default level, laid out as
// docs/source-format.md describes.
struct ForeignDb
{
    QByteArray data;
    QByteArray maps;
};

// Calls zlib itself and not vt::Deflate, so a mistake in the project's own compression cannot hide
// on both sides of the comparison. compressBound gives the worst-case size; compress then puts the
// real length into `size`, and the resize drops the unused rest.
QByteArray Compress(const QByteArray& bytes)
{
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray out(qsizetype(size), '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &size,
                       reinterpret_cast<const Bytef*>(bytes.constData()), uLong(bytes.size())),
              Z_OK);
    out.resize(qsizetype(size));
    return out;
}

// Writes the low byte first over four bytes that must already be there; the block does not grow.
// The value 1076 (0x434) becomes 34 04 00 00.
void PutLe32(QByteArray& block, qsizetype at, qint64 value)
{
    for (int b = 0; b < 4; ++b)
        block[at + b] = char((quint32(value) >> (8 * b)) & 0xff);
}

// Lays out three countries, two categories and three subcategories by hand. Each record's position
// goes into the index just before the record is appended, so a record ends where the next one
// starts, and each table needs one more word to close its last record. The index goes behind the
// records, while the map file has its table in front.
ForeignDb WriteForeignDb()
{
    const QList<QByteArray> names = {"Atlantis", "Lemuria", "C\xf4te d'Ys"};
    const QList<QByteArray> codes = {"AT", "LM", ""};
    const QList<QByteArray> categories = {"Land", "Folk"};
    const QList<QList<QByteArray>> subcategories = {{"Area", "Climate"}, {"People"}};
    const int n = 3, m = 2, total = 3;
    QByteArray file;
    // Starts as zeros, so words that are not filled in, and the code of the country without one,
    // stay 0.
    QByteArray index(139908, '\0');
    auto word = [&](int w, qint64 value) { PutLe32(index, 4 * w, value); };
    for (int i = 1; i <= n; ++i) {
        word(i, file.size());
        file += Compress(names[i - 1] + '\0');
    }
    // Closes the name table: with three countries, word 4 is the end of name 3. The category and
    // subcategory tables are closed in the same way.
    word(n + 1, file.size());
    for (int j = 1; j <= m; ++j) {
        word(270 + j, file.size());
        // A category record has a fixed 28 bytes: the name filled up with NULs to 24, then the
        // number of its subcategories as four bytes at position 24.
        QByteArray record = categories[j - 1].leftJustified(24, '\0');
        record += QByteArray(4, '\0');
        PutLe32(record, 24, subcategories[j - 1].size());
        file += Compress(record);
    }
    word(270 + m + 1, file.size());
    // Runs on across the categories, since subcategories are numbered through the whole database:
    // Land has 1 and 2, Folk has 3. The first one lands in word 282, as 281 is the total.
    int s = 0;
    for (const auto& list : subcategories)
        for (const QByteArray& name : list) {
            word(281 + ++s, file.size());
            file += Compress(name + '\0');
        }
    word(281 + total + 1, file.size());
    QList<QByteArray> subcategoryNames;
    for (const auto& list : subcategories)
        subcategoryNames += list;
    for (int i = 1; i <= n; ++i)
        for (int k = 1; k <= total; ++k) {
            // Written before the skip below. For country 2, subcategory 3 nothing is appended, so
            // the next record, country 3's first, gets the same position. Equal start and end are
            // what makes a record empty.
            word(410 + 128 * i + k, file.size());
            if (i == 2 && k == 3)
                continue; // no data: an empty record
            file += Compress("<b>" + subcategoryNames[k - 1] + "</b> of " + names[i - 1] + "\r\n" +
                             '\0');
        }
    // The last data record has no successor to end at. Its end goes into row 0, which is free
    // because countries count from 1.
    word(410 + 1, file.size());
    word(0, n);
    word(270, m);
    word(281, total);
    for (int i = 1; i <= n; ++i)
        if (codes[i - 1].size() == 2) {
            // Codes take two bytes each, counted from slot 0, which is unused: country 1 has bytes
            // 139370 and 139371. Country 3 has no code and is left as zeros.
            index[139368 + 2 * i] = codes[i - 1][0];
            index[139368 + 2 * i + 1] = codes[i - 1][1];
        }
    ForeignDb db;
    db.data = file + index;
    // The table's 1076 bytes come first, so the first map starts at 1076. Unlike the data file
    // there is no closing word here: the last map ends with the file.
    db.maps = QByteArray(1076, '\0');
    for (int k = 1; k <= n; ++k) {
        // Country 3 gets a position but no bytes. It is equal to the file's size, so the last map
        // is an empty record.
        PutLe32(db.maps, 4 * k, db.maps.size());
        if (k != 3)
            db.maps += Compress(vt::test::MakeBmp(8 + k, 6, 0x102030 * quint32(k)));
    }
    return db;
}

// Every record of a country database (and its map database) decompressed, in index order,
// read through the index words and the reader's decompression only.
QList<QByteArray> DecompressedRecords(const QString& dataPath, const QString& mapsPath)
{
    const QByteArray data = Load(dataPath), maps = Load(mapsPath);
    QList<QByteArray> records;
    // Files too short to hold their tables, and files that could not be read, give an empty list.
    // The caller checks the number of records first, so two failed reads cannot count as equal.
    if (data.size() < 139908 || maps.size() < 1076)
        return records;
    const QByteArray index = data.right(139908);
    auto word = [](const QByteArray& block, int w) {
        return vt::ReadLe32(reinterpret_cast<const unsigned char*>(block.constData()) + 4 * w);
    };
    // Puts marker texts in place of records that are empty or cannot be decompressed. An empty
    // record thus stays different from one that decompresses to nothing, and the list keeps one
    // entry per record. The limit of 300000 leaves room for the largest map, 256000 bytes.
    auto record = [&](const QByteArray& file, qint64 start, qint64 end) {
        if (end == start)
            return QByteArray("<empty record>");
        const vt::Inflated out = vt::Inflate(file.mid(start, end - start), 300000);
        return out.complete ? out.buffer.left(out.produced) : QByteArray("<damaged>");
    };
    const int n = word(index, 0), m = word(index, 270), total = word(index, 281);
    for (int i = 1; i <= n; ++i)
        records += record(data, word(index, i), word(index, i + 1));
    for (int j = 1; j <= m; ++j)
        records += record(data, word(index, 270 + j), word(index, 271 + j));
    for (int k = 1; k <= total; ++k)
        records += record(data, word(index, 281 + k), word(index, 282 + k));
    for (int i = 1; i <= n; ++i)
        for (int k = 1; k <= total; ++k) {
            // A data record ends where the next one begins: in the next column, or for the last
            // column in column 1 of the next country, or for the very last record in word 411.
            // With three countries and three subcategories, record 1/3 ends at word 667 and record
            // 3/3 at word 411.
            const qint64 end = k < total ? word(index, 410 + 128 * i + k + 1)
                               : i < n   ? word(index, 410 + 128 * (i + 1) + 1)
                                         : word(index, 411);
            records += record(data, word(index, 410 + 128 * i + k), end);
        }
    // One entry for all the codes together, slot 0 included: 8 bytes for three countries.
    records += index.mid(139368, 2 * (n + 1)); // the code slots
    for (int k = 1; k <= n; ++k)
        records += record(maps, word(maps, k), k < n ? word(maps, k + 1) : maps.size());
    return records;
}

// extract keeps the other writer's terminator convention and says nothing is lost; building
// the extracted folder gives the same records (compressed at another level, so other bytes).
TEST(VtdbExtract, ForeignWriterRoundTrip)
{
    TempDir dir;
    const ForeignDb foreign = WriteForeignDb();
    Save(dir.File(u"VTOtherData.cdb"_s), foreign.data);
    Save(dir.File(u"VTOtherMaps.cdb"_s), foreign.maps);
    // Checked first, so that a mistake in the hand-made layout shows here and not as a puzzling
    // difference after extraction.
    const ToolRun verify =
        Vtdb({u"verify"_s, dir.File(u"VTOtherData.cdb"_s), dir.File(u"VTOtherMaps.cdb"_s)});
    ASSERT_EQ(verify.exitCode, 0) << qPrintable(verify.out);

    const ToolRun extract = Vtdb({u"extract"_s, dir.File(u"VTOtherData.cdb"_s),
                                  dir.File(u"VTOtherMaps.cdb"_s), u"-o"_s, dir.File(u"src"_s)});
    EXPECT_EQ(extract.exitCode, 0);
    EXPECT_EQ(extract.err, QString()) << "nothing is lost";
    EXPECT_TRUE(extract.out.contains(u"terminator = nul"));
    // zlib's default level is 6: recorded, so even the bytes come back.
    EXPECT_TRUE(extract.out.contains(u"VTOtherData.cdb: records at zlib level 6, recorded as "
                                     u"\"compression = 6\"; building again gives the same bytes"))
        << qPrintable(extract.out);
    // The two settings are what lets build repeat the other writer's habits; without them the
    // records would lose their final NUL or be compressed differently.
    const QByteArray settings = Load(dir.File(u"src/database.txt"_s));
    EXPECT_TRUE(settings.contains("\nterminator = nul\n")) << settings.constData();
    EXPECT_TRUE(settings.contains("\ncompression = 6\n")) << settings.constData();
    // The text files hold the text, not the terminator.
    EXPECT_EQ(Load(dir.File(u"src/data/001/002.html"_s)), "<b>Climate</b> of Atlantis\r\n");
    EXPECT_TRUE(Load(dir.File(u"src/countries.txt"_s)).contains("\tC\xc3\xb4te d'Ys\n"));

    const ToolRun build = Vtdb({u"build"_s, dir.File(u"src"_s), u"-o"_s, dir.File(u"out"_s)});
    ASSERT_EQ(build.exitCode, 0) << qPrintable(build.err);
    const auto original =
        DecompressedRecords(dir.File(u"VTOtherData.cdb"_s), dir.File(u"VTOtherMaps.cdb"_s));
    // Names, categories, subcategories, data texts, the code slots as one entry, and maps: 21 in
    // all.
    ASSERT_EQ(original.size(), 3 + 2 + 3 + 9 + 1 + 3);
    // The word has 8 letters; length 9 takes in the NUL that ends the literal.
    EXPECT_EQ(original[0], QByteArray("Atlantis", 9)); // with its NUL
    EXPECT_EQ(
        DecompressedRecords(dir.File(u"out/VTOtherData.cdb"_s), dir.File(u"out/VTOtherMaps.cdb"_s)),
        original);
    EXPECT_EQ(Load(dir.File(u"out/VTOtherData.cdb"_s)), foreign.data);
    EXPECT_EQ(Load(dir.File(u"out/VTOtherMaps.cdb"_s)), foreign.maps);

    // Streams of different levels: no level is recorded, and the records still come back.
    ForeignDb mixed = foreign;
    // Must equal the first map of WriteForeignDb, width 8 + 1, height 6 and colour 0x102030 * 1,
    // because its compressed length is used below to find where that record ends.
    const QByteArray map1 = vt::test::MakeBmp(9, 6, 0x102030);
    const QByteArray fast = vt::Deflate(map1, 1);
    // If both levels gave the same bytes, the file would not be mixed and the rest would prove
    // nothing.
    ASSERT_NE(fast, Compress(map1));
    // Table, new first stream, then everything after the old first stream. Map 1 still starts at
    // 1076.
    mixed.maps = mixed.maps.left(1076) + fast + mixed.maps.mid(1076 + Compress(map1).size());
    // Maps 2 and 3 move by the difference in length between the two streams, so their starts must
    // move with them.
    for (int k = 2; k <= 3; ++k)
        PutLe32(
            mixed.maps, 4 * k,
            vt::ReadLe32(reinterpret_cast<const unsigned char*>(foreign.maps.constData()) + 4 * k) +
                fast.size() - Compress(map1).size());
    // A folder of its own, so the files can keep the name VTOther without replacing the first
    // pair.
    ASSERT_TRUE(QDir().mkpath(dir.File(u"mixed"_s)));
    Save(dir.File(u"mixed/VTOtherData.cdb"_s), mixed.data);
    Save(dir.File(u"mixed/VTOtherMaps.cdb"_s), mixed.maps);
    const ToolRun mixedRun =
        Vtdb({u"extract"_s, dir.File(u"mixed/VTOtherData.cdb"_s),
              dir.File(u"mixed/VTOtherMaps.cdb"_s), u"-o"_s, dir.File(u"mixedsrc"_s)});
    EXPECT_EQ(mixedRun.exitCode, 0) << qPrintable(mixedRun.err);
    EXPECT_TRUE(mixedRun.out.contains(u"VTOtherMaps.cdb: building the folder again gives the "
                                      u"same records, compressed differently"))
        << qPrintable(mixedRun.out);
    // With no single level that fits, a recorded one would promise identical bytes that build
    // could not give.
    EXPECT_FALSE(Load(dir.File(u"mixedsrc/database.txt"_s)).contains("compression"));
    ASSERT_EQ(
        Vtdb({u"build"_s, dir.File(u"mixedsrc"_s), u"-o"_s, dir.File(u"mixedout"_s)}).exitCode, 0);
    EXPECT_EQ(DecompressedRecords(dir.File(u"mixedout/VTOtherData.cdb"_s),
                                  dir.File(u"mixedout/VTOtherMaps.cdb"_s)),
              original);
}

// ---- the flags file --------------------------------------------------------------------------

TEST(VtdbFlags, BuildVerifyInfoExtractAndBuildAgain)
{
    TempDir dir;
    Files source = kMinimal;
    source[u"flags/001.bmp"_s] = vt::test::MakeBmp(20, 14, 0xff8000);
    WriteFiles(dir.File(u"src"_s), source);
    const ToolRun build = Vtdb({u"build"_s, dir.File(u"src"_s), u"-o"_s, dir.File(u"out"_s)});
    ASSERT_EQ(build.exitCode, 0) << qPrintable(build.err);
    const QString flags = dir.File(u"out/VTWorldFlags.cdb"_s);
    EXPECT_TRUE(build.out.contains(flags + u": ")) << qPrintable(build.out);
    // The row counts from 1, and the last argument is the number of countries. The flag must come
    // back byte for byte.
    EXPECT_EQ(vt::CMapDb::ReadFlag(flags, 1, 2), source[u"flags/001.bmp"_s]);
    EXPECT_FALSE(vt::CMapDb::ReadFlag(flags, 2, 2)) << "no flag: an empty record";

    const ToolRun verify = Vtdb({u"verify"_s, flags});
    EXPECT_EQ(verify.exitCode, 0);
    EXPECT_EQ(verify.out, flags + u": clean\n");
    const ToolRun info = Vtdb({u"info"_s, flags});
    // The count comes from the country database of the same name beside the flags file, which is
    // why the file is examined in the folder it was built into.
    EXPECT_TRUE(info.out.contains(u"countries 2 (from VTWorldData.cdb)")) << qPrintable(info.out);
    EXPECT_TRUE(info.out.contains(u"flags          : 2 records, 1 empty")) << qPrintable(info.out);

    const ToolRun extract =
        Vtdb({u"extract"_s, dir.File(u"out/VTWorldData.cdb"_s), dir.File(u"out/VTWorldMaps.cdb"_s),
              flags, u"-o"_s, dir.File(u"again"_s)});
    EXPECT_EQ(extract.exitCode, 0) << qPrintable(extract.err);
    EXPECT_EQ(Load(dir.File(u"again/flags/001.bmp"_s)), source[u"flags/001.bmp"_s]);
    // An empty record must leave no file. An empty 002.bmp would be taken for a flag of country 2
    // by the next build.
    EXPECT_FALSE(QFile::exists(dir.File(u"again/flags/002.bmp"_s)));
    ASSERT_EQ(Vtdb({u"build"_s, dir.File(u"again"_s), u"-o"_s, dir.File(u"out2"_s)}).exitCode, 0);
    EXPECT_EQ(Load(dir.File(u"out2/VTWorldFlags.cdb"_s)), Load(flags));

    // A damaged flag record is a fault of the flags file.
    QByteArray damaged = Load(flags);
    // Twelve bytes into the first record, past the table, so the offsets stay right and the fault
    // is reported for flag 1 at 1076.
    damaged[vt::kMapTableSize + 12] = char(damaged[vt::kMapTableSize + 12] ^ 0x55);
    Save(dir.File(u"VTDamagedFlags.cdb"_s), damaged);
    const ToolRun bad = Vtdb({u"verify"_s, dir.File(u"VTDamagedFlags.cdb"_s)});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.out.contains(u"flags 1 at offset 1076: ")) << qPrintable(bad.out);

    // A source without flags: the flags file of an earlier build would give this database
    // other flags, so it goes.
    QFile::remove(dir.File(u"src/flags/001.bmp"_s));
    // Goes into the same output folder on purpose, as the old flags file must be there to be
    // removed.
    const ToolRun without = Vtdb({u"build"_s, dir.File(u"src"_s), u"-o"_s, dir.File(u"out"_s)});
    ASSERT_EQ(without.exitCode, 0) << qPrintable(without.err);
    EXPECT_FALSE(QFile::exists(flags));
    EXPECT_TRUE(without.out.contains(flags + u": removed")) << qPrintable(without.out);
}

TEST(VtdbFlags, SourceFaults)
{
    struct Case
    {
        QString file;
        QByteArray bytes;
        const char16_t* message;
    };
    // With two countries, 003 is one row too many. "1.bmp" names an existing row but lacks the
    // three digits. The last case is one byte over the capacity of 65536, and the size is refused
    // before the contents matter: the bytes are no bitmap.
    const Case cases[] = {
        {u"flags/003.bmp"_s, vt::test::MakeBmp(4, 4, 0), u"flags/003.bmp: expected a file 001.bmp"},
        {u"flags/1.bmp"_s, vt::test::MakeBmp(4, 4, 0), u"flags/1.bmp: expected a file 001.bmp"},
        {u"flags/001.bmp"_s, QByteArray(vt::kFlagCapacity + 1, 'B'),
         u"flags/001.bmp: 65537 bytes, at most 65536 fit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        TempDir dir;
        Files source = kMinimal;
        source[c.file] = c.bytes;
        WriteFiles(dir.Path(), source);
        QStringList errors;
        EXPECT_FALSE(vt::vtdb::ReadSourceFolder(dir.Path(), &errors));
        // Searches the whole error list, so the message may stand at any place in it.
        EXPECT_TRUE(errors.join(u'\n').contains(QString::fromUtf16(c.message)))
            << qPrintable(errors.join(u'\n'));
    }
}

} // namespace
