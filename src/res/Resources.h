// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// The program's resources as data: string table, dialog layouts, menus, menu bars and tool bars.
// Images and help pages are files compiled into Qt resources (see ImagePath, ResourceFile).
// This library needs Qt Core only.

#include <QByteArray>
#include <QString>

#include <optional>
#include <span>
#include <string_view>

namespace vt::res {

// ---- string table ----------------------------------------------------------------------------

// The text of string `id`, or an empty string when the table has no such entry.
QString LoadString(int id);

// ---- dialog layouts --------------------------------------------------------------------------

enum class ControlKind
{
    Edit,    // single-line edit box
    ListBox, // list box
    Text,    // static text
    Bitmap,  // static picture of bitmap style (image = bitmap resource number, 0 = none)
    Tree,    // tree view
};

// Control styles, combinable.
namespace style {
inline constexpr unsigned Border = 1u << 0;
inline constexpr unsigned TabStop = 1u << 1;
inline constexpr unsigned VScroll = 1u << 2;     // vertical scroll bar (lists)
inline constexpr unsigned HScroll = 1u << 3;     // horizontal scroll bar (lists)
inline constexpr unsigned AutoHScroll = 1u << 4; // edit box scrolls as the text grows
inline constexpr unsigned Notify = 1u << 5;      // list: selection notifications; bitmap: clicks
inline constexpr unsigned NoIntegralHeight = 1u << 6; // list keeps its exact height
inline constexpr unsigned Hidden = 1u << 7;           // not visible at start
inline constexpr unsigned Disabled = 1u << 8;
inline constexpr unsigned HasButtons = 1u << 9; // tree: expand buttons
inline constexpr unsigned HasLines = 1u << 10;  // tree: lines
inline constexpr unsigned LinesAtRoot = 1u << 11;
inline constexpr unsigned NoDragDrop = 1u << 12;
} // namespace style

// Window styles of a dialog.
namespace dialogStyle {
inline constexpr unsigned HScroll = 1u << 0; // the screen has a window horizontal scroll bar
inline constexpr unsigned VScroll = 1u << 1; // the screen has a window vertical scroll bar
} // namespace dialogStyle

// The control number of controls that are never addressed.
inline constexpr int kNoControlId = -1;

struct ControlTemplate
{
    int id = kNoControlId;
    ControlKind kind = ControlKind::Text;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
    unsigned styles = 0;
    std::u16string_view text; // initial text (edit, static text, tree window name)
    int image = 0;            // Bitmap: bitmap resource number shown at start, 0 = none
};

struct DialogTemplate
{
    int id = 0;
    std::u16string_view caption;
    int cx = 0, cy = 0;  // dialog units
    unsigned styles = 0; // dialogStyle flags
    std::span<const ControlTemplate> controls;
};

// The layout of dialog `id`, or nullptr when there is none.
const DialogTemplate* FindDialog(int id);

// Dialog units to pixels: 1 unit = 1.75 px on both axes (the handheld's 8-point system font).
// Edges are converted, not sizes, rounding halves up, so adjacent controls stay adjacent:
// a control at x spanning cx units covers pixels [DluToPx(x), DluToPx(x + cx)).
constexpr int DluToPx(int units)
{
    return units >= 0 ? (units * 7 + 2) / 4 : -((-units * 7 + 2) / 4);
}

// ---- menus, menu bars, tool bars ------------------------------------------------------------

// `keys`: the desktop keyboard's shortcut that runs the item while its menu bar is shown, in
// QKeySequence's portable text ("Ctrl+F"); empty for none.
struct MenuItem
{
    int command = 0;
    std::u16string_view text;
    std::u16string_view keys = {};
};

struct MenuPopup
{
    std::u16string_view title;
    std::span<const MenuItem> items;
};

struct MenuTemplate
{
    int id = 0;
    std::span<const MenuPopup> popups;
};

// Menu `id`, or nullptr.
const MenuTemplate* FindMenu(int id);

// A drop-down button of a menu bar: labelled with string `labelString`, opening popup `popup`
// of the menu bar's menu. `keys`: the desktop keyboard's shortcut for the button, in
// QKeySequence's portable text ("Alt+T"); empty for none.
struct MenuBarButton
{
    int command = 0;
    int labelString = 0;
    int popup = 0;
    std::u16string_view keys;
};

struct MenuBarTemplate
{
    int id = 0;
    int menuId = 0; // the menu whose popups the buttons open
    std::span<const MenuBarButton> buttons;
};

// Menu bar `id`, or nullptr.
const MenuBarTemplate* FindMenuBar(int id);

// One button of a tool bar: `image` is the index of its 16 x 16 image in the tool-bar bitmap
// of the same number as the tool bar. A separator has command kSeparator. `keys` as for a
// menu-bar button.
inline constexpr int kSeparator = 0;
struct ToolBarButton
{
    int command = kSeparator;
    int image = -1;
    std::u16string_view keys;
};

struct ToolBarTemplate
{
    int id = 0;
    std::span<const ToolBarButton> buttons;
};

// Tool bar `id`, or nullptr.
const ToolBarTemplate* FindToolBar(int id);

// ---- files compiled into the program ---------------------------------------------------------

// Qt resource path of image resource `id` (icon or bitmap): the first of
// ":/res/images/<id>.png|.bmp|.ico" that exists; empty when the program has no such image.
// (Flags are not compiled in: each database carries its own flags file.)
QString ImagePath(int id);

// The bytes of a file compiled from src/res/<relativePath> (for example "help/bookmarks.htm"),
// or nullopt when there is no such file.
std::optional<QByteArray> ResourceFile(const QString& relativePath);

} // namespace vt::res
