// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "data/DataFiles.h"
#include "support/FixtureDb.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <vector>

namespace {

using vt::test::ScopedDataPlaces;
using vt::test::TempDir;

void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
}

TEST(DataFiles, PatternRules)
{
    struct Case
    {
        const char16_t* name;
        const char16_t* pattern;
        bool matches;
    };
    const Case cases[] = {
        {u"VTWorldData.cdb", u"VT*Data.cdb", true},
        {u"vtworlddata.CDB", u"VT*Data.cdb", true}, // case is ignored
        {u"VTData.cdb", u"VT*Data.cdb", true},      // '*' matches an empty run
        {u"VTWorldMaps.cdb", u"VT*Data.cdb", false},
        {u"VTWorldData.cdb.bak", u"VT*Data.cdb", false},
        {u"xVTWorldData.cdb", u"VT*Data.cdb", false},
        {u"VT1Data.cdb", u"VT?Data.cdb", true},
        {u"VT12Data.cdb", u"VT?Data.cdb", false},
        {u"VTData.cdb", u"VT?Data.cdb", false},
        {u"VTa*bData.cdb", u"VT*Data.cdb", true},
        {u"VT\u00e9Data.cdb", u"vt\u00c9data.cdb", true}, // non-ASCII letters fold too
        {u"[a]", u"[a]", true},                           // no character classes
        {u"a", u"[a]", false},
        {u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", u"*a*a*a*a*a*a*c", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vt::MatchesPattern(QString::fromUtf16(c.name), QString::fromUtf16(c.pattern)),
                  c.matches)
            << QString::fromUtf16(c.name).toStdString() << " ~ "
            << QString::fromUtf16(c.pattern).toStdString();
}

class FindDataFileTest : public ::testing::Test
{
protected:
    TempDir root;
    QString program = root.File(QStringLiteral("program"));
    QString installed = root.File(QStringLiteral("share/vantorel"));
    QString user = root.File(QStringLiteral("user/vantorel"));
    ScopedDataPlaces places{{program, installed, user, root.File(QStringLiteral("run"))}};

    void SetUp() override
    {
        for (const QString& folder : {program, installed, user})
            ASSERT_TRUE(QDir().mkpath(folder));
    }
    static QString Find() { return vt::FindDataFile(QStringLiteral("VT*Data.cdb")); }
};

TEST_F(FindDataFileTest, SearchesTheThreePlacesInOrder)
{
    EXPECT_EQ(Find(), QString()); // nowhere: empty, and again on the next call
    EXPECT_EQ(Find(), QString());

    Touch(user + u"/VTUserData.cdb");
    EXPECT_EQ(Find(), user + u"/VTUserData.cdb");

    Touch(installed + u"/VTInstalledData.cdb");
    EXPECT_EQ(Find(), installed + u"/VTInstalledData.cdb");

    Touch(program + u"/vtprogramdata.CDB"); // found whatever its letter case
    EXPECT_EQ(Find(), program + u"/vtprogramdata.CDB");

    // Nothing is remembered: a removed file is missed at the next call.
    QFile::remove(program + u"/vtprogramdata.CDB");
    EXPECT_EQ(Find(), installed + u"/VTInstalledData.cdb");
}

TEST_F(FindDataFileTest, SeveralMatchesInOneFolderGiveTheFirstByByteOrder)
{
    Touch(program + u"/VTWorldData.cdb");
    Touch(program + u"/VTExampleData.cdb");
    Touch(program + u"/VTExampleMaps.cdb");
    Touch(program + u"/vtAData.cdb"); // lower case sorts after upper case in byte order
    EXPECT_EQ(Find(), program + u"/VTExampleData.cdb");
    EXPECT_EQ(vt::FindDataFile(QStringLiteral("VT*Maps.cdb")), program + u"/VTExampleMaps.cdb");
}

TEST_F(FindDataFileTest, AMatchingFolderIsReturnedLikeAFile)
{
    ASSERT_TRUE(QDir().mkpath(program + u"/VTFolderData.cdb"));
    Touch(installed + u"/VTRealData.cdb");
    EXPECT_EQ(Find(), program + u"/VTFolderData.cdb");
}

TEST_F(FindDataFileTest, MissingOrEmptyPlacesAreSkipped)
{
    QDir(program).removeRecursively();
    vt::DataPlaces p = vt::CurrentDataPlaces();
    p.installedFolder.clear();
    vt::SetDataPlaces(p);
    Touch(installed + u"/VTInstalledData.cdb");
    Touch(user + u"/VTUserData.cdb");
    EXPECT_EQ(Find(), user + u"/VTUserData.cdb");
    EXPECT_EQ(vt::FindDataFile(QStringLiteral("../vantorel/VT*Data.cdb")), QString());
}

// The files of one database: VT<X>Data.cdb, VT<X>Maps.cdb and VT<X>Flags.cdb side by side, any
// case.
TEST_F(FindDataFileTest, CompanionFilesBelongToOneDatabase)
{
    Touch(program + u"/VTAtlasData.cdb");
    Touch(program + u"/VTAtlasMaps.cdb");
    Touch(program + u"/VTWorldMaps.cdb");
    Touch(program + u"/VTWorldFlags.cdb");
    Touch(user + u"/vtmineDATA.cdb");
    Touch(user + u"/VTMINEflags.CDB");
    using vt::DbFile;
    struct Case
    {
        QString path;
        DbFile file;
        QString expected;
    };
    const Case cases[] = {
        {program + u"/VTAtlasData.cdb", DbFile::Maps, program + u"/VTAtlasMaps.cdb"},
        {program + u"/VTAtlasData.cdb", DbFile::Flags, QString()}, // never another database's
        {user + u"/vtmineDATA.cdb", DbFile::Flags, user + u"/VTMINEflags.CDB"},
        {user + u"/vtmineDATA.cdb", DbFile::Maps, QString()},
        {program + u"/VTWorldMaps.cdb", DbFile::Flags, program + u"/VTWorldFlags.cdb"},
        {program + u"/VTAtlasMaps.cdb", DbFile::Data, program + u"/VTAtlasData.cdb"},
        {program + u"/AtlasMaps.cdb", DbFile::Data, QString()}, // not a database's file name
        {QString(), DbFile::Maps, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.path + u" " + QString::number(int(c.file))).toStdString());
        EXPECT_EQ(vt::CompanionFile(c.path, c.file), c.expected);
    }
    // The map database: its own, else the search (which finds VTAtlasMaps.cdb first).
    EXPECT_EQ(vt::MapDbFor(user + u"/vtmineDATA.cdb"), program + u"/VTAtlasMaps.cdb");
    Touch(user + u"/VTMineMaps.cdb");
    EXPECT_EQ(vt::MapDbFor(user + u"/vtmineDATA.cdb"), user + u"/VTMineMaps.cdb");
}

