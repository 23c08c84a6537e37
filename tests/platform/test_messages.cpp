// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// Messages, the pre-filter, modal runs, timers, scroll bars, the input panel, message boxes.

#include "RecordingScreen.h"
#include "support/ScreenTest.h"

#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/TestAccess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <QWidget>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace vt::test {
namespace {

// Runs `screen` modally with `work` driving it; `work` must end it.
QPoint Center(const CControl& control)
{
    return control.WindowRect().center();
}

TEST(Messages, ReachThePreFilterInQueueOrder)
{
    RecordingScreen screen;
    RunScreen(screen, [&] {
        ASSERT_TRUE(screen.Edit(1000)->HasFocus()); // the first tab stop
        input::Key(vk::Down);
        screen.PostMessage(msg::App + 1, 37, 0);
        screen.PostMessage(msg::App + 4, 0, 0);
        input::ProcessEvents();
        input::Tap(Center(*screen.ListBox(1001)));
        screen.EndDialog(IDOK);
    });
    const std::vector<unsigned> order = screen.SeenIds(
        {msg::KeyDown, msg::KeyUp, msg::App + 1, msg::App + 4, msg::PenDown, msg::PenUp});
    EXPECT_EQ(order, (std::vector<unsigned>{msg::KeyDown, msg::KeyUp, msg::App + 1, msg::App + 4,
                                            msg::PenDown, msg::PenUp}));
    for (const Message& m : screen.seen) {
        if (m.id == msg::KeyDown || m.id == msg::KeyUp) {
            EXPECT_EQ(m.wParam, vk::Down);
            EXPECT_EQ(m.control, 1000);
        }
        if (m.id == msg::PenDown) {
            EXPECT_EQ(m.control, 1001);
            EXPECT_EQ(m.pt, Center(*screen.ListBox(1001))); // display coordinates
        }
    }
    // Posted private messages not consumed go on to OnMessage, with their parameters.
    ASSERT_EQ(screen.messages.size(), 2u);
    EXPECT_EQ(screen.messages[0].wParam, 37);
}

TEST(Messages, TapOnABlankPartOfTheScreenKeepsTheFocus)
{
    RecordingScreen screen;
    RunScreen(screen, [&] {
        input::Tap(Center(*screen.ListBox(1001)));
        EXPECT_TRUE(screen.ListBox(1001)->HasFocus());
        input::Tap(QPoint(2, kCaptionHeight + 2));
        EXPECT_TRUE(screen.ListBox(1001)->HasFocus());
        EXPECT_EQ(screen.seen.back().control, 0); // the screen's own pen message
        screen.EndDialog(IDOK);
    });
}

TEST(Messages, PostedCommandAndCloseRequestRunTheirHandlers)
{
    RecordingScreen screen;
    const int result = RunScreen(screen, [&] {
        screen.PostMessage(msg::Command, 57664);
        screen.PostMessage(msg::Close);
    });
    EXPECT_EQ(screen.commands, std::vector<int>{57664});
    EXPECT_EQ(screen.okCount, 1); // close = cancel = OK by default
    EXPECT_EQ(result, IDOK);
}

TEST(Messages, AutoRepeatMakesKeyDownsOnly)
{
    RecordingScreen screen;
    RunScreen(screen, [&] {
        input::KeyDown(vk::Left);
        for (int i = 0; i < 2; ++i) {
            // A desktop's auto-repeat sends release + press pairs marked as repeats.
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, QString(), true);
            QCoreApplication::sendEvent(TestAccess::Window()->focusWidget(), &release);
            input::KeyDown(vk::Left, true);
        }
        input::KeyUp(vk::Left);
        screen.EndDialog(IDOK);
    });
    std::vector<std::pair<unsigned, bool>> keys;
    for (const Message& m : screen.seen)
        if (m.id == msg::KeyDown || m.id == msg::KeyUp)
            keys.emplace_back(m.id, m.autoRepeat);
    EXPECT_EQ(keys, (std::vector<std::pair<unsigned, bool>>{{msg::KeyDown, false},
                                                            {msg::KeyDown, true},
                                                            {msg::KeyDown, true},
                                                            {msg::KeyUp, false}}));
}

