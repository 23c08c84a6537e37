// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// The home screen's Bookmark and History buttons and drop-down lists.

#include "HomeFixture.h"
#include "res/Ids.h"

#include "app/HomeDlg.h"
#include "country/CountryDlg.h"
#include "data/Text.h"
#include "marks/BookmarkFile.h"
#include "platform/Input.h"
#include "platform/TestAccess.h"
#include "support/ControlText.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace vt::test {
namespace {

MessageBoxRecord Box(const char* text, const char* caption, MbButtons buttons, MbIcon icon)
{
    return {QString::fromUtf8(text), QString::fromUtf8(caption), buttons, icon};
}

void ExpectBoxes(const MessageBoxLog& log, const std::vector<MessageBoxRecord>& expected)
{
    ASSERT_EQ(log.Boxes().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.Boxes()[i].text, expected[i].text) << "box " << i;
        EXPECT_EQ(log.Boxes()[i].caption, expected[i].caption) << "box " << i;
        EXPECT_EQ(log.Boxes()[i].buttons, expected[i].buttons) << "box " << i;
        EXPECT_EQ(log.Boxes()[i].icon, expected[i].icon) << "box " << i;
    }
}

const MessageBoxRecord kAreYouSureBookmarks =
    Box("Are you sure?", "Bookmarks", MbButtons::OkCancel, MbIcon::Information);

class HomeMarks : public ::testing::Test
{
protected:
    HomeFolder folder;
    MessageBoxLog boxes;
    std::optional<CHomeDlg> home;

    // Bookmarks written before the home screen starts, oldest first.
    void Bookmark(const ScreenRef& ref)
    {
        CBookmarkFile file(folder.Path());
        ASSERT_TRUE(file.AddEntry(ref));
    }
    qint64 FileSize() const
    {
        return QFileInfo(folder.File(QStringLiteral("bookmark.dat"))).size();
    }

    CListBox& Bookmarks() { return *home->ListBox(id::ctl::BookmarkList); }
    CListBox& History() { return *home->ListBox(id::ctl::HistoryList); }
    void TapRow(CListBox& list, int row) { input::Tap(RowPoint(list, row)); }

    void Run(const std::function<void()>& work)
    {
        home.emplace();
        RunModal(*home, work);
    }
};

TEST_F(HomeMarks, ButtonsSayNoEntriesWhileTheirListIsEmpty)
{
    struct Case
    {
        int command;
        const char* caption;
        int otherList;
    };
    const Case cases[] = {
        {id::cmd::HomeBookmark, "Bookmarks", id::ctl::HistoryList},
        {id::cmd::HomeHistory, "History", id::ctl::BookmarkList},
    };
    Run([&] {
        EXPECT_EQ(Bookmarks().GetCount(), 0); // no bookmark file
        for (const Case& c : cases) {
            boxes.Clear();
            home->ListBox(c.otherList)->Show();
            home->PerformCommand(c.command);
            ExpectBoxes(boxes, {Box("No entries.", c.caption, MbButtons::Ok, MbIcon::Exclamation)});
            EXPECT_FALSE(Bookmarks().IsVisible()) << c.caption;
            EXPECT_FALSE(History().IsVisible()) << c.caption;
        }
    });
}

