// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// The home screen through its real controls: start-up, search, keys, pen, input panel, failures.

#include "HomeFixture.h"
#include "res/Ids.h"

#include "app/HomeDlg.h"
#include "platform/Input.h"
#include "platform/TestAccess.h"
#include "support/ControlText.h"

#include <QFile>
#include <QIcon>
#include <QWidget>

#include <gtest/gtest.h>

namespace vt::test {
namespace {

class HomeScreen : public ::testing::Test
{
protected:
    HomeFolder folder;
    MessageBoxLog boxes;
    CHomeDlg home;

    CListBox& Countries() { return *home.ListBox(id::ctl::CountryList); }
    CListBox& Bookmarks() { return *home.ListBox(id::ctl::BookmarkList); }
    CListBox& History() { return *home.ListBox(id::ctl::HistoryList); }
    // Nothing was opened: the home screen is the only screen and no visit was recorded.
    void ExpectNothingOpened()
    {
        EXPECT_EQ(Device::Instance().Stack().size(), 1u);
        EXPECT_EQ(home.History().Count(), 0);
    }
};

TEST_F(HomeScreen, StartsWithEveryCountryInDatabaseOrderAndTheSearchBoxFocused)
{
    RunModal(home, [&] {
        EXPECT_EQ(Rows(Countries()), HomeCountryNames());
        EXPECT_EQ(Countries().GetCurSel(), -1);
        EXPECT_TRUE(home.Edit(id::ctl::SearchBox)->HasFocus());
        EXPECT_FALSE(Bookmarks().IsVisible());
        EXPECT_FALSE(History().IsVisible());
        EXPECT_EQ(History().GetHorizontalExtent(), 100);
        EXPECT_FALSE(TestAccess::IsWaitCursorShown());
        EXPECT_EQ(home.Caption(), QStringLiteral("Vantorel"));

        std::vector<int> commands;
        QStringList tips;
        for (const CMenuBar::ButtonInfo& b : TestAccess::MenuBarButtons(home.MenuBar())) {
            commands.push_back(b.command);
            if (b.command != 0)
                tips.append(b.toolTip);
            if (b.dropDown) {
                EXPECT_EQ(b.label, QStringLiteral("Tool"));
            } else if (b.command != 0) {
                EXPECT_TRUE(b.hasImage) << b.command;
            }
        }
        EXPECT_EQ(commands, (std::vector<int>{32783, 32797, 32798, 0, 32799}));
        EXPECT_EQ(tips, (QStringList{QString(), QStringLiteral("Bookmark"),
                                     QStringLiteral("History"), QStringLiteral("Help")}));
        // The desktop shows the window's icon at the size it needs: every installed size.
        const QList<QSize> sizes = TestAccess::TopLevel()->windowIcon().availableSizes();
        for (const int size : {16, 32, 48, 64, 128, 256})
            EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
        // The X11 window's icon list takes the picture of each available size at the display's
        // enlargement: each size must come out once, as itself, at every enlargement.
        for (const qreal scale : {1.0, 2.0, 3.0}) {
            QList<QSize> offered;
            for (const QSize& size : sizes)
                offered.append(TestAccess::TopLevel()->windowIcon().pixmap(size, scale).size());
            EXPECT_EQ(offered, sizes) << scale;
        }
    });
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(HomeScreen, SearchSelectsTheFirstMatchAfterRowZeroIgnoringCaseAndOpensNothing)
{
    RunModal(home, [&] {
        // Typed one character after the other into the focused search box.
        struct Step
        {
            QString typed;
            int row; // selected row afterwards
        };
        const Step steps[] = {
            {QStringLiteral("s"), 7}, // rows 0 and 7 begin with S: row 0 is looked at last
            {QStringLiteral("w"), 7}, // "sw": still Sweden
            {QStringLiteral("a"), 0}, // "swa": only row 0 matches
            {QStringLiteral("x"), 0}, // "swax": no match, the selection stays
            {QStringLiteral("q"), 0},
        };
        for (const Step& step : steps) {
            input::Type(step.typed);
            EXPECT_EQ(Countries().GetCurSel(), step.row) << step.typed.toStdString();
            ExpectNothingOpened();
        }
        // The same letters in other cases select the same rows.
        for (const QString& typed :
             {QStringLiteral("SW"), QStringLiteral("sW"), QStringLiteral("Sw")}) {
            home.Edit(id::ctl::SearchBox)->SetText(QString());
            Countries().SetCurSel(3);
            input::Type(typed);
            EXPECT_EQ(Countries().GetCurSel(), 7) << typed.toStdString();
        }
        home.Edit(id::ctl::SearchBox)->SetText(QStringLiteral("SWA"));
        EXPECT_EQ(Countries().GetCurSel(), 0);
        // An accented letter as a keyboard types it (composed) finds the name the list holds
        // decomposed, in either case ("C" alone selects Chad).
        for (const QString& typed : {QStringLiteral(u"C\u00f4"), QStringLiteral(u"C\u00d4t")}) {
            home.Edit(id::ctl::SearchBox)->SetText(QString());
            Countries().SetCurSel(3);
            input::Type(typed);
            EXPECT_EQ(Countries().GetCurSel(), 29) << typed.toStdString();
        }
        ExpectNothingOpened();
    });
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(HomeScreen, UpAndDownInTheSearchBoxScrollOneRowPerPressAndKeepTheSelection)
{
    RunModal(home, [&] {
        input::Type(QStringLiteral("s"));
        ASSERT_EQ(Countries().GetCurSel(), 7);
        ASSERT_EQ(Countries().GetTopIndex(), 0);

        input::Key(vk::Down);
        EXPECT_EQ(Countries().GetTopIndex(), 1);
        input::Key(vk::Down);
        EXPECT_EQ(Countries().GetTopIndex(), 2);
        input::Key(vk::Up);
        EXPECT_EQ(Countries().GetTopIndex(), 1);
        EXPECT_EQ(Countries().GetCurSel(), 7);
        EXPECT_TRUE(home.Edit(id::ctl::SearchBox)->HasFocus());

        // With a drop-down list shown the keys leave the country list alone.
        History().Show();
        input::Key(vk::Down);
        EXPECT_EQ(Countries().GetTopIndex(), 1);
        History().Hide();

        // Typed text never scrolls: "(" and "&" sit on the keys of Down and Up elsewhere.
        input::Type(QStringLiteral("(&"));
        EXPECT_EQ(Countries().GetTopIndex(), 1);
        ExpectNothingOpened();
    });
}

TEST_F(HomeScreen, EnterInTheSearchBoxKeepsTheScreenOpen)
{
    bool stillRunning = false;
    const int result = RunModal(home, [&] {
        input::Type(QStringLiteral("sw"));
        input::Key(vk::Enter);
        input::ProcessEvents(50);
        stillRunning = home.IsRunning() && Device::Instance().Front() == &home;
        EXPECT_EQ(Countries().GetCurSel(), 7);
        ExpectNothingOpened();
    });
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(result, IDCANCEL); // ended by the test, not by Enter
}

TEST_F(HomeScreen, PenDownInTheTopHundredPixelsHidesTheDropDownLists)
{
    RunModal(home, [&] {
        struct Case
        {
            QPoint point; // display
            bool hides;
        };
        const Case cases[] = {
            {QPoint(120, 10), true}, // caption bar
            {QPoint(2, 40), true},   // the Find band, left of the box
            {QPoint(238, 99), true}, // last pixel row of the band that hides
            {QPoint(1, 100), false}, // beside the country list, first row below it
            {QPoint(1, 200), false},
        };
        for (const Case& c : cases) {
            for (CListBox* list : {&Bookmarks(), &History()}) {
                list->Show();
                input::PenDown(c.point);
                input::PenUp(c.point);
                EXPECT_EQ(list->IsVisible(), !c.hides) << c.point.x() << "," << c.point.y();
                list->Hide();
            }
        }
        ExpectNothingOpened();
    });
}

TEST_F(HomeScreen, InputPanelShortensTheCountryListAndHidingItRestoresIt)
{
    RunModal(home, [&] {
        const QRect before = Countries().WindowRect();
        Device::Instance().ShowInputPanel(true);
        input::ProcessEvents();
        EXPECT_EQ(Countries().WindowRect(),
                  QRect(before.topLeft(), QSize(before.width(), before.height() - 80)));
        EXPECT_TRUE(Countries().IsVisible());
        Device::Instance().ShowInputPanel(false);
        input::ProcessEvents();
        EXPECT_EQ(Countries().WindowRect(), before);
    });
}

TEST_F(HomeScreen, FindBandIsDrawnAboveTheList)
{
    QImage display;
    RunModal(home, [&] {
        input::ProcessEvents(20);
        display = GrabDisplay(QStringLiteral("home-screen.png"));
    });
    ASSERT_EQ(display.size(), QSize(kDisplayWidth, kDisplayHeight));
    const int h = home.Edit(id::ctl::SearchBox)->ClientRect().height();
    const int top = kCaptionHeight; // the client area's origin on the display
    const QColor band(255, 255, 15);
    EXPECT_EQ(display.pixelColor(0, top + 2), band);
    EXPECT_EQ(display.pixelColor(239, top + h + 11), band);
    EXPECT_NE(display.pixelColor(239, top + h + 12), band);
    EXPECT_EQ(display.pixelColor(120, top + h + 16), QColor(Qt::black));
    // "Find" left of the search box: some dark pixels on the band.
    int dark = 0;
    for (int y = top + 9; y < top + h + 12; ++y)
        for (int x = 4; x < 30; ++x)
            dark += display.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(dark, 10);
}

struct FailureCase
{
    const char* name;
    QByteArray fileBytes; // written as VTBrokenData.cdb; empty: no database at all
    QString text;
    QString caption;
    MbIcon icon;
};

class HomeFailure : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(HomeFailure, ShowsExactlyItsBoxAndEndsTheScreen)
{
    const FailureCase& c = GetParam();
    HomeFolder folder(false);
    if (!c.fileBytes.isEmpty()) {
        QFile file(folder.File(QStringLiteral("VTBrokenData.cdb")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.fileBytes);
    }
    MessageBoxLog boxes;
    CHomeDlg home;
    const int result = home.DoModal();
    input::ProcessEvents();

    EXPECT_EQ(result, CHomeDlg::kDatabaseFailed);
    EXPECT_FALSE(home.IsRunning());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, c.text);
    EXPECT_EQ(boxes.Boxes()[0].caption, c.caption);
    EXPECT_EQ(boxes.Boxes()[0].buttons, MbButtons::Ok);
    EXPECT_EQ(boxes.Boxes()[0].icon, c.icon);
    EXPECT_EQ(home.ListBox(id::ctl::CountryList)->GetCount(), 0);
    EXPECT_FALSE(TestAccess::MenuBarButtons(home.MenuBar()).empty());
    EXPECT_FALSE(TestAccess::IsWaitCursorShown());
}

INSTANTIATE_TEST_SUITE_P(
    Database, HomeFailure,
    ::testing::Values(
        FailureCase{
            "NotFound",
            {},
            QStringLiteral("The application can not find the country information database.Kindly "
                           "reinstall. \r\n\r\nIf problem persists please download a fresh copy "
                           "from https://vantorel.example/"),
            QStringLiteral("Corrupt Installed file"),
            MbIcon::Stop},
        FailureCase{
            "CannotOpen", QByteArray(1000, 'x'),
            QStringLiteral("Database for Country information is missing. Please install the "
                           "application again."),
            QStringLiteral("Vantorel"), MbIcon::None}),
    [](const ::testing::TestParamInfo<FailureCase>& failure) {
        return std::string(failure.param.name);
    });

} // namespace
} // namespace vt::test