TEST(Messages, ConsumedMessagesNeverReachTheControl)
{
    RecordingScreen screen;
    screen.consume = [](const Message& m) {
        return (m.id == msg::KeyDown && m.wParam == 'B') || m.id == msg::PenDown;
    };
    screen.onInit = [&] {
        for (const char* row : {"Albania", "Belgium", "Chad"})
            screen.ListBox(1001)->AddString(QString::fromLatin1(row));
    };
    RunScreen(screen, [&] {
        input::Type(QStringLiteral("abc"));
        input::Tap(screen.ListBox(1001)->WindowRect().topLeft() + QPoint(10, 5));
        screen.EndDialog(IDOK);
    });
    EXPECT_EQ(screen.Edit(1000)->GetText(), QStringLiteral("ac"));
    EXPECT_EQ(screen.ListBox(1001)->GetCurSel(), -1);
    EXPECT_TRUE(screen.Notes(Notify::SelChange).empty());
}

TEST(Messages, TypedCharactersNeverCarryArrowOrEnterCodes)
{
    RecordingScreen screen;
    RunScreen(screen, [&] {
        input::Type(QStringLiteral("(&%'x"));
        screen.EndDialog(IDOK);
    });
    EXPECT_EQ(screen.Edit(1000)->GetText(), QStringLiteral("(&%'x"));
    for (const Message& m : screen.seen) {
        if (m.id == msg::KeyDown || m.id == msg::KeyUp) {
            EXPECT_FALSE(m.wParam >= vk::Left && m.wParam <= vk::Down) << m.wParam;
            EXPECT_NE(m.wParam, vk::Enter);
        }
    }
    EXPECT_EQ(screen.Notes(Notify::Change).size(), 5u); // one per typed character
}

TEST(Messages, EscapeIsCancelWhichDefaultsToOk)
{
    RecordingScreen screen;
    const int result = RunScreen(screen, [] { input::Key(vk::Escape); });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(screen.okCount, 1);
    // The pre-filter saw the key first and could have kept it.
    ASSERT_FALSE(screen.seen.empty());
    EXPECT_EQ(screen.seen.front().wParam, vk::Escape);
}

TEST(Modal, RunsNestAndOnlyTheTopScreenIsShown)
{
    RecordingScreen outer(102);
    RecordingScreen inner(473);
    int innerResult = 0;
    const int outerResult = RunScreen(outer, [&] {
        EXPECT_EQ(Device::Instance().Front(), &outer);
        WhenModalRuns([&] {
            EXPECT_EQ(Device::Instance().Front(), &inner);
            EXPECT_FALSE(TestAccess::ClientWidget(outer)->isVisible());
            EXPECT_TRUE(TestAccess::ClientWidget(inner)->isVisible());
            EXPECT_EQ(Device::Instance().Stack().size(), 2u);
            inner.EndDialog(7);
        });
        innerResult = inner.DoModal();
        EXPECT_EQ(Device::Instance().Front(), &outer);
        EXPECT_TRUE(TestAccess::ClientWidget(outer)->isVisible());
        outer.EndDialog(IDOK);
    });
    EXPECT_EQ(innerResult, 7);
    EXPECT_EQ(outerResult, IDOK);
    EXPECT_TRUE(Device::Instance().Stack().empty());
}

TEST(Modal, EndDialogDuringInitialisationSkipsTheRun)
{
    RecordingScreen screen;
    screen.onInit = [&] { screen.EndDialog(1); };
    EXPECT_EQ(screen.DoModal(), 1);
}

