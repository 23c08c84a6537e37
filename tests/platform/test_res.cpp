// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "res/Resources.h"

#include "res/Ids.h"

#include <gtest/gtest.h>

#include <set>

namespace vt::res {
namespace {

TEST(Resources, DialogUnitsConvertEdgesAtSevenQuartersOfAPixel)
{
    struct Case
    {
        int units, pixels;
    };
    for (const Case c : {Case{0, 0}, Case{2, 4}, Case{4, 7}, Case{6, 11}, Case{136, 238},
                         Case{114, 200}, Case{125, 219}, Case{-2, -4}})
        EXPECT_EQ(DluToPx(c.units), c.pixels) << c.units;
}

// The resources every screen loads by number.
constexpr int kDialogs[] = {id::dlg::Home, id::dlg::Country, id::dlg::Help,
                            id::dlg::Map,  id::dlg::About,   id::dlg::FactSearch};
constexpr int kMenus[] = {id::menu::Tool, id::menu::Copy, id::menu::Help};
constexpr int kMenuBars[] = {id::menuBar::Tool, id::menuBar::Help};
constexpr int kToolBars[] = {id::toolBar::CountryTree, id::toolBar::CountryData, id::toolBar::Home};

TEST(Resources, AboutBoxBuildLineComesFromTheProjectVersion)
{
    EXPECT_EQ(LoadString(id::str::BuildLine), QStringLiteral(VANTOREL_BUILD_LINE));
    EXPECT_TRUE(LoadString(999).isEmpty());
}

// Each screen's controls can be told apart by number, and every bitmap a control shows exists.
TEST(Resources, LayoutsHoldDistinctControlsAndExistingImages)
{
    for (const int id : kDialogs) {
        SCOPED_TRACE(id);
        const DialogTemplate* dialog = FindDialog(id);
        ASSERT_NE(dialog, nullptr);
        std::set<int> ids;
        for (const ControlTemplate& c : dialog->controls) {
            if (c.id != kNoControlId) {
                EXPECT_TRUE(ids.insert(c.id).second) << "control " << c.id << " twice";
            }
            if (c.image != 0) {
                EXPECT_FALSE(ImagePath(c.image).isEmpty()) << "image " << c.image;
            }
        }
    }
}

// Every menu item runs a command of its own and has a text; every menu-bar button has its
// label and opens a popup its menu has; every tool bar has its bitmap, one image per button in
// button order.
TEST(Resources, MenusMenuBarsAndToolBarsReferToWhatExists)
{
    for (const int id : kMenus) {
        SCOPED_TRACE(id);
        const MenuTemplate* menu = FindMenu(id);
        ASSERT_NE(menu, nullptr);
        std::set<int> commands;
        for (const MenuPopup& popup : menu->popups)
            for (const MenuItem& item : popup.items) {
                EXPECT_FALSE(item.text.empty());
                EXPECT_TRUE(commands.insert(item.command).second) << "command " << item.command;
            }
    }
    for (const int id : kMenuBars) {
        SCOPED_TRACE(id);
        const MenuBarTemplate* bar = FindMenuBar(id);
        ASSERT_NE(bar, nullptr);
        const MenuTemplate* menu = FindMenu(bar->menuId);
        ASSERT_NE(menu, nullptr);
        for (const MenuBarButton& button : bar->buttons) {
            EXPECT_FALSE(LoadString(button.labelString).isEmpty()) << button.labelString;
            EXPECT_LT(size_t(button.popup), menu->popups.size());
        }
    }
    for (const int id : kToolBars) {
        SCOPED_TRACE(id);
        const ToolBarTemplate* bar = FindToolBar(id);
        ASSERT_NE(bar, nullptr);
        EXPECT_FALSE(ImagePath(id).isEmpty());
        int image = 0;
        for (const ToolBarButton& b : bar->buttons)
            if (b.command != kSeparator) {
                EXPECT_EQ(b.image, image++);
            }
    }
}

TEST(Resources, MissingImageIsNoImage)
{
    EXPECT_TRUE(ImagePath(99999).isEmpty());
    EXPECT_FALSE(ResourceFile(QStringLiteral("help/no-such-page.htm")).has_value());
    EXPECT_FALSE(ResourceFile(QStringLiteral("../CMakeLists.txt")).has_value());
}

} // namespace
} // namespace vt::res
