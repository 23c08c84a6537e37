// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// Bounds on the style a document may give itself. Qt's text layout works in 26.6 fixed-point
// pixels: a document taller than about 33 million pixels (a few huge margins or line heights)
// overflows it and the layout never ends, and Qt matches a style sheet's descendant selectors by
// walking up from every element to the root, so its work grows as rules × depth². The style of a
// page is therefore re-written before Qt sees it: known properties only, every number within
// bounds, and style sheets of simple selectors only.

#include <QString>
#include <QStringView>

#include <optional>

namespace vt {

struct StyleBounds
{
    // Selectors kept from all the <style> blocks of one document together (each one is matched
    // against every element).
    static constexpr int kMaxSheetSelectors = 16;
    // Largest length in pixels (a margin, padding, width, line height in pixels, ...); other
    // units are bounded to about the same size: points 750, em and ex 60, percent 1000.
    static constexpr int kMaxLengthPx = 1000;
    // Largest font size in pixels (points 150, em and ex 12, percent 1200).
    static constexpr int kMaxFontPx = 200;
    // Largest -qt-block-indent and -qt-list-indent (each level indents by 40 pixels).
    static constexpr int kMaxIndentLevels = 10;
};

// The declarations of a style attribute as Qt's parser reads them (`css` with its entities still
// encoded, as in a double-quoted attribute), re-written in one plain form: properties Qt applies
// to text only, values made of plain tokens (numbers, names, colours, quoted names, "data:" and
// other plain url()s) with every number within StyleBounds. A declaration that is anything else
// is dropped; the result holds no '&', '<' or '"', and is its own fixed point.
QString BoundedDeclarations(QStringView css);

// The text of a <style> block (entities still encoded), re-written as BoundedDeclarations
// re-writes declarations: only rules whose selectors are simple (an element name, classes and
// ids: no descendant, child, sibling or universal selector, no at-rule), at most `selectorsLeft`
// selectors, which counts down.
QString BoundedStyleSheet(QStringView css, int& selectorsLeft);

// The value of a length attribute (width, height, border, cellspacing, cellpadding) with its
// number clamped to StyleBounds::kMaxLengthPx (or 1000 %); std::nullopt when the attribute must
// be dropped (an entity in it, or a number that is not finite).
std::optional<QString> BoundedLengthAttribute(const QString& value);

// Whether `key` is one of the length attributes above.
bool IsLengthAttribute(QStringView key);

} // namespace vt
