// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// The country screen on the fixture database: tree, expand rules, header, data screens, modes,
// closing.

#include "country/CountryDlg.h"
#include "res/Ids.h"

#include "data/CountryDb.h"
#include "data/Text.h"
#include "html/HtmlPane.h"
#include "marks/HistoryStore.h"
#include "platform/Automation.h"
#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/MenuBar.h"
#include "platform/System.h"
#include "platform/TestAccess.h"
#include "support/ControlText.h"
#include "support/FixtureDb.h"
#include "support/ScreenTest.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

#include <functional>

namespace vt::test {
namespace {

using namespace Qt::StringLiterals;

// Drives the country dialog against a small generated database and checks the tree, header, data
// pane, tool bar, lists, timer and flag it shows. A typical test prepares a dialog with the
// fixture's database, country names, home list boxes and history store, then runs it modally with
// a callback that does the choosing, tapping and checking while the dialog is open. The callback
// has to close the dialog itself: on a data screen one ok returns to the tree and a second one
// ends the run. The home lists and the store outlive the dialog, so what it wrote back can be
// checked afterwards.
struct TreeRow
{
    int level; // 0 category, 1 child
    QString text;
    // For a subcategory this is the number that selects its record in DataRecordSpan. Category
    // rows and the Map row both carry 0, so the number alone does not tell them apart.
    std::intptr_t data;
};

// The codes of a source folder's countries.txt in row order ("-" for none).
[[maybe_unused]] QStringList CountryCodes(const QString& sourceFolder)
{
    // The position in this list is the country's row index. The sample test looks up "CI" here and
    // adds 1 to get the number in the flag's file name.
    QStringList codes;
    QFile file(sourceFolder + u"/countries.txt");
    // A folder that cannot be read gives an empty list, so a later indexOf returns -1 and the
    // caller's assertion on the row fails.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return codes;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        // Blank lines and # lines are not rows and must not take up an index. A row with the code
        // "-" is kept, because dropping it would shift each later country by one.
        if (!line.trimmed().isEmpty() && !line.startsWith(u'#'))
            codes.append(line.section(u'\t', 0, 0));
    }
    return codes;
}

class CountryScreenTest : public ::testing::Test
{
protected:
    // A fatal failure in here makes GoogleTest skip the test body, so a test does not start on a
    // database that failed to open.
    void SetUp() override { UseDatabase(FixtureSource()); }

    // Builds the database files from the source, opens them and refills the name list. It can be
    // called again inside a test to change databases, before the dialogs that are to use the new
    // one are prepared. An ASSERT in here returns from this function only, not from a test that
    // calls it.
    void UseDatabase(const DatabaseSource& source)
    {
        files = MakeFixtureDb(tmp.File(u"db"_s), source);
        db = std::make_unique<CCountryDb>(files.dataPath);
        // Open comes before the names are read and its result is used as a row count: zero or less
        // means there is nothing to show.
        ASSERT_GT(db->Open(), 0);
        names = db->ReadCountryNames();
        // Emptied first because a second call in the same test would otherwise add the new names
        // after the old ones, and list rows would no longer match country indexes.
        countries().ResetContent();
        for (const QString& name : names)
            countries().AddString(name);
    }

    // The three accessors dereference the result directly, so dialog template 102 has to contain
    // list boxes with these ids.
    CListBox& countries() { return *home.ListBox(1001); }
    CListBox& homeBookmarks() { return *home.ListBox(1023); }
    CListBox& homeHistory() { return *home.ListBox(1025); }

    // Prepares `dlg` as the home screen does for the country at `index`.
    void Prepare(CCountryDlg& dlg, int index, const QString& name = {})
    {
        // An empty name means the database's own name for that row; QStringList::value gives an
        // empty string instead of failing when the index is out of range. Tests pass a name to get
        // a header or label text that the fixture data does not have.
        dlg.SetStartInfo(index, name.isEmpty() ? names.value(index) : name, countries(),
                         homeHistory(), homeBookmarks());
        // The dialog works with the fixture's current database and store, so this has to come
        // after UseDatabase and before the dialog is run or asked to compose a screen.
        dlg.SetDatabase(*db);
        dlg.SetHistoryStore(&store);
    }

    // Runs `dlg` modally; `work` drives it and must close it.
    static int Run(CCountryDlg& dlg, std::function<void()> work)
    {
        // The callback has to be registered before DoModal, because DoModal does not return until
        // the dialog has been closed from inside the callback.
        WhenModalRuns(std::move(work));
        return dlg.DoModal();
    }

    // Flattens the tree in display order, each category followed by its children, so a whole tree
    // can be compared with one list. It goes two levels deep; anything below a child would not be
    // seen.
    static std::vector<TreeRow> Rows(const CTreeCtrl& tree)
    {
        std::vector<TreeRow> rows;
        for (TreeItem c = tree.GetRootItem(); c; c = tree.GetNextSibling(c)) {
            rows.push_back({0, tree.GetItemText(c), tree.GetItemData(c)});
            for (TreeItem s = tree.GetChildItem(c); s; s = tree.GetNextSibling(s))
                rows.push_back({1, tree.GetItemText(s), tree.GetItemData(s)});
        }
        return rows;
    }