TEST(DataFiles, MakeProgramPathJoinsWithOneSeparator)
{
    for (const char16_t* folder : {u"/opt/vantorel", u"/opt/vantorel/"}) {
        ScopedDataPlaces places({QString::fromUtf16(folder), {}, {}, {}});
        EXPECT_EQ(vt::MakeProgramPath(QStringLiteral("bookmark.dat")),
                  QStringLiteral("/opt/vantorel/bookmark.dat"));
    }
}

TEST(DataFiles, DefaultProgramFolderIsTheExecutablesFolder)
{
    const vt::DataPlaces places = vt::DefaultDataPlaces();
    EXPECT_TRUE(QFile::exists(places.programFolder + u"/test_data"))
        << qPrintable(places.programFolder);
    EXPECT_TRUE(places.userFolder.endsWith(u"/vantorel"));
    EXPECT_TRUE(places.installedFolder.endsWith(u"/share/vantorel"));
}

// Where "bookmark.dat" lives, for each kind of program folder and each set of files already
// there. Root may write any folder, so rows with a read-only program folder run for other
// users only.
TEST(DataFiles, BookmarkPlaceByKindOfProgramFolder)
{
    enum class Beside
    {
        Nothing,  // an installed program: <prefix>/bin, ~/.local/bin
        Database, // a build folder or a copy carried with its data
        Marker,   // a folder that says it is portable
    };
    enum class Used
    {
        Program,
        User,
    };
    struct Case
    {
        const char* what;
        Beside beside;
        bool writable;
        bool programFile; // a bookmark file beside the program already
        bool userFile;    // one in the user data folder already
        Used used;
        bool otherNamed; // the file not used is named for the user
    };
    const Case cases[] = {
        {"build folder", Beside::Database, true, false, false, Used::Program, false},
        {"build folder, user file too", Beside::Database, true, true, true, Used::Program, false},
        {"marked portable", Beside::Marker, true, false, false, Used::Program, false},
        {"marked portable, own file", Beside::Marker, true, true, false, Used::Program, false},
        {"installed, writable (root, ~/.local/bin)", Beside::Nothing, true, false, false,
         Used::User, false},
        {"per-user install after bookmarks in the user folder", Beside::Nothing, true, false, true,
         Used::User, false},
        {"installed, file of an earlier version beside it", Beside::Nothing, true, true, false,
         Used::Program, false},
        {"installed, both places hold a file", Beside::Nothing, true, true, true, Used::User, true},
        {"installed, read-only", Beside::Nothing, false, false, false, Used::User, false},
        {"installed, read-only, another user's file beside it", Beside::Nothing, false, true, true,
         Used::User, false},
        {"portable, read-only", Beside::Database, false, false, false, Used::User, false},
    };
    int notRun = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.writable && ::geteuid() == 0) {
            ++notRun;
            continue;
        }
        TempDir root;
        const QString program = root.File(QStringLiteral("bin"));
        const QString user = root.File(QStringLiteral("home/.local/share/vantorel"));
        ASSERT_TRUE(QDir().mkpath(program));
        if (c.beside == Beside::Database)
            Touch(program + u"/VTWorldData.cdb");
        if (c.beside == Beside::Marker)
            Touch(program + u"/vantorel.portable");
        if (c.programFile)
            Touch(program + u"/bookmark.dat");
        if (c.userFile) {
            ASSERT_TRUE(QDir().mkpath(user));
            Touch(user + u"/bookmark.dat");
        }
        if (!c.writable) {
            ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0500), 0);
        }
        ScopedDataPlaces places({program, {}, user, {}});

        const vt::BookmarkPlace place = vt::ChooseBookmarkPlace();
        EXPECT_EQ(place.folder, c.used == Used::Program ? program : user);
        EXPECT_EQ(place.otherFile, c.otherNamed ? program + u"/bookmark.dat" : QString());
        EXPECT_EQ(vt::BookmarkFolder(), place.folder);
        EXPECT_EQ(vt::IsPortableFolder(program), c.beside != Beside::Nothing);
        if (c.used == Used::User) {
            EXPECT_TRUE(QFileInfo(user).isDir()); // made with its parents
        }
        ::chmod(QFile::encodeName(program).constData(), 0700);
    }
    if (notRun > 0)
        GTEST_SKIP() << notRun
                     << " rows with a read-only program folder: root may write everywhere";
}

