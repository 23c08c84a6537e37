// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// The device screen as a whole: caption bar, menu bar, pop-up menus, drawing, pictures.

#include "RecordingScreen.h"
#include "platform/TestAccess.h"
#include "support/ScreenTest.h"

#include "platform/Automation.h"
#include "platform/Input.h"
#include "platform/Paint.h"
#include "platform/System.h"
#include "res/Resources.h"

#include <QFontMetrics>
#include <QWidget>

#include <gtest/gtest.h>

namespace vt::test {
namespace {

// A demo of the home screen's layout with its menu bar and a painted band, grabbed to PNG.
TEST(DeviceScreen, DemoDialogIsDrawnInsideTheDisplay)
{
    RecordingScreen screen(102);
    screen.onPaint = [&](CPaintDC& dc) {
        const int h = screen.Edit(1000)->ClientRect().height();
        dc.FillRect(QRect(QPoint(0, 2), QPoint(239, h + 11)), QColor(255, 255, 15));
        dc.Line(QPoint(0, h + 16), QPoint(240, h + 16));
        dc.DrawText(QRect(QPoint(4, 9), QPoint(239, h + 11)), QStringLiteral("Find"));
    };
    screen.onInit = [&] {
        CMenuBar& bar = screen.MenuBar();
        ASSERT_TRUE(bar.Create());
        ASSERT_TRUE(bar.LoadMenuBar(145));
        ASSERT_TRUE(bar.LoadToolBar(149));
        bar.SetToolTips({QString(), LoadString(1), LoadString(2), LoadString(4)});
        bar.Show();
        for (const char* row : {"Afghanistan", "Albania", "Algeria", "American Samoa", "Andorra"})
            screen.ListBox(1001)->AddString(QString::fromLatin1(row));
        screen.ListBox(1023)->Hide();
        screen.ListBox(1025)->Hide();
    };
    QImage picture;
    RunScreen(screen, [&] {
        input::Type(QStringLiteral("al"));
        screen.ListBox(1001)->SelectString(0, QStringLiteral("al"));
        input::ProcessEvents();
        picture = GrabDisplay(QStringLiteral("demo-home.png"));
        screen.EndDialog(IDOK);
    });
    ASSERT_EQ(picture.size(), QSize(240, 320));
    // The caption bar, the yellow band under the edit box, the menu bar.
    EXPECT_EQ(picture.pixelColor(120, 2), QColor(0x1f, 0x4f, 0xa8));
    EXPECT_EQ(picture.pixelColor(237, kCaptionHeight + 4), QColor(255, 255, 15));
    EXPECT_EQ(picture.pixelColor(200, 318), QColor(0xd4, 0xd0, 0xc8));
    // Tool tips: entry 0 for the Tool button, then one per button, separators not counted.
    std::vector<QString> tips;
    for (const auto& b : TestAccess::MenuBarButtons(screen.MenuBar()))
        if (b.command != 0)
            tips.push_back(b.toolTip);
    EXPECT_EQ(tips, (std::vector<QString>{QString(), QStringLiteral("Bookmark"),
                                          QStringLiteral("History"), QStringLiteral("Help")}));
}

TEST(DeviceScreen, CaptionOkButtonSendsTheOkCommand)
{
    RecordingScreen screen(473);
    const int result =
        RunScreen(screen, [&] { input::Tap(Device::Instance().OkButtonRect().center()); });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(screen.okCount, 1);
}

TEST(MenuBar, ToolButtonsAndMenusSendCommandsToTheScreen)
{
    RecordingScreen screen(129);
    screen.onInit = [&] {
        CMenuBar& bar = screen.MenuBar();
        bar.Create();
        bar.LoadMenuBar(145);
        bar.LoadToolBar(143);
        bar.Show();
    };
    RunScreen(screen, [&] {
        CMenuBar& bar = screen.MenuBar();
        QRect home;
        for (const auto& b : TestAccess::MenuBarButtons(bar))
            if (b.command == 32780)
                home = b.displayRect;
        input::Tap(home.center());
        // The Tool button opens menu 145 above the bar; choose its item.
        WhenModalRuns([&] {
            GrabDisplay(QStringLiteral("tool-menu.png"));
            input::Key(vk::Down);
            input::Key(vk::Enter);
        });
        TestAccess::PressMenuBarButton(bar, 32783);
        // The buttons are replaced as a whole.
        bar.RemoveAllButtons();
        bar.LoadMenuBar(145);
        bar.LoadToolBar(146);
        int commands = 0;
        for (const auto& b : TestAccess::MenuBarButtons(bar))
            commands += b.command != 0;
        EXPECT_EQ(commands, 6);
        bar.HideInputPanelButton();
        EXPECT_FALSE(bar.IsInputPanelButtonVisible());
        // Copy pop-up at (66, 254): a tap outside dismisses it.
        WhenModalRuns([] { input::Tap(QPoint(5, 40)); });
        EXPECT_EQ(screen.TrackPopupMenu(151, 0, QPoint(66, 254)), 0);
        WhenModalRuns([] {
            GrabDisplay(QStringLiteral("copy-menu.png"));
            const QString dump = automation::DumpFrontScreen();
            EXPECT_TRUE(dump.contains(QStringLiteral("popup 66,254 ")));
            EXPECT_TRUE(dump.contains(QStringLiteral("  item 32805 \"Copy Selected Word\"\n")));
            input::Tap(QPoint(80, 254 + 2 + 20 + 10)); // second item
        });
        EXPECT_EQ(screen.TrackPopupMenu(151, 0, QPoint(66, 254)), 32831);
        screen.EndDialog(IDOK);
    });
    EXPECT_EQ(screen.commands, (std::vector<int>{32780, 57664, 32831}));
}

TEST(Automation, DumpDescribesTheScreenInFront)
{
    RecordingScreen screen(102);
    screen.onInit = [&] {
        screen.ListBox(1001)->AddString(QStringLiteral("Chad"));
        screen.ListBox(1001)->SetCurSel(0);
    };
    QString dump;
    RunScreen(screen, [&] {
        input::Type(QStringLiteral("ch"));
        dump = automation::DumpFrontScreen();
        screen.EndDialog(IDOK);
    });
    EXPECT_TRUE(dump.startsWith(QStringLiteral("screen 102 caption \"Vantorel\"\n")));
    EXPECT_TRUE(dump.contains(QStringLiteral("control 1000 edit 35,33 184x23 focus text=\"ch\"")));
    EXPECT_TRUE(dump.contains(QStringLiteral("* 0 \"Chad\"")));
}

} // namespace
} // namespace vt::test