TEST_F(HomeMarks, BookmarkListComesFromTheFileAndClearAllAsksFirst)
{
    Bookmark(ScreenRef::Make("AA - Swaziland", 0, ScreenRef::kCountryPage, 0));
    Bookmark(ScreenRef::Make("BA - Albania : Location", 1, 120, 30));
    Run([&] {
        EXPECT_EQ(Rows(Bookmarks()),
                  (QStringList{QStringLiteral("Bookmarks"), QStringLiteral("---Clear All---"),
                               QStringLiteral("BA - Albania : Location"),
                               QStringLiteral("AA - Swaziland")}));
        EXPECT_FALSE(Bookmarks().IsVisible());

        // The button drops the list down with its title selected and focused, and hides the other.
        History().Show();
        home->PerformCommand(id::cmd::HomeBookmark);
        EXPECT_TRUE(Bookmarks().IsVisible());
        EXPECT_FALSE(History().IsVisible());
        EXPECT_EQ(Bookmarks().GetCurSel(), 0);
        EXPECT_TRUE(Bookmarks().HasFocus());
        // The button again hides it.
        home->PerformCommand(id::cmd::HomeBookmark);
        EXPECT_FALSE(Bookmarks().IsVisible());

        // The title row only hides the list.
        home->PerformCommand(id::cmd::HomeBookmark);
        TapRow(Bookmarks(), 0);
        EXPECT_FALSE(Bookmarks().IsVisible());
        EXPECT_TRUE(boxes.Boxes().empty());

        // Clear All, answered Cancel: nothing changes.
        boxes.SetDefaultAnswer(IDCANCEL);
        home->PerformCommand(id::cmd::HomeBookmark);
        TapRow(Bookmarks(), 1);
        ExpectBoxes(boxes, {kAreYouSureBookmarks});
        EXPECT_FALSE(Bookmarks().IsVisible());
        EXPECT_EQ(Bookmarks().GetCount(), 4);
        EXPECT_EQ(FileSize(), 2 * ScreenRef::kSize);

        // Answered OK: no rows left, the file empty, and the button then finds no entries.
        boxes.Clear();
        boxes.SetDefaultAnswer(IDOK);
        home->PerformCommand(id::cmd::HomeBookmark);
        TapRow(Bookmarks(), 1);
        EXPECT_EQ(Bookmarks().GetCount(), 0);
        EXPECT_EQ(FileSize(), 0);
        home->PerformCommand(id::cmd::HomeBookmark);
        ExpectBoxes(boxes,
                    {kAreYouSureBookmarks,
                     Box("Bookmark cleared.", "Bookmarks", MbButtons::Ok, MbIcon::Information),
                     Box("No entries.", "Bookmarks", MbButtons::Ok, MbIcon::Exclamation)});
        EXPECT_EQ(home->History().Count(), 0);
    });
}