    // The separators stay in as command 0, so their positions are compared too.
    static std::vector<int> Commands(CDialog& dlg)
    {
        std::vector<int> commands;
        for (const auto& b : TestAccess::MenuBarButtons(dlg.MenuBar()))
            commands.push_back(b.command);
        return commands;
    }
    // Separators are left out here, so the lists differ in length from those of Commands: the data
    // tool bar has seven entries with one 0 among them, and gives six tool tips. A button without
    // a tip still adds an empty string.
    static QStringList ToolTips(CDialog& dlg)
    {
        QStringList tips;
        for (const auto& b : TestAccess::MenuBarButtons(dlg.MenuBar()))
            if (b.command != 0)
                tips.append(b.toolTip);
        return tips;
    }

    // Declared first and therefore destroyed last: the folder stays in place until the database
    // object that was opened on files inside it is gone.
    TempDir tmp;
    // Paths of the files made last. Tests use them to remove the maps file or to patch the flags
    // file in place.
    FixtureFiles files;
    std::unique_ptr<CCountryDb> db;
    // Row i holds the name for country index i, while DataRecordSpan counts countries from 1.
    QStringList names;
    // Stands for the screen that opens the country dialog. Its lists supply the rows at the start
    // and receive them back on closing, so they are checked after Run has returned.
    CDialog home{102};
    HistoryStore store;
    // Collects the message boxes shown during a test, so that they can be counted.
    MessageBoxLog boxes;
};

// Comparing two vectors of rows with EXPECT_EQ needs this operator; it is found through the
// namespace of TreeRow.
bool operator==(const TreeRow& a, const TreeRow& b)
{
    return a.level == b.level && a.text == b.text && a.data == b.data;
}
// GoogleTest finds this by its name and prints a row as level:text:data, for example 1:Area:2,
// where it would otherwise dump raw bytes on a failure.
void PrintTo(const TreeRow& r, std::ostream* os)
{
    *os << r.level << ":" << r.text.toStdString() << ":" << r.data;
}

// The subcategory numbers run on across categories, 1 and 2 under Geography, 3 and 4 under People,
// 5 under Economy. The Map row sits between Location and Area without taking a number.
TEST_F(CountryScreenTest, TreeHoldsCategoriesSubcategoriesAndTheMapItem)
{
    CCountryDlg dlg;
    Prepare(dlg, 0);
    Run(dlg, [&] {
        const CTreeCtrl& tree = *dlg.Tree(id::ctl::CategoryTree);
        EXPECT_EQ(Rows(tree), (std::vector<TreeRow>{
                                  {0, u"Geography"_s, 0},
                                  {1, u"Location"_s, 1},
                                  {1, u"Map"_s, 0},
                                  {1, u"Area"_s, 2},
                                  {0, u"People"_s, 0},
                                  {1, u"Population"_s, 3},
                                  {1, u"Languages"_s, 4},
                                  {0, u"Economy"_s, 0},
                                  {1, u"Currency"_s, 5},
                              }));
        EXPECT_EQ(dlg.Categories().CategoryCount(), 3);
        // CategoryItem counts from 1, so the last valid number equals CategoryCount.
        for (int k = 1; k <= 3; ++k) {
            const TreeItem c = dlg.Categories().CategoryItem(k);
            EXPECT_FALSE(tree.IsExpanded(c));
            EXPECT_EQ(tree.GetItemImage(c), CCategoryTree::kImageClosed);
            EXPECT_EQ(tree.GetItemImage(tree.GetChildItem(c)), CCategoryTree::kImagePage);
        }
        // Nothing is chosen at the start; a preselected item would already have expanded a
        // category or opened a data screen.
        EXPECT_FALSE(tree.GetSelectedItem());
        EXPECT_TRUE(tree.IsVisible());
        EXPECT_FALSE(dlg.HtmlPane()->View()->IsVisible());
        EXPECT_FALSE(dlg.IsDataMode());
        // The dialog is still in tree mode, so a single ok closes it.
        dlg.PerformOK();
    });
}

// With a stored count of 0 the screen falls back to nine categories. The fixture names three of
// them, so the other six show "No Data." and have no children.
TEST_F(CountryScreenTest, StoredCategoryCountZeroGivesNineCategories)
{
    // The database built by SetUp is replaced before the dialog is prepared, since the count is
    // part of the stored data.
    DatabaseSource source = FixtureSource();
    source.storedCategoryCount = 0;
    UseDatabase(source);
    CCountryDlg dlg;
    Prepare(dlg, 0);
    Run(dlg, [&] {
        const CTreeCtrl& tree = *dlg.Tree(id::ctl::CategoryTree);
        EXPECT_EQ(dlg.Categories().CategoryCount(), 9);
        std::vector<QString> roots;
        for (TreeItem c = tree.GetRootItem(); c; c = tree.GetNextSibling(c))
            roots.push_back(tree.GetItemText(c));
        EXPECT_EQ(roots, (std::vector<QString>{u"Geography"_s, u"People"_s, u"Economy"_s,
                                               u"No Data."_s, u"No Data."_s, u"No Data."_s,
                                               u"No Data."_s, u"No Data."_s, u"No Data."_s}));
        EXPECT_FALSE(tree.ItemHasChildren(dlg.Categories().CategoryItem(9)));
        // Choosing a category without subcategories shows nothing and keeps tree mode.
        dlg.Tree(id::ctl::CategoryTree)->SelectItem(dlg.Categories().CategoryItem(9));
        EXPECT_FALSE(dlg.IsDataMode());
        dlg.PerformOK();
    });
}

// Follows one dialog through a chain of choices. The steps depend on each other: each starts from
// the current item, the expanded state and the remembered parent that the step before left behind.
TEST_F(CountryScreenTest, ChoosingCategoriesFollowsTheExpandRules)
{
    CCountryDlg dlg;
    Prepare(dlg, 0);
    Run(dlg, [&] {
        CTreeCtrl& tree = *dlg.Tree(id::ctl::CategoryTree);
        const TreeItem geography = dlg.Categories().CategoryItem(1);
        const TreeItem people = dlg.Categories().CategoryItem(2);

        // A collapsed category chosen: expanded with the open book.
        tree.SelectItem(people);
        EXPECT_TRUE(tree.IsExpanded(people));
        EXPECT_EQ(tree.GetItemImage(people), CCategoryTree::kImageOpen);
        EXPECT_EQ(tree.GetItemSelectedImage(people), CCategoryTree::kImageOpen);
        EXPECT_EQ(tree.GetDropHilightItem(), people);
        // Choosing a category does not set the remembered parent; only the subcategory choice
        // further down does.
        EXPECT_FALSE(dlg.Categories().LastParent());

        // An expanded category chosen again (after another item) stays expanded.
        tree.SelectItem(geography);
        tree.SelectItem(people);
        EXPECT_TRUE(tree.IsExpanded(people));
        EXPECT_TRUE(tree.IsExpanded(geography));

        // A subcategory: its data screen; ok returns to the tree as it was.
        const TreeItem population = Find(tree, u"Population"_s);
        tree.SelectItem(population);
        EXPECT_TRUE(dlg.IsDataMode());
        // The parent of the chosen subcategory is remembered here. The collapse at the end of this
        // test relies on it.
        EXPECT_EQ(dlg.Categories().LastParent(), people);
        dlg.PerformOK();
        EXPECT_FALSE(dlg.IsDataMode());
        EXPECT_TRUE(dlg.IsRunning());
        EXPECT_TRUE(tree.IsVisible());
        EXPECT_TRUE(tree.IsEnabled());
        EXPECT_EQ(tree.GetSelectedItem(), population);
        EXPECT_TRUE(tree.IsExpanded(people));
        EXPECT_TRUE(tree.IsExpanded(geography));
        // A tap on the current item changes nothing, so the same screen does not open again.
        input::Tap(tree.GetItemRect(population).center());
        EXPECT_FALSE(dlg.IsDataMode());

        // Collapsing the remembered parent with its button: the tree makes it current, which
        // does nothing more than the collapse and the closed book.
        input::Tap(tree.GetExpandButtonRect(people).center());
        EXPECT_EQ(tree.GetSelectedItem(), people);
        EXPECT_FALSE(tree.IsExpanded(people));
        EXPECT_EQ(tree.GetItemImage(people), CCategoryTree::kImageClosed);
        EXPECT_FALSE(dlg.IsDataMode());
        dlg.PerformOK();
    });
    EXPECT_FALSE(dlg.IsRunning());
}

// With no current item, one tap on the button both expands the category and selects it. The
// selection must not undo or repeat the expansion: the result is an open category with the open
// book.
TEST_F(CountryScreenTest, ExpandButtonWithNothingCurrentMakesTheCategoryCurrent)
{
    CCountryDlg dlg;
    Prepare(dlg, 0);
    Run(dlg, [&] {
        CTreeCtrl& tree = *dlg.Tree(id::ctl::CategoryTree);
        const TreeItem economy = dlg.Categories().CategoryItem(3);
        ASSERT_FALSE(tree.GetSelectedItem());
        input::Tap(tree.GetExpandButtonRect(economy).center());
        EXPECT_EQ(tree.GetSelectedItem(), economy);
        EXPECT_TRUE(tree.IsExpanded(economy));
        EXPECT_EQ(tree.GetItemImage(economy), CCategoryTree::kImageOpen);
        EXPECT_EQ(tree.GetDropHilightItem(), economy);
        // Tapping a subcategory opens its data screen.
        input::Tap(tree.GetItemRect(Find(tree, u"Currency"_s)).center());
        EXPECT_TRUE(dlg.IsDataMode());
        EXPECT_EQ(dlg.Page().Title(), u"Economy:Currency"_s);
        // The first ok leaves the data screen for the tree, the second closes the dialog.
        dlg.PerformOK();
        dlg.PerformOK();
    });
}

TEST_F(CountryScreenTest, HeaderNameIsCutFrom18Characters)
{
    struct Case
    {
        QString name;
        QString shown;
    };
    // Up to 17 characters stay as they are; from 18 on, the first 17 are kept and three dots
    // added. "Saint Vincent and the Grenadines" keeps "Saint Vincent and", which is exactly 17. An
    // 18-character name thus becomes 20 characters long.
    const Case cases[] = {
        {u"Seventeen chars.."_s, u"Seventeen chars.."_s},
        {u"Eighteen characters"_s.left(18), u"Eighteen characte..."_s},
        {u"Saint Vincent and the Grenadines"_s, u"Saint Vincent and..."_s},
        {u"Chad"_s, u"Chad"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCountryHeader::HeaderText(c.name), c.shown) << c.name.toStdString();
}

TEST_F(CountryScreenTest, HeaderDrawsBoxNameAndFlag)
{
    struct Case
    {
        int index;
        bool flag;
    };
    // Index 0 has flag bitmap 201; index 260 would need bitmap 461, which the program lacks.
    for (const Case c : {Case{0, true}, Case{260, false}}) {
        CCountryDlg dlg;
        // The name is passed in for both cases, so the label has the same text to draw even for
        // index 260, which has no name in a shorter list.
        Prepare(dlg, c.index, u"Saint Vincent and the Grenadines"_s);
        QImage shot;
        Run(dlg, [&] {
            // Lets pending paint events run, so that the picture holds the finished header.
            input::ProcessEvents(10);
            shot = GrabDisplay(QString(u"country-header-%1.png"_s).arg(c.index));
            dlg.PerformOK();
        });
        // The controls can still be asked after the run, because the dialog object lives until the
        // end of the loop body.
        EXPECT_EQ(dlg.Bitmap(id::ctl::Flag)->HasImage(), c.flag) << c.index;
        ASSERT_FALSE(shot.isNull());
        // The picture covers the whole display, while the header's coordinates count from below
        // the caption.
        const int top = kCaptionHeight;
        // The box: a black frame from (2, 2) to (238, 40), white inside.
        EXPECT_EQ(shot.pixelColor(120, top + 2), QColor(Qt::black));
        // The right and bottom bounds are exclusive: the last black row is 39 and the last black
        // column 237, so row 40 is already background.
        EXPECT_EQ(shot.pixelColor(120, top + 39), QColor(Qt::black));
        EXPECT_EQ(shot.pixelColor(2, top + 20), QColor(Qt::black));
        EXPECT_EQ(shot.pixelColor(237, top + 20), QColor(Qt::black));
        EXPECT_EQ(shot.pixelColor(120, top + 1), QColor(Qt::white));
        EXPECT_EQ(shot.pixelColor(120, top + 40), QColor(Qt::white));
        // The name in the label's rectangle: dark pixels there.
        const QRect label = dlg.Static(id::ctl::CountryName)->WindowRect();
        int dark = 0;
        // QRect's bottom and right are the last pixels inside the rectangle, hence the <= in both
        // loops.
        for (int y = label.top(); y <= label.bottom(); ++y)
            for (int x = label.left(); x <= label.right(); ++x)
                dark += shot.pixelColor(x, y).lightness() < 100;
        // A minimum count is enough to show that text was drawn and does not depend on the exact
        // shapes of the letters.
        EXPECT_GT(dark, 40);
        // The flag, when there is one, covers part of the box's left end.
        const QRect flag = dlg.Bitmap(id::ctl::Flag)->WindowRect();
        // This tells a flag from the white box by its centre pixel, so the flag used here must not
        // be white in the middle.
        if (c.flag)
            EXPECT_NE(shot.pixelColor(flag.center()), QColor(Qt::white));
        else
            EXPECT_EQ(shot.pixelColor(flag.center()), QColor(Qt::white));
    }
}

TEST_F(CountryScreenTest, DataScreenFromTheTree)
{
    struct Case
    {
        int index;
        QString subcategory;
        QString html;
    };
    // The rows cover different countries and categories as well as an empty record, which still
    // gets its title but has "No Data" as its text.
    const Case cases[] = {
        {0, u"Location"_s, u"Geography:Location<br><br><b>Location</b> of country 1"_s},
        {2, u"Languages"_s, u"People:Languages<br><br><b>Languages</b> of country 3"_s},
        {1, u"Area"_s, u"Geography:Area<br><br>No Data"_s}, // an empty record
    };
    for (const Case& c : cases) {
        CCountryDlg dlg;
        Prepare(dlg, c.index);
        Run(dlg, [&] {
            CTreeCtrl& tree = *dlg.Tree(id::ctl::CategoryTree);
            tree.SelectItem(Find(tree, c.subcategory));
            EXPECT_TRUE(dlg.IsDataMode());
            EXPECT_EQ(dlg.Page().Html(), c.html);
            // Country numbers in the database start at 1: index 2 asks for country 3, which is
            // also the number in the expected text. The subcategory number comes from the chosen
            // tree item.
            const RecordSpan span =
                db->DataRecordSpan(c.index + 1, int(tree.GetItemData(tree.GetSelectedItem())));
            EXPECT_EQ(dlg.Page().RecordOffset(), span.offset);
            EXPECT_EQ(dlg.Page().RecordLength(), span.length);
            // The pane shows it, in place of the tree.
            const CHtmlView* view = dlg.HtmlPane()->View();
            EXPECT_TRUE(view->IsVisible());
            EXPECT_FALSE(dlg.Tree(id::ctl::CategoryTree)->IsVisible());
            // The tree is disabled as well as hidden, so it cannot take input behind the pane.
            EXPECT_FALSE(dlg.Tree(id::ctl::CategoryTree)->IsEnabled());
            // The page puts the title before its first line break, so the plain text has to begin
            // with it.
            EXPECT_TRUE(view->ToPlainText().startsWith(dlg.Page().Title()));
            dlg.PerformOK();
            dlg.PerformOK();
        });
    }
}

// The item chosen carries the drop-target highlight, visibly: right after a tap on a category
// and on a subcategory, and after Escape back from the subcategory's data screen, its row shows
// the highlight colour although it is also the current item.
TEST_F(CountryScreenTest, ChosenItemIsHighlightedAfterChoosingAndAfterReturning)
{
    CCountryDlg dlg;
    Prepare(dlg, 0);
    Run(dlg, [&] {
        CTreeCtrl& tree = *dlg.Tree(id::ctl::CategoryTree);
        const QColor highlight =
            QApplication::palette().color(QPalette::Active, QPalette::Highlight);
        // Counts the pixels of an item's row that are within 11 of the highlight colour in each
        // channel. The small tolerance allows for rounding, while text and background pixels are
        // not counted.
        auto highlighted = [&](TreeItem item) {
            const QImage display = GrabDisplay();
            const QRect r = tree.GetItemRect(item);
            int count = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QColor c = display.pixelColor(x, y);
                    count += std::abs(c.red() - highlight.red()) < 12 &&
                             std::abs(c.green() - highlight.green()) < 12 &&
                             std::abs(c.blue() - highlight.blue()) < 12;
                }
            return count;
        };
        const TreeItem geography = Find(tree, u"Geography"_s);
        input::Tap(tree.GetItemRect(geography).center());
        EXPECT_GT(highlighted(geography), 100);
        const TreeItem area = Find(tree, u"Area"_s);
        input::Tap(tree.GetItemRect(area).center());
        ASSERT_TRUE(dlg.IsDataMode());
        input::Key(vk::Escape);
        ASSERT_FALSE(dlg.IsDataMode());
        EXPECT_EQ(tree.GetSelectedItem(), area);
        EXPECT_EQ(tree.GetDropHilightItem(), area);
        EXPECT_GT(highlighted(area), 100);
        // The highlight has moved, not spread: the category chosen earlier keeps no trace of it.
        EXPECT_EQ(highlighted(geography), 0);
        GrabDisplay(u"country-tree-returned"_s);
        dlg.PerformOK();
    });
}

TEST_F(CountryScreenTest, SubcategoryChoiceIsRecordedInTheHistoryAndTheMapChoiceIsNot)
{
    struct Case
    {
        bool mapsFile;
        int viewers; // map viewers run
        int boxes;   // message boxes shown
    };
    // The case with the maps file has to come first, because the second one deletes the file and
    // nothing in this test makes it again.
    for (const Case c : {Case{true, 1, 0}, Case{false, 0, 1}}) {
        if (!c.mapsFile)
            QFile::remove(files.mapsPath);
        // Points the program at the fixture's folder for this round only; the object restores
        // nothing until it goes out of scope at the end of the loop body.
        ScopedDataPlaces places(
            {.programFolder = tmp.File(u"db"_s), .runtimeFolder = tmp.File(u"run"_s)});
        // The fixture's members last for both rounds, so the store, the home history and the box
        // log are emptied; otherwise the counts below would include the first round.
        store = HistoryStore();
        homeHistory().ResetContent();
        boxes.Clear();
        CCountryDlg dlg;
        Prepare(dlg, 0);
        int viewers = 0;
        Run(dlg, [&] {
            CTreeCtrl& tree = *dlg.Tree(id::ctl::CategoryTree);
            CListBox& history = *dlg.ListBox(id::ctl::HistoryList);
            // Registered before Map is chosen, because the viewer is modal too and has to be
            // closed from inside its own run. The test on the front window keeps the country
            // screen from being counted or closed by mistake.
            WhenModalRuns([&] {
                if (Device::Instance().Front() != &dlg) {
                    ++viewers;
                    Device::Instance().Front()->PerformOK();
                }
            });
            tree.SelectItem(Find(tree, u"Map"_s));
            input::ProcessEvents(10);
            EXPECT_FALSE(dlg.IsDataMode());
            EXPECT_EQ(store.Count(), 0);
            EXPECT_EQ(history.GetCount(), 0);

            tree.SelectItem(Find(tree, u"Area"_s));
            EXPECT_TRUE(dlg.IsDataMode());
            EXPECT_EQ(store.Count(), 1);
            EXPECT_EQ(store.Entries()[0].LabelBytes(), QByteArray("CI - Geography:Area"));
            EXPECT_EQ(store.Entries()[0].recordOffset(), dlg.Page().RecordOffset());
            // One recorded choice gives three rows in a list that was empty: the title and the
            // clear row come first, so the entry itself is at index 2.
            ASSERT_EQ(history.GetCount(), 3);
            EXPECT_EQ(history.GetText(2), u"CI - Geography:Area"_s);
            dlg.PerformOK();
            dlg.PerformOK();
        });
        EXPECT_EQ(viewers, c.viewers);
        EXPECT_EQ(int(boxes.Boxes().size()), c.boxes);
        // Closing copies the list back, so the home screen has the same three rows.
        EXPECT_EQ(homeHistory().GetCount(), 3);
    }
}

TEST_F(CountryScreenTest, CurrentScreenRefLabels)
{
    struct Case
    {
        int index;
        QString subcategory; // empty: the country's own screen
        QByteArray label;
        bool countryPage;
    };
    // A label begins with the country's code and " - " for both kinds of screen, followed by the
    // country name or the data screen's title. Without a code, the country's own screen has just
    // the name, and a data screen puts the name where the code would be. The byte f4 is the
    // single-byte form of ô, as labels are not stored as UTF-8.
    const Case cases[] = {
        {0, {}, "CI - C\xf4te d'Ivoire", true},
        {1, u"Area"_s, "ST - Geography:Area", false},
        {2, {}, "Neverland", true},                                // no code
        {2, u"Currency"_s, "Neverland - Economy:Currency", false}, // no code, data screen
    };
    for (const Case& c : cases) {
        CCountryDlg dlg;
        Prepare(dlg, c.index);
        Run(dlg, [&] {
            if (!c.subcategory.isEmpty()) {
                CTreeCtrl& tree = *dlg.Tree(id::ctl::CategoryTree);
                tree.SelectItem(Find(tree, c.subcategory));
            }
            const ScreenRef ref = dlg.CurrentScreenRef();
            EXPECT_EQ(ref.LabelBytes(), c.label);
            EXPECT_EQ(ref.countryIndex(), c.index);
            EXPECT_EQ(ref.IsCountryPage(), c.countryPage) << c.label.constData();
            if (!c.countryPage) {
                EXPECT_EQ(ref.recordOffset(), dlg.Page().RecordOffset());
                EXPECT_EQ(ref.recordLength(), dlg.Page().RecordLength());
            }
            dlg.PerformOK();
            // For a data screen this is the ok that closes the dialog. For a country's own screen
            // the first ok has closed it already and this one changes nothing.
            dlg.PerformOK();
        });
    }
}

TEST_F(CountryScreenTest, LongLabelIsCutTo63Bytes)
{
    // A country without a code whose name and screen title make more than 63 bytes.
    const QString name = u"The Very Long Official Name Of Neverland Island"_s;
    CCountryDlg dlg;
    Prepare(dlg, 2, name);
    // The screen is composed without running the dialog; the label needs only the country and the
    // title.
    dlg.ComposeDataScreen(u"Transnational Issues"_s, u"Disputes"_s, 5);
    const ScreenRef ref = dlg.CurrentScreenRef();
    // The name has 47 bytes and the rest 32, so the full label has 79. The 63 that are kept end
    // exactly after " - Transnational".
    const QByteArray full = Narrow(name + u" - Transnational Issues:Disputes"_s);
    ASSERT_GT(full.size(), 63);
    EXPECT_EQ(ref.LabelBytes(), full.left(63));
    // The byte after the longest label is the terminating zero, so the label can still be read as
    // a C string.
    EXPECT_EQ(ref.label[63], '\0');

    // Opened from that entry, the head shows the cut label.
    CCountryDlg again;
    Prepare(again, 2, name);
    again.ComposeFromScreenRef(ref);
    // The head comes from the stored label and is not built again from the category names, so the
    // part cut off does not come back.
    EXPECT_EQ(again.Page().Html(), Widen(full.left(63)) + u"<br><br>No Data"_s);
}

TEST_F(CountryScreenTest, DataScreenFromAScreenRef)
{
    // Spans are asked for by country number, from 1, while the ScreenRefs below hold the country
    // index, from 0. Country 2 with its empty record is therefore index 1.
    const RecordSpan location = db->DataRecordSpan(1, 1);
    const RecordSpan empty = db->DataRecordSpan(2, 2);
    struct Case
    {
        ScreenRef ref;
        QString html;
    };
    const Case cases[] = {
        {ScreenRef::Make("CI - Geography:Location", 0, std::int32_t(location.offset),
                         std::int32_t(location.length)),
         u"CI - Geography:Location<br><br><b>Location</b> of country 1"_s},
        {ScreenRef::Make("ST - Geography:Area", 1, std::int32_t(empty.offset), 0),
         u"ST - Geography:Area<br><br>No Data"_s},
    };
    for (const Case& c : cases) {
        CCountryDlg dlg;
        Prepare(dlg, c.ref.countryIndex());
        // Composing fills the page only. Switching to the data pane is a separate step, which is
        // why the mode is still checked as off below.
        dlg.ComposeFromScreenRef(c.ref);
        EXPECT_EQ(dlg.Page().Html(), c.html);
        EXPECT_EQ(dlg.Page().RecordOffset(), c.ref.recordOffset());
        EXPECT_EQ(dlg.Page().RecordLength(), c.ref.recordLength());
        // Neither the country nor the mode changes.
        EXPECT_EQ(dlg.CountryName(), names[c.ref.countryIndex()]);
        EXPECT_FALSE(dlg.IsDataMode());
    }
}

TEST_F(CountryScreenTest, DataModeStartShowsThePaneAndToolBar146FromTheFirstPaint)
{
    const RecordSpan span = db->DataRecordSpan(1, 3);
    CCountryDlg dlg;
    Prepare(dlg, 0);
    // Both the mode and the page are set before the run, so the dialog can open directly on the
    // data pane.
    dlg.SetDataMode(true);
    dlg.ComposeFromScreenRef(ScreenRef::Make("CI - People:Population", 0, std::int32_t(span.offset),
                                             std::int32_t(span.length)));
    QImage shot;
    Run(dlg, [&] {
        // Taken before anything else in the callback, so a tree that showed first and was replaced
        // later would be caught in the picture.
        shot = GrabDisplay(u"country-data-start.png"_s);
        EXPECT_TRUE(dlg.IsDataMode());
        EXPECT_TRUE(dlg.HtmlPane()->View()->IsVisible());
        EXPECT_FALSE(dlg.Tree(id::ctl::CategoryTree)->IsVisible());
        EXPECT_TRUE(dlg.HtmlPane()->View()->ToPlainText().startsWith(u"CI - People:Population"_s));
        EXPECT_EQ(Commands(dlg), (std::vector<int>{32783, 32793, 32794, 32795, 32792, 0, 32796}));
        EXPECT_EQ(ToolTips(dlg), (QStringList{QString(), u"Home"_s, u"Bookmark"_s, u"History"_s,
                                              u"Copy"_s, u"Help"_s}));
        EXPECT_FALSE(dlg.MenuBar().IsInputPanelButtonVisible());
        // Ok goes to the tree with tool bar 143.
        dlg.PerformOK();
        EXPECT_EQ(Commands(dlg), (std::vector<int>{32783, 32780, 32781, 32782, 0, 57670}));
        EXPECT_EQ(ToolTips(dlg),
                  (QStringList{QString(), u"Home"_s, u"Bookmark"_s, u"History"_s, u"Help"_s}));
        EXPECT_TRUE(dlg.Tree(id::ctl::CategoryTree)->IsVisible());
        dlg.PerformOK();
    });
    // The pane's rectangle (2, 42, 236 x 224) shows the text, not the tree.
    const QRect pane(2, kCaptionHeight + 42, 236, 224);
    int dark = 0;
    // Samples the 38 rows near the top of the pane, where the title is, and stays clear of its
    // edges.
    for (int y = pane.top() + 2; y < pane.top() + 40; ++y)
        for (int x = pane.left() + 2; x < pane.right() - 20; ++x)
            dark += shot.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(dark, 50);
}

TEST_F(CountryScreenTest, ClosingTrimsTheBookmarkListAndCopiesTheListsBack)
{
    struct Case
    {
        QStringList homeBookmarks; // before the screen opens
        QStringList seenOnScreen;  // the screen's own list after the start
        QStringList after;         // the home list after the screen closed
    };
    const QString mark = u"---Mark this---"_s, clear = u"---Clear All---"_s, title = u"Bookmarks"_s;
    // The screen adds its own rows to the list and takes them out on closing. An empty home list
    // gains the title and the mark row and comes back empty; a list with entries gains only the
    // mark row, at index 1, and comes back as it was.
    const Case cases[] = {
        {{}, {title, mark}, {}},
        {{title, clear, u"CI - Geography:Area"_s},
         {title, mark, clear, u"CI - Geography:Area"_s},
         {title, clear, u"CI - Geography:Area"_s}},
    };
    for (const Case& c : cases) {
        // Both home lists are filled anew in each round, since the round before has written its
        // results into them.
        homeBookmarks().ResetContent();
        for (const QString& row : c.homeBookmarks)
            homeBookmarks().AddString(row);
        homeHistory().ResetContent();
        for (const QString& row : {u"History"_s, clear, u"CI - C\u00f4te d'Ivoire"_s})
            homeHistory().AddString(row);

        CCountryDlg dlg;
        Prepare(dlg, 0);
        const int result = Run(dlg, [&] {
            QStringList own;
            CListBox& list = *dlg.ListBox(id::ctl::BookmarkList);
            for (int r = 0; r < list.GetCount(); ++r)
                own.append(list.GetText(r));
            EXPECT_EQ(own, c.seenOnScreen);
            EXPECT_FALSE(list.IsVisible());
            EXPECT_FALSE(dlg.ListBox(id::ctl::HistoryList)->IsVisible());
            EXPECT_EQ(dlg.ListBox(id::ctl::HistoryList)->GetCount(), 3);
            // A new history row on the screen goes back to the home screen.
            dlg.ListBox(id::ctl::HistoryList)->InsertString(2, u"CI - People:Population"_s);
            // A double tap on ok: the second one, before the run has returned, trims nothing more.
            input::Tap(Device::Instance().OkButtonRect().center());
            // Called while the callback is still running, before DoModal has returned, so the
            // closing steps are entered with the lists already trimmed.
            dlg.PerformOK();
        });
        EXPECT_EQ(result, IDOK);
        QStringList after;
        for (int r = 0; r < homeBookmarks().GetCount(); ++r)
            after.append(homeBookmarks().GetText(r));
        EXPECT_EQ(after, c.after);
        // Three rows from the start and the one inserted on the screen.
        ASSERT_EQ(homeHistory().GetCount(), 4);
        EXPECT_EQ(homeHistory().GetText(2), u"CI - People:Population"_s);
    }
}

TEST_F(CountryScreenTest, TimerOneHidesTheInputPanelButtonAndStops)
{
    CCountryDlg dlg;
    Prepare(dlg, 0);
    Run(dlg, [&] {
        EXPECT_TRUE(TestAccess::IsTimerArmed(dlg, CCountryDlg::kTimer));
        // Shown by hand so that the tick has something to hide; otherwise the check below would
        // pass without the timer doing anything.
        dlg.MenuBar().ShowInputPanelButton();
        // Long enough for one tick at about 1000 ms and too short for a second one.
        input::ProcessEvents(1150); // the first tick, about a second after the start
        EXPECT_TRUE(dlg.TimerFired());
        EXPECT_FALSE(dlg.MenuBar().IsInputPanelButtonVisible());
        // The first tick only notes that it has fired and leaves the timer armed; stopping is left
        // to a later tick.
        EXPECT_TRUE(TestAccess::IsTimerArmed(dlg, CCountryDlg::kTimer));
        // A change of mode arms it with 1 ms; its tick stops it now that it has fired.
        CTreeCtrl& tree = *dlg.Tree(id::ctl::CategoryTree);
        tree.SelectItem(Find(tree, u"Location"_s));
        // Shown again after the change of mode, so that hiding it can only be the work of the new
        // tick.
        dlg.MenuBar().ShowInputPanelButton();
        input::ProcessEvents(50);
        EXPECT_FALSE(dlg.MenuBar().IsInputPanelButtonVisible());
        EXPECT_FALSE(TestAccess::IsTimerArmed(dlg, CCountryDlg::kTimer));
        dlg.PerformOK();
        dlg.PerformOK();
    });
}

// The flag of the open database's own flags file (VT<X>Flags.cdb beside VT<X>Data.cdb), by
// country number; no flags file, or a flag record that cannot be shown, gives an empty flag.
TEST_F(CountryScreenTest, FlagComesFromTheDatabasesOwnFlagsFile)
{
    // Opens a new dialog for each call and returns the image its flag control held, which is null
    // when there is no flag. It uses the database that is current at the time of the call.
    auto shownFlag = [&](int index) {
        CCountryDlg dlg;
        Prepare(dlg, index);
        QImage flag;
        Run(dlg, [&] {
            input::ProcessEvents(5);
            flag = dlg.Bitmap(id::ctl::Flag)->GetImage();
            dlg.PerformOK();
        });
        return flag;
    };
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const QImage flag = shownFlag(index);
        ASSERT_FALSE(flag.isNull());
        EXPECT_EQ(flag.width(), kFixtureFlags[index].width);
        // QImage::pixel returns the alpha value in the top byte; the mask removes it, so that only
        // red, green and blue are compared.
        EXPECT_EQ(flag.pixel(5, 5) & 0xffffff, kFixtureFlags[index].rgb);
    }

