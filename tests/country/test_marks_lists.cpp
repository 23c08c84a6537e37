// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// The bookmark and history lists of the country screen: the mark row, Clear All, opening entries,
// and what the user is told when the bookmark file is gone or cannot be rewritten.

#include "res/Ids.h"
#include "test_nav_fixture.h"

#include "data/Text.h"
#include "marks/BookmarkFile.h"
#include "marks/VisitLog.h"
#include "platform/MessageBox.h"
#include "platform/TestAccess.h"

#include <QDir>
#include <QFile>

namespace vt {
// Found by argument-dependent lookup from gtest's comparisons and printers.
bool operator==(const MessageBoxRecord& a, const MessageBoxRecord& b)
{
    // All four fields take part, so a test that expects a box pins its buttons and icon as well as
    // its words.
    return a.text == b.text && a.caption == b.caption && a.buttons == b.buttons && a.icon == b.icon;
}
// Buttons and icon are written as their enum numbers, so a failed comparison still shows a
// difference that lies outside the two texts.
void PrintTo(const MessageBoxRecord& r, std::ostream* os)
{
    *os << '"' << r.text.toStdString() << "\" / \"" << r.caption.toStdString() << "\" "
        << int(r.buttons) << "/" << int(r.icon);
}
} // namespace vt