namespace vt::test {
namespace {

// The country screen's layout with the program's own images: flag, arrows, tree icons, tool bar.
TEST(DeviceScreen, CountryLayoutWithResourceImages)
{
    RecordingScreen screen(129);
    screen.onPaint = [&](CPaintDC& dc) {
        dc.Rectangle(QRect(QPoint(2, 2), QPoint(237, 39)));
        dc.DrawText(screen.Static(1007)->RectInParent(), QStringLiteral("Albania & Co"), {18, 400});
        screen.Bitmap(1027)->SetBitmap(201); // as the header does on every paint
    };
    screen.onInit = [&] {
        CTreeCtrl& tree = *screen.Tree(1006);
        CImageList images;
        for (int icon : {133, 134, 135})
            images.AddIcon(icon);
        tree.SetImageList(images);
        const TreeItem geography = tree.InsertItem(QStringLiteral("Geography"), 1, 1, 0);
        tree.InsertItem(QStringLiteral("Location"), 2, 2, 1, geography);
        tree.InsertItem(QStringLiteral("Map"), 2, 2, 0, geography);
        tree.InsertItem(QStringLiteral("People"), 0, 0, 0);
        tree.Expand(geography);
        CMenuBar& bar = screen.MenuBar();
        bar.Create();
        bar.LoadMenuBar(145);
        bar.LoadToolBar(143);
        bar.SetToolTips(
            {QString(), LoadString(5), LoadString(1), LoadString(2), LoadString(4), LoadString(4)});
        bar.Show();
        bar.HideInputPanelButton();
    };
    QImage picture;
    RunScreen(screen, [&] {
        input::ProcessEvents(20);
        picture = GrabDisplay(QStringLiteral("demo-country.png"));
        screen.EndDialog(IDOK);
    });
    ASSERT_FALSE(picture.isNull());
    // The header box's frame is black, inside it white.
    EXPECT_EQ(picture.pixelColor(2, kCaptionHeight + 20), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(40, kCaptionHeight + 36), QColor(Qt::white));
    EXPECT_EQ(screen.Bitmap(1027)->HasImage(), !res::ImagePath(201).isEmpty());
    EXPECT_EQ(screen.Bitmap(1005)->HasImage(), !res::ImagePath(131).isEmpty());
    // Painting the same flag again does not ask for another repaint.
    const QImage flag = screen.Bitmap(1027)->GetImage();
    screen.Bitmap(1027)->SetBitmap(201);
    EXPECT_EQ(screen.Bitmap(1027)->GetImage().cacheKey(), flag.cacheKey());
}

} // namespace
} // namespace vt::test

