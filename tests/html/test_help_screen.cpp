// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// The help screen: what it shows when it opens, its two menus and their pages, and that its hosts
// open the same screen.

#include "html/HelpDlg.h"
#include "res/Ids.h"

#include "app/HomeDlg.h"
#include "country/CountryDlg.h"
#include "data/CountryDb.h"
#include "html/HtmlPane.h"
#include "marks/HistoryStore.h"
#include "platform/Automation.h"
#include "platform/Platform.h"
#include "platform/TestAccess.h"
#include "support/FixtureDb.h"
#include "support/ScreenTest.h"
#include "support/TempDir.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace vt::test {
namespace {

using namespace Qt::StringLiterals;

struct MenuPage
{
    int menuButton; // 32809 "How-To ---", 32810 "Definitions"
    int item;       // 0-based row in that menu
    int command;
    const char* title; // the first line the page shows
};

const MenuPage kMenuPages[] = {
    {32809, 0, 32813, "Bookmarks"},
    {32809, 1, 32814, "History"},
    {32809, 2, 32815, "Copy to Clipboard"},
    {32809, 3, 32816, "Jump to Home Screen"},
    {32809, 4, 32817, "Previous screen"},
    {32809, 5, 32818, "Previous / Next country"},
    {32809, 6, 32819, "Search bar"},
    {32809, 7, 32820, "View subcategories"},
    {32810, 0, 32821, "INTRODUCTION"},
    {32810, 1, 32822, "GEOGRAPHY"},
    {32810, 2, 32823, "PEOPLE"},
    {32810, 3, 32824, "GOVERNMENT"},
    {32810, 4, 32825, "ECONOMY"},
    {32810, 5, 32826, "COMMUNICATIONS"},
    {32810, 6, 32827, "TRANSPORTATION"},
    {32810, 7, 32828, "MILITARY"},
    {32810, 8, 32829, "TRANSNATIONAL ISSUES"},
    {32810, 9, 32830, "ACRONYMS"},
};

// Chooses row `item` of the drop-down menu of button `menuButton` as the user does: the button,
// then the arrow keys and Enter in the menu.
void ChooseFromMenu(CDialog& screen, int menuButton, int item)
{
    WhenModalRuns([item] {
        for (int i = 0; i <= item; ++i)
            input::Key(vk::Down);
        input::Key(vk::Enter);
    });
    ASSERT_TRUE(TestAccess::PressMenuBarButton(screen.MenuBar(), menuButton));
}

// The help screen in front: `work` runs on it; the screen is then closed with its ok button.
void WhenHelpRuns(const std::function<void(CHelpDlg&)>& work)
{
    WhenModalRuns([work] {
        auto* help = dynamic_cast<CHelpDlg*>(Device::Instance().Front());
        ASSERT_NE(help, nullptr) << "the help screen is not in front";
        work(*help);
        input::Tap(Device::Instance().OkButtonRect().center());
    });
}

QString FirstLine(const CHtmlView& view)
{
    return view.ToPlainText().section(u'\n', 0, 0);
}

TEST(HelpScreen, OpensWithTheInstructionTextAndTwoMenusAndClosesTheirPaneWithOk)
{
    CHelpDlg dialog;
    WhenHelpRuns([](CHelpDlg& help) {
        EXPECT_EQ(help.Caption(), u"Help"_s);
        CStatic* text = help.Static(id::ctl::HelpText);
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->IsVisible());
        EXPECT_TRUE(text->GetText().startsWith(
            u"For help on the use of icons and toolbars, click on \"How-To---\" below."_s));

        // The pane fills the screen and is still empty.
        ASSERT_NE(help.HtmlPane(), nullptr);
        const CHtmlView* view = help.HtmlPane()->View();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->IsVisible());
        EXPECT_EQ(view->WindowRect(),
                  QRect(TestAccess::ClientToDisplay(help, {2, 2}), QSize(236, 265)));
        EXPECT_TRUE(view->ToPlainText().isEmpty());

        // The instruction text is readable in front of the empty pane.
        const QImage display = GrabDisplay(u"help-opened.png"_s);
        int dark = 0;
        const QRect shown = text->WindowRect();
        for (int y = shown.top(); y <= shown.bottom(); ++y)
            for (int x = shown.left(); x <= shown.right(); ++x)
                dark += QColor(display.pixel(x, y)).lightness() < 100;
        EXPECT_GT(dark, 200);

        std::vector<std::pair<int, QString>> buttons;
        for (const CMenuBar::ButtonInfo& b : TestAccess::MenuBarButtons(help.MenuBar())) {
            EXPECT_TRUE(b.dropDown);
            buttons.emplace_back(b.command, b.label);
        }
        EXPECT_EQ(buttons, (std::vector<std::pair<int, QString>>{{32809, u"How-To ---"_s},
                                                                 {32810, u"Definitions"_s}}));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.HtmlPane(), nullptr);
    EXPECT_EQ(dialog.HtmlView(CHtmlPane::kViewId), nullptr);
}

