// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// The numbers of the program's resources, one name each, used by the resource tables
// (Resources.cpp) and by the screens. A number names different things in different kinds (32813 is
// a string and a help command; 145 a menu and a menu bar), so each kind has its own namespace.

namespace vt::id {

// Dialog layouts.
namespace dlg {
inline constexpr int Home = 102;
inline constexpr int Country = 129;
inline constexpr int Help = 153;
inline constexpr int Map = 469;
inline constexpr int About = 473;
inline constexpr int FactSearch = 480;
} // namespace dlg

// Controls of the dialog layouts (control numbers are per screen; a number two screens share
// names the same control on both).
namespace ctl {
inline constexpr int SearchBox = 1000;    // home: the Find box
inline constexpr int CountryList = 1001;  // home: the countries
inline constexpr int PrevArrow = 1004;    // country: the previous-country arrow
inline constexpr int NextArrow = 1005;    // country: the next-country arrow
inline constexpr int CategoryTree = 1006; // country: the categories and subcategories
inline constexpr int CountryName = 1007;  // country: hidden; where the name is drawn
inline constexpr int BookmarkList = 1023; // home and country: the bookmark drop-down list
inline constexpr int HistoryList = 1025;  // home and country: the history drop-down list
inline constexpr int Flag = 1027;         // country: the flag
inline constexpr int MapPicture = 1028;   // map: the map
inline constexpr int HelpText = 1029;     // help: the instruction text
inline constexpr int ProductName = 1033;  // about
inline constexpr int MakerName = 1046;    // about
inline constexpr int BuildLine = 1047;    // about
inline constexpr int FactQuery = 1050;    // fact search: the query box
inline constexpr int FactResults = 1051;  // fact search: the result list
} // namespace ctl

// Commands of tool-bar buttons, menu-bar buttons and menu items.
namespace cmd {
// Home screen's tool bar.
inline constexpr int HomeBookmark = 32797;
inline constexpr int HomeHistory = 32798;
inline constexpr int HomeHelp = 32799;
// Country screen's tool bar in tree mode ...
inline constexpr int TreeHome = 32780;
inline constexpr int TreeBookmark = 32781;
inline constexpr int TreeHistory = 32782;
inline constexpr int TreeHelp = 57670;
// ... and in data mode.
inline constexpr int DataHome = 32793;
inline constexpr int DataBookmark = 32794;
inline constexpr int DataHistory = 32795;
inline constexpr int DataCopy = 32792;
inline constexpr int DataHelp = 32796;
// Drop-down buttons of the menu bars.
inline constexpr int ToolButton = 32783;
inline constexpr int HowToButton = 32809;
inline constexpr int DefinitionsButton = 32810;
// The Tool menu.
inline constexpr int About = 57664;
inline constexpr int SearchFacts = 32832;
// The Copy menu.
inline constexpr int CopyWord = 32805;
inline constexpr int CopyDefinition = 32831;
// The help screen's menus: one command per page, How-To first, then Definitions.
inline constexpr int FirstHelpPage = 32813;
inline constexpr int LastHelpPage = 32830;
} // namespace cmd

// Menus (their pop-ups), menu bars and tool bars (a tool bar's bitmap has its number).
namespace menu {
inline constexpr int Tool = 145;
inline constexpr int Copy = 151;
inline constexpr int Help = 152;
} // namespace menu
namespace menuBar {
inline constexpr int Tool = 145;
inline constexpr int Help = 152;
} // namespace menuBar
namespace toolBar {
inline constexpr int CountryTree = 143;
inline constexpr int CountryData = 146;
inline constexpr int Home = 149;
} // namespace toolBar

// Icons and bitmaps compiled into the program.
namespace img {
inline constexpr int AppIcon = 128;
inline constexpr int NextArrow = 131;
inline constexpr int PrevArrow = 132;
inline constexpr int ClosedBook = 133;
inline constexpr int OpenBook = 134;
inline constexpr int Page = 135;
inline constexpr int AboutIcon = 474;
} // namespace img

// The string table.
namespace str {
inline constexpr int Bookmark = 1;
inline constexpr int History = 2;
inline constexpr int Copy = 3;
inline constexpr int Help = 4;
inline constexpr int Home = 5;
inline constexpr int Tool = 32784;
inline constexpr int NoEntries = 32785;
inline constexpr int AreYouSure = 32786;
inline constexpr int BookmarkCleared = 32787;
inline constexpr int HistoryCleared = 32788;
inline constexpr int HowTo = 32808;
inline constexpr int Definitions = 32812;
inline constexpr int WordCopied = 32813;
inline constexpr int SelectWord = 32814;
inline constexpr int ClipboardError = 32815;
inline constexpr int CountryCopied = 32816;
inline constexpr int BuildLine = 32825;
inline constexpr int MapDbMissing = 32826;
inline constexpr int CountryDbMissing = 32827;
} // namespace str

} // namespace vt::id