namespace vt::test {
namespace {

using namespace Qt::StringLiterals;

// The defaults describe a plain notice with one button; questions and errors have to name their
// own buttons and icon.
MessageBoxRecord Box(const QString& text, const QString& caption, MbButtons buttons = MbButtons::Ok,
                     MbIcon icon = MbIcon::Information)
{
    return {text, caption, buttons, icon};
}

// The question put before a bookmark is removed. Clear All asks the same, but there the caption
// depends on the list, so that test builds its own record.
const MessageBoxRecord kSureBookmarks =
    Box(u"Are you sure?"_s, u"Bookmarks"_s, MbButtons::OkCancel, MbIcon::Information);

class CountryMarksTest : public CountryScreenFixture
{
protected:
    // Countries count from 0 in the tests and in ScreenRef but from 1 in the database, hence index
    // + 1. A country without a code is labelled by its name alone: index 2 gives "Neverland", with
    // no dash in front.
    QString PageLabel(int index) const
    {
        const std::optional<QString> code = db->CountryCode(index + 1);
        return code ? *code + u" - "_s + names.value(index) : names.value(index);
    }
    // A country page has no record behind it: kCountryPage stands where a data page has its
    // offset, and the length is 0.
    ScreenRef CountryPage(int index) const
    {
        return ScreenRef::Make(Narrow(PageLabel(index)), index, ScreenRef::kCountryPage, 0);
    }
    // Offset and length are read from the database, so the result can be compared whole with the
    // ref the screen makes for the same record. Without a code the country's name becomes the
    // prefix, and the dash stays, unlike in PageLabel.
    ScreenRef DataPage(int index, const QString& title, int subcategory) const
    {
        const RecordSpan span = db->DataRecordSpan(index + 1, subcategory);
        const QString prefix = db->CountryCode(index + 1).value_or(names.value(index));
        return ScreenRef::Make(Narrow(prefix + u" - "_s + title), index, std::int32_t(span.offset),
                               std::int32_t(span.length));
    }
    // Stores the refs (the last one newest) and fills the home list from the file.
    void Bookmark(std::initializer_list<ScreenRef> refs)
    {
        // A failed assertion in here leaves this helper but not the test that called it. The tests
        // call it before Prepare, so the screen starts from the filled home list.
        CBookmarkFile file(tmp.Path());
        for (const ScreenRef& ref : refs)
            ASSERT_TRUE(file.AddEntry(ref));
        CVisitLog log(tmp.Path());
        log.LoadBookmarks(homeBookmarks());
    }
    // An absent file yields eight bytes of text, so a test that expects size 0 also proves that
    // the file still exists.
    QByteArray FileBytes() const
    {
        QFile f(BookmarkPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }
    // Opens the list with its tool button and taps `row`.
    void ChooseRow(CCountryDlg& dlg, int button, int listId, int row)
    {
        // Rows count from 0, the title row included. The assertion stops the helper when the list
        // did not open, as the second tap would then land on whatever lies at that point.
        input::Tap(ButtonPoint(dlg, button));
        CListBox& list = *dlg.ListBox(listId);
        ASSERT_TRUE(list.IsVisible());
        input::Tap(RowPoint(list, row));
        EXPECT_FALSE(list.IsVisible());
    }
    // The mark row gets its wording when the list opens, so it is read between two taps on the
    // button. Read from a closed list, it can still describe the state at the last opening.
    QString MarkRowShown(CCountryDlg& dlg, int button)
    {
        input::Tap(ButtonPoint(dlg, button));
        const QString row = dlg.ListBox(id::ctl::BookmarkList)->GetText(1);
        input::Tap(ButtonPoint(dlg, button)); // up again
        return row;
    }
};

// Takes one page through mark, cancelled unmark and confirmed unmark, comparing the list, the
// message boxes and the file after each step.
TEST_F(CountryMarksTest, MarkRowCycleOnAScreenOpenedWithNoBookmarks)
{
    CCountryDlg dlg;
    Prepare(dlg, 0);
    Run(dlg, [&] {
        const int button = id::cmd::TreeBookmark;
        const CListBox& list = *dlg.ListBox(id::ctl::BookmarkList);
        const QString label = PageLabel(0);
        // With no bookmarks there is no Clear All row; it arrives with the first entry.
        EXPECT_EQ(Rows(list), (QStringList{u"Bookmarks"_s, u"---Mark this---"_s}));

        ChooseRow(dlg, button, id::ctl::BookmarkList, 1);
        // The page is marked by now, yet row 1 keeps its old text until the next opening, which
        // MarkRowShown checks below. The new entry goes under the fixed rows, at row 3.
        EXPECT_EQ(Rows(list),
                  (QStringList{u"Bookmarks"_s, u"---Mark this---"_s, u"---Clear All---"_s, label}));
        EXPECT_EQ(boxes.Boxes().back(), Box(u"Page bookmarked"_s, u"Bookmarks"_s));
        // A second CBookmarkFile reads the folder afresh, so the label must have reached the disk
        // and not just the list.
        EXPECT_EQ(CBookmarkFile(tmp.Path()).ReadAllLabels(), QStringList{label});
        EXPECT_EQ(MarkRowShown(dlg, button), u"---Unmark this---"_s);

        // Unmark, answered with Cancel: nothing changes.
        boxes.Clear();
        // The queued Cancel serves one box. The unmark after this one queues nothing and is
        // expected to go through as if OK had been tapped.
        boxes.QueueAnswer(IDCANCEL);
        const QByteArray stored = FileBytes();
        ChooseRow(dlg, button, id::ctl::BookmarkList, 1);
        EXPECT_EQ(boxes.Boxes(), std::vector{kSureBookmarks});
        EXPECT_EQ(list.GetCount(), 4);
        EXPECT_EQ(FileBytes(), stored);

        // Unmark with OK.
        boxes.Clear();
        ChooseRow(dlg, button, id::ctl::BookmarkList, 1);
        EXPECT_EQ(boxes.Boxes(),
                  (std::vector{kSureBookmarks,
                               Box(u"Current page removed from bookmarks"_s, u"Bookmarks"_s)}));
        // Unmarking the last entry leaves the Clear All row in place, whereas Clear All itself
        // takes the list down to two rows.
        EXPECT_EQ(Rows(list),
                  (QStringList{u"Bookmarks"_s, u"---Unmark this---"_s, u"---Clear All---"_s}));
        EXPECT_EQ(FileBytes().size(), 0);
        EXPECT_EQ(MarkRowShown(dlg, button), u"---Mark this---"_s);
        dlg.PerformCommand(id::cmd::TreeHome);
    });
    // A list without entries goes back to the home screen empty.
    EXPECT_EQ(homeBookmarks().GetCount(), 0);
}

// Runs the same steps on both lists, first cancelled and then confirmed, and checks both stores
// after a cancel, so that neither list's command can touch the other's data.
TEST_F(CountryMarksTest, ClearAllOnEachList)
{
    // Countries 1 and 2 are bookmarked while country 0 is shown. The five rows are the title, the
    // mark row, Clear All and the two entries.
    Bookmark({CountryPage(1), CountryPage(2)});
    CCountryDlg dlg;
    Prepare(dlg, 0);
    Run(dlg, [&] {
        CListBox& bookmarks = *dlg.ListBox(id::ctl::BookmarkList);
        CListBox& history = *dlg.ListBox(id::ctl::HistoryList);
        ASSERT_EQ(bookmarks.GetCount(), 5);
        Choose(dlg, u"Area"_s);
        Choose(dlg, u"Currency"_s);
        // History has no mark row: title, Clear All and the two data screens make four. The
        // store's count of 2 also shows that opening the screen on country 0 recorded no visit.
        ASSERT_EQ(history.GetCount(), 4);
        ASSERT_EQ(store.Count(), 2);

        struct Case
        {
            int button;
            int listId;
            QString caption;
            QString cleared;
        };
        const Case cases[] = {
            {id::cmd::DataBookmark, id::ctl::BookmarkList, u"Bookmarks"_s, u"Bookmark cleared."_s},
            {id::cmd::DataHistory, id::ctl::HistoryList, u"History"_s, u"History cleared."_s},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.caption.toStdString());
            const CListBox& list = *dlg.ListBox(c.listId);
            // Clear All is at row 2 under the mark row in the bookmark list, and at row 1 directly
            // under the title in the history list.
            const int clearRow = c.listId == id::ctl::BookmarkList ? 2 : 1;
            const QStringList before = Rows(list);
            const QByteArray stored = FileBytes();
            const int storedVisits = store.Count();
            const MessageBoxRecord sure =
                Box(u"Are you sure?"_s, c.caption, MbButtons::OkCancel, MbIcon::Information);

            boxes.Clear();
            boxes.QueueAnswer(IDCANCEL);
            ChooseRow(dlg, c.button, c.listId, clearRow);
            EXPECT_EQ(boxes.Boxes(), std::vector{sure});
            EXPECT_EQ(Rows(list), before);
            EXPECT_EQ(FileBytes(), stored);
            EXPECT_EQ(store.Count(), storedVisits);

            boxes.Clear();
            // No answer is queued this time, so the question counts as confirmed and the notice
            // follows it.
            ChooseRow(dlg, c.button, c.listId, clearRow);
            EXPECT_EQ(boxes.Boxes(), (std::vector{sure, Box(c.cleared, c.caption)}));
        }
        // The bookmark list keeps its title and mark row because the page can still be marked; the
        // history list loses even its title.
        EXPECT_EQ(Rows(bookmarks), (QStringList{u"Bookmarks"_s, u"---Mark this---"_s}));
        EXPECT_EQ(FileBytes().size(), 0);
        EXPECT_EQ(history.GetCount(), 0);
        EXPECT_EQ(store.Count(), 0);

        boxes.Clear();
        // With no rows left to show, the history button brings up a notice instead of the list.
        input::Tap(ButtonPoint(dlg, id::cmd::DataHistory));
        EXPECT_EQ(boxes.Boxes(), std::vector{Box(u"No entries."_s, u"History"_s, MbButtons::Ok,
                                                 MbIcon::Exclamation)});
        EXPECT_FALSE(bookmarks.IsVisible());
        dlg.PerformCommand(id::cmd::DataHome);
    });
    EXPECT_EQ(homeBookmarks().GetCount(), 0);
    EXPECT_EQ(homeHistory().GetCount(), 0);
}

TEST_F(CountryMarksTest, EntriesOpenAcrossCountriesAndDescribeThePageOnShow)
{
    const ScreenRef population = DataPage(1, u"People:Population"_s, 3);
    const ScreenRef neverland = CountryPage(2);
    Bookmark({neverland, population}); // rows: 3 population, 4 neverland
    CCountryDlg dlg;
    Prepare(dlg, 0);
    Run(dlg, [&] {
        CTreeCtrl& tree = *dlg.Tree(id::ctl::CategoryTree);
        const CListBox& history = *dlg.ListBox(id::ctl::HistoryList);
        // Puts the screen in data mode, which is why the next tap uses the data screen's bookmark
        // button, and leaves a visit of country 0 in the history.
        Choose(dlg, u"Location"_s);

        // A data screen of another country.
        ChooseRow(dlg, id::cmd::DataBookmark, id::ctl::BookmarkList, 3);
        EXPECT_EQ(dlg.CountryIndex(), 1);
        EXPECT_EQ(dlg.CountryName(), names.value(1));
        EXPECT_TRUE(dlg.IsDataMode());
        EXPECT_TRUE(dlg.Page().Html().startsWith(population.Label() + u"<br><br><b>Population"_s));
        EXPECT_EQ(history.GetText(2), population.Label());
        // The store is searched by the label's bytes, the same text that the history row shows.
        ASSERT_TRUE(store.Find(population.LabelBytes()));
        // The page on show is the opened record: the mark row offers to unmark it.
        EXPECT_EQ(dlg.CurrentPageRef(), population);
        EXPECT_EQ(MarkRowShown(dlg, id::cmd::DataBookmark), u"---Unmark this---"_s);

        // A country page: back to the tree, the subcategory gives way to its category.
        ChooseRow(dlg, id::cmd::DataBookmark, id::ctl::BookmarkList, 4);
        EXPECT_EQ(dlg.CountryIndex(), 2);
        EXPECT_EQ(dlg.CountryName(), u"Neverland"_s);
        EXPECT_FALSE(dlg.IsDataMode());
        EXPECT_EQ(tree.GetSelectedItem(), dlg.Categories().CategoryItem(1));
        EXPECT_EQ(history.GetText(2), u"Neverland"_s);
        EXPECT_EQ(dlg.CurrentPageRef(), neverland);

        // The history entry of the data screen: row 3 now, back to the top when opened.
        const int stored = store.Count();
        ChooseRow(dlg, id::cmd::TreeHistory, id::ctl::HistoryList, 3);
        EXPECT_EQ(dlg.CountryIndex(), 1);
        EXPECT_TRUE(dlg.IsDataMode());
        EXPECT_EQ(history.GetText(2), population.Label());
        EXPECT_EQ(store.Count(), stored);

        // A history row the store does not hold.
        boxes.Clear();
        // The row is put into the list box alone. Its label has no match in the store, so opening
        // it must report the error and leave country 1 on show.
        dlg.ListBox(id::ctl::HistoryList)->InsertString(2, u"Atlantis"_s);
        ChooseRow(dlg, id::cmd::DataHistory, id::ctl::HistoryList, 2);
        EXPECT_EQ(boxes.Boxes(),
                  std::vector{Box(u"Error in locating history information. Please try again, "
                                  u"or remove this entry."_s,
                                  u"Error"_s, MbButtons::Ok, MbIcon::Stop)});
        EXPECT_EQ(dlg.CountryIndex(), 1);
        dlg.PerformCommand(id::cmd::DataHome);
    });
}

TEST_F(CountryMarksTest, BookmarkFileDeletedWhileRunning)
{
    Bookmark({CountryPage(1)});
    CCountryDlg dlg;
    Prepare(dlg, 0);
    Run(dlg, [&] {
        // The file goes after the screen has filled its list, so row 3 still offers a bookmark
        // that can no longer be read.
        ASSERT_TRUE(QFile::remove(BookmarkPath()));
        ChooseRow(dlg, id::cmd::TreeBookmark, id::ctl::BookmarkList, 3);
        EXPECT_EQ(boxes.Boxes(),
                  std::vector{Box(u"Error in locating bookmarked information."_s,
                                  u"Bookmarks - Error"_s, MbButtons::Ok, MbIcon::Stop)});
        EXPECT_EQ(dlg.CountryIndex(), 0);
        // The failed opening does not drop the row: title, mark row, Clear All and the entry
        // remain.
        EXPECT_EQ(dlg.ListBox(id::ctl::BookmarkList)->GetCount(), 4);
        dlg.PerformCommand(id::cmd::TreeHome);
    });
}

TEST_F(CountryMarksTest, FailedRewriteLosesNothingAndTellsTheUser)
{
    Bookmark({CountryPage(1), CountryPage(0)});
    const QByteArray stored = FileBytes();
    // The file is nothing but records of one fixed size, so two bookmarks make exactly twice
    // kSize.
    ASSERT_EQ(stored.size(), 2 * ScreenRef::kSize);
    // A folder where the temporary file has to go: every rewrite fails.
    ASSERT_TRUE(QDir().mkdir(BookmarkPath() + u".temp"_s));
    CCountryDlg dlg;
    Prepare(dlg, 0);
    Run(dlg, [&] {
        const CListBox& list = *dlg.ListBox(id::ctl::BookmarkList);
        const QStringList rows = Rows(list);
        // Only the last box is looked at, since the question may come before it. The text is
        // checked by ruling out the three success notices, which leaves the wording of the failure
        // free.
        const auto failureShown = [&] {
            ASSERT_FALSE(boxes.Boxes().empty());
            const MessageBoxRecord& box = boxes.Boxes().back();
            EXPECT_EQ(box.caption, u"Bookmarks"_s);
            EXPECT_EQ(box.icon, MbIcon::Stop);
            EXPECT_NE(box.text, u"Page bookmarked"_s);
            EXPECT_NE(box.text, u"Current page removed from bookmarks"_s);
            EXPECT_NE(box.text, u"Bookmark cleared."_s);
        };

        // Unmark the page on show (country 0 is bookmarked).
        ChooseRow(dlg, id::cmd::TreeBookmark, id::ctl::BookmarkList, 1);
        failureShown();
        // mid(2) skips the title and the mark row, whose wording follows the page; everything from
        // Clear All down must be unchanged.
        EXPECT_EQ(Rows(list).mid(2), rows.mid(2));
        // Mark another country's page.
        input::Key(vk::Right);
        input::Key(vk::Right);
        boxes.Clear();
        ChooseRow(dlg, id::cmd::TreeBookmark, id::ctl::BookmarkList, 1);
        failureShown();
        EXPECT_EQ(Rows(list).mid(2), rows.mid(2));
        // Clear All.
        boxes.Clear();
        ChooseRow(dlg, id::cmd::TreeBookmark, id::ctl::BookmarkList, 2);
        failureShown();
        EXPECT_EQ(Rows(list).mid(2), rows.mid(2));
        EXPECT_EQ(FileBytes(), stored);
        dlg.PerformCommand(id::cmd::TreeHome);
    });
    EXPECT_EQ(FileBytes(), stored);
    // Two bookmarks make four rows here against five on the country screen, as the home list goes
    // without the mark row.
    EXPECT_EQ(homeBookmarks().GetCount(), 4);
}

TEST_F(CountryMarksTest, EscapeClosesADroppedDownListAndLeavesTheScreenAsItWas)
{
    Bookmark({CountryPage(1)});
    CCountryDlg dlg;
    Prepare(dlg, 0);
    Run(dlg, [&] {
        // Provides the visit without which the history list would not open, and the data mode that
        // Escape must not leave while a list is down.
        Choose(dlg, u"Area"_s);
        ASSERT_TRUE(dlg.IsDataMode());
        for (const int button : {id::cmd::DataBookmark, id::cmd::DataHistory}) {
            const int listId =
                button == id::cmd::DataBookmark ? id::ctl::BookmarkList : id::ctl::HistoryList;
            input::Tap(ButtonPoint(dlg, button));
            ASSERT_TRUE(dlg.ListBox(listId)->IsVisible()) << listId;
            // The open list takes this key press. Were it passed on to the screen as well, data
            // mode would end and the checks below would fail.
            input::Key(vk::Escape);
            EXPECT_FALSE(dlg.ListBox(listId)->IsVisible()) << listId;
            EXPECT_TRUE(dlg.IsDataMode()) << listId;
            EXPECT_FALSE(TestAccess::IsEnding(dlg)) << listId;
        }
        EXPECT_TRUE(boxes.Boxes().empty());
        // Without a list, Escape leaves the data screen, then closes the screen.
        input::Key(vk::Escape);
        EXPECT_FALSE(dlg.IsDataMode());
        EXPECT_FALSE(TestAccess::IsEnding(dlg));
        input::Key(vk::Escape);
        EXPECT_TRUE(TestAccess::IsEnding(dlg));
    });
}

// "-" passes over the fixed rows without running them; Enter runs the row reached.
TEST_F(CountryMarksTest, DashReachesClearAllFromTheKeyboardWithoutMarkingThePage)
{
    Bookmark({CountryPage(1)});
    CCountryDlg dlg;
    Prepare(dlg, 0);
    Run(dlg, [&] {
        Choose(dlg, u"Area"_s); // a history entry
        struct Case
        {
            int button;
            int listId;
            int clearRow;
            QString caption;
        };
        const Case cases[] = {
            {id::cmd::DataBookmark, id::ctl::BookmarkList, 2, u"Bookmarks"_s},
            {id::cmd::DataHistory, id::ctl::HistoryList, 1, u"History"_s},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.caption.toStdString());
            CListBox& list = *dlg.ListBox(c.listId);
            const QByteArray stored = FileBytes();
            input::Tap(ButtonPoint(dlg, c.button));
            ASSERT_TRUE(list.HasFocus());
            // The fixed rows' texts start with a dash, so each one typed moves on to the next such
            // row: 1 then 2 among the bookmarks, 1 in the history. Checking at every step shows
            // that passing the mark row neither asks nor writes.
            for (int row = 1; row <= c.clearRow; ++row) {
                input::Type(u"-"_s);
                EXPECT_EQ(list.GetCurSel(), row);
                EXPECT_TRUE(list.IsVisible());
                EXPECT_TRUE(boxes.Boxes().empty());
                EXPECT_EQ(FileBytes(), stored);
            }
            // Cancel keeps the entries, so this round proves that Enter reached Clear All without
            // emptying anything.
            boxes.QueueAnswer(IDCANCEL);
            input::Key(vk::Enter);
            EXPECT_EQ(boxes.Boxes(), std::vector{Box(u"Are you sure?"_s, c.caption,
                                                     MbButtons::OkCancel, MbIcon::Information)});
            EXPECT_FALSE(list.IsVisible());
            EXPECT_EQ(FileBytes(), stored);
            // The next round expects no boxes while the dashes are typed, so this question must
            // not be left over.
            boxes.Clear();
        }
        dlg.PerformCommand(id::cmd::DataHome);
    });
}

} // namespace
} // namespace vt::test