TEST(HelpScreen, EachMenuItemShowsItsPageAndHidesTheInstructionText)
{
    CHelpDlg dialog;
    WhenHelpRuns([](CHelpDlg& help) {
        for (const MenuPage& page : kMenuPages) {
            SCOPED_TRACE(page.command);
            ChooseFromMenu(help, page.menuButton, page.item);
            const CHtmlView* view = help.HtmlPane()->View();
            EXPECT_EQ(FirstLine(*view).toStdString(), page.title);
            EXPECT_FALSE(help.Static(id::ctl::HelpText)->IsVisible());
        }
        GrabDisplay(u"help-page.png"_s);
    });
    dialog.DoModal();
}

TEST(HelpScreen, ChoosingThePageShownAgainLoadsItAgainFromTheTop)
{
    CHelpDlg dialog;
    WhenHelpRuns([](CHelpDlg& help) {
        help.PerformCommand(32822);
        const CHtmlView* view = help.HtmlPane()->View();
        const QString first = view->ToPlainText();
        help.HtmlPane()->ScrollPageDown();
        ASSERT_GT(view->ScrollPosition(), 0);
        help.PerformCommand(32822);
        EXPECT_EQ(view->ScrollPosition(), 0);
        EXPECT_EQ(view->ToPlainText(), first);
        EXPECT_FALSE(help.Static(id::ctl::HelpText)->IsVisible());
    });
    dialog.DoModal();
}

TEST(HelpScreen, PagesAreWindows1252TextWidened)
{
    for (const MenuPage& page : kMenuPages) {
        const QString text = CHelpDlg::Page(page.command);
        EXPECT_TRUE(text.startsWith(u"<html>"_s)) << page.command;
        EXPECT_FALSE(text.contains(QChar::ReplacementCharacter)) << page.command;
    }
    // The Copy page holds typographic quotation marks (bytes 0x93 and 0x94).
    EXPECT_TRUE(CHelpDlg::Page(32815).contains(u'\u201C'));
    EXPECT_TRUE(CHelpDlg::Page(32812).isEmpty());
    EXPECT_TRUE(CHelpDlg::Page(32831).isEmpty());
}

// ---- the two hosts ------------------------------------------------------------------------------

// What the help screen shows right after it opens and after "View subcategories" was chosen.
struct HelpSeen
{
    QString opened;
    QString withPage;
};

void RecordHelp(HelpSeen& seen)
{
    WhenHelpRuns([&seen](CHelpDlg& help) {
        seen.opened = automation::DumpFrontScreen();
        ChooseFromMenu(help, 32809, 7);
        seen.withPage = automation::DumpFrontScreen();
    });
}

class HelpHostsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        files = MakeFixtureDb(tmp.Path());
        places.emplace(DataPlaces{.programFolder = tmp.Path(),
                                  .installedFolder = {},
                                  .userFolder = {},
                                  .runtimeFolder = tmp.File(u"run"_s)});
    }

    TempDir tmp;
    FixtureFiles files;
    std::optional<ScopedDataPlaces> places;
    MessageBoxLog boxes;
};

// The help screen as it opens on its own, for comparison.
HelpSeen DirectHelp()
{
    HelpSeen direct;
    CHelpDlg dialog;
    RecordHelp(direct);
    dialog.DoModal();
    return direct;
}

TEST_F(HelpHostsTest, HomeScreenOpensTheHelpScreen)
{
    const HelpSeen direct = DirectHelp();
    ASSERT_TRUE(direct.opened.startsWith(u"screen 153 caption \"Help\"\n"_s))
        << direct.opened.toStdString();
    ASSERT_TRUE(direct.withPage.contains(u"View subcategories"_s));

    HelpSeen fromHome;
    CHomeDlg home;
    WhenModalRuns([&] {
        RecordHelp(fromHome);
        home.PerformCommand(id::cmd::HomeHelp);
        EXPECT_EQ(Device::Instance().Front(), &home);
        home.EndDialog(IDOK);
    });
    home.DoModal();
    EXPECT_EQ(fromHome.opened, direct.opened);
    EXPECT_EQ(fromHome.withPage, direct.withPage);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(HelpHostsTest, CountryScreenOpensTheHelpScreenInBothModes)
{
    const HelpSeen direct = DirectHelp();
    CCountryDb db(files.dataPath);
    ASSERT_GT(db.Open(), 0);
    CDialog home(102);
    for (const QString& name : db.ReadCountryNames())
        home.ListBox(1001)->AddString(name);
    HistoryStore store;
    CCountryDlg country;
    country.SetStartInfo(0, home.ListBox(1001)->GetText(0), *home.ListBox(1001),
                         *home.ListBox(1025), *home.ListBox(1023));
    country.SetDatabase(db);
    country.SetHistoryStore(&store);

    HelpSeen fromTree;
    HelpSeen fromData;
    WhenModalRuns([&] {
        RecordHelp(fromTree);
        country.PerformCommand(id::cmd::TreeHelp);
        CTreeCtrl& tree = *country.Tree(id::ctl::CategoryTree);
        tree.SelectItem(tree.GetChildItem(tree.GetRootItem()));
        ASSERT_TRUE(country.IsDataMode());
        RecordHelp(fromData);
        country.PerformCommand(id::cmd::DataHelp);
        EXPECT_EQ(Device::Instance().Front(), &country);
        country.PerformOK();
        country.PerformOK();
    });
    country.DoModal();
    for (const HelpSeen* seen : {&fromTree, &fromData}) {
        EXPECT_EQ(seen->opened, direct.opened);
        EXPECT_EQ(seen->withPage, direct.withPage);
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace
} // namespace vt::test
