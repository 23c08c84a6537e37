// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// The bookmark file among hostile entries: a temporary file that is another file's second name,
// and a bookmark file far larger than anything the program writes.
#include "marks/BookmarkFile.h"

#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <initializer_list>

namespace {

using vt::BookmarkProblem;
using vt::CBookmarkFile;
using vt::RemoveResult;
using vt::ScreenRef;

ScreenRef Ref(const QByteArray& label)
{
    return ScreenRef::Make(label, 1, -1, 0);
}

QByteArray Bytes(std::initializer_list<ScreenRef> refs)
{
    QByteArray out;
    for (const ScreenRef& r : refs)
        out.append(r.Bytes().data(), ScreenRef::kSize);
    return out;
}

QByteArray ReadRaw(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

void WriteRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

bool HardLink(const QString& target, const QString& name)
{
    return ::link(QFile::encodeName(target).constData(), QFile::encodeName(name).constData()) == 0;
}

// A "bookmark.dat.temp" that is a second name of the bookmark file itself, or of a file outside
// the folder: the change is refused with a message, and neither file loses a byte.
TEST(BookmarkHostile, AHardLinkedTemporaryFileIsRefusedAndNothingIsTruncated)
{
    vt::test::TempDir dir;
    const QString folder = dir.File(QStringLiteral("marks"));
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
    CBookmarkFile file(folder);
    const QString outside = dir.File(QStringLiteral("outside.txt"));
    const QByteArray before = Bytes({Ref("A"), Ref("B"), Ref("C")});
    for (const bool toItself : {true, false}) {
        SCOPED_TRACE(toItself ? "a link to bookmark.dat" : "a link to a file outside");
        WriteRaw(file.Path(), before);
        WriteRaw(outside, "a file of the user's");
        QFile::remove(file.TempPath());
        ASSERT_TRUE(HardLink(toItself ? file.Path() : outside, file.TempPath()));

        EXPECT_FALSE(file.AddEntry(Ref("D")));
        ASSERT_TRUE(file.LastFailure());
        EXPECT_EQ(file.LastFailure()->step, vt::BookmarkStep::CreateTemp);
        EXPECT_EQ(file.LastFailure()->problem, BookmarkProblem::HardLink);
        const QString text = file.LastFailure()->Text();
        EXPECT_TRUE(text.contains(QStringLiteral("\"bookmark.dat.temp\" is a second name")))
            << qPrintable(text);
        EXPECT_EQ(file.RemoveEntry(QStringLiteral("A")), RemoveResult::Failed);
        EXPECT_FALSE(file.Clear());

        EXPECT_EQ(ReadRaw(file.Path()), before);
        EXPECT_EQ(ReadRaw(outside), QByteArray("a file of the user's"));
        EXPECT_TRUE(QFile::exists(file.TempPath())); // not ours to remove
    }
    // Once the link is gone, a change works again.
    ASSERT_TRUE(QFile::remove(file.TempPath()));
    ASSERT_TRUE(file.AddEntry(Ref("D")));
    EXPECT_EQ(ReadRaw(file.Path()), Bytes({Ref("D"), Ref("A"), Ref("B"), Ref("C")}));
    EXPECT_EQ(ReadRaw(outside), QByteArray("a file of the user's"));
}

// A temporary file left behind by an earlier run (a regular file of ours with one name) is
// replaced by a fresh one.
TEST(BookmarkHostile, ALeftOverTemporaryFileIsReplaced)
{
    vt::test::TempDir dir;
    CBookmarkFile file(dir.Path());
    WriteRaw(file.Path(), Bytes({Ref("A")}));
    WriteRaw(file.TempPath(), QByteArray(5000, 'x'));
    ASSERT_TRUE(file.AddEntry(Ref("B")));
    EXPECT_EQ(ReadRaw(file.Path()), Bytes({Ref("B"), Ref("A")}));
    EXPECT_FALSE(QFile::exists(file.TempPath()));
}

// A bookmark file of 7.6 GB (sparse): only the records a reader takes are read; a change that
// would have to carry the rest over is refused and the file keeps every byte; Clear still works.
TEST(BookmarkHostile, AHugeFileIsReadOnlyUpToTheLimitAndNeverCut)
{
    vt::test::TempDir dir;
    CBookmarkFile file(dir.Path());
    const qint64 size = qint64(100'000'000) * ScreenRef::kSize;
    {
        QFile f(file.Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray first = Bytes({Ref("First")});
        ASSERT_EQ(f.write(first), first.size());
        if (!f.resize(size))
            GTEST_SKIP() << "the file system holds no sparse file of " << size << " bytes";
    }
    const std::optional<QStringList> labels = file.ReadAllLabels();
    ASSERT_TRUE(labels);
    ASSERT_EQ(labels->size(), CBookmarkFile::kMaxRecords);
    EXPECT_EQ(labels->front(), QStringLiteral("First"));
    EXPECT_EQ(file.ReadEntry(3).Label(), QStringLiteral("First"));

    EXPECT_FALSE(file.AddEntry(Ref("New")));
    ASSERT_TRUE(file.LastFailure());
    EXPECT_EQ(file.LastFailure()->problem, BookmarkProblem::TooLarge);
    EXPECT_TRUE(file.LastFailure()->Text().contains(QStringLiteral("more than 34304 bookmarks")))
        << qPrintable(file.LastFailure()->Text());
    EXPECT_EQ(file.RemoveEntry(QStringLiteral("First")), RemoveResult::Failed);
    EXPECT_EQ(QFileInfo(file.Path()).size(), size);
    EXPECT_EQ(file.ReadEntry(3).Label(), QStringLiteral("First"));
    EXPECT_FALSE(QFile::exists(file.TempPath()));

    // Exactly the limit is still changed as before.
    WriteRaw(file.Path(), Bytes({Ref("First")}).repeated(CBookmarkFile::kMaxRecords));
    ASSERT_TRUE(file.AddEntry(Ref("First")));
    EXPECT_EQ(file.ReadAllLabels(), QStringList{QStringLiteral("First")});

    WriteRaw(file.Path(), QByteArray());
    ASSERT_TRUE(QFile(file.Path()).resize(size));
    ASSERT_TRUE(file.Clear());
    EXPECT_EQ(QFileInfo(file.Path()).size(), 0);
}

// A bookmark folder below a loop of symbolic links (XDG_DATA_HOME pointing into one): the
// message names the folder that is wrong, not the lock file inside it.
TEST(BookmarkHostile, AFolderInALoopOfLinksIsNamed)
{
    vt::test::TempDir dir;
    const QString loop = dir.File(QStringLiteral("loop"));
    ASSERT_TRUE(QFile::link(loop, loop));
    CBookmarkFile file(loop + QStringLiteral("/vantorel"));
    EXPECT_EQ(file.ReadAllLabels(), std::nullopt);
    EXPECT_FALSE(file.AddEntry(Ref("A")));
    ASSERT_TRUE(file.LastFailure());
    EXPECT_EQ(file.LastFailure()->step, vt::BookmarkStep::NoFolder);
    EXPECT_EQ(file.LastFailure()->filePath, loop);
    const QString text = file.LastFailure()->Text();
    EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(loop))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("lock"))) << qPrintable(text);
}

} // namespace