TEST_F(HomeMarks, ClearAllThatCannotRewriteTheFileSaysSoAndKeepsTheBookmarks)
{
    Bookmark(ScreenRef::Make("AA - Swaziland", 0, ScreenRef::kCountryPage, 0));
    const QByteArray before = [&] {
        QFile file(folder.File(QStringLiteral("bookmark.dat")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    Run([&] {
        // A folder where the rewrite's lock file belongs makes every rewrite fail.
        QFile::remove(folder.File(QStringLiteral("bookmark.dat.lock")));
        ASSERT_TRUE(QDir(folder.Path()).mkdir(QStringLiteral("bookmark.dat.lock")));
        home->PerformCommand(id::cmd::HomeBookmark);
        TapRow(Bookmarks(), 1);
        ASSERT_EQ(boxes.Boxes().size(), 2u);
        EXPECT_EQ(boxes.Boxes()[1].caption, QStringLiteral("Bookmarks"));
        EXPECT_EQ(boxes.Boxes()[1].icon, MbIcon::Stop);
        EXPECT_FALSE(boxes.Boxes()[1].text.isEmpty());
        EXPECT_EQ(Bookmarks().GetCount(), 3);
    });
    QFile file(folder.File(QStringLiteral("bookmark.dat")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(HomeMarks, BookmarkThatCannotBeLocatedGivesTheErrorAndOpensNothing)
{
    struct Case
    {
        const char* name;
        std::int32_t countryIndex;
        bool deleteFile;
    };
    const Case cases[] = {
        {"file deleted while running", 1, true},
        {"country beyond the list", 30, false},
        {"negative country", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(folder.File(QStringLiteral("bookmark.dat")));
        Bookmark(ScreenRef::Make("ZZ - Somewhere", c.countryIndex, ScreenRef::kCountryPage, 0));
        boxes.Clear();
        Run([&] {
            if (c.deleteFile) {
                ASSERT_TRUE(QFile::remove(folder.File(QStringLiteral("bookmark.dat"))));
            }
            home->PerformCommand(id::cmd::HomeBookmark);
            TapRow(Bookmarks(), 2);
            ExpectBoxes(boxes, {Box("Error in locating bookmarked information.",
                                    "Bookmarks - Error", MbButtons::Ok, MbIcon::Stop)});
            EXPECT_EQ(Bookmarks().GetCount(), 3);
            EXPECT_FALSE(Bookmarks().IsVisible());
            EXPECT_EQ(History().GetCount(), 0);
            EXPECT_EQ(Device::Instance().Front(), &*home);
        });
    }
}

TEST_F(HomeMarks, EscapeClosesADroppedDownListAndOnlyThenEndsTheScreen)
{
    Bookmark(ScreenRef::Make("AA - Swaziland", 0, ScreenRef::kCountryPage, 0));
    Run([&] {
        for (const int list : {id::ctl::BookmarkList, id::ctl::HistoryList}) {
            if (History().GetCount() == 0) {
                for (const char* row : {"History", "---Clear All---", "AA - Swaziland"})
                    History().AddString(QString::fromUtf8(row));
            }
            home->PerformCommand(list == id::ctl::BookmarkList ? id::cmd::HomeBookmark
                                                               : id::cmd::HomeHistory);
            ASSERT_TRUE(home->ListBox(list)->IsVisible()) << list;
            input::Key(vk::Escape);
            EXPECT_FALSE(home->ListBox(list)->IsVisible()) << list;
            EXPECT_FALSE(TestAccess::IsEnding(*home)) << list;
            EXPECT_EQ(Device::Instance().Front(), &*home) << list;
        }
        EXPECT_TRUE(boxes.Boxes().empty());
        // With no list shown, Escape ends the program as before.
        input::Key(vk::Escape);
        EXPECT_TRUE(TestAccess::IsEnding(*home));
    });
}

TEST_F(HomeMarks, DashSelectsClearAllAndEnterChoosesIt)
{
    Bookmark(ScreenRef::Make("AA - Swaziland", 0, ScreenRef::kCountryPage, 0));
    Run([&] {
        home->PerformCommand(id::cmd::HomeBookmark);
        ASSERT_TRUE(Bookmarks().HasFocus());
        input::Type(QStringLiteral("-"));
        EXPECT_EQ(Bookmarks().GetCurSel(), 1);
        EXPECT_TRUE(Bookmarks().IsVisible());
        EXPECT_TRUE(boxes.Boxes().empty());
        input::Key(vk::Enter);
        ExpectBoxes(boxes, {kAreYouSureBookmarks, Box("Bookmark cleared.", "Bookmarks",
                                                      MbButtons::Ok, MbIcon::Information)});
        EXPECT_EQ(FileSize(), 0);
    });
}

// A second copy of the program rewrites the file while this one shows its list: each row opens
// its own record or says it is gone, never another page, and Clear All clears what was shown.
TEST_F(HomeMarks, RowsFindTheirOwnRecordAfterAnotherCopyRewroteTheFile)
{
    const auto page = [](const char* label, int index) {
        return ScreenRef::Make(label, index, ScreenRef::kCountryPage, 0);
    };
    Bookmark(page("BA - Albania", 1));
    Bookmark(page("CA - Brazil", 2)); // rows: 2 Brazil, 3 Albania
    Run([&] {
        CBookmarkFile other(folder.Path());
        ASSERT_TRUE(other.AddEntry(page("DA - Chad", 3)));
        ASSERT_TRUE(other.AddEntry(page("EA - Denmark", 4)));
        ASSERT_EQ(other.RemoveEntry(QStringLiteral("CA - Brazil")), RemoveResult::Done);
        // The file: Denmark, Chad, Albania; the list still shows Brazil and Albania.

        int opened = -1;
        WhenFront(id::dlg::Country, [&](CDialog& screen) {
            opened = static_cast<CCountryDlg&>(screen).CountryIndex();
            screen.PerformOK();
        });
        home->PerformCommand(id::cmd::HomeBookmark);
        TapRow(Bookmarks(), 3);
        ASSERT_EQ(opened, 1);
        EXPECT_TRUE(boxes.Boxes().empty());

        opened = -1;
        home->PerformCommand(id::cmd::HomeBookmark);
        TapRow(Bookmarks(), 2);
        input::ProcessEvents(20);
        EXPECT_EQ(opened, -1);
        EXPECT_EQ(Device::Instance().Front(), &*home);
        ExpectBoxes(boxes, {Box("Error in locating bookmarked information.", "Bookmarks - Error",
                                MbButtons::Ok, MbIcon::Stop)});
        boxes.Clear();

        home->PerformCommand(id::cmd::HomeBookmark);
        TapRow(Bookmarks(), 1);
        ExpectBoxes(boxes, {kAreYouSureBookmarks, Box("Bookmark cleared.", "Bookmarks",
                                                      MbButtons::Ok, MbIcon::Information)});
        EXPECT_EQ(Bookmarks().GetCount(), 0);
        EXPECT_EQ(CBookmarkFile(folder.Path()).ReadAllLabels(),
                  (QStringList{QStringLiteral("EA - Denmark"), QStringLiteral("DA - Chad")}));
    });
}

// An installed program whose folder still holds the bookmark file of an earlier version, while
// the user data folder holds one too: the user data folder's is used, a message names both, and
// the other file is never touched.
TEST(HomeBookmarkPlace, BothPlacesHoldAFile)
{
    TempDir root;
    const QString program = root.File(QStringLiteral("bin"));
    const QString installed = root.File(QStringLiteral("share/vantorel"));
    const QString user = root.File(QStringLiteral("home/vantorel"));
    for (const QString& folder : {program, installed, user})
        ASSERT_TRUE(QDir().mkpath(folder));
    MakeFixtureDb(installed, HomeSource(), QStringLiteral("Home"));
    ASSERT_TRUE(CBookmarkFile(program).AddEntry(
        ScreenRef::Make("AA - Swaziland", 0, ScreenRef::kCountryPage, 0)));
    ASSERT_TRUE(CBookmarkFile(user).AddEntry(
        ScreenRef::Make("BA - Albania", 1, ScreenRef::kCountryPage, 0)));
    QFile earlier(program + u"/bookmark.dat");
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray earlierBytes = earlier.readAll();
    earlier.close();
    ScopedDataPlaces places({program, installed, user, root.File(QStringLiteral("run"))});

    MessageBoxLog boxes;
    boxes.SetDefaultAnswer(IDOK);
    CHomeDlg home;
    RunModal(home, [&] {
        ExpectBoxes(boxes, {{QStringLiteral("Bookmarks are kept in \"%1/bookmark.dat\". The "
                                            "bookmark file \"%2/bookmark.dat\" beside the program "
                                            "is not used and stays as it is.")
                                 .arg(user, program),
                             QStringLiteral("Bookmarks"), MbButtons::Ok, MbIcon::Information}});
        CListBox& bookmarks = *home.ListBox(id::ctl::BookmarkList);
        EXPECT_EQ(Rows(bookmarks),
                  (QStringList{QStringLiteral("Bookmarks"), QStringLiteral("---Clear All---"),
                               QStringLiteral("BA - Albania")}));
        // Clear All changes the file in use only.
        home.PerformCommand(id::cmd::HomeBookmark);
        input::Tap(RowPoint(bookmarks, 1));
        EXPECT_EQ(QFileInfo(user + u"/bookmark.dat").size(), 0);
    });
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), earlierBytes);
}

} // namespace
} // namespace vt::test