TEST(Modal, ClosingTheDeviceWindowEndsEveryRun)
{
    int inner = 0;
    int outer = 0;
    {
        RecordingScreen first(102);
        RecordingScreen second(129);
        RecordingScreen late(153);
        outer = RunScreen(first, [&] {
            WhenModalRuns([&] { Device::Instance().Close(); });
            inner = second.DoModal();
            EXPECT_EQ(late.DoModal(), IDCANCEL); // no new run starts
            EXPECT_EQ(MessageBox(QStringLiteral("x"), QStringLiteral("y")), IDCANCEL);
        });
    }
    EXPECT_EQ(inner, IDCANCEL);
    EXPECT_EQ(outer, IDCANCEL);
    Device::Reset();
}

TEST(TestSupport, WorkThatLeavesTheScreenRunningFailsInsteadOfHanging)
{
    RecordingScreen screen;
    EXPECT_NONFATAL_FAILURE(
        {
            WhenModalRuns([] {});
            EXPECT_EQ(screen.DoModal(), IDCANCEL);
        },
        "screen 102 was left running");
    EXPECT_NONFATAL_FAILURE(
        {
            WhenModalRuns([] {});
            MessageBox(QStringLiteral("x"), QStringLiteral("y"));
        },
        "message box was left open");
}

TEST(Timers, TicksPassThePreFilterAndRearmingReplacesThePeriod)
{
    RecordingScreen screen;
    QElapsedTimer clock;
    RunScreen(screen, [&] {
        screen.SetTimer(1, 60000);
        screen.SetTimer(1, 5); // replaces the long period
        clock.start();
        while (screen.ticks.size() < 2 && clock.elapsed() < 5000)
            input::ProcessEvents(10);
        screen.KillTimer(1);
        screen.SetTimer(2, 1000); // still armed when the run ends: stopped with it
        const std::size_t after = screen.ticks.size();
        input::ProcessEvents(50);
        EXPECT_EQ(screen.ticks.size(), after); // stopped
        EXPECT_FALSE(TestAccess::IsTimerArmed(screen, 1));
        screen.EndDialog(IDOK);
    });
    ASSERT_GE(screen.ticks.size(), 2u);
    EXPECT_EQ(screen.ticks[0], 1);
    EXPECT_FALSE(TestAccess::IsTimerArmed(screen, 2));
    EXPECT_FALSE(screen.SeenIds({msg::Timer}).empty());
    for (const Message& m : screen.seen) {
        if (m.id == msg::Timer) {
            EXPECT_EQ(m.wParam, 1);
        }
    }
}

TEST(Timers, ConsumedTickDoesNotReachOnTimer)
{
    RecordingScreen screen;
    screen.consume = [](const Message& m) { return m.id == msg::Timer; };
    RunScreen(screen, [&] {
        screen.SetTimer(3, 1);
        input::ProcessEvents(30);
        screen.KillTimer(3);
        screen.EndDialog(IDOK);
    });
    EXPECT_FALSE(screen.SeenIds({msg::Timer}).empty());
    EXPECT_TRUE(screen.ticks.empty());
}

TEST(ScrollBars, ThumbReachesMaximumMinusPagePlusOne)
{
    RecordingScreen screen(469);
    ASSERT_TRUE(TestAccess::HasScrollBar(screen, ScrollBar::Vertical));
    EXPECT_EQ(screen.ClientRect(), QRect(0, 0, 230, 260));
    struct Case
    {
        int max, page, pos, expectedPos;
        bool enabled;
    };
    for (const Case c :
         {Case{10, 2, 10, 9, true}, Case{10, 2, 9, 9, true}, Case{10, 1, 10, 10, true},
          Case{10, 4, 10, 7, true}, Case{10, 0, 10, 10, true}, Case{0, 1, 0, 0, false},
          Case{10, 11, 3, 0, false}, Case{10, 2, -5, 0, true}}) {
        screen.SetScrollInfo(ScrollBar::Vertical, 0, c.max, c.page, c.pos);
        const ScrollInfo info = screen.GetScrollInfo(ScrollBar::Vertical);
        EXPECT_EQ(info.pos, c.expectedPos) << c.max << "/" << c.page << "/" << c.pos;
        EXPECT_EQ(info.enabled, c.enabled) << c.max << "/" << c.page;
    }
}