mode_t ModeOf(const QString& path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Folders the program makes for its files get mode 0700 (parents too); folders that exist keep
// theirs; the reason is given when a folder cannot be made.
TEST(DataFiles, MakeFolderMakesMissingFoldersPrivate)
{
    TempDir root;
    ASSERT_EQ(::chmod(QFile::encodeName(root.Path()).constData(), 0755), 0);
    EXPECT_EQ(vt::MakeFolder(root.File(QStringLiteral("share/vantorel"))), 0);
    EXPECT_EQ(ModeOf(root.File(QStringLiteral("share"))), 0700u);
    EXPECT_EQ(ModeOf(root.File(QStringLiteral("share/vantorel"))), 0700u);
    EXPECT_EQ(ModeOf(root.Path()), 0755u);
    EXPECT_EQ(vt::MakeFolder(root.File(QStringLiteral("share/vantorel"))), 0); // exists: fine

    Touch(root.File(QStringLiteral("file")));
    EXPECT_EQ(vt::MakeFolder(root.File(QStringLiteral("file/vantorel"))), ENOTDIR);
    EXPECT_EQ(vt::MakeFolder(root.File(QStringLiteral("file"))), ENOTDIR);

    // The user data folder made for the bookmark file is private as well.
    const QString user = root.File(QStringLiteral("home/.local/share/vantorel"));
    ScopedDataPlaces places({{}, {}, user, {}});
    EXPECT_EQ(vt::BookmarkFolder(), user);
    EXPECT_EQ(ModeOf(root.File(QStringLiteral("home/.local"))), 0700u);
    EXPECT_EQ(ModeOf(user), 0700u);
}

// Without XDG_RUNTIME_DIR the program's private folder is the one Qt's runtime location falls
// back to, so a run makes one such folder, not two.
TEST(DataFiles, WithoutXdgRuntimeDirTheRuntimeFolderIsQtsOwn)
{
    TempDir temp;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(temp.Path()));
    const QString ours = vt::DefaultDataPlaces().runtimeFolder;
    const QString qts = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtime);
    if (tmpdir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpdir);
    EXPECT_EQ(ours, qts);
    EXPECT_TRUE(ours.startsWith(temp.Path() + u"/runtime-")) << qPrintable(ours);
}

