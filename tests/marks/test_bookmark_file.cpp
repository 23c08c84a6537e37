// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "marks/BookmarkFile.h"

#include "data/DataFiles.h"
#include "support/FaultyFileOps.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <initializer_list>
#include <thread>

namespace {

using vt::CBookmarkFile;
using vt::RemoveResult;
using vt::ScreenRef;
using vt::test::FaultyFileOps;
using Call = FaultyFileOps::Call;

// The defaults suit tests in which only the label matters. Tests that compare whole records pass
// distinct country, offset and length values, so a swapped or stale field shows up.
ScreenRef Ref(const QByteArray& label, int country = 1, int offset = -1, int length = 0)
{
    return ScreenRef::Make(label, country, offset, length);
}

// Builds the expected file image: the records' raw bytes back to back in the order given, with no
// header or separator. Since the file keeps the newest record first, the arguments go newest first
// too.
QByteArray Bytes(std::initializer_list<ScreenRef> refs)
{
    QByteArray out;
    for (const ScreenRef& r : refs)
        out.append(r.Bytes().data(), ScreenRef::kSize);
    return out;
}

// An absent file yields the marker "<absent>" and an empty one yields no bytes, so comparing two
// results also tells whether the file exists. Whatever else cannot be opened for reading gives the
// same marker.
QByteArray ReadRaw(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<absent>");
    return f.readAll();
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper and the
// calling test runs on, though marked as failed. The file is closed, and so flushed, on return.
void WriteRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Each test gets its own empty folder. `dir` must stay declared before `file`, whose initializer
// reads the folder's path.
class BookmarkFile : public ::testing::Test
{
protected:
    vt::test::TempDir dir;
    CBookmarkFile file{dir.Path()};
    QString Path() const { return dir.File(QStringLiteral("bookmark.dat")); }
    QByteArray Raw() const { return ReadRaw(Path()); }
    bool TempExists() const { return QFile::exists(dir.File(QStringLiteral("bookmark.dat.temp"))); }
};

TEST_F(BookmarkFile, PathIsBookmarkDatInTheFolder)
{
    EXPECT_EQ(file.Path(), Path());
    EXPECT_EQ(file.TempPath(), Path() + QStringLiteral(".temp"));
    EXPECT_FALSE(QFile::exists(Path())); // constructing touches nothing
}

TEST_F(BookmarkFile, AddKeepsNewestFirstAndOneRecordPerLabel)
{
    const ScreenRef x = Ref("X", 1, 100, 10), y = Ref("Y", 2), z = Ref("Z", 3, 300, 30);
    ASSERT_TRUE(file.AddEntry(x));
    EXPECT_EQ(Raw(), Bytes({x})); // an absent file becomes exactly one record
    ASSERT_TRUE(file.AddEntry(y));
    ASSERT_TRUE(file.AddEntry(z));
    EXPECT_EQ(Raw(), Bytes({z, y, x}));

    const ScreenRef x2 = Ref("X", 7, 700, 70); // same label, new fields
    ASSERT_TRUE(file.AddEntry(x2));
    // Adding a known label replaces its record and moves it to the front: z, y, x becomes x2, z,
    // y, not four records.
    EXPECT_EQ(Raw(), Bytes({x2, z, y}));
    // Three records of 76 bytes each: 3 * 76 = 228.
    EXPECT_EQ(file.GetLength(), 228);
    EXPECT_EQ(file.LastLength(), 228);
    EXPECT_FALSE(TempExists());
    EXPECT_FALSE(file.LastFailure());
}

// Labels are compared with case, when adding as well as when removing: the second add must not
// replace the first record, and the removal must take only the exact spelling.
TEST_F(BookmarkFile, LabelsDifferingInCaseAreDifferentRecords)
{
    const ScreenRef upper = Ref("AF - Afghanistan"), lower = Ref("af - afghanistan");
    ASSERT_TRUE(file.AddEntry(upper));
    ASSERT_TRUE(file.AddEntry(lower));
    EXPECT_EQ(Raw(), Bytes({lower, upper}));

    EXPECT_EQ(file.RemoveEntry(QStringLiteral("AF - Afghanistan")), RemoveResult::Done);
    EXPECT_EQ(Raw(), Bytes({lower}));
}

// Done means the file held at least one whole record, even if none had the label. AbsentOrEmpty
// means there was no whole record to look at, and then the file is neither created nor changed.
TEST_F(BookmarkFile, RemoveEntry)
{
    const ScreenRef x = Ref("X"), y = Ref("Y"), x2 = Ref("X", 5);
    struct Case
    {
        const char* name;
        QByteArray before; // "<absent>": no file
        QString label;
        RemoveResult result;
        QByteArray after;
    };
    // A doubled label loses both of its records in one call. Removing the last record leaves an
    // empty file, not an absent one. The 40 bytes in the final case are less than one 76-byte
    // record, so they count as no record and stay untouched.
    const Case cases[] = {
        {"doubled label (written by another hand)", Bytes({x, y, x2}), QStringLiteral("X"),
         RemoveResult::Done, Bytes({y})},
        {"label no record has", Bytes({x, y}), QStringLiteral("W"), RemoveResult::Done,
         Bytes({x, y})},
        {"last record", Bytes({y}), QStringLiteral("Y"), RemoveResult::Done, QByteArray()},
        {"absent file", "<absent>", QStringLiteral("X"), RemoveResult::AbsentOrEmpty, "<absent>"},
        {"empty file", QByteArray(), QStringLiteral("X"), RemoveResult::AbsentOrEmpty,
         QByteArray()},
        {"only a partial record", QByteArray(40, 'p'), QStringLiteral("X"),
         RemoveResult::AbsentOrEmpty, QByteArray(40, 'p')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts without a file, so the absent case really has none and no bytes carry
        // over from the case before.
        QFile::remove(Path());
        if (c.before != "<absent>")
            WriteRaw(Path(), c.before);
        EXPECT_EQ(file.RemoveEntry(c.label), c.result);
        EXPECT_EQ(Raw(), c.after);
        EXPECT_FALSE(TempExists());
    }
}

// Rows start at 3: row 3 is the first record in the file, row 4 the second. With three records,
// rows 3 to 5 are readable; lower, negative and far too large rows give an unreadable reference
// instead of failing.
TEST_F(BookmarkFile, ReadEntryRows)
{
    // Record c has offset -1 and length 0, yet it must read back as a normal record: only country
    // index -2 marks an unreadable one.
    const ScreenRef a = Ref("A", 0, 10, 1), b = Ref("B", 1, 20, 2), c = Ref("C", 2, -1, 0);
    EXPECT_TRUE(file.ReadEntry(3).IsUnreadable()); // absent file
    WriteRaw(Path(), Bytes({a, b, c}));

    const struct
    {
        int row;
        std::optional<ScreenRef> expected; // nullopt: countryIndex -2
    } cases[] = {{3, a},
                 {4, b},
                 {5, c},
                 {6, std::nullopt},
                 {2, std::nullopt},
                 {0, std::nullopt},
                 {-1, std::nullopt},
                 {1000000, std::nullopt}};
    for (const auto& one : cases) {
        const ScreenRef got = file.ReadEntry(one.row);
        if (one.expected)
            EXPECT_EQ(got, *one.expected) << "row " << one.row;
        else
            EXPECT_EQ(got.countryIndex(), -2) << "row " << one.row;
    }
}

TEST_F(BookmarkFile, FindEntryAndRemoveEntriesGoByLabel)
{
    // The byte 0xf4 is the single-byte form of o with circumflex. The lookups below spell it as a
    // plain o followed by the combining mark U+0302, so a match needs both spellings brought to
    // one form before they are compared.
    const ScreenRef a = Ref("A", 0, 10, 1), b = Ref("B", 1, 20, 2), b2 = Ref("B", 5, 50, 5),
                    c = Ref("C\xf4te", 2, -1, 0);
    EXPECT_TRUE(file.FindEntry(QStringLiteral("A")).IsUnreadable()); // absent file
    // The ten extra bytes are a partial record at the end; lookups must pass over them, and the
    // first removal below must drop them.
    WriteRaw(Path(), Bytes({a, b, c, b2}) + QByteArray(10, 'x'));
    const struct
    {
        QString label;
        std::optional<ScreenRef> expected; // nullopt: countryIndex -2
    } cases[] = {{QStringLiteral("A"), a},
                 {QStringLiteral("B"), b}, // the newest of two
                 {QStringLiteral(u"Co\u0302te"), c},
                 {QStringLiteral("a"), std::nullopt},
                 {QStringLiteral("D"), std::nullopt},
                 {QString(), std::nullopt}};
    for (const auto& one : cases) {
        const ScreenRef got = file.FindEntry(one.label);
        if (one.expected)
            EXPECT_EQ(got, *one.expected) << one.label.toStdString();
        else
            EXPECT_TRUE(got.IsUnreadable()) << one.label.toStdString();
    }

    // Both B records go, the older duplicate included. D matches nothing, which does not turn the
    // result into a failure.
    EXPECT_EQ(file.RemoveEntries({QStringLiteral("B"), QStringLiteral("D")}), RemoveResult::Done);
    EXPECT_EQ(Raw(), Bytes({a, c}));
    EXPECT_EQ(file.RemoveEntries({QStringLiteral("A"), QStringLiteral(u"Co\u0302te")}),
              RemoveResult::Done);
    EXPECT_EQ(Raw(), QByteArray());
    // The previous call left an empty file, so there is no record left to search, and the result
    // changes from Done to AbsentOrEmpty.
    EXPECT_EQ(file.RemoveEntries({QStringLiteral("A")}), RemoveResult::AbsentOrEmpty);
}

TEST_F(BookmarkFile, FullLengthLabelSurvivesAddReadAndRemove)
{
    const QByteArray label63(63, 'L');
    const ScreenRef ref = Ref(label63, 12, 4096, 77);
    // Checked first, because a label shortened by Make would let the comparisons below pass
    // without testing the full 63 bytes.
    ASSERT_EQ(ref.LabelBytes(), label63);
    ASSERT_TRUE(file.AddEntry(Ref("other")));
    ASSERT_TRUE(file.AddEntry(ref));

    EXPECT_EQ(file.ReadEntry(3), ref);
    EXPECT_EQ(file.ReadAllLabels(),
              QStringList({QString::fromLatin1(label63), QStringLiteral("other")}));
    EXPECT_EQ(file.RemoveEntry(QString::fromLatin1(label63)), RemoveResult::Done);
    EXPECT_EQ(Raw(), Bytes({Ref("other")}));
}

TEST_F(BookmarkFile, TrailingPartialRecordIsIgnoredAndDroppedByTheNextRewrite)
{
    const ScreenRef x = Ref("X"), y = Ref("Y");
    WriteRaw(Path(), Bytes({x, y}) + QByteArray(30, 'j'));

    // The file holds 182 bytes, but the length counts whole records only: 2 * 76 = 152.
    EXPECT_EQ(file.GetLength(), 152);
    EXPECT_EQ(file.ReadAllLabels(), QStringList({QStringLiteral("X"), QStringLiteral("Y")}));
    // Row 5 would begin at byte 152, where only 30 of the 76 bytes needed are present.
    EXPECT_TRUE(file.ReadEntry(5).IsUnreadable());
    EXPECT_EQ(file.ReadEntry(4), y);

    const ScreenRef z = Ref("Z");
    ASSERT_TRUE(file.AddEntry(z));
    // The rewrite copies whole records only. Had the 30 bytes been kept, a later reader would
    // still have to skip them.
    EXPECT_EQ(Raw(), Bytes({z, x, y}));
}

// An absent file gives no list at all (nullopt), while an empty file gives an empty list.
// GetLength is 0 for both, so only ReadAllLabels tells them apart.
TEST_F(BookmarkFile, ClearAndEmptyFile)
{
    EXPECT_EQ(file.ReadAllLabels(), std::nullopt); // absent
    EXPECT_EQ(file.GetLength(), 0);
    ASSERT_TRUE(file.Clear());
    EXPECT_EQ(Raw(), QByteArray()); // created empty
    EXPECT_EQ(file.GetLength(), 0);
    EXPECT_EQ(file.ReadAllLabels(), QStringList());
    EXPECT_TRUE(file.ReadEntry(3).IsUnreadable());

    ASSERT_TRUE(file.AddEntry(Ref("X")));
    ASSERT_TRUE(file.AddEntry(Ref("Y")));
    ASSERT_TRUE(file.Clear());
    EXPECT_EQ(Raw(), QByteArray());
    EXPECT_FALSE(TempExists());
}

// A default-constructed CBookmarkFile takes its folder from the data places: the program folder
// when it holds the portable marker, and an empty path when there is no folder to use.
TEST(BookmarkFileDefaultFolder, IsTheDataLayersBookmarkFolder)
{
    vt::test::TempDir program;
    QFile marker(program.File(QStringLiteral("vantorel.portable"))); // a portable folder
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    vt::DataPlaces places;
    places.programFolder = program.Path();
    // The data places are shared by the whole process, so they must be reset before the test ends.
    // The only ASSERT stands before this line, so no early return can skip the reset.
    vt::SetDataPlaces(places);
    EXPECT_EQ(CBookmarkFile().Path(), program.File(QStringLiteral("bookmark.dat")));

    places.programFolder.clear(); // and no user folder either
    vt::SetDataPlaces(places);
    EXPECT_TRUE(CBookmarkFile().Path().isEmpty());
    vt::ResetDataPlaces();
}

// With an empty folder, reads and removals behave as for an absent file, while adding and clearing
// are refused.
TEST(BookmarkFileWithoutFolder, HasNoBookmarksAndRefusesChanges)
{
    vt::test::TempDir cwd;
    const QString before = QDir::currentPath();
    // An empty folder name joined carelessly to the file name would give a path relative to the
    // working folder. Making that an empty temporary folder lets any such stray file show up
    // below.
    ASSERT_TRUE(QDir::setCurrent(cwd.Path()));
    // Braces are needed: with parentheses this would declare a function instead of an object.
    CBookmarkFile file{QString()};
    EXPECT_EQ(file.ReadAllLabels(), std::nullopt);
    EXPECT_EQ(file.GetLength(), 0);
    EXPECT_TRUE(file.ReadEntry(3).IsUnreadable());
    EXPECT_EQ(file.RemoveEntry(QStringLiteral("X")), RemoveResult::AbsentOrEmpty);
    EXPECT_FALSE(file.AddEntry(Ref("X")));
    ASSERT_TRUE(file.LastFailure());
    EXPECT_EQ(file.LastFailure()->step, vt::BookmarkStep::NoFolder);
    EXPECT_FALSE(file.Clear());
    // Hidden entries are listed as well, so a stray file with a leading dot would also be noticed.
    EXPECT_TRUE(QDir(cwd.Path())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty()); // nothing was written to the working folder
    // The working folder belongs to the whole process and must be put back before `cwd` goes out
    // of scope.
    QDir::setCurrent(before);
}

// Every fault of every call, before and after the rename, is in test_bookmark_faults.cpp.

TEST_F(BookmarkFile, FailureTextNamesTheFileAndTheCause)
{
    WriteRaw(Path(), Bytes({Ref("A")}));
    FaultyFileOps ops;
    // The disk-full error hits the writing of the temporary file, before any rename. That is why
    // the message must name the temporary file and can say that the bookmarks were left as they
    // were.
    ops.fault = FaultyFileOps::Fault{Call::WriteTemp, 1, ENOSPC};
    CBookmarkFile faulty(dir.Path(), ops);
    ASSERT_FALSE(faulty.AddEntry(Ref("B")));
    const QString text = faulty.LastFailure()->Text();
    EXPECT_TRUE(text.contains(QStringLiteral("bookmark.dat.temp"))) << text.toStdString();
    EXPECT_TRUE(text.contains(qt_error_string(ENOSPC))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("left as it was"))) << text.toStdString();

    // The next call that works clears the failure.
    CBookmarkFile fine(dir.Path());
    ASSERT_TRUE(fine.AddEntry(Ref("B")));
    EXPECT_FALSE(fine.LastFailure());
}

// Uses lstat, so a link's own mode is returned and not its target's. The result includes the file
// type bits, so callers mask it with 07777 to compare permissions. 0 means the entry could not be
// examined.
mode_t ModeOf(const QString& path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// The file, its temporary file and its lock are used only when they are regular files: a FIFO
// is never waited on, a link is never followed (nor its target made), and the change is
// refused with a message that names the entry; the bookmarks stay as they were.
TEST_F(BookmarkFile, EntriesThatAreNotRegularFilesAreRefused)
{
    using Step = vt::BookmarkStep;
    const QByteArray before = Bytes({Ref("A"), Ref("B")});
    const QString outside = dir.File(QStringLiteral("outside"));
    const struct
    {
        const char* what;
        std::function<bool(const QString&)> make;
    } kinds[] = {
        {"FIFO", [](const QString& at) { return ::mkfifo(QFile::encodeName(at), 0600) == 0; }},
        {"link to a file",
         [&](const QString& at) {
             // Only this kind creates the target. For the dangling link `outside` stays absent,
             // because the folder is emptied before every combination.
             WriteRaw(outside, "outside");
             return QFile::link(outside, at);
         }},
        {"dangling link", [&](const QString& at) { return QFile::link(outside, at); }},
        {"link to /dev/zero",
         [](const QString& at) { return QFile::link(QStringLiteral("/dev/zero"), at); }},
        {"folder", [](const QString& at) { return QDir().mkdir(at); }},
    };
    // The suffix picks which of the three entries is irregular, and the step is where a change
    // must stop because of it. The empty suffix stands for the bookmark file itself.
    const struct
    {
        const char* suffix;
        Step step;
    } entries[] = {{"", Step::ReadFile}, {".temp", Step::CreateTemp}, {".lock", Step::Lock}};
    for (const auto& entry : entries) {
        for (const auto& kind : kinds) {
            SCOPED_TRACE(::testing::Message()
                         << "bookmark.dat" << entry.suffix << " is a " << kind.what);
            const QString at = Path() + QString::fromLatin1(entry.suffix);
            QDir(dir.Path()).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(dir.Path()));
            // When the bookmark file itself is the irregular entry, its name must stay free for
            // `make`; otherwise normal bookmarks are put in place first.
            if (*entry.suffix)
                WriteRaw(Path(), before);
            ASSERT_TRUE(kind.make(at));
            // For a dangling link this is "<absent>", so the comparison at the end also proves
            // that the target was not created.
            const QByteArray outsideBefore = ReadRaw(outside);

            CBookmarkFile bookmarks(dir.Path());
            // An irregular bookmark file reads as if absent. An irregular temporary or lock file
            // hinders changes only; reading still gives both labels.
            if (!*entry.suffix) {
                EXPECT_EQ(bookmarks.ReadAllLabels(), std::nullopt);
                EXPECT_EQ(bookmarks.GetLength(), 0);
                EXPECT_TRUE(bookmarks.ReadEntry(3).IsUnreadable());
            } else {
                EXPECT_EQ(bookmarks.ReadAllLabels(),
                          (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
            }
            EXPECT_FALSE(bookmarks.AddEntry(Ref("C")));
            ASSERT_TRUE(bookmarks.LastFailure());
            EXPECT_EQ(bookmarks.LastFailure()->step, entry.step);
            EXPECT_EQ(bookmarks.LastFailure()->problem, vt::BookmarkProblem::NotRegular);
            const QString text = bookmarks.LastFailure()->Text();
            EXPECT_TRUE(text.contains(QStringLiteral("\"bookmark.dat%1\" is not a regular file")
                                          .arg(QString::fromLatin1(entry.suffix))))
                << qPrintable(text);
            EXPECT_EQ(bookmarks.Clear(), false);
            // The guard also keeps Raw() away from an irregular bookmark file: it uses a plain
            // QFile, which would wait on a FIFO and never reach the end of /dev/zero.
            if (*entry.suffix) {
                EXPECT_EQ(Raw(), before);
            }
            EXPECT_EQ(ReadRaw(outside), outsideBefore); // never written, never created
            // exists() follows links and is false for a dangling one, hence the separate
            // isSymLink() test.
            EXPECT_TRUE(QFileInfo(at).isSymLink() || QFileInfo(at).exists()); // left alone
        }
    }
}

// A rewrite keeps the file's permission bits (a private file stays private), also over a
// temporary file left by an earlier run with a wider mode.
TEST_F(BookmarkFile, RewriteKeepsTheFilesMode)
{
    for (const mode_t mode : {0600, 0640, 0644, 0660, 0666}) {
        SCOPED_TRACE(mode);
        WriteRaw(Path(), Bytes({Ref("A")}));
        // Set explicitly after writing, since the umask, or the mode left by the previous round,
        // would otherwise decide the permissions.
        ASSERT_EQ(::chmod(QFile::encodeName(Path()), mode), 0);
        WriteRaw(file.TempPath(), "left over");
        // The leftover is open to everyone. If the rewrite reused it without setting its mode, the
        // rename would carry 0666 over to the bookmark file, and the 0600 round would fail.
        ASSERT_EQ(::chmod(QFile::encodeName(file.TempPath()), 0666), 0);
        ASSERT_TRUE(file.AddEntry(Ref("B")));
        EXPECT_EQ(ModeOf(Path()) & 07777, mode);
        ASSERT_EQ(file.RemoveEntry(QStringLiteral("A")), RemoveResult::Done);
        EXPECT_EQ(ModeOf(Path()) & 07777, mode);
        ASSERT_TRUE(file.Clear());
        EXPECT_EQ(ModeOf(Path()) & 07777, mode);
        EXPECT_FALSE(TempExists());
    }
}

// A read-only bookmark file is reported, never replaced by a writable one.
TEST_F(BookmarkFile, ReadOnlyFileIsReportedNotReplaced)
{
    const QByteArray before = Bytes({Ref("A")});
    WriteRaw(Path(), before);
    // A rename needs write permission on the folder, not on the file it replaces, so a rewrite
    // through a temporary file would succeed here unless the mode is looked at.
    ASSERT_EQ(::chmod(QFile::encodeName(Path()), 0444), 0);
    EXPECT_FALSE(file.AddEntry(Ref("B")));
    ASSERT_TRUE(file.LastFailure());
    EXPECT_EQ(file.LastFailure()->problem, vt::BookmarkProblem::ReadOnly);
    EXPECT_TRUE(
        file.LastFailure()->Text().contains(QStringLiteral("\"bookmark.dat\" is read-only")))
        << qPrintable(file.LastFailure()->Text());
    // Failed, unlike AbsentOrEmpty, says that there were records but the change could not be made.
    EXPECT_EQ(file.RemoveEntry(QStringLiteral("A")), RemoveResult::Failed);
    EXPECT_FALSE(file.Clear());
    EXPECT_EQ(Raw(), before);
    EXPECT_EQ(ModeOf(Path()) & 07777, 0444u);
    EXPECT_FALSE(TempExists());
    EXPECT_EQ(file.ReadAllLabels(), QStringList{QStringLiteral("A")}); // still readable
}

// A missing folder is made (private) by the first change; when it cannot be made, the message
// gives that reason, not a lock file that is missing.
TEST_F(BookmarkFile, AMissingFolderIsMadeOrItsReasonNamed)
{
    // Two levels are missing, `share` and `vantorel` below it; both must be created, each with
    // mode 0700.
    const QString folder = dir.File(QStringLiteral("share/vantorel"));
    CBookmarkFile made(folder);
    ASSERT_TRUE(made.AddEntry(Ref("A")));
    // New files are the owner's to read and write (the next copy of the program opens the lock
    // for writing too).
    EXPECT_EQ(ModeOf(made.Path()) & 0600, 0600u);
    // Also shows that the lock file remains after the change, as ModeOf gives 0 for a missing
    // entry. Only the owner's two bits are compared; the others are left open.
    EXPECT_EQ(ModeOf(made.LockPath()) & 0600, 0600u);
    EXPECT_EQ(ModeOf(folder) & 07777, 0700u);
    EXPECT_EQ(ModeOf(dir.File(QStringLiteral("share"))) & 07777, 0700u);

    WriteRaw(dir.File(QStringLiteral("file")), "not a folder");
    const QString blocked = dir.File(QStringLiteral("file/vantorel"));
    CBookmarkFile cannot(blocked);
    EXPECT_FALSE(cannot.AddEntry(Ref("A")));
    ASSERT_TRUE(cannot.LastFailure());
    // The failure must come from making the folder. Going on to the lock would fail as well, but
    // with a message about the wrong file.
    EXPECT_EQ(cannot.LastFailure()->step, vt::BookmarkStep::NoFolder);
    EXPECT_EQ(cannot.LastFailure()->error, ENOTDIR);
    const QString text = cannot.LastFailure()->Text();
    // The part of the path that is wrong: the file where a folder belongs.
    EXPECT_TRUE(text.contains(u'"' + dir.File(QStringLiteral("file")) + u'"')) << qPrintable(text);
    EXPECT_TRUE(text.contains(qt_error_string(ENOTDIR))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("lock"))) << qPrintable(text);
}

// A failed flush of the folder comes after the rename: the change has taken effect and
// cannot be taken back, so it is reported as done.
TEST_F(BookmarkFile, FolderFlushFailureAfterTheRenameStillCounts)
{
    WriteRaw(Path(), Bytes({Ref("A")}));
    FaultyFileOps ops;
    ops.fault = FaultyFileOps::Fault{Call::FSyncFolder, 1, EIO};
    CBookmarkFile faulty(dir.Path(), ops);
    EXPECT_TRUE(faulty.AddEntry(Ref("B")));
    // Confirms that the folder flush was really attempted; without this, the test would also pass
    // if the fault were never reached.
    EXPECT_EQ(ops.calls[size_t(Call::FSyncFolder)], 1);
    EXPECT_EQ(Raw(), Bytes({Ref("B"), Ref("A")}));
}

// A change made by another copy of the program while a rewrite is under way must wait for it:
// otherwise the rewrite's rename would drop the other copy's record.
TEST_F(BookmarkFile, ChangeWaitsForTheLockHeldByAnotherRewrite)
{
    WriteRaw(Path(), Bytes({Ref("A")}));
    FaultyFileOps ops;
    CBookmarkFile first(dir.Path(), ops);
    CBookmarkFile second(dir.Path());
    // Kept short because the wait cannot succeed: the second add runs inside the first one's hook,
    // on the same thread, and the first cannot release its lock until the hook returns.
    second.SetLockTimeout(std::chrono::milliseconds(50));
    // Starts as true so that a hook that never ran fails the check below.
    bool secondResult = true;
    // Takes effect although `first` already exists, because `first` works on this same `ops`
    // object; `ops` must therefore outlive it.
    ops.beforeRename = [&] { secondResult = second.AddEntry(Ref("S")); };

    ASSERT_TRUE(first.AddEntry(Ref("F")));
    EXPECT_FALSE(secondResult);
    ASSERT_TRUE(second.LastFailure());
    EXPECT_EQ(second.LastFailure()->step, vt::BookmarkStep::Lock);
    EXPECT_TRUE(second.LastFailure()->Text().contains(QStringLiteral("another copy")));
    EXPECT_EQ(Raw(), Bytes({Ref("F"), Ref("A")}));

    ops.beforeRename = nullptr;
    // The first rewrite has finished and released the lock, so the same object now succeeds, and
    // it adds to the file as the first one left it.
    ASSERT_TRUE(second.AddEntry(Ref("S")));
    EXPECT_EQ(Raw(), Bytes({Ref("S"), Ref("F"), Ref("A")}));
}

TEST_F(BookmarkFile, TwoWritersAtOnceLoseNoRecord)
{
    constexpr int kPerWriter = 60;
    std::atomic<int> failures = 0;
    const auto writer = [&](char tag) {
        // Each thread has its own object, so only the lock file keeps them apart. Both run in one
        // process, so the lock must hold between objects, which a lock owned by the process as a
        // whole would not do.
        CBookmarkFile own(dir.Path());
        // Generous, so that waiting for the other writer's many rewrites is not mistaken for a
        // failure.
        own.SetLockTimeout(std::chrono::seconds(60));
        for (int i = 0; i < kPerWriter; ++i) {
            // The tag and number make each label unique (a0 to a59, b0 to b59), so no add replaces
            // an earlier record and a missing label means a lost one.
            if (!own.AddEntry(Ref(QByteArray(1, tag) + QByteArray::number(i))))
                ++failures;
        }
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    a.join();
    b.join();

    EXPECT_EQ(failures, 0);
    const std::optional<QStringList> labels = file.ReadAllLabels();
    ASSERT_TRUE(labels);
    EXPECT_EQ(labels->size(), 2 * kPerWriter);
    // Checks that the labels are present but not their order, which depends on how the two threads
    // interleave.
    for (char tag : {'a', 'b'}) {
        for (int i = 0; i < kPerWriter; ++i)
            EXPECT_TRUE(labels->contains(QChar::fromLatin1(tag) + QString::number(i)));
    }
    // 120 records of 76 bytes make 9120; a duplicate or a lost record would change the total.
    EXPECT_EQ(file.GetLength(), 2 * kPerWriter * ScreenRef::kSize);
}

} // namespace
