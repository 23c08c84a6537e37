// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// The work Qt's HTML parser does for a document's style sheets. With any style sheet in a
// document, Qt matches every element against the sheets and then walks up its ancestors matching
// each of them too, whatever the selectors: the work grows as the sum of the elements' depths, so
// a few thousand nested tags take seconds. A document whose nesting costs more than
// kMaxSheetSteps keeps its text and loses its style sheets.

#include <QStringView>

#include <QString>
#include <vector>

namespace vt {

class CHtmlNesting
{
public:
    // Ancestor steps allowed for the style sheets of one document; at about half a microsecond a
    // step, a few milliseconds. A page nested 128 deep, or 1000 elements 16 deep, stays within.
    static constexpr qint64 kMaxSheetSteps = 16384;

    // Tags in document order, names in lower case. Counts as Qt nests them, or deeper: an end
    // tag closes the innermost open element of its name and those inside it, and is ignored when
    // none is open; elements that never hold content (br, img, ...) add no depth.
    void Open(QStringView name, bool selfClosed);
    void Close(QStringView name);

    // The sum over the elements so far of their depth (the element itself and its ancestors).
    qint64 Steps() const { return steps; }

private:
    std::vector<QString> open;
    qint64 steps = 0;
};

} // namespace vt
