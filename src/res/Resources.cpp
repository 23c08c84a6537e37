// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "res/Resources.h"

#include "res/Ids.h"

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

// The maker's web address and support address close strings MapDbMissing and CountryDbMissing and
// the notes of the about box and the help screen.
#define VT_WEB_ADDRESS u"https://vantorel.example/"
#define VT_SUPPORT_MAIL u"support@vantorel.example"

constexpr std::array kStrings{
    StringEntry{id::str::Bookmark, u"Bookmark"},
    StringEntry{id::str::History, u"History"},
    StringEntry{id::str::Copy, u"Copy"},
    StringEntry{id::str::Help, u"Help"},
    StringEntry{id::str::Home, u"Home"},
    StringEntry{id::str::Tool, u"Tool"},
    StringEntry{id::str::NoEntries, u"No entries."},
    StringEntry{id::str::AreYouSure, u"Are you sure?"},
    StringEntry{id::str::BookmarkCleared, u"Bookmark cleared."},
    StringEntry{id::str::HistoryCleared, u"History cleared."},
    StringEntry{id::str::HowTo, u"How-To ---"},
    StringEntry{id::str::Definitions, u"Definitions"},
    StringEntry{id::str::WordCopied, u"Word '%s' copied"},
    StringEntry{id::str::SelectWord, u"Please select a word to copy"},
    StringEntry{id::str::ClipboardError, u"Error in accessing clipboard!! Try again later"},
    StringEntry{id::str::CountryCopied, u"Country information copied."},
    StringEntry{id::str::BuildLine, u"" VANTOREL_BUILD_LINE}, // from the project version
    StringEntry{id::str::MapDbMissing,
                u"The application can not find the Maps database file. Kindly install the file "
                u"to your device and restart the application \r\n\r\n If you do not have it, "
                u"you can get the file from " VT_WEB_ADDRESS},
    StringEntry{id::str::CountryDbMissing,
                u"The application can not find the country information database.Kindly "
                u"reinstall. \r\n\r\nIf problem persists please download a fresh copy "
                u"from " VT_WEB_ADDRESS},
};

// ---- dialogs ---------------------------------------------------------------------------------

using namespace style;
constexpr unsigned kListStyle = Border | VScroll | TabStop | Notify | NoIntegralHeight;

constexpr std::array kHomeControls{
    ControlTemplate{id::ctl::SearchBox,
                    ControlKind::Edit,
                    20,
                    4,
                    105,
                    13,
                    Border | TabStop | AutoHScroll,
                    {},
                    0},
    ControlTemplate{id::ctl::CountryList, ControlKind::ListBox, 2, 23, 133, 127, kListStyle, {}, 0},
    ControlTemplate{
        id::ctl::BookmarkList, ControlKind::ListBox, 2, 61, 125, 92, kListStyle | HScroll, {}, 0},
    ControlTemplate{
        id::ctl::HistoryList, ControlKind::ListBox, 11, 61, 120, 92, kListStyle | HScroll, {}, 0},
};

constexpr std::array kCountryControls{
    ControlTemplate{id::ctl::CountryName, ControlKind::Text, 28, 6, 85, 11, Hidden,
                    u"Name of Country", 0},
    ControlTemplate{id::ctl::Flag, ControlKind::Bitmap, 3, 5, 15, 13, 0, {}, 0},
    ControlTemplate{
        id::ctl::PrevArrow, ControlKind::Bitmap, 114, 4, 11, 15, Notify, {}, id::img::PrevArrow},
    ControlTemplate{
        id::ctl::NextArrow, ControlKind::Bitmap, 124, 4, 11, 15, Notify, {}, id::img::NextArrow},
    ControlTemplate{id::ctl::CategoryTree, ControlKind::Tree, 2, 25, 134, 126,
                    Border | TabStop | HasButtons | HasLines | LinesAtRoot | NoDragDrop, u"Tree1",
                    0},
    ControlTemplate{id::ctl::BookmarkList,
                    ControlKind::ListBox,
                    2,
                    61,
                    119,
                    92,
                    kListStyle | HScroll | Hidden,
                    {},
                    0},
    ControlTemplate{id::ctl::HistoryList,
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
        id::ctl::HelpText, ControlKind::Text, 8, 15, 122, 111, 0,
        u"For help on the use of icons and toolbars, click on \"How-To---\" below.\r\n\r\n"
        u"For definitions of categories and subcategories, click on \"Definitions\" "
        u"below.\r\n\r\nFor help on topic not included here, please send an email to: "
        u"\r\n\r\n" VT_SUPPORT_MAIL,
        0},
};

