// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// The tokens of an HTML text as Qt's HTML parser (QTextHtmlParser) finds them: every '<' starts
// a tag, "<!" a declaration or comment, and names, attributes and the ends of tags are where Qt
// finds them. A text re-made from the tokens in one plain form (names in lower case, values in
// double quotes) gives Qt the same tags, attributes and text as the original, and no other tag.

#include <QString>

#include <vector>

namespace vt::html {

struct Attribute
{
    QString key;       // lower case
    QString value;     // as Qt's parser reads it, with entities still encoded (double-quote form)
    bool bare = false; // no "=": Qt gives it the value "1"
};

struct Token
{
    enum Kind
    {
        Text,
        Open,
        Close,
        Declaration
    } kind = Text;
    qsizetype from = 0, to = 0; // text: the slice of the input
    QString name;               // lower case; empty when not plain (the tag is dropped)
    std::vector<Attribute> attributes;
    bool selfClosed = false;
};

// The tokens of `text`, in order; text tokens are slices of `text`.
std::vector<Token> Tokenize(const QString& text);

} // namespace vt::html
