// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// The home screen opening country screens: a country tapped in the list, a bookmark or a history
// entry chosen from the drop-down lists.

#include "HomeFixture.h"
#include "res/Ids.h"

#include "about/AboutDlg.h"
#include "app/HomeDlg.h"
#include "country/CountryDlg.h"
#include "data/CountryDb.h"
#include "data/Text.h"
#include "html/HelpDlg.h"
#include "html/HtmlPane.h"
#include "map/MapDlg.h"
#include "marks/BookmarkFile.h"
#include "platform/Input.h"
#include "platform/MenuBar.h"
#include "platform/System.h"
#include "platform/TestAccess.h"
#include "support/ControlText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

namespace vt::test {
namespace {

// What the country screen showed when it came to the front.
struct Opened
{
    bool seen = false;
    int countryIndex = -1;
    QString countryName;
    bool dataMode = false;
    QString html;
};

class HomeOpens : public ::testing::Test
{
protected:
    HomeFolder folder;
    MessageBoxLog boxes;
    std::optional<CHomeDlg> home;

    CListBox& Countries() { return *home->ListBox(id::ctl::CountryList); }
    CListBox& Bookmarks() { return *home->ListBox(id::ctl::BookmarkList); }
    CListBox& History() { return *home->ListBox(id::ctl::HistoryList); }

    void Run(const std::function<void()>& work)
    {
        home.emplace();
        RunModal(*home, work);
    }