    DatabaseSource withoutFlags = FixtureSource();
    // With no flag in any country, no flags file is made at all, which the empty path below
    // confirms.
    for (SourceCountry& country : withoutFlags.countries)
        country.flag.reset();
    UseDatabase(withoutFlags);
    ASSERT_TRUE(files.flagsPath.isEmpty());
    EXPECT_TRUE(shownFlag(0).isNull());

    // Records the screen must refuse: more than the flag capacity, not a bitmap, a bitmap larger
    // than the header, and (patched below) a table entry outside the file.
    DatabaseSource damaged = FixtureSource();
    // At three bytes a pixel a row takes 600 bytes, so 120 rows make 72 000, and the headers add
    // 54.
    damaged.countries[0].flag = MakeBmp(200, 120, 0xff0000); // 72 054 bytes
    damaged.countries[1].flag = QByteArray("<html>not a bitmap</html>");
    QByteArray huge = MakeBmp(20, 14, 0x00ff00);
    // The width is stored low byte first from offset 18. Only the header changes: the data is
    // still that of a 20 x 14 image, far less than a width of 30 000 would need.
    huge[18] = char(0x30); // width 30000: 0x7530
    huge[19] = char(0x75);
    damaged.countries[2].flag = huge;
    UseDatabase(damaged);
    for (int index = 0; index < 3; ++index)
        EXPECT_TRUE(shownFlag(index).isNull()) << index;
    QFile flags(files.flagsPath);
    ASSERT_TRUE(flags.open(QIODevice::ReadWrite));
    // Entries are four bytes wide and numbered by country, so entry 2, at byte 8, belongs to
    // country index 1.
    ASSERT_TRUE(flags.seek(4 * 2)); // table entry 2
    // Stored low byte first, these bytes make 0x7fffffff, an offset of about 2 GB and far beyond
    // the end of the file. The length is given because the bytes are not text.
    ASSERT_EQ(flags.write("\xff\xff\xff\x7f", 4), 4);
    // Closing writes out what QFile has buffered, so the patch is in the file before the next
    // dialog is opened.
    flags.close();
    EXPECT_TRUE(shownFlag(1).isNull());
}

