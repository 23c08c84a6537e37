// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// The country screen's data screens (CCountryDlg): the page composed for a subcategory or a
// ScreenRef, what the screen shows as a ScreenRef, and the fact search's match marked on it.
#include "country/CountryDlg.h"

#include "data/FactIndex.h"
#include "html/HtmlPane.h"

namespace vt {

void CCountryDlg::ComposeDataScreen(const QString& categoryName, const QString& subcategoryName,
                                    int subcategory)
{
    page.Compose(stepper.Index(), categoryName, subcategoryName, subcategory);
}

void CCountryDlg::ComposeFromScreenRef(const ScreenRef& ref)
{
    page.ComposeFrom(ref);
}

ScreenRef CCountryDlg::CurrentScreenRef()
{
    return page.CurrentRef(stepper.Index(), stepper.Name());
}

void CCountryDlg::MarkMatch()
{
    CHtmlView* view = htmlPane ? htmlPane->View() : nullptr;
    if (!view || matchWords.isEmpty())
        return;
    const QString text = view->ToPlainText();
    // The title is the first line; the record below it is what the search matched.
    qsizetype titleEnd = 0;
    while (titleEnd < text.size() && text[titleEnd] != u'\n' &&
           text[titleEnd] != QChar::LineSeparator && text[titleEnd] != QChar::ParagraphSeparator)
        ++titleEnd;
    std::optional<fact::TextRange> match = fact::FirstMatch(text, matchWords, titleEnd);
    if (!match)
        match = fact::FirstMatch(text, matchWords);
    if (match)
        view->SelectRange(int(match->start), int(match->length));
}

} // namespace vt
