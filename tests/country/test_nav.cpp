// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// Navigation on the country screen: the arrow keys, the pen on the header arrows, paging the data
// screen, Home, and the drop-down lists hidden by taps.

#include "res/Ids.h"
#include "test_nav_fixture.h"

#include "data/Text.h"
#include "html/HtmlPane.h"
#include "platform/Controls.h"
#include "platform/Device.h"
#include "platform/Paint.h"
#include "platform/TestAccess.h"

#include <QFontMetrics>
#include <QImage>
#include <QObject>
#include <QTimer>

namespace vt::test {
namespace {

using namespace Qt::StringLiterals;

// Country 2 has no code in the database, so its label is the bare name. The same strings serve as
// list texts and, narrowed to bytes, as keys into the history store.
class CountryNavTest : public CountryScreenFixture
{
protected:
    // The history labels of the fixture's country pages, by list row (the program shows
    // letters with their accents apart, as Widen gives them).
    const QString pageLabels[3] = {
        u"CI - Côte d'Ivoire"_s.normalized(QString::NormalizationForm_D),
        u"ST - São Tomé and Príncipe"_s.normalized(QString::NormalizationForm_D), u"Neverland"_s};
};

// Each case opens a new dialog, but the store belongs to the fixture and is not cleared between
// cases. Countries 2 and 0 are therefore reached twice, and the page must be the newest entry on
// the repeat visit too.
TEST_F(CountryNavTest, ArrowKeysStepOnceWithWrapAroundAndRecordTheNewPage)
{
    struct Case
    {
        int start;
        int key;
        int expected;
    };
    const Case cases[] = {
        {0, vk::Left, 2},  // previous of the first: the last
        {2, vk::Right, 0}, // next of the last: the first
        {1, vk::Left, 0},
        {1, vk::Right, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " key " << c.key);
        CCountryDlg dlg;
        Prepare(dlg, c.start);
        Run(dlg, [&] {
            // A whole press, down and up, must move by one country. A step on the key-up as well
            // would end one country too far.
            input::Key(c.key);
            EXPECT_EQ(dlg.CountryIndex(), c.expected);
            EXPECT_EQ(dlg.CountryName(), names.value(c.expected));
            EXPECT_EQ(dlg.Page().Title(), names.value(c.expected));
            EXPECT_EQ(dlg.Bitmap(id::ctl::Flag)->HasImage(), true);
            const CListBox& history = *dlg.ListBox(id::ctl::HistoryList);
            // Title and Clear All take rows 0 and 1, so the newest visit is at row 2.
            EXPECT_EQ(history.GetText(2), pageLabels[c.expected]);
            // The label alone would not be enough to reopen the page, so the stored entry is also
            // checked for its kind and its country index.
            const std::optional<ScreenRef> entry = store.EntryFor(Narrow(pageLabels[c.expected]));
            ASSERT_TRUE(entry);
            EXPECT_TRUE(entry->IsCountryPage());
            EXPECT_EQ(entry->countryIndex(), c.expected);
            dlg.PerformCommand(id::cmd::TreeHome);
        });
    }
}

// The screen keeps a toggle for the arrow keys: a key-down that finds it clear steps and sets it,
// and one that finds it set just clears it.
TEST_F(CountryNavTest, AutoRepeatStepsOnEverySecondKeyDown)
{
    CCountryDlg dlg;
    Prepare(dlg, 0);
    Run(dlg, [&] {
        // Traced from country 0: the first key-down steps to 1 and sets the toggle, the first
        // repeat clears it and stays at 1, the second repeat steps to 2 and sets it again.
        input::KeyDown(vk::Right);
        EXPECT_EQ(dlg.CountryIndex(), 1);
        input::KeyDown(vk::Right, true);
        EXPECT_EQ(dlg.CountryIndex(), 1);
        input::KeyDown(vk::Right, true);
        EXPECT_EQ(dlg.CountryIndex(), 2);
        input::KeyUp(vk::Right); // only clears the toggle
        EXPECT_EQ(dlg.CountryIndex(), 2);
        // Shows that the key-up left the toggle clear, since this press steps at once, from 2 back
        // to 1.
        input::Key(vk::Left);
        EXPECT_EQ(dlg.CountryIndex(), 1);
        dlg.PerformCommand(id::cmd::TreeHome);
    });
}

// The pen and the keys are handled apart: a pen step neither needs the toggle clear nor changes
// it, and this shifts the next key step from the key-down to the key-up.
TEST_F(CountryNavTest, AfterAPenStepTheNextArrowKeyStepsOnItsKeyUp)
{
    CCountryDlg dlg;
    Prepare(dlg, 0);
    Run(dlg, [&] {
        // A key-down without its key-up leaves the toggle set; the pen steps all the same.
        input::KeyDown(vk::Right);
        ASSERT_EQ(dlg.CountryIndex(), 1);
        input::Tap(dlg.Control(id::ctl::NextArrow)->WindowRect().center());
        EXPECT_EQ(dlg.CountryIndex(), 2);
        EXPECT_TRUE(dlg.KeyToggle());
        // The toggle is still set from the first key-down, so this one clears it without a step.
        // The key-up then finds it clear and steps, from 2 round to 0.
        input::KeyDown(vk::Right);
        EXPECT_EQ(dlg.CountryIndex(), 2);
        input::KeyUp(vk::Right);
        EXPECT_EQ(dlg.CountryIndex(), 0);
        dlg.PerformCommand(id::cmd::TreeHome);
    });
}

// Starting from country 1 keeps the outcomes apart: 2 is a step forward, 0 a step back and 1 no
// step.
TEST_F(CountryNavTest, PenOnTheArrowsFollowsTheStateTable)
{
    enum Action
    {
        Down,
        Move,
        Up
    };
    struct Stroke
    {
        Action action;
        bool inside;
        bool pressedAfter; // the pressed look after this event
    };
    struct Case
    {
        const char* name;
        int arrow;
        std::vector<Stroke> strokes;
        int expectedIndex; // from country 1 (index 1)
    };
    // The step is decided by where the pen is lifted. Leaving the arrow and coming back still
    // counts, and lifting it outside cancels even when no move was reported before.
    const Case cases[] = {
        {"down, up inside", id::ctl::NextArrow, {{Down, true, true}, {Up, true, false}}, 2},
        {"down, up inside (previous)",
         id::ctl::PrevArrow,
         {{Down, true, true}, {Up, true, false}},
         0},
        {"down, move out, up outside",
         id::ctl::NextArrow,
         {{Down, true, true}, {Move, false, false}, {Up, false, false}},
         1},
        {"down, move out, move in, up inside",
         id::ctl::NextArrow,
         {{Down, true, true}, {Move, false, false}, {Move, true, true}, {Up, true, false}},
         2},
        {"down, up outside without a move",
         id::ctl::NextArrow,
         {{Down, true, true}, {Up, false, false}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCountryDlg dlg;
        Prepare(dlg, 1);
        Run(dlg, [&] {
            CControl& arrow = *dlg.Control(c.arrow);
            const QPoint in = arrow.WindowRect().center();
            // The outside point is 80 pixels straight below the arrow's centre, so the two points
            // differ in y alone, which is why y is what the failure message prints.
            const QPoint out = in + QPoint(0, 80);
            for (const Stroke& s : c.strokes) {
                const QPoint p = s.inside ? in : out;
                switch (s.action) {
                case Down:
                    input::PenDown(p);
                    break;
                case Move:
                    input::PenMove(p);
                    break;
                case Up:
                    input::PenUp(p);
                    break;
                }
                // The pressed look is held twice, as the control's inverted rectangle and as the
                // header's own state, and the two must agree after every event.
                EXPECT_EQ(arrow.HasInvertedRect(), s.pressedAfter) << "after event at " << p.y();
                EXPECT_EQ(dlg.Header().ArrowPressed(), s.pressedAfter);
            }
            // Lifting the pen ends the tracking wherever it happens, so a later move cannot bring
            // the pressed look back.
            EXPECT_FALSE(dlg.Header().PenOnArrow());
            EXPECT_EQ(dlg.CountryIndex(), c.expectedIndex);
            dlg.PerformCommand(id::cmd::TreeHome);
        });
    }
}

TEST_F(CountryNavTest, PressedLookInvertsTheArrowPixels)
{
    CCountryDlg dlg;
    Prepare(dlg, 0);
    Run(dlg, [&] {
        const QRect arrow = dlg.Control(id::ctl::NextArrow)->WindowRect();
        const QImage before = GrabDisplay();
        input::PenDown(arrow.center());
        const QImage pressed = GrabDisplay(u"nav-arrow-pressed.png"_s);
        input::PenUp(arrow.center() + QPoint(0, 80)); // no step
        const QImage after = GrabDisplay();
        ASSERT_EQ(before.size(), pressed.size());
        // Window rectangles are in display units 240 wide, while the grabbed image may have more
        // pixels. With a 480 pixel image the scale is 2, and the point x = 100 is read at pixel
        // 200.
        const double scale = double(before.width()) / 240.0;
        const auto at = [scale](const QImage& img, QPoint p) {
            return QColor(img.pixel(int(p.x() * scale), int(p.y() * scale)));
        };
        // One point lies just inside the corner and the other in the middle, so inverting no more
        // than the drawn arrow would not pass.
        for (const QPoint p : {arrow.topLeft() + QPoint(1, 1), arrow.center()}) {
            const QColor b = at(before, p);
            const QColor x = at(pressed, p);
            // Inverting turns each channel v into 255 - v, so 255 becomes 0 and 200 becomes 55.
            EXPECT_EQ(x.red(), 255 - b.red()) << p.x() << "," << p.y();
            EXPECT_EQ(x.green(), 255 - b.green());
            // Lifting the pen must bring back the exact colours, even though it was lifted outside
            // and caused no step.
            EXPECT_EQ(at(after, p), b);
        }
        EXPECT_EQ(dlg.CountryIndex(), 0);
        dlg.PerformCommand(id::cmd::TreeHome);
    });
}

TEST_F(CountryNavTest, UpAndDownPageOncePerPressInDataModeAndDoNothingInTreeMode)
{
    CCountryDlg dlg;
    Prepare(dlg, 0);
    Run(dlg, [&] {
        CTreeCtrl& tree = *dlg.Tree(id::ctl::CategoryTree);
        const TreeItem geography = dlg.Categories().CategoryItem(1);
        tree.SelectItem(geography);
        // With a selection and the focus, the tree would react to the keys if they got to it.
        // Down, Up, Down would leave the selection one item lower, where a single Down and Up
        // could cancel out unnoticed.
        tree.SetFocus();
        input::Key(vk::Down);
        input::Key(vk::Up);
        input::Key(vk::Down);
        EXPECT_EQ(tree.GetSelectedItem(), geography); // the keys never reached the tree
        EXPECT_FALSE(dlg.HtmlPane()->PageToggle());

        Choose(dlg, u"Location"_s); // the long data screen
        ASSERT_TRUE(dlg.IsDataMode());
        const CHtmlView& view = *dlg.HtmlPane()->View();
        EXPECT_EQ(view.ScrollPosition(), 0);
        input::Key(vk::Down);
        // The size of a page is not fixed here; it is measured from the first press. The second
        // press must go beyond it, and Up must return to exactly this position.
        const int onePage = view.ScrollPosition();
        EXPECT_GT(onePage, 0);
        input::Key(vk::Down);
        EXPECT_GT(view.ScrollPosition(), onePage);
        input::Key(vk::Up);
        EXPECT_EQ(view.ScrollPosition(), onePage);
        // Each key-up has cleared the pane's toggle, so the next press would page at once.
        EXPECT_FALSE(dlg.HtmlPane()->PageToggle());
        dlg.PerformCommand(id::cmd::DataHome);
    });
}

TEST_F(CountryNavTest, StepInDataModeReturnsToTheTreeWithCategoryOneCurrent)
{
    CCountryDlg dlg;
    Prepare(dlg, 0);
    Run(dlg, [&] {
        CTreeCtrl& tree = *dlg.Tree(id::ctl::CategoryTree);
        Choose(dlg, u"Currency"_s);
        ASSERT_TRUE(dlg.IsDataMode());
        // The item count and the handle of category 3 are taken before the step. The checks after
        // it use them to tell a tree that was kept from one that was filled again with the same
        // texts.
        const int items = tree.GetCount();
        const TreeItem economy = dlg.Categories().CategoryItem(3);
        input::Key(vk::Right);
        EXPECT_FALSE(dlg.IsDataMode());
        EXPECT_TRUE(tree.IsVisible());
        EXPECT_FALSE(dlg.HtmlPane()->View()->IsVisible());
        EXPECT_EQ(dlg.CountryIndex(), 1);
        // The selection goes to category 1 instead of staying with the Currency entry, while
        // category 3, opened to reach that entry, stays expanded.
        EXPECT_EQ(tree.GetSelectedItem(), dlg.Categories().CategoryItem(1));
        EXPECT_TRUE(tree.IsExpanded(dlg.Categories().CategoryItem(1)));
        // The tree is kept, not rebuilt.
        EXPECT_EQ(tree.GetCount(), items);
        EXPECT_EQ(dlg.Categories().CategoryItem(3), economy);
        EXPECT_TRUE(tree.IsExpanded(economy));
        const ScreenRef page = dlg.CurrentScreenRef();
        EXPECT_TRUE(page.IsCountryPage());
        EXPECT_EQ(page.Label(), pageLabels[1]);
        EXPECT_EQ(dlg.ListBox(id::ctl::HistoryList)->GetText(2), pageLabels[1]);
        dlg.PerformCommand(id::cmd::TreeHome);
    });
}

TEST_F(CountryNavTest, HomeInDataModeClosesAtOnce)
{
    QObject guard; // cancels the fallback below when the test ends
    CCountryDlg dlg;
    Prepare(dlg, 0);
    // The result tells who closed the screen: Home gives IDOK, and the fallback timer gives
    // IDCANCEL.
    const int result = Run(dlg, [&] {
        Choose(dlg, u"Area"_s);
        ASSERT_TRUE(dlg.IsDataMode());
        input::Tap(ButtonPoint(dlg, id::cmd::DataHome));
        // Were the screen still open, this would end it with another result.
        QTimer::singleShot(1000, &guard, [&] {
            // The timer may find the screen already closed, and then there is nothing to end.
            if (dlg.IsRunning())
                dlg.EndDialog(IDCANCEL);
        });
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(dlg.IsDataMode());
    // The lists went back to the home screen: the data screen's visit is there.
    EXPECT_EQ(homeHistory().GetText(2), u"CI - Geography:Area"_s);
}

TEST_F(CountryNavTest, TapOutsideAnOpenListHidesItButNotOnTheMenuBarBelowIt)
{
    CCountryDlg dlg;
    Prepare(dlg, 0);
    Run(dlg, [&] {
        Choose(dlg, u"Area"_s); // a history entry, so that the history list can open
        // In data mode OK goes back to the tree without closing the screen, so the test can carry
        // on from here.
        dlg.PerformOK();        // back to the tree
        CListBox& bookmarks = *dlg.ListBox(id::ctl::BookmarkList);
        CListBox& history = *dlg.ListBox(id::ctl::HistoryList);

        // An empty stretch of the menu bar, right of the last tool button.
        QRect last;
        // The union of all button rectangles reaches to the rightmost edge, whatever order the
        // buttons come in.
        for (const CMenuBar::ButtonInfo& b : TestAccess::MenuBarButtons(dlg.MenuBar()))
            last = last.united(b.displayRect);
        const QPoint menuBar(last.right() + 6, last.center().y());
        // The tap has to hit bare menu bar. Farther right it would land on the input panel button
        // and test something else.
        ASSERT_LT(menuBar.x(), TestAccess::InputPanelButtonRect(dlg.MenuBar()).left());

        struct Case
        {
            int button;
            CListBox* list;
            QPoint treePoint; // on the tree, beside the list
        };
        // The lists open at different places, so each case has its own free spot on the tree: near
        // the right edge for the bookmarks, near the left edge for the history.
        for (const Case& c : {Case{id::cmd::TreeBookmark, &bookmarks, {230, 250}},
                              Case{id::cmd::TreeHistory, &history, {8, 250}}}) {
            SCOPED_TRACE(c.button);
            input::Tap(ButtonPoint(dlg, c.button));
            ASSERT_TRUE(c.list->IsVisible());
            ASSERT_FALSE(c.list->WindowRect().contains(c.treePoint));
            // The same open list is used for both taps: the one on the menu bar must leave it
            // open, and the one on the tree must then hide it.
            input::Tap(menuBar);
            EXPECT_TRUE(c.list->IsVisible());
            input::Tap(c.treePoint);
            EXPECT_FALSE(c.list->IsVisible());
        }
        dlg.PerformCommand(id::cmd::TreeHome);
    });
}

// The name and its dots end before the arrows, whatever the letters' widths.
TEST_F(CountryScreenFixture, HeaderNameEndsBeforeTheArrows)
{
    // Two real long names, a run of wide letters that is worse than its length suggests, and a
    // short name that needs no cutting.
    const QString cases[] = {u"Democratic Republic of the Congo"_s,
                             u"Saint Vincent and the Grenadines"_s, u"WWWWWWWWWWWWWWWWW"_s,
                             u"Chad"_s};
    for (const QString& name : cases) {
        SCOPED_TRACE(name.toStdString());
        CCountryDlg dlg;
        // The name is handed over directly, so texts that are not in the fixture's database can be
        // shown for country 0.
        dlg.SetStartInfo(0, name, countries(), homeHistory(), homeBookmarks());
        dlg.SetDatabase(*db);
        dlg.SetHistoryStore(&store);
        QImage shot;
        QRect arrows;
        Run(dlg, [&] {
            // The arrows drawn over the name would hide what runs under them.
            for (const int id : {id::ctl::PrevArrow, id::ctl::NextArrow}) {
                // The rectangle starts out empty and grows to cover both arrows, so its left edge
                // is the limit that the name has to respect.
                arrows |= dlg.Control(id)->WindowRect();
                dlg.Control(id)->Hide();
            }
            // Lets the header repaint without its arrows before the display is grabbed.
            input::ProcessEvents(10);
            shot = GrabDisplay();
            dlg.PerformOK();
        });
        ASSERT_FALSE(shot.isNull());
        const QRect label = dlg.Static(id::ctl::CountryName)->WindowRect();
        int darkUnderArrows = 0, darkBefore = 0;
        for (int y = label.top(); y <= label.bottom(); ++y) {
            for (int x = label.left(); x < arrows.left(); ++x)
                darkBefore += shot.pixelColor(x, y).lightness() < 128;
            for (int x = arrows.left(); x <= arrows.right() - 2; ++x)
                darkUnderArrows += shot.pixelColor(x, y).lightness() < 128;
        }
        // Guards the check after it: with no name drawn at all, the area under the arrows would be
        // free of dark pixels too.
        EXPECT_GT(darkBefore, 20);
        EXPECT_EQ(darkUnderArrows, 0);
    }
    // The text keeps the name's beginning and ends in the dots when it is cut.
    const QFontMetrics metrics(MakeFont(FontSpec{CCountryDlg::kNameFontHeight}));
    // Calls the fitting function directly with a width of 140 pixels. The long name must fit with
    // its dots counted in, and "Chad" must come back unchanged.
    const QString fitted =
        CCountryHeader::HeaderText(u"Democratic Republic of the Congo"_s, metrics, 140);
    EXPECT_TRUE(fitted.startsWith(u"Democratic"_s));
    EXPECT_TRUE(fitted.endsWith(u"..."_s));
    EXPECT_LE(metrics.horizontalAdvance(fitted), 140);
    EXPECT_EQ(CCountryHeader::HeaderText(u"Chad"_s, metrics, 140), u"Chad"_s);
}

} // namespace
} // namespace vt::test