TEST(ScrollBars, UserActionsAndPostedRequestsReachOnScroll)
{
    RecordingScreen screen(469);
    RunScreen(screen, [&] {
        screen.SetScrollInfo(ScrollBar::Vertical, 0, 10, 2, 0);
        screen.SetScrollInfo(ScrollBar::Horizontal, 0, 0, 1, 0);
        // A tap low in the vertical bar's track: a page-down request; the bar does not move by
        // itself.
        const QPoint track = TestAccess::ClientToDisplay(screen, QPoint(235, 200));
        input::Tap(track);
        EXPECT_EQ(screen.GetScrollInfo(ScrollBar::Vertical).pos, 0);
        // Posted requests pass the pre-filter.
        screen.PostMessage(msg::HScroll, MakeScrollParam(sb::PageDown, 0));
        screen.PostMessage(msg::VScroll, MakeScrollParam(sb::ThumbTrack, 6));
        input::ProcessEvents();
        screen.EndDialog(IDOK);
    });
    ASSERT_GE(screen.scrolls.size(), 3u);
    EXPECT_EQ(screen.scrolls[0], std::make_tuple(ScrollBar::Vertical, sb::PageDown, 0));
    const auto n = screen.scrolls.size();
    EXPECT_EQ(screen.scrolls[n - 2], std::make_tuple(ScrollBar::Horizontal, sb::PageDown, 0));
    EXPECT_EQ(screen.scrolls[n - 1], std::make_tuple(ScrollBar::Vertical, sb::ThumbTrack, 6));
    EXPECT_EQ(screen.SeenIds({msg::HScroll, msg::VScroll}).size(), 2u);
}

TEST(InputPanel, EachChangeReachesTheScreenInFrontAndTheKeysType)
{
    RecordingScreen screen;
    RunScreen(screen, [&] {
        Device& device = Device::Instance();
        ASSERT_TRUE(screen.MenuBar().Create());
        screen.MenuBar().Show();
        ASSERT_TRUE(screen.MenuBar().IsInputPanelButtonVisible());
        input::Tap(TestAccess::InputPanelButtonRect(screen.MenuBar()).center());
        EXPECT_TRUE(device.IsInputPanelShown());
        EXPECT_EQ(screen.settingChanges, 1);
        // The panel's "q" key (second row, first key) types into the focused edit box.
        input::Tap(QPoint(12, kCaptionHeight + kClientHeight - kInputPanelHeight + 30));
        EXPECT_EQ(screen.Edit(1000)->GetText(), QStringLiteral("q"));
        GrabDisplay(QStringLiteral("input-panel.png"));
        device.ShowInputPanel(false);
        EXPECT_EQ(screen.settingChanges, 2);
        device.ShowInputPanel(false); // no change, no message
        EXPECT_EQ(screen.settingChanges, 2);
        screen.EndDialog(IDOK);
    });
    EXPECT_EQ(screen.SeenIds({msg::SettingChange}).size(), 2u);
}

TEST(MessageBoxes, ResponderRecordsAndAnswers)
{
    MessageBoxLog log;
    log.QueueAnswer(IDCANCEL);
    EXPECT_EQ(MessageBox(QStringLiteral("Are you sure?"), QStringLiteral("History"),
                         MbButtons::OkCancel, MbIcon::Information),
              IDCANCEL);
    EXPECT_EQ(MessageBox(QStringLiteral("No entries."), QStringLiteral("Bookmarks"), MbButtons::Ok,
                         MbIcon::Exclamation),
              IDOK);
    ASSERT_EQ(log.Boxes().size(), 2u);
    EXPECT_EQ(log.Boxes()[0].caption, QStringLiteral("History"));
    EXPECT_EQ(log.Boxes()[0].buttons, MbButtons::OkCancel);
    EXPECT_EQ(log.Boxes()[1].icon, MbIcon::Exclamation);
}