constexpr std::array kMapControls{
    ControlTemplate{id::ctl::MapPicture, ControlKind::Bitmap, 0, 0, 20, 20, 0, {}, 0},
};

constexpr std::array kFactSearchControls{
    ControlTemplate{id::ctl::FactQuery,
                    ControlKind::Edit,
                    2,
                    4,
                    133,
                    13,
                    Border | TabStop | AutoHScroll,
                    {},
                    0},
    ControlTemplate{
        id::ctl::FactResults, ControlKind::ListBox, 2, 21, 133, 129, kListStyle | HScroll, {}, 0},
};

constexpr std::array kAboutControls{
    ControlTemplate{kNoControlId, ControlKind::Bitmap, 7, 9, 21, 20, 0, {}, id::img::AboutIcon},
    ControlTemplate{id::ctl::ProductName, ControlKind::Text, 35, 9, 94, 11, 0, u"Vantorel", 0},
    ControlTemplate{id::ctl::BuildLine, ControlKind::Text, 36, 19, 78, 11, 0, u"Static", 0},
    ControlTemplate{id::ctl::MakerName, ControlKind::Text, 7, 36, 75, 8, 0, u"Quorlane", 0},
    ControlTemplate{
        kNoControlId, ControlKind::Text, 7, 47, 121, 67, 0,
        VT_WEB_ADDRESS u"\r\nCopyright (c) 2026 The Vantorel developers. MIT License.\r\n\r\n"
                       u"*World database: The World Factbook, final edition (2025)\r\n\r\nFor "
                       u"support on this product, "
                       u"\r\nemail: " VT_SUPPORT_MAIL,
        0},
};

const std::array kDialogs{
    DialogTemplate{id::dlg::Home, u"Vantorel", 136, 154, 0, kHomeControls},
    DialogTemplate{id::dlg::Country, u"Vantorel", 136, 156, 0, kCountryControls},
    DialogTemplate{id::dlg::Help, u"Help", 136, 156, 0, kHelpControls},
    DialogTemplate{id::dlg::Map, u"Country Name. ", 136, 157,
                   dialogStyle::HScroll | dialogStyle::VScroll, kMapControls},
    DialogTemplate{id::dlg::About, u"About Vantorel", 136, 156, 0, kAboutControls},
    DialogTemplate{id::dlg::FactSearch, u"Search Facts", 136, 156, 0, kFactSearchControls},
};

// ---- menus -----------------------------------------------------------------------------------

constexpr std::array kToolItems{MenuItem{id::cmd::About, u"About Vantorel"},
                                MenuItem{id::cmd::SearchFacts, u"Search Facts", u"Ctrl+F"}};
constexpr std::array kCopyItems{MenuItem{id::cmd::CopyWord, u"Copy Selected Word"},
                                MenuItem{id::cmd::CopyDefinition, u"Copy Definition"}};
constexpr std::array kHowToItems{
    MenuItem{id::cmd::FirstHelpPage, u"Bookmarks"},
    MenuItem{id::cmd::FirstHelpPage + 1, u"History"},
    MenuItem{id::cmd::FirstHelpPage + 2, u"Copy to Clipboard"},
    MenuItem{id::cmd::FirstHelpPage + 3, u"Jump to Home Screen"},
    MenuItem{id::cmd::FirstHelpPage + 4, u"Previous Screen"},
    MenuItem{id::cmd::FirstHelpPage + 5, u"Previous/Next Country"},
    MenuItem{id::cmd::FirstHelpPage + 6, u"Search Bar"},
    MenuItem{id::cmd::FirstHelpPage + 7, u"View Subcategories"},
};
constexpr std::array kDefinitionItems{
    MenuItem{id::cmd::FirstHelpPage + 8, u"Introduction"},
    MenuItem{id::cmd::FirstHelpPage + 9, u"Geography"},
    MenuItem{id::cmd::FirstHelpPage + 10, u"People"},
    MenuItem{id::cmd::FirstHelpPage + 11, u"Government"},
    MenuItem{id::cmd::FirstHelpPage + 12, u"Economy"},
    MenuItem{id::cmd::FirstHelpPage + 13, u"Communication"},
    MenuItem{id::cmd::FirstHelpPage + 14, u"Transportation"},
    MenuItem{id::cmd::FirstHelpPage + 15, u"Military"},
    MenuItem{id::cmd::FirstHelpPage + 16, u"Transnational Issues"},
    MenuItem{id::cmd::FirstHelpPage + 17, u"Others"},
};

