// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// The reading rules that the fact index's two readers share: the text reader of FactIndex.cpp
// (VisibleText, FoldedWords) and the record reader of FactBuild.cpp, which reads a record's
// bytes in one pass and must find exactly the same words.

#include <QChar>
#include <QStringView>

#include <array>
#include <optional>
#include <string_view>

namespace vt::fact {

inline bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber();
}

inline bool IsMark(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

// The tags that start a new line or block on screen: they part the words on either side. A
// tag's name is compared with them without regard to case.
inline constexpr std::array<std::string_view, 17> kBlockTags{"br", "p",     "div", "li", "tr", "td",
                                                             "th", "table", "ul",  "ol", "h1", "h2",
                                                             "h3", "h4",    "hr",  "dt", "dd"};
inline constexpr std::size_t kLongestBlockTag = 5;

// The character an entity body (between '&' and ';') stands for; nothing for an unknown one.
std::optional<char32_t> Entity(QStringView body);

// An entity body is looked for in this many characters after the '&'.
inline constexpr qsizetype kEntityWindow = 10;

} // namespace vt::fact
