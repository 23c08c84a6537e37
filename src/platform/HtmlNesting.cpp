// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "platform/HtmlNesting.h"

#include <QString>

#include <algorithm>
#include <iterator>

namespace vt {

// Walks the tokens once, keeping the names of the open elements as a stack, and adds the stack's
// size plus one at every named start tag: a b inside a p gives 1 + 2 = 3.
qint64 NestingSteps(const std::vector<html::Token>& tokens)
{
    std::vector<QString> open;
    qint64 steps = 0;
    for (const html::Token& t : tokens) {
        if (t.name.isEmpty())
            continue;
        if (t.kind == html::Token::Open) {
            steps += qint64(open.size()) + 1;
            // The elements Qt's parser never gives children.
            const bool empty =
                t.name == u"br" || t.name == u"img" || t.name == u"hr" || t.name == u"meta";
            if (!t.selfClosed && !empty)
                open.push_back(t.name);
        } else if (t.kind == html::Token::Close) {
            const auto it = std::find(open.rbegin(), open.rend(), t.name);
            // base() lies one past the found element, so prev() makes the erase include that
            // element itself.
            if (it != open.rend())
                open.erase(std::prev(it.base()), open.end());
        }
    }
    return steps;
}

} // namespace vt