namespace vt::test {
namespace {

TEST(MenuBar, HelpMenuBarOpensItsTwoMenusAboveTheBar)
{
    RecordingScreen screen(153);
    screen.onInit = [&] {
        screen.MenuBar().Create();
        ASSERT_TRUE(screen.MenuBar().LoadMenuBar(152));
        screen.MenuBar().Show();
        CHtmlView* view = screen.CreateHtmlView(12321, QRect(2, 2, 236, 265));
        view->SetHtml(
            QStringLiteral("<html><body><b>Bookmarks</b><br>Text of the page.</body></html>"));
        view->SetFocus();
    };
    RunScreen(screen, [&] {
        // The screen has no tab stop: the focus stays on the view its initialisation chose.
        EXPECT_TRUE(screen.HtmlView(12321)->HasFocus());
        std::vector<QString> labels;
        for (const auto& b : TestAccess::MenuBarButtons(screen.MenuBar()))
            labels.push_back(b.label);
        EXPECT_EQ(labels, (std::vector<QString>{QStringLiteral("How-To ---"),
                                                QStringLiteral("Definitions")}));
        WhenModalRuns([] {
            const QImage picture = GrabDisplay(QStringLiteral("help-definitions.png"));
            // Ten items above the bar: the menu's bottom edge meets the bar.
            EXPECT_EQ(picture.pixelColor(100, kCaptionHeight + kClientHeight - 1),
                      QColor(Qt::black));
            input::Key(vk::Up); // wraps to the last item
            input::Key(vk::Enter);
        });
        TestAccess::PressMenuBarButton(screen.MenuBar(), 32810);
        WhenModalRuns([] { input::Key(vk::Escape); });
        TestAccess::PressMenuBarButton(screen.MenuBar(), 32809);
        screen.EndDialog(IDOK);
    });
    EXPECT_EQ(screen.commands, std::vector<int>{32830});
}

TEST(Drawing, FontIsTheLargestWhoseLineFitsTheCell)
{
    // MakeFont measures candidate sizes on copies of one loaded face; its choice must be the one
    // QFontMetrics gives for the font as the screens use it.
    for (const int weight : {400, 700}) {
        for (int cell = 6; cell <= 40; ++cell) {
            SCOPED_TRACE(testing::Message() << "cell " << cell << ", weight " << weight);
            const QFont font = MakeFont({cell, weight});
            EXPECT_LE(QFontMetrics(font).height(), cell);
            QFont larger = font;
            larger.setPixelSize(font.pixelSize() + 1);
            if (font.pixelSize() < cell) {
                EXPECT_GT(QFontMetrics(larger).height(), cell);
            }
        }
    }
}

} // namespace
} // namespace vt::test
