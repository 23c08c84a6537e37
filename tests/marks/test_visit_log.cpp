// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "marks/VisitLog.h"

#include "data/Text.h"
#include "platform/Dialog.h"
#include "support/FaultyFileOps.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

namespace {

using vt::CListBox;
using vt::CVisitLog;
using vt::ScreenRef;

constexpr int kCountryDialog = 129;
constexpr int kBookmarkListId = 1023;
constexpr int kHistoryListId = 1025;

ScreenRef Ref(const QByteArray& label, int country = 1, int offset = -1, int length = 0)
{
    return ScreenRef::Make(label, country, offset, length);
}

QString S(const char* text)
{
    return QString::fromLatin1(text);
}

QStringList Rows(const CListBox& list)
{
    QStringList rows;
    for (int i = 0; i < list.GetCount(); ++i)
        rows.append(list.GetText(i));
    return rows;
}

void SetRows(CListBox& list, const QStringList& rows)
{
    list.ResetContent();
    for (const QString& row : rows)
        list.AddString(row);
}

QStringList StoreLabels(const vt::HistoryStore& store)
{
    QStringList labels;
    for (const vt::ScreenRef& entry : store.Entries())
        labels.append(entry.Label());
    labels.sort();
    return labels;
}

QByteArray ReadRaw(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// The country screen's dialog gives the two real list controls (1023 and 1025).
class VisitLog : public ::testing::Test
{
protected:
    vt::test::TempDir dir;
    vt::CDialog screen{kCountryDialog};
    CListBox& bookmarks = *screen.ListBox(kBookmarkListId);
    CListBox& history = *screen.ListBox(kHistoryListId);
    vt::HistoryStore store;
    CVisitLog log{dir.Path()};

    QString BookmarkPath() const { return dir.File(QStringLiteral("bookmark.dat")); }
};

TEST_F(VisitLog, FirstVisitBuildsTheHistoryList)
{
    EXPECT_TRUE(log.AddHistory(Ref("AF - Afghanistan", 0), history, store));
    EXPECT_EQ(Rows(history),
              QStringList({S("History"), S("---Clear All---"), S("AF - Afghanistan")}));
    EXPECT_EQ(store.Count(), 1);
    EXPECT_EQ(store.Entries()[0], Ref("AF - Afghanistan", 0));
}

TEST_F(VisitLog, RevisitMovesTheRowAndKeepsTheStoredEntry)
{
    log.AddHistory(Ref("X", 1, 10, 1), history, store);
    log.AddHistory(Ref("Y", 2), history, store);
    log.AddHistory(Ref("X", 9, 90, 9), history, store); // same label, other fields
    EXPECT_EQ(Rows(history), QStringList({S("History"), S("---Clear All---"), S("X"), S("Y")}));
    EXPECT_EQ(store.Count(), 2);
    EXPECT_EQ(store.EntryFor("X"), Ref("X", 1, 10, 1));
}

TEST_F(VisitLog, TwentyOneVisitsEvictTheOldest)
{
    for (int i = 1; i <= 21; ++i)
        log.AddHistory(Ref("visit " + QByteArray::number(i), i), history, store);

    EXPECT_EQ(store.Count(), 20);
    EXPECT_EQ(history.GetCount(), 22);
    EXPECT_EQ(history.GetText(2), S("visit 21"));
    EXPECT_EQ(history.GetText(21), S("visit 2"));
    EXPECT_EQ(history.FindStringExact(-1, S("visit 1")), -1);
    EXPECT_FALSE(store.Find("visit 1"));
    // Every row has its entry, and only those.
    QStringList shown = Rows(history).mid(2);
    shown.sort();
    EXPECT_EQ(StoreLabels(store), shown);

    // Revisiting the oldest of a full history moves it up and evicts nothing.
    const std::vector<vt::ScreenRef> before(store.Entries().begin(), store.Entries().end());
    log.AddHistory(Ref("visit 2", 2), history, store);
    EXPECT_EQ(history.GetCount(), 22);
    EXPECT_EQ(history.GetText(2), S("visit 2"));
    EXPECT_EQ(history.GetText(21), S("visit 3"));
    EXPECT_TRUE(std::ranges::equal(store.Entries(), before));

    // The entry that gives way is the one behind the oldest row, wherever it is stored.
    log.AddHistory(Ref("visit 22", 22), history, store);
    EXPECT_EQ(store.Count(), 20);
    EXPECT_FALSE(store.Find("visit 3"));
    EXPECT_TRUE(store.Find("visit 2"));
    shown = Rows(history).mid(2);
    shown.sort();
    EXPECT_EQ(StoreLabels(store), shown);
}

TEST_F(VisitLog, LabelsDifferingInCase)
{
    // The lists match rows without regard to case, the store and the file byte for byte.
    log.AddHistory(Ref("AF - Afghanistan"), history, store);
    log.AddHistory(Ref("af - afghanistan"), history, store);
    EXPECT_EQ(Rows(history),
              QStringList({S("History"), S("---Clear All---"), S("af - afghanistan")}));
    EXPECT_EQ(store.Count(), 2);

    SetRows(bookmarks, {S("Bookmarks"), S("---Mark this---")});
    ASSERT_TRUE(log.AddBookmark(Ref("AF - Afghanistan"), bookmarks));
    ASSERT_TRUE(log.AddBookmark(Ref("af - afghanistan"), bookmarks));
    EXPECT_EQ(Rows(bookmarks).mid(2), QStringList({S("---Clear All---"), S("af - afghanistan")}));
    EXPECT_EQ(log.BookmarkFile().ReadAllLabels(),
              QStringList({S("af - afghanistan"), S("AF - Afghanistan")}));
}

TEST_F(VisitLog, InsertLabelIntoTheBookmarkList)
{
    const struct
    {
        const char* name;
        QStringList before;
        const char* label;
        QStringList after;
    } cases[] = {
        {"no rows", {}, "A", {S("Bookmarks"), S("---Mark this---"), S("---Clear All---"), S("A")}},
        {"fixed rows only",
         {S("Bookmarks"), S("---Mark this---"), S("---Clear All---")},
         "A",
         {S("Bookmarks"), S("---Mark this---"), S("---Clear All---"), S("A")}},
        {"title and mark row only (after Clear All)",
         {S("Bookmarks"), S("---Unmark this---")},
         "A",
         {S("Bookmarks"), S("---Unmark this---"), S("---Clear All---"), S("A")}},
        {"present at row 5 moves to row 3",
         {S("Bookmarks"), S("---Mark this---"), S("---Clear All---"), S("A"), S("B"), S("C")},
         "C",
         {S("Bookmarks"), S("---Mark this---"), S("---Clear All---"), S("C"), S("A"), S("B")}},
        {"a label equal to a fixed row is an entry of its own",
         {S("Bookmarks"), S("---Mark this---"), S("---Clear All---"), S("A")},
         "bookmarks",
         {S("Bookmarks"), S("---Mark this---"), S("---Clear All---"), S("bookmarks"), S("A")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetRows(bookmarks, c.before);
        EXPECT_TRUE(log.InsertLabel(S(c.label), bookmarks, false));
        EXPECT_EQ(Rows(bookmarks), c.after);
    }
}

TEST_F(VisitLog, InsertLabelExtentGrowsAndNeverShrinks)
{
    const QString wide = S("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW - Wide");
    log.InsertLabel(S("i"), history, true);
    const int narrow = history.GetHorizontalExtent();
    EXPECT_EQ(narrow, history.TextExtent(S("i")));
    log.InsertLabel(wide, history, true);
    EXPECT_EQ(history.GetHorizontalExtent(), history.TextExtent(wide));
    log.InsertLabel(S("j"), history, true);
    EXPECT_EQ(history.GetHorizontalExtent(), history.TextExtent(wide));
    EXPECT_GT(history.TextExtent(wide), narrow);
}

TEST_F(VisitLog, AddAndRemoveBookmarkKeepListAndFileInStep)
{
    SetRows(bookmarks, {S("Bookmarks"), S("---Mark this---"), S("---Clear All---")});
    const QByteArray label63(63, 'L');
    ASSERT_TRUE(log.AddBookmark(Ref("X", 3, 30, 3), bookmarks));
    ASSERT_TRUE(log.AddBookmark(Ref(label63, 12, 4096, 77), bookmarks));
    ASSERT_TRUE(log.AddBookmark(Ref("Y", 4), bookmarks));
    EXPECT_EQ(Rows(bookmarks).mid(3), QStringList({S("Y"), QString::fromLatin1(label63), S("X")}));

    // Rows and records line up: ReadEntry(row) gives the record shown at that row.
    EXPECT_EQ(log.BookmarkFile().ReadEntry(4), Ref(label63, 12, 4096, 77));
    EXPECT_EQ(log.BookmarkFile().ReadEntry(5), Ref("X", 3, 30, 3));

    log.UpdateMarkRow(QString::fromLatin1(label63), bookmarks);
    EXPECT_EQ(bookmarks.GetText(1), S("---Unmark this---"));
    EXPECT_EQ(bookmarks.GetCount(), 6);

    EXPECT_TRUE(log.RemoveBookmark(QString::fromLatin1(label63), bookmarks));
    EXPECT_EQ(Rows(bookmarks).mid(3), QStringList({S("Y"), S("X")}));
    EXPECT_EQ(log.BookmarkFile().ReadAllLabels(), QStringList({S("Y"), S("X")}));
    log.UpdateMarkRow(QString::fromLatin1(label63), bookmarks);
    EXPECT_EQ(bookmarks.GetText(1), S("---Mark this---"));
    EXPECT_EQ(bookmarks.GetCount(), 5);
}

TEST_F(VisitLog, RemoveBookmarkPutsTheRowBackWhenTheFileIsNotRewritten)
{
    const QStringList rows = {
        S("Bookmarks"), S("---Unmark this---"), S("---Clear All---"), S("A"), S("B"), S("C")};

    // Absent file: nothing to rewrite, no failure to report.
    SetRows(bookmarks, rows);
    EXPECT_FALSE(log.RemoveBookmark(S("B"), bookmarks));
    EXPECT_EQ(Rows(bookmarks), rows);
    EXPECT_FALSE(log.LastFailure());

    // A rename that fails: the row comes back where it was and the cause is reported.
    {
        CVisitLog writer(dir.Path());
        for (const char* label : {"C", "B", "A"})
            ASSERT_TRUE(writer.AddBookmark(Ref(label), bookmarks));
    }
    SetRows(bookmarks, rows);
    const QByteArray before = ReadRaw(BookmarkPath());
    vt::test::FaultyFileOps ops;
    ops.fault = vt::test::FaultyFileOps::Fault{vt::test::FaultyFileOps::Call::Rename, 1, EACCES};
    CVisitLog faulty(dir.Path(), ops);
    EXPECT_FALSE(faulty.RemoveBookmark(S("B"), bookmarks));
    EXPECT_FALSE(faulty.LastResult());
    EXPECT_EQ(Rows(bookmarks), rows);
    EXPECT_EQ(ReadRaw(BookmarkPath()), before);
    ASSERT_TRUE(faulty.LastFailure());
    EXPECT_EQ(faulty.LastFailure()->step, vt::BookmarkStep::Rename);

    // A label without a row changes nothing.
    EXPECT_FALSE(log.RemoveBookmark(S("W"), bookmarks));
    EXPECT_EQ(Rows(bookmarks), rows);
    EXPECT_EQ(ReadRaw(BookmarkPath()), before);
}

TEST_F(VisitLog, AddBookmarkThatCannotBeWrittenLeavesTheList)
{
    const QStringList rows = {S("Bookmarks"), S("---Mark this---"), S("---Clear All---"), S("A")};
    SetRows(bookmarks, rows);
    vt::test::FaultyFileOps ops;
    ops.fault = vt::test::FaultyFileOps::Fault{vt::test::FaultyFileOps::Call::WriteTemp, 1, ENOSPC};
    CVisitLog faulty(dir.Path(), ops);
    EXPECT_FALSE(faulty.AddBookmark(Ref("B"), bookmarks));
    EXPECT_EQ(Rows(bookmarks), rows);
    EXPECT_FALSE(QFile::exists(BookmarkPath()));
    ASSERT_TRUE(faulty.LastFailure());
    EXPECT_TRUE(faulty.LastFailure()->Text().contains(qt_error_string(ENOSPC)));
}

TEST_F(VisitLog, LoadBookmarks)
{
    bookmarks.AddString(S("stale"));
    EXPECT_EQ(log.LoadBookmarks(bookmarks), 1); // absent file
    EXPECT_EQ(bookmarks.GetCount(), 0);

    log.BookmarkFile().Clear();
    EXPECT_EQ(log.LoadBookmarks(bookmarks), 1); // empty file
    EXPECT_EQ(bookmarks.GetCount(), 0);

    const QString wide = S("WWWWWWWWWWWWWWWWWWWWWWWWWW - Wide");
    for (const QString& label : {S("short"), wide, S("mid length")})
        ASSERT_TRUE(log.BookmarkFile().AddEntry(Ref(vt::Narrow(label))));
    EXPECT_EQ(log.LoadBookmarks(bookmarks), 0);
    EXPECT_EQ(Rows(bookmarks), QStringList({S("Bookmarks"), S("---Clear All---"), S("mid length"),
                                            wide, S("short")}));
    EXPECT_EQ(bookmarks.GetHorizontalExtent(), bookmarks.TextExtent(wide));
}

TEST_F(VisitLog, CopyListCopiesRowsAndMeasuresThemAll)
{
    CListBox& target = *screen.ListBox(kHistoryListId);
    // The widest row is a fixed row: every row is measured.
    SetRows(bookmarks, {S("Bookmarks"), S("---Unmark this---"), S("---Clear All---"), S("i")});
    log.CopyList(bookmarks, target);
    EXPECT_EQ(Rows(target), Rows(bookmarks));
    EXPECT_EQ(target.GetHorizontalExtent(), bookmarks.TextExtent(S("---Unmark this---")));

    bookmarks.ResetContent();
    log.CopyList(bookmarks, target);
    EXPECT_EQ(target.GetCount(), 0);
    EXPECT_EQ(target.GetHorizontalExtent(), 0);
}

TEST_F(VisitLog, TogglesShowAtMostOneList)
{
    bookmarks.Hide();
    history.Hide();
    log.ToggleBookmarkList(bookmarks, history);
    EXPECT_TRUE(bookmarks.IsVisible());
    log.ToggleHistoryList(bookmarks, history);
    EXPECT_FALSE(bookmarks.IsVisible());
    EXPECT_TRUE(history.IsVisible());
    log.ToggleHistoryList(bookmarks, history);
    EXPECT_FALSE(bookmarks.IsVisible());
    EXPECT_FALSE(history.IsVisible());
    log.ToggleBookmarkList(bookmarks, history);
    log.ToggleBookmarkList(bookmarks, history);
    EXPECT_FALSE(bookmarks.IsVisible());
}

} // namespace
