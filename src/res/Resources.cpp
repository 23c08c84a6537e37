// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "res/Resources.h"

#include <QFile>

#include <array>

namespace vt::res {
namespace {

using namespace std::string_view_literals;

// ---- string table ----------------------------------------------------------------------------

struct StringEntry
{
    int id;
    std::u16string_view text;
};

// The maker's web address and support address close strings 32826 and 32827 and the notes of
// the about box and the help screen.
#define VT_WEB_ADDRESS u"https://vantorel.example/"
#define VT_SUPPORT_MAIL u"support@vantorel.example"

constexpr std::array kStrings{
    StringEntry{1, u"Bookmark"},
    StringEntry{2, u"History"},
    StringEntry{3, u"Copy"},
    StringEntry{4, u"Help"},
    StringEntry{5, u"Home"},
    StringEntry{32784, u"Tool"},
    StringEntry{32785, u"No entries."},
    StringEntry{32786, u"Are you sure?"},
    StringEntry{32787, u"Bookmark cleared."},
    StringEntry{32788, u"History cleared."},
    StringEntry{32808, u"How-To ---"},
    StringEntry{32812, u"Definitions"},
    StringEntry{32813, u"Word '%s' copied"},
    StringEntry{32814, u"Please select a word to copy"},
    StringEntry{32815, u"Error in accessing clipboard!! Try again later"},
    StringEntry{32816, u"Country information copied."},
    StringEntry{32825, u"" VANTOREL_BUILD_LINE}, // from the project version
    StringEntry{32826,
                u"The application can not find the Maps database file. Kindly install the file "
                u"to your device and restart the application \r\n\r\n If you do not have it, "
                u"you can get the file from " VT_WEB_ADDRESS},
    StringEntry{32827, u"The application can not find the country information database.Kindly "
                       u"reinstall. \r\n\r\nIf problem persists please download a fresh copy "
                       u"from " VT_WEB_ADDRESS},
};

// ---- dialogs ---------------------------------------------------------------------------------

using namespace style;
constexpr unsigned kListStyle = Border | VScroll | TabStop | Notify | NoIntegralHeight;

constexpr std::array kHomeControls{
    ControlTemplate{1000, ControlKind::Edit, 20, 4, 105, 13, Border | TabStop | AutoHScroll, {}, 0},
    ControlTemplate{1001, ControlKind::ListBox, 2, 23, 133, 127, kListStyle, {}, 0},
    ControlTemplate{1023, ControlKind::ListBox, 2, 61, 125, 92, kListStyle | HScroll, {}, 0},
    ControlTemplate{1025, ControlKind::ListBox, 11, 61, 120, 92, kListStyle | HScroll, {}, 0},
};

constexpr std::array kCountryControls{
    ControlTemplate{1007, ControlKind::Text, 28, 6, 85, 11, Hidden, u"Name of Country", 0},
    ControlTemplate{1027, ControlKind::Bitmap, 3, 5, 15, 13, 0, {}, 0},
    ControlTemplate{1004, ControlKind::Bitmap, 114, 4, 11, 15, Notify, {}, 132},
    ControlTemplate{1005, ControlKind::Bitmap, 124, 4, 11, 15, Notify, {}, 131},
    ControlTemplate{1006, ControlKind::Tree, 2, 25, 134, 126,
                    Border | TabStop | HasButtons | HasLines | LinesAtRoot | NoDragDrop, u"Tree1",
                    0},
    ControlTemplate{
        1023, ControlKind::ListBox, 2, 61, 119, 92, kListStyle | HScroll | Hidden, {}, 0},
    ControlTemplate{1025,
                    ControlKind::ListBox,
                    9,
                    62,
                    124,
                    92,
                    Border | VScroll | HScroll | TabStop | Notify | Hidden,
                    {},
                    0},
};

constexpr std::array kHelpControls{
    ControlTemplate{
        1029, ControlKind::Text, 8, 15, 122, 111, 0,
        u"For help on the use of icons and toolbars, click on \"How-To---\" below.\r\n\r\n"
        u"For definitions of categories and subcategories, click on \"Definitions\" "
        u"below.\r\n\r\nFor help on topic not included here, please send an email to: "
        u"\r\n\r\n" VT_SUPPORT_MAIL,
        0},
};

constexpr std::array kMapControls{
    ControlTemplate{1028, ControlKind::Bitmap, 0, 0, 20, 20, 0, {}, 0},
};

constexpr std::array kFactSearchControls{
    ControlTemplate{1050, ControlKind::Edit, 2, 4, 133, 13, Border | TabStop | AutoHScroll, {}, 0},
    ControlTemplate{1051, ControlKind::ListBox, 2, 21, 133, 129, kListStyle | HScroll, {}, 0},
};

constexpr std::array kAboutControls{
    ControlTemplate{kNoControlId, ControlKind::Bitmap, 7, 9, 21, 20, 0, {}, 474},
    ControlTemplate{1033, ControlKind::Text, 35, 9, 94, 11, 0, u"Vantorel", 0},
    ControlTemplate{1047, ControlKind::Text, 36, 19, 78, 11, 0, u"Static", 0},
    ControlTemplate{1046, ControlKind::Text, 7, 36, 75, 8, 0, u"Quorlane", 0},
    ControlTemplate{
        kNoControlId, ControlKind::Text, 7, 47, 121, 67, 0,
        VT_WEB_ADDRESS u"\r\nCopyright (c) 2026 The Vantorel developers. MIT License.\r\n\r\n"
                       u"*World database: The World Factbook, final edition (2025)\r\n\r\nFor "
                       u"support on this product, "
                       u"\r\nemail: " VT_SUPPORT_MAIL,
        0},
};

const std::array kDialogs{
    DialogTemplate{102, u"Vantorel", 136, 154, 0, kHomeControls},
    DialogTemplate{129, u"Vantorel", 136, 156, 0, kCountryControls},
    DialogTemplate{153, u"Help", 136, 156, 0, kHelpControls},
    DialogTemplate{469, u"Country Name. ", 136, 157, dialogStyle::HScroll | dialogStyle::VScroll,
                   kMapControls},
    DialogTemplate{473, u"About Vantorel", 136, 156, 0, kAboutControls},
    DialogTemplate{480, u"Search Facts", 136, 156, 0, kFactSearchControls},
};

// ---- menus -----------------------------------------------------------------------------------

constexpr std::array kToolItems{MenuItem{57664, u"About Vantorel"},
                                MenuItem{32832, u"Search Facts", u"Ctrl+F"}};
constexpr std::array kCopyItems{MenuItem{32805, u"Copy Selected Word"},
                                MenuItem{32831, u"Copy Definition"}};
constexpr std::array kHowToItems{
    MenuItem{32813, u"Bookmarks"},         MenuItem{32814, u"History"},
    MenuItem{32815, u"Copy to Clipboard"}, MenuItem{32816, u"Jump to Home Screen"},
    MenuItem{32817, u"Previous Screen"},   MenuItem{32818, u"Previous/Next Country"},
    MenuItem{32819, u"Search Bar"},        MenuItem{32820, u"View Subcategories"},
};
constexpr std::array kDefinitionItems{
    MenuItem{32821, u"Introduction"},
    MenuItem{32822, u"Geography"},
    MenuItem{32823, u"People"},
    MenuItem{32824, u"Government"},
    MenuItem{32825, u"Economy"},
    MenuItem{32826, u"Communication"},
    MenuItem{32827, u"Transportation"},
    MenuItem{32828, u"Military"},
    MenuItem{32829, u"Transnational Issues"},
    MenuItem{32830, u"Others"},
};

const std::array kToolPopups{MenuPopup{u"Tool", kToolItems}};
const std::array kCopyPopups{MenuPopup{u"Copy", kCopyItems}};
const std::array kHelpPopups{MenuPopup{u"How-To ---", kHowToItems},
                             MenuPopup{u"Definitions", kDefinitionItems}};

const std::array kMenus{
    MenuTemplate{145, kToolPopups},
    MenuTemplate{151, kCopyPopups},
    MenuTemplate{152, kHelpPopups},
};

// The desktop keys: F1 help, the usual browser keys for home, bookmarks and history, Ctrl+C
// copy, Alt and the first letter of a drop-down button.
constexpr std::u16string_view kHelpKey = u"F1", kHomeKey = u"Alt+Home", kBookmarkKey = u"Ctrl+B",
                              kHistoryKey = u"Ctrl+H", kCopyKey = u"Ctrl+C";

constexpr std::array kToolMenuBarButtons{MenuBarButton{32783, 32784, 0, u"Alt+T"}};
constexpr std::array kHelpMenuBarButtons{MenuBarButton{32809, 32808, 0, u"Alt+H"},
                                         MenuBarButton{32810, 32812, 1, u"Alt+D"}};
const std::array kMenuBars{
    MenuBarTemplate{145, 145, kToolMenuBarButtons},
    MenuBarTemplate{152, 152, kHelpMenuBarButtons},
};

// Tool-bar bitmaps hold one 16 x 16 image per button, left to right, in button order.
constexpr std::array kTreeModeButtons{
    ToolBarButton{32780, 0, kHomeKey}, ToolBarButton{32781, 1, kBookmarkKey},
    ToolBarButton{32782, 2, kHistoryKey}, ToolBarButton{kSeparator, -1, {}},
    ToolBarButton{57670, 3, kHelpKey}};
constexpr std::array kDataModeButtons{
    ToolBarButton{32793, 0, kHomeKey},    ToolBarButton{32794, 1, kBookmarkKey},
    ToolBarButton{32795, 2, kHistoryKey}, ToolBarButton{32792, 3, kCopyKey},
    ToolBarButton{kSeparator, -1, {}},    ToolBarButton{32796, 4, kHelpKey}};
constexpr std::array kHomeButtons{
    ToolBarButton{32797, 0, kBookmarkKey}, ToolBarButton{32798, 1, kHistoryKey},
    ToolBarButton{kSeparator, -1, {}}, ToolBarButton{32799, 2, kHelpKey}};
const std::array kToolBars{
    ToolBarTemplate{143, kTreeModeButtons},
    ToolBarTemplate{146, kDataModeButtons},
    ToolBarTemplate{149, kHomeButtons},
};

template <typename Table> auto FindById(const Table& table, int id) -> decltype(&table[0])
{
    for (const auto& entry : table)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

} // namespace

QString LoadString(int id)
{
    for (const auto& entry : kStrings)
        if (entry.id == id)
            return QStringView(entry.text.data(), qsizetype(entry.text.size())).toString();
    return {};
}

const DialogTemplate* FindDialog(int id)
{
    return FindById(kDialogs, id);
}
const MenuTemplate* FindMenu(int id)
{
    return FindById(kMenus, id);
}
const MenuBarTemplate* FindMenuBar(int id)
{
    return FindById(kMenuBars, id);
}
const ToolBarTemplate* FindToolBar(int id)
{
    return FindById(kToolBars, id);
}

QString ImagePath(int id)
{
    const QString number = QString::number(id);
    static constexpr std::array kCandidates{std::pair{u":/res/images/"sv, u".png"sv},
                                            std::pair{u":/res/images/"sv, u".bmp"sv},
                                            std::pair{u":/res/images/"sv, u".ico"sv}};
    for (const auto& [folder, suffix] : kCandidates) {
        const QString path = QStringView(folder.data(), qsizetype(folder.size())).toString() +
                             number + QStringView(suffix.data(), qsizetype(suffix.size()));
        if (QFile::exists(path))
            return path;
    }
    return {};
}

std::optional<QByteArray> ResourceFile(const QString& relativePath)
{
    if (relativePath.contains(u"..") || relativePath.startsWith(u'/'))
        return std::nullopt;
    QFile file(QStringLiteral(":/res/") + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace vt::res