// Côte d'Ivoire is row 1 of the Example and another row of the World sample: each database
// shows it with its own flag, the World sample's flag file for that country; the Example's
// Kosovo has no flag.
TEST_F(CountryScreenTest, SampleDatabasesShowTheirOwnFlagForTheSameCountry)
{
#ifndef VT_WORLD_DATA_FILE
    GTEST_SKIP() << "the build makes no World and Example databases";
#else
    const QStringList world = CountryCodes(QStringLiteral(VT_WORLD_SOURCE_DIR));
    const qsizetype worldRow = world.indexOf(u"CI"_s);
    // Fails both when the code is missing, which gives -1, and when it is the first row. The row
    // has to differ from the Example's index 0, or the test could not tell the two databases
    // apart.
    ASSERT_GT(worldRow, 0);
    // Flag files are numbered from 1 with three digits: row index 47 would be 048.bmp.
    const QImage expected(QStringLiteral(VT_WORLD_SOURCE_DIR "/flags/%1.bmp")
                              .arg(worldRow + 1, 3, 10, QLatin1Char('0')));
    ASSERT_FALSE(expected.isNull());
    struct Case
    {
        QString dataFile;
        int index;
        bool flag;
        QString shot;
    };
    const Case cases[] = {
        {QStringLiteral(VT_WORLD_DATA_FILE), int(worldRow), true, u"flag-world-ci.png"_s},
        {QStringLiteral(VT_EXAMPLE_DATA_FILE), 0, true, u"flag-example-ci.png"_s},
        {QStringLiteral(VT_EXAMPLE_DATA_FILE), 3, false, u"flag-example-kosovo.png"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot.toStdString());
        // Replaces the fixture database that SetUp opened, so the names and the home list are read
        // again to match.
        db = std::make_unique<CCountryDb>(c.dataFile);
        // The row count has to be greater than the index, so that the country asked for exists.
        ASSERT_GT(db->Open(), c.index);
        names = db->ReadCountryNames();
        countries().ResetContent();
        for (const QString& name : names)
            countries().AddString(name);
        CCountryDlg dlg;
        Prepare(dlg, c.index);
        QImage flag;
        Run(dlg, [&] {
            input::ProcessEvents(10);
            GrabDisplay(c.shot);
            flag = dlg.Bitmap(id::ctl::Flag)->GetImage();
            dlg.PerformOK();
        });
        if (!c.flag) {
            EXPECT_TRUE(flag.isNull());
            continue;
        }
        ASSERT_FALSE(flag.isNull());
        // Both images are converted to one format first, because QImage's comparison also looks at
        // the format and the same picture could otherwise count as different.
        EXPECT_EQ(flag.convertToFormat(QImage::Format_ARGB32),
                  expected.convertToFormat(QImage::Format_ARGB32));
    }
#endif
}

} // namespace
} // namespace vt::test