TEST(MessageBoxes, RealBoxIsDrawnInsideTheDeviceAndAnswered)
{
    RecordingScreen screen;
    int answer = 0;
    QImage picture;
    RunScreen(screen, [&] {
        WhenModalRuns([&] {
            MessageBoxRecord record;
            ASSERT_TRUE(CurrentMessageBox(&record));
            EXPECT_EQ(record.caption, QStringLiteral("Copy"));
            picture = GrabDisplay(QStringLiteral("message-box.png"));
            input::Key(vk::Escape); // cancel
        });
        answer = MessageBox(QStringLiteral("Error in accessing clipboard!! Try again later"),
                            QStringLiteral("Copy"), MbButtons::OkCancel, MbIcon::Stop);
        screen.EndDialog(IDOK);
    });
    EXPECT_EQ(answer, IDCANCEL);
    for (const Message& m : screen.seen) // the box's Escape never reached the screen
        EXPECT_NE(m.wParam, vk::Escape);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(kDisplayWidth, kDisplayHeight));
    // The stop icon's red disc is somewhere in the box.
    bool red = false;
    for (int y = 0; y < picture.height() && !red; ++y)
        for (int x = 0; x < picture.width() && !red; ++x)
            red = picture.pixelColor(x, y) == QColor(0xd0, 0x10, 0x10);
    EXPECT_TRUE(red);
}

// A copied word or definition of any length: the box stays on the display, no line runs past
// it, the text scrolls to its end, and the buttons stay where they can be pressed.
TEST(MessageBoxes, LongTextWrapsInsideTheBoxAndScrollsWithTheButtonsInView)
{
    QString definition;
    for (int i = 1; i <= 60; ++i)
        definition += QStringLiteral("Sentence %1 of a long definition. ").arg(i);
    struct Case
    {
        const char* what;
        QString text;
        bool scrolls;
    };
    const Case cases[] = {
        {"long word", QStringLiteral("Word '%1' copied").arg(QString(120, u'W')), false},
        {"long definition", definition, true},
        {"short", QStringLiteral("Country information copied."), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingScreen screen;
        int answer = 0;
        RunScreen(screen, [&] {
            const QImage behind = GrabDisplay();
            WhenModalRuns([&] {
                MessageBoxGeometry g;
                ASSERT_TRUE(CurrentMessageBoxGeometry(&g));
                EXPECT_TRUE(kClientArea.contains(g.box));
                EXPECT_TRUE(g.box.contains(g.text));
                EXPECT_TRUE(g.box.contains(g.okButton));
                EXPECT_FALSE(g.text.intersects(g.okButton));
                EXPECT_EQ(g.textHeight > g.text.height(), c.scrolls);
                // Beside the box the screen is as it was: a word wider than a line is broken.
                const QImage shot = GrabDisplay();
                int changedBeside = 0;
                for (int y = g.box.top(); y <= g.box.bottom(); ++y)
                    for (int x = g.box.right() + 2; x < kDisplayWidth; ++x)
                        changedBeside += shot.pixel(x, y) != behind.pixel(x, y);
                EXPECT_EQ(changedBeside, 0);
                input::Key(vk::End);
                ASSERT_TRUE(CurrentMessageBoxGeometry(&g));
                EXPECT_EQ(g.scrolled, std::max(0, g.textHeight - g.text.height()));
                input::Key(vk::Up);
                input::Key(vk::Home);
                ASSERT_TRUE(CurrentMessageBoxGeometry(&g));
                EXPECT_EQ(g.scrolled, 0);
                input::Tap(g.okButton.center());
            });
            answer = MessageBox(c.text, QStringLiteral("Copy"), MbButtons::Ok, MbIcon::Information);
            screen.EndDialog(IDOK);
        });
        EXPECT_EQ(answer, IDOK);
    }
}

} // namespace
} // namespace vt::test