const std::array kToolPopups{MenuPopup{u"Tool", kToolItems}};
const std::array kCopyPopups{MenuPopup{u"Copy", kCopyItems}};
const std::array kHelpPopups{MenuPopup{u"How-To ---", kHowToItems},
                             MenuPopup{u"Definitions", kDefinitionItems}};

const std::array kMenus{
    MenuTemplate{id::menu::Tool, kToolPopups},
    MenuTemplate{id::menu::Copy, kCopyPopups},
    MenuTemplate{id::menu::Help, kHelpPopups},
};

// The desktop keys: F1 help, the usual browser keys for home, bookmarks and history, Ctrl+C
// copy, Alt and the first letter of a drop-down button.
constexpr std::u16string_view kHelpKey = u"F1", kHomeKey = u"Alt+Home", kBookmarkKey = u"Ctrl+B",
                              kHistoryKey = u"Ctrl+H", kCopyKey = u"Ctrl+C";

constexpr std::array kToolMenuBarButtons{
    MenuBarButton{id::cmd::ToolButton, id::str::Tool, 0, u"Alt+T"}};
constexpr std::array kHelpMenuBarButtons{
    MenuBarButton{id::cmd::HowToButton, id::str::HowTo, 0, u"Alt+H"},
    MenuBarButton{id::cmd::DefinitionsButton, id::str::Definitions, 1, u"Alt+D"}};
const std::array kMenuBars{
    MenuBarTemplate{id::menuBar::Tool, id::menu::Tool, kToolMenuBarButtons},
    MenuBarTemplate{id::menuBar::Help, id::menu::Help, kHelpMenuBarButtons},
};

// Tool-bar bitmaps hold one 16 x 16 image per button, left to right, in button order.
constexpr std::array kTreeModeButtons{ToolBarButton{id::cmd::TreeHome, 0, kHomeKey},
                                      ToolBarButton{id::cmd::TreeBookmark, 1, kBookmarkKey},
                                      ToolBarButton{id::cmd::TreeHistory, 2, kHistoryKey},
                                      ToolBarButton{kSeparator, -1, {}},
                                      ToolBarButton{id::cmd::TreeHelp, 3, kHelpKey}};
constexpr std::array kDataModeButtons{ToolBarButton{id::cmd::DataHome, 0, kHomeKey},
                                      ToolBarButton{id::cmd::DataBookmark, 1, kBookmarkKey},
                                      ToolBarButton{id::cmd::DataHistory, 2, kHistoryKey},
                                      ToolBarButton{id::cmd::DataCopy, 3, kCopyKey},
                                      ToolBarButton{kSeparator, -1, {}},
                                      ToolBarButton{id::cmd::DataHelp, 4, kHelpKey}};
constexpr std::array kHomeButtons{ToolBarButton{id::cmd::HomeBookmark, 0, kBookmarkKey},
                                  ToolBarButton{id::cmd::HomeHistory, 1, kHistoryKey},
                                  ToolBarButton{kSeparator, -1, {}},
                                  ToolBarButton{id::cmd::HomeHelp, 2, kHelpKey}};
const std::array kToolBars{
    ToolBarTemplate{id::toolBar::CountryTree, kTreeModeButtons},
    ToolBarTemplate{id::toolBar::CountryData, kDataModeButtons},
    ToolBarTemplate{id::toolBar::Home, kHomeButtons},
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