    // Taps `point` and expects a country screen to open; records it and closes it with ok (data
    // mode first returns to the tree, the second ok closes).
    Opened TapAndClose(QPoint point)
    {
        Opened opened;
        WhenFront(id::dlg::Country, [&](CDialog& screen) {
            auto& country = static_cast<CCountryDlg&>(screen);
            opened = {true, country.CountryIndex(), country.CountryName(), country.IsDataMode(),
                      country.Page().Html()};
            if (country.IsDataMode())
                country.PerformOK(); // back to the tree
            country.PerformOK();
        });
        input::Tap(point);
        input::ProcessEvents(20);
        EXPECT_EQ(Device::Instance().Front(), &*home);
        return opened;
    }
};

TEST_F(HomeOpens, ATappedCountryIsRecordedInTheHistoryAndOpened)
{
    struct Case
    {
        int row;
        const char* label; // history label: code, " - ", name; the bare name without a code
    };
    const Case cases[] = {{1, "BA - Albania"}, {8, "Tonga"}, {7, "HA - Sweden"}};
    Run([&] {
        int visits = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.label);
            const Opened opened = TapAndClose(RowPoint(Countries(), c.row));
            ++visits;
            EXPECT_TRUE(opened.seen);
            EXPECT_EQ(opened.countryIndex, c.row);
            EXPECT_EQ(opened.countryName, HomeCountryNames().at(c.row));
            EXPECT_FALSE(opened.dataMode);
            // Back home: the row stays selected, the visit is the history's newest entry.
            EXPECT_EQ(Countries().GetCurSel(), c.row);
            ASSERT_EQ(History().GetCount(), 2 + visits);
            EXPECT_EQ(History().GetText(2), QString::fromUtf8(c.label));
            ASSERT_EQ(home->History().Count(), visits);
            const ScreenRef& stored = home->History().Entries()[size_t(visits - 1)];
            EXPECT_EQ(stored.LabelBytes(), QByteArray(c.label));
            EXPECT_EQ(stored.countryIndex(), c.row);
            EXPECT_TRUE(stored.IsCountryPage());
            EXPECT_EQ(stored.recordLength(), 0);
        }
        EXPECT_FALSE(History().IsVisible());
    });
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The screen a lift opens is made while the pen is down on the row. It must be the screen of the
// row the pen is lifted on, the same as a quick tap gives, also when the pen slid to another row
// after the screen was made.
TEST_F(HomeOpens, AScreenMadeWhileThePenIsDownIsTheOneAQuickTapOpens)
{
    // What the country screen showed: its country, its tree's item count and category names,
    // its flag.
    struct Shown
    {
        int countryIndex = -1;
        int items = 0;
        QStringList categories;
        QImage flag;
    };
    const auto openAndClose = [&](const std::function<void()>& gesture) {
        Shown shown;
        WhenFront(id::dlg::Country, [&](CDialog& screen) {
            auto& country = static_cast<CCountryDlg&>(screen);
            const CTreeCtrl* tree = country.Categories().Control();
            shown.countryIndex = country.CountryIndex();
            shown.items = tree ? tree->GetCount() : -1;
            for (int k = 1; tree && k <= country.Categories().CategoryCount(); ++k)
                shown.categories.append(tree->GetItemText(country.Categories().CategoryItem(k)));
            if (const CBitmapCtrl* flag = country.Bitmap(id::ctl::Flag))
                shown.flag = flag->GetImage();
            country.PerformOK();
        });
        gesture();
        input::ProcessEvents(20);
        EXPECT_EQ(Device::Instance().Front(), &*home);
        return shown;
    };
    struct Case
    {
        const char* what;
        int pressed;
        int lifted;
    };
    const Case cases[] = {{"held and lifted on its row", 1, 1},
                          {"held, then slid to another row", 1, 8},
                          {"held again on the row last opened", 8, 8},
                          {"held on a row already made, lifted on another", 7, 2}};
    DatabaseSource source = HomeSource();
    for (const int row : {1, 2, 7, 8})
        source.countries[size_t(row)].flag = MakeBmp(10 + row, 14, 0x102030u * quint32(row));
    HomeFolder flagged(source);
    Run([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const Shown tapped = openAndClose([&] { input::Tap(RowPoint(Countries(), c.lifted)); });
            const Shown held = openAndClose([&] {
                input::PenDown(RowPoint(Countries(), c.pressed));
                input::ProcessEvents(60); // the screen is made after 10 ms
                if (c.lifted != c.pressed)
                    input::PenMove(RowPoint(Countries(), c.lifted));
                input::PenUp(RowPoint(Countries(), c.lifted));
            });
            EXPECT_EQ(held.countryIndex, c.lifted);
            EXPECT_EQ(held.countryIndex, tapped.countryIndex);
            EXPECT_GT(held.items, 0);
            EXPECT_EQ(held.items, tapped.items);
            EXPECT_EQ(held.categories, tapped.categories);
            EXPECT_FALSE(held.flag.isNull());
            EXPECT_EQ(held.flag, tapped.flag);
        }
    });
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The pen held on a row while a key opens the selected country: the lift, which reaches the
// hidden home screen, must not open a second country screen on top.
TEST_F(HomeOpens, ALiftAfterAKeyOpenedTheCountryOpensNothingMore)
{
    struct Case
    {
        const char* what;
        std::function<void()> key;
        int opened; // the row the key opens
    };
    const Case cases[] = {
        {"Enter", [] { input::Key(vk::Enter); }, 1},
        {"Space", [] { input::Key(vk::Space); }, 1},
        {"a letter", [] { input::Type(QStringLiteral("t")); }, 8},
    };
    Run([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            int screens = 0;
            bool secondScreen = false;
            WhenFront(id::dlg::Country, [&](CDialog& screen) {
                ++screens;
                EXPECT_EQ(static_cast<CCountryDlg&>(screen).CountryIndex(), c.opened);
                // A second screen opened by the lift is closed here, so that the test ends.
                QTimer::singleShot(100, [&] {
                    if (Device::Instance().Stack().size() > 2) {
                        secondScreen = true;
                        Device::Instance().Front()->PerformOK();
                    }
                });
                input::PenUp(RowPoint(Countries(), 1));
                input::ProcessEvents(150);
                EXPECT_EQ(Device::Instance().Front(), &screen);
                screen.PerformOK();
            });
            input::PenDown(RowPoint(Countries(), 1));
            c.key();
            input::ProcessEvents(20);
            EXPECT_EQ(screens, 1);
            EXPECT_FALSE(secondScreen);
            EXPECT_EQ(Device::Instance().Front(), &*home);
            // The list answers the next tap as before.
            EXPECT_TRUE(TapAndClose(RowPoint(Countries(), 2)).seen);
        }
    });
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The input panel stays only over a screen that offers its button; the home screen finds its
// list matching the panel when it comes back.
TEST_F(HomeOpens, TheInputPanelGoesDownForAScreenWithoutItsButton)
{
    Run([&] {
        Device& device = Device::Instance();
        const QRect full = Countries().WindowRect();
        struct Case
        {
            const char* what;
            int dialogId;
            std::function<void()> open;
            bool offersPanel;
        };
        const Case cases[] = {
            {"help", id::dlg::Help, [] { input::Keys(QStringLiteral("F1")); }, true},
            {"about box", id::dlg::About, [&] { home->PerformCommand(id::cmd::About); }, false},
            {"country screen", id::dlg::Country, [&] { input::Tap(RowPoint(Countries(), 1)); },
             false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            device.ShowInputPanel(true);
            ASSERT_EQ(Countries().WindowRect().height(), full.height() - 80);
            bool seen = false;
            WhenFront(c.dialogId, [&](CDialog& screen) {
                seen = true;
                input::ProcessEvents(20);
                EXPECT_EQ(screen.MenuBar().IsInputPanelButtonVisible() &&
                              screen.MenuBar().IsCreated(),
                          c.offersPanel);
                EXPECT_EQ(device.IsInputPanelShown(), c.offersPanel);
                screen.PerformOK();
            });
            c.open();
            input::ProcessEvents(20);
            EXPECT_TRUE(seen);
            EXPECT_EQ(Device::Instance().Front(), &*home);
            EXPECT_EQ(device.IsInputPanelShown(), c.offersPanel);
            EXPECT_EQ(Countries().WindowRect().height(), full.height() - (c.offersPanel ? 80 : 0));
            device.ShowInputPanel(false);
        }
    });
}

TEST_F(HomeOpens, ABookmarkedDataScreenOpensInDataModeAndGoesToTheTopOfTheHistory)
{
    CCountryDb db(folder.File(QStringLiteral("VTHomeData.cdb")));
    ASSERT_GT(db.Open(), 0);
    const RecordSpan span = db.DataRecordSpan(2, 1);
    ASSERT_GT(span.length, 0);
    const QByteArray label("BA - Albania : Location");
    {
        CBookmarkFile file(folder.Path());
        ASSERT_TRUE(file.AddEntry(
            ScreenRef::Make(label, 1, std::int32_t(span.offset), std::int32_t(span.length))));
        ASSERT_TRUE(
            file.AddEntry(ScreenRef::Make("AA - Swaziland", 0, ScreenRef::kCountryPage, 0)));
    }
    Run([&] {
        home->PerformCommand(id::cmd::HomeBookmark);
        ASSERT_EQ(Bookmarks().GetCount(), 4);
        ASSERT_EQ(Bookmarks().GetText(3), QString::fromLatin1(label));
        const Opened opened = TapAndClose(RowPoint(Bookmarks(), 3));
        EXPECT_TRUE(opened.seen);
        EXPECT_EQ(opened.countryIndex, 1);
        EXPECT_EQ(opened.countryName, QStringLiteral("Albania"));
        EXPECT_TRUE(opened.dataMode);
        EXPECT_TRUE(opened.html.contains(QStringLiteral("Location</b> of Albania")))
            << opened.html.toStdString();

        EXPECT_FALSE(Bookmarks().IsVisible());
        EXPECT_EQ(Rows(History()),
                  (QStringList{QStringLiteral("History"), QStringLiteral("---Clear All---"),
                               QString::fromLatin1(label)}));
        ASSERT_EQ(home->History().Count(), 1);
        EXPECT_EQ(home->History().Entries()[0].recordOffset(), span.offset);
        // The country screen gave the lists back without its mark row.
        EXPECT_EQ(Bookmarks().GetCount(), 4);
        EXPECT_EQ(Bookmarks().GetText(1), QStringLiteral("---Clear All---"));
    });
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(HomeOpens, HistoryEntriesReopenWithoutNewEntriesAndClearAllAsksFirst)
{
    Run([&] {
        TapAndClose(RowPoint(Countries(), 1));
        TapAndClose(RowPoint(Countries(), 2));
        ASSERT_EQ(Rows(History()),
                  (QStringList{QStringLiteral("History"), QStringLiteral("---Clear All---"),
                               QStringLiteral("CA - Brazil"), QStringLiteral("BA - Albania")}));

        // The older entry again: it opens its country and moves to the top; the store keeps two.
        home->PerformCommand(id::cmd::HomeHistory);
        EXPECT_TRUE(History().IsVisible());
        EXPECT_EQ(History().GetCurSel(), 0);
        const Opened opened = TapAndClose(RowPoint(History(), 3));
        EXPECT_EQ(opened.countryIndex, 1);
        EXPECT_EQ(History().GetText(2), QStringLiteral("BA - Albania"));
        EXPECT_EQ(home->History().Count(), 2);
        EXPECT_TRUE(boxes.Boxes().empty());

        // Clear All, answered Cancel, then OK.
        boxes.SetDefaultAnswer(IDCANCEL);
        home->PerformCommand(id::cmd::HomeHistory);
        input::Tap(RowPoint(History(), 1));
        EXPECT_FALSE(History().IsVisible());
        EXPECT_EQ(History().GetCount(), 4);
        EXPECT_EQ(home->History().Count(), 2);
        boxes.SetDefaultAnswer(IDOK);
        home->PerformCommand(id::cmd::HomeHistory);
        input::Tap(RowPoint(History(), 1));
        EXPECT_EQ(History().GetCount(), 0);
        EXPECT_EQ(home->History().Count(), 0);
        home->PerformCommand(id::cmd::HomeHistory);

        ASSERT_EQ(boxes.Boxes().size(), 4u);
        const MessageBoxRecord sure{QStringLiteral("Are you sure?"), QStringLiteral("History"),
                                    MbButtons::OkCancel, MbIcon::Information};
        for (size_t i : {size_t(0), size_t(1)}) {
            EXPECT_EQ(boxes.Boxes()[i].text, sure.text);
            EXPECT_EQ(boxes.Boxes()[i].caption, sure.caption);
            EXPECT_EQ(boxes.Boxes()[i].buttons, sure.buttons);
            EXPECT_EQ(boxes.Boxes()[i].icon, sure.icon);
        }
        EXPECT_EQ(boxes.Boxes()[2].text, QStringLiteral("History cleared."));
        EXPECT_EQ(boxes.Boxes()[2].icon, MbIcon::Information);
        EXPECT_EQ(boxes.Boxes()[3].text, QStringLiteral("No entries."));
        EXPECT_EQ(boxes.Boxes()[3].caption, QStringLiteral("History"));
        EXPECT_EQ(boxes.Boxes()[3].icon, MbIcon::Exclamation);
    });
}

// A country without a code whose 48-byte name has an accent on every letter: widened it is 96
// characters, far beyond the 63 bytes a label holds once narrowed. The home screen, a step away
// and back, a bookmark and the mark row must all name its page with one label.
TEST(HomeLabels, ALongAccentedNameWithoutCodeHasOneLabelEverywhere)
{
    DatabaseSource source = HomeSource();
    const QByteArray name = "\xc9" + QByteArray(46, '\xe9') + "\xe8"; // "Ééé…è", 48 bytes
    source.countries[8].name = name;
    HomeFolder folder(source);
    MessageBoxLog boxes;
    CHomeDlg home;
    RunModal(home, [&] {
        CListBox& countries = *home.ListBox(id::ctl::CountryList);
        CListBox& history = *home.ListBox(id::ctl::HistoryList);
        ASSERT_EQ(countries.GetText(8).size(), 96);
        QString markRow;
        WhenFront(id::dlg::Country, [&](CDialog& screen) {
            auto& country = static_cast<CCountryDlg&>(screen);
            EXPECT_EQ(country.CurrentScreenRef().LabelBytes(), name);
            input::Key(vk::Right); // to row 9 and back: its history entry moves up, no second one
            input::Key(vk::Left);
            EXPECT_EQ(country.CountryIndex(), 8);
            // Bookmark the page, then ask for the list again: the page is marked.
            country.PerformCommand(id::cmd::TreeBookmark);
            input::Tap(RowPoint(*country.ListBox(id::ctl::BookmarkList), 1));
            country.PerformCommand(id::cmd::TreeBookmark);
            markRow = country.ListBox(id::ctl::BookmarkList)->GetText(1);
            country.PerformOK();
        });
        input::Tap(RowPoint(countries, 8));
        input::ProcessEvents(20);
        EXPECT_EQ(markRow, QStringLiteral("---Unmark this---"));
        ASSERT_EQ(home.History().Count(), 2);
        EXPECT_EQ(home.History().Entries()[0].LabelBytes(), name);
        EXPECT_EQ(home.History().Entries()[1].countryIndex(), 9);
        EXPECT_EQ(history.GetText(2), Widen(name));
        const ScreenRef mark = CBookmarkFile(folder.Path()).ReadEntry(3);
        EXPECT_EQ(mark.LabelBytes(), name);
    });
}

// A desktop user with a keyboard only: from the start to a data screen, back, a map, help and
// home again, and Escape on the home screen ends the program. The keys the handheld defined keep
// their effect on the way (Enter in Find opens nothing).
TEST(KeyboardWalk, FromStartToADataScreenAMapAndBack)
{
    HomeFolder folder;
    MessageBoxLog boxes;
    CHomeDlg home;
    bool countrySeen = false, mapSeen = false, helpSeen = false;
    const int result = RunModal(home, [&] {
        CListBox& countries = *home.ListBox(id::ctl::CountryList);
        EXPECT_TRUE(home.Edit(id::ctl::SearchBox)->HasFocus());
        input::Type(QStringLiteral("Alb"));
        input::Key(vk::Enter); // in Find: nothing opens
        EXPECT_EQ(Device::Instance().Front(), &home);
        EXPECT_EQ(countries.GetCurSel(), 1);
        input::Key(vk::Tab);
        EXPECT_TRUE(countries.HasFocus());
        // The tool tips name the keys.
        for (const CMenuBar::ButtonInfo& b : TestAccess::MenuBarButtons(home.MenuBar())) {
            if (b.command == id::cmd::HomeHelp) {
                auto* button = qobject_cast<QToolButton*>(
                    TestAccess::Window()->childAt(b.displayRect.center()));
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(button->toolTip(), QStringLiteral("Help (F1)"));
            }
        }
        WhenFront(id::dlg::Country, [&](CDialog& screen) {
            auto& country = static_cast<CCountryDlg&>(screen);
            countrySeen = true;
            EXPECT_EQ(country.CountryIndex(), 1);
            CTreeCtrl& tree = *country.Tree(id::ctl::CategoryTree);
            for (int tab = 0; tab < 4 && !tree.HasFocus(); ++tab)
                input::Key(vk::Tab);
            ASSERT_TRUE(tree.HasFocus());
            // Type-ahead: letters typed within the toolkit's interval search as one text.
            const auto typeAhead = [](const char16_t* text) {
                input::ProcessEvents(QApplication::keyboardInputInterval() + 50);
                input::Type(QString::fromUtf16(text));
            };
            typeAhead(u"g"); // chooses the category
            const TreeItem geography = country.Categories().CategoryItem(1);
            EXPECT_EQ(tree.GetSelectedItem(), geography);
            EXPECT_TRUE(tree.IsExpanded(geography));
            typeAhead(u"ar"); // and "Area": its data screen
            EXPECT_TRUE(country.IsDataMode());
            EXPECT_TRUE(country.Page().Html().contains(QStringLiteral("Area</b> of Albania")));
            input::Key(vk::Escape); // back to the tree, focus on it, the item highlighted
            EXPECT_FALSE(country.IsDataMode());
            EXPECT_TRUE(tree.HasFocus());
            EXPECT_EQ(tree.GetItemText(tree.GetDropHilightItem()), QStringLiteral("Area"));
            input::Key(vk::Space); // the same item again
            EXPECT_TRUE(country.IsDataMode());
            input::Key(vk::Escape);
            WhenFront(id::dlg::Map, [&](CDialog&) {
                mapSeen = true;
                input::Key(vk::Escape);
            });
            typeAhead(u"m");
            EXPECT_TRUE(mapSeen);
            EXPECT_EQ(Device::Instance().Front(), &country);
            EXPECT_EQ(tree.GetItemText(tree.GetDropHilightItem()), QStringLiteral("Map"));
            WhenFront(id::dlg::Help, [&](CDialog&) {
                helpSeen = true;
                input::Key(vk::Escape);
            });
            input::Keys(QStringLiteral("F1"));
            EXPECT_TRUE(helpSeen);
            // The bookmark list and its mark row, from the keyboard.
            input::Keys(QStringLiteral("Ctrl+B"));
            CListBox& bookmarks = *country.ListBox(id::ctl::BookmarkList);
            EXPECT_TRUE(bookmarks.HasFocus());
            input::Type(QStringLiteral("-")); // "---Mark this---", not yet chosen
            EXPECT_TRUE(boxes.Boxes().empty());
            input::Key(vk::Enter); // chosen: the page is bookmarked
            EXPECT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(bookmarks.GetCount(), 4);
            input::Keys(QStringLiteral("Alt+Home"));
        });
        input::Key(vk::Enter); // on the list: the selected country opens
        EXPECT_TRUE(countrySeen);
        EXPECT_EQ(Device::Instance().Front(), &home);
        // The history list, from the keyboard, and away again.
        input::Keys(QStringLiteral("Ctrl+H"));
        EXPECT_TRUE(home.ListBox(id::ctl::HistoryList)->IsVisible());
        input::Keys(QStringLiteral("Ctrl+H"));
        EXPECT_FALSE(home.ListBox(id::ctl::HistoryList)->IsVisible());
        input::Key(vk::Escape); // ends the home screen, and so the program
        EXPECT_TRUE(TestAccess::IsEnding(home));
    });
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("Page bookmarked"));
}

// Sends `key` to the next menu that opens, once it runs: the menu takes the focus and runs a
// loop of its own.
void KeyToNextMenu(int key)
{
    auto* poll = new QTimer(QCoreApplication::instance());
    // The display's focus: the desktop's window around it keeps Qt's own.
    QWidget* display = TestAccess::Window();
    QObject::connect(poll, &QTimer::timeout, [poll, key, display, before = display->focusWidget()] {
        if (display->focusWidget() == before || !display->focusWidget())
            return;
        poll->stop();
        poll->deleteLater();
        input::Key(key);
    });
    poll->start(0);
}

// A fault seen once on a real display and not reproduced since: help opened, its page selected
// and copied with the keys, help closed, a country opened, a category and then "Map" tapped: the
// map viewer comes to the front, and once it closes the tree answers the next tap at once.
TEST(SuspectedFaults, TreeAnswersAfterHelpCopyAndTheMap)
{
    {
        HomeFolder folder(FixtureSource());
        MessageBoxLog boxes;
        CHomeDlg home;
        bool helpSeen = false, mapSeen = false, answered = false;
        RunModal(home, [&] {
            WhenFront(id::dlg::Help, [&](CDialog& help) {
                helpSeen = true;
                // The How-To menu opens with its first page highlighted; Enter shows that page.
                help.HtmlView(CHtmlPane::kViewId)->SetFocus();
                KeyToNextMenu(vk::Enter);
                input::Keys(QStringLiteral("Alt+H"));
                CHtmlView& view = *help.HtmlView(CHtmlPane::kViewId);
                EXPECT_FALSE(view.ToPlainText().isEmpty());
                view.SetFocus();
                input::Keys(QStringLiteral("Ctrl+A"));
                input::Keys(QStringLiteral("Ctrl+C"));
                EXPECT_FALSE(view.SelectedText().isEmpty());
                EXPECT_TRUE(clipboard::GetText().startsWith(view.SelectedText().left(30)));
                help.PerformOK();
            });
            input::Keys(QStringLiteral("F1"));
            ASSERT_TRUE(helpSeen);
            WhenFront(id::dlg::Country, [&](CDialog& screen) {
                auto& country = static_cast<CCountryDlg&>(screen);
                CTreeCtrl& tree = *country.Tree(id::ctl::CategoryTree);
                const TreeItem geography = country.Categories().CategoryItem(1);
                input::Tap(tree.GetItemRect(geography).center());
                ASSERT_TRUE(tree.IsExpanded(geography));
                const TreeItem location = tree.GetChildItem(geography);
                const TreeItem map = tree.GetNextSibling(location);
                ASSERT_EQ(tree.GetItemText(map), QStringLiteral("Map"));
                WhenFront(id::dlg::Map, [&](CDialog& viewer) {
                    mapSeen = true;
                    viewer.PerformOK();
                });
                input::Tap(tree.GetItemRect(map).center());
                EXPECT_TRUE(mapSeen);
                EXPECT_EQ(Device::Instance().Front(), &country);
                input::Tap(tree.GetItemRect(location).center());
                EXPECT_TRUE(country.IsDataMode());
                answered = true;
                country.PerformCommand(id::cmd::DataHome);
            });
            input::Tap(RowPoint(*home.ListBox(id::ctl::CountryList), 0));
            EXPECT_TRUE(answered);
            input::Key(vk::Escape); // ends the home screen
            EXPECT_TRUE(TestAccess::IsEnding(home));
        });
    }
    Device::Reset(); // a fresh display for the tests after this one
}

// The other fault seen once: a close request from the window system (the path Qt takes for
// WM_DELETE_WINDOW) right after Escape from a data screen ends every screen at once.
TEST(SuspectedFaults, ACloseRequestAfterEscapeFromADataScreenEndsTheProgram)
{
    {
        HomeFolder folder(FixtureSource());
        MessageBoxLog boxes;
        CHomeDlg home;
        bool countryClosed = false;
        RunModal(home, [&] {
            WhenFront(id::dlg::Country, [&](CDialog& screen) {
                auto& country = static_cast<CCountryDlg&>(screen);
                CTreeCtrl& tree = *country.Tree(id::ctl::CategoryTree);
                const TreeItem geography = country.Categories().CategoryItem(1);
                input::Tap(tree.GetItemRect(geography).center());
                ASSERT_TRUE(tree.IsExpanded(geography));
                input::Tap(tree.GetItemRect(tree.GetChildItem(geography)).center());
                EXPECT_TRUE(country.IsDataMode());
                input::Key(vk::Escape);
                EXPECT_FALSE(country.IsDataMode());
                QCloseEvent close;
                QCoreApplication::sendEvent(TestAccess::TopLevel()->windowHandle(), &close);
                EXPECT_TRUE(Device::Instance().IsClosing());
                EXPECT_TRUE(TestAccess::IsEnding(country));
                countryClosed = true;
            });
            input::Tap(RowPoint(*home.ListBox(id::ctl::CountryList), 0));
            EXPECT_TRUE(countryClosed);
            EXPECT_TRUE(TestAccess::IsEnding(home));
        });
    }
    Device::Reset(); // a fresh display for the tests after this one
}

} // namespace
} // namespace vt::test
