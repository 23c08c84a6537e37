// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// The about box, opened the way the user opens it: "About Vantorel" in the home screen's Tool menu.

#include "HomeFixture.h"
#include "res/Ids.h"

#include "about/AboutDlg.h"
#include "app/HomeDlg.h"
#include "platform/Input.h"
#include "platform/TestAccess.h"

#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace vt::test {
namespace {

struct Shown
{
    QString caption;
    QString product, build, maker, note;
    QFont productFont, buildFont, makerFont, noteFont;
    QSize logo;
    bool boldFontHeld = false;
    bool homeInFrontAfter = false;
};

// Opens the about box with "About Vantorel" from the home screen's Tool menu, records what it
// shows and closes it with the caption's ok button.
Shown OpenAboutFromHome(CHomeDlg& home)
{
    Shown shown;
    RunModal(home, [&] {
        WhenFront(id::dlg::About, [&](CDialog& screen) {
            auto& about = static_cast<CAboutDlg&>(screen);
            shown.caption = about.Caption();
            shown.product = about.Static(1033)->GetText();
            shown.build = about.Static(1047)->GetText();
            shown.maker = about.Static(1046)->GetText();
            shown.productFont = TestAccess::Widget(*about.Control(1033))->font();
            shown.buildFont = TestAccess::Widget(*about.Control(1047))->font();
            shown.makerFont = TestAccess::Widget(*about.Control(1046))->font();
            for (CControl* control : about.Controls()) {
                if (control->Id() != -1)
                    continue;
                if (control->Kind() == ControlKind::Bitmap) {
                    shown.logo = static_cast<CBitmapCtrl*>(control)->GetImage().size();
                } else if (control->Kind() == ControlKind::Text) {
                    shown.note = static_cast<CStatic*>(control)->GetText();
                    shown.noteFont = TestAccess::Widget(*control)->font();
                }
            }
            shown.boldFontHeld = about.BoldFont().has_value();
            GrabDisplay(QStringLiteral("about-box.png"));
            input::Tap(Device::Instance().OkButtonRect().center());
        });
        // The Tool button's menu runs modally: choose its first item with the keys.
        QTimer::singleShot(0, [] {
            input::Key(vk::Down);
            input::Key(vk::Enter);
        });
        EXPECT_TRUE(TestAccess::PressMenuBarButton(home.MenuBar(), 32783));
        input::ProcessEvents(20);
        shown.homeInFrontAfter = Device::Instance().Front() == &home;
    });
    return shown;
}

TEST(AboutBox, ShowsTheNamesInBoldAndTheBuildLineFromTheStringTable)
{
    HomeFolder folder;
    MessageBoxLog boxes;
    CHomeDlg home;
    const Shown shown = OpenAboutFromHome(home);
    EXPECT_TRUE(shown.homeInFrontAfter);

    EXPECT_EQ(shown.caption, QStringLiteral("About Vantorel"));
    EXPECT_EQ(shown.product, QStringLiteral("Vantorel"));
    EXPECT_EQ(shown.maker, QStringLiteral("Quorlane"));
    EXPECT_EQ(shown.build, QStringLiteral("v.1.0 BUILD 1004")); // never the layout's "Static"
    // The project's own copyright line and licence: an MIT program reserves no rights.
    EXPECT_TRUE(
        shown.note.startsWith(QStringLiteral("https://vantorel.example/\r\nCopyright (c) 2026 The "
                                             "Vantorel developers. MIT License.\r\n")));
    EXPECT_FALSE(shown.note.contains(QStringLiteral("rights reserved")));
    // The edition the World database's facts are from.
    EXPECT_TRUE(shown.note.contains(QStringLiteral("\r\n\r\n*World database: The World Factbook, "
                                                   "final edition (2025)\r\n\r\n"
                                                   "For support on this product, \r\nemail: "
                                                   "support@vantorel.example")));
    EXPECT_EQ(shown.logo, QSize(32, 32));
    EXPECT_TRUE(shown.boldFontHeld);

    const QFont bold = MakeFont({16, 700});
    EXPECT_EQ(shown.productFont, bold);
    EXPECT_EQ(shown.makerFont, bold);
    EXPECT_TRUE(shown.productFont.bold());
    for (const QFont& plain : {shown.buildFont, shown.noteFont}) {
        EXPECT_FALSE(plain.bold());
        EXPECT_NE(plain, bold);
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace
} // namespace vt::test
