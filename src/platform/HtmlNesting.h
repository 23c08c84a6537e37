// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// The work Qt's HTML parser does for a document's style sheets. With any style sheet in a
// document, Qt matches every element against the sheets and then walks up through its ancestors
// matching each of them too, whatever the selectors: the work grows as the sum of the elements'
// depths, so a few thousand nested tags take seconds where the same page without a sheet takes
// milliseconds.

#include "platform/HtmlTokenizer.h"

#include <QtGlobal>

#include <vector>

namespace vt {

struct HtmlNesting
{
    // Ancestor steps allowed for the style sheets of one document; at a fraction of a microsecond
    // a step, a few milliseconds. A page nested 128 deep, or 1000 elements 16 deep, stays within.
    static constexpr qint64 kMaxSheetSteps = 16384;
};

// The sum over the elements of `tokens` of their depth (the element and its ancestors), nested
// as Qt nests them or deeper: an end tag closes the innermost open element of its name and those
// inside it, and is ignored when none is open; br, img, hr and meta never hold anything. Tags
// without a name are not counted.
qint64 NestingSteps(const std::vector<html::Token>& tokens);

} // namespace vt