TEST(DataFiles, PrivateRuntimeFolderIsCreatedClosedAndNeverALink)
{
    TempDir root;
    const QString run = root.File(QStringLiteral("xdg/vantorel"));
    ScopedDataPlaces places({{}, {}, {}, run});
    ASSERT_EQ(vt::PrivateRuntimeFolder(), run);
    EXPECT_EQ(ModeOf(run), 0700u);
    EXPECT_EQ(ModeOf(root.File(QStringLiteral("xdg"))), 0700u);
    // Each running copy has a bitmap name of its own.
    EXPECT_EQ(vt::MapBitmapPath(), run + u"/sample-" + QString::number(::getpid()) + u".bmp");

    // A folder of ours with a wider mode is narrowed.
    ASSERT_EQ(::chmod(QFile::encodeName(run).constData(), 0755), 0);
    ASSERT_EQ(vt::PrivateRuntimeFolder(), run);
    EXPECT_EQ(ModeOf(run), 0700u);
}

// A runtime folder whose place another user took first (a link to anywhere, a file, a folder of
// theirs) is never used: a fresh private folder beside it is, the same one for the whole run.
TEST(DataFiles, ATakenRuntimeFolderIsReplacedByAFreshOne)
{
    TempDir root;
    const QString elsewhere = root.File(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    struct Case
    {
        const char* what;
        QString path;
        std::function<bool(const QString&)> take;
    };
    std::vector<Case> cases = {
        {"a link to a folder", root.File(QStringLiteral("link")),
         [&](const QString& at) { return QFile::link(elsewhere, at); }},
        {"a dangling link", root.File(QStringLiteral("dangling")),
         [&](const QString& at) { return QFile::link(root.File(QStringLiteral("none")), at); }},
        {"a file", root.File(QStringLiteral("file")),
         [](const QString& at) {
             QFile f(at);
             return f.open(QIODevice::WriteOnly);
         }},
    };
    if (::geteuid() == 0) {
        // Only root can make a folder of somebody else's to test with.
        cases.push_back({"another user's open folder", root.File(QStringLiteral("foreign")),
                         [](const QString& at) {
                             const QByteArray n = QFile::encodeName(at);
                             return ::mkdir(n.constData(), 0777) == 0 &&
                                    ::chmod(n.constData(), 0777) == 0 &&
                                    ::chown(n.constData(), 65534, 65534) == 0;
                         }});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.take(c.path));
        ScopedDataPlaces places({{}, {}, {}, c.path});
        const auto fresh = vt::PrivateRuntimeFolder();
        ASSERT_TRUE(fresh);
        EXPECT_TRUE(fresh->startsWith(c.path + u'-')) << qPrintable(*fresh);
        const QFileInfo info(*fresh);
        EXPECT_TRUE(info.isDir() && !info.isSymLink());
        EXPECT_EQ(info.ownerId(), ::getuid());
        EXPECT_EQ(ModeOf(*fresh), 0700u);
        EXPECT_EQ(vt::PrivateRuntimeFolder(), fresh) << "one folder for the whole run";
        EXPECT_TRUE(vt::MapBitmapPath()->startsWith(*fresh + u'/'));
    }
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
    // Folders beside the taken places: the four fresh ones at most, nothing else.
    EXPECT_LE(QDir(root.Path()).entryList({QStringLiteral("*-??????")}, QDir::Dirs).size(),
              qsizetype(cases.size()));

    // When nothing can be made there, there is no folder.
    const QString blocked = root.File(QStringLiteral("file/vantorel"));
    vt::SetDataPlaces({{}, {}, {}, blocked});
    EXPECT_EQ(vt::PrivateRuntimeFolder(), std::nullopt);
    EXPECT_EQ(vt::MapBitmapPath(), std::nullopt);
}

} // namespace
