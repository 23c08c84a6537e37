// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// Data screens of the country screen and the ScreenRef of what it shows.
#include "country/DataScreen.h"

#include "country/CountryDlg.h"
#include "data/CountryDb.h"
#include "data/FactIndex.h"
#include "data/Text.h"
#include "html/HtmlPane.h"

namespace vt {

namespace {
constexpr char16_t kHeadEnd[] = u"<br><br>";
} // namespace

void CDataScreen::Compose(int countryIndex, const QString& categoryName,
                          const QString& subcategoryName, int subcategory)
{
    title = categoryName + u':' + subcategoryName;
    opened.reset();
    const RecordSpan span = db ? db->DataRecordSpan(countryIndex + 1, subcategory) : RecordSpan{};
    // The reader keeps both within 32 bits.
    recordOffset = std::int32_t(span.offset);
    recordLength = std::int32_t(span.length);
    const QString body =
        (recordLength < 1 || !db) ? QString::fromUtf16(kNoDataText) : db->ReadDataText(span);
    html = title + QStringView(kHeadEnd) + body;
}

void CDataScreen::ComposeFrom(const ScreenRef& ref)
{
    recordOffset = ref.recordOffset();
    recordLength = ref.recordLength();
    opened = ref;
    const QString body = (recordLength < 1 || !db)
                             ? QString::fromUtf16(kNoDataText)
                             : db->ReadDataText(ref.recordOffset(), ref.recordLength());
    html = ref.Label() + QStringView(kHeadEnd) + body;
}

ScreenRef CDataScreen::CurrentRef(int countryIndex, const QString& countryName)
{
    const bool countryPage = title == countryName;
    if (countryPage)
        recordOffset = ScreenRef::kCountryPage;
    const std::optional<QString> code = db ? db->CountryCode(countryIndex + 1) : std::nullopt;
    if (countryPage)
        return ScreenRef::CountryPage(code, countryName, countryIndex);
    const QString prefix = (code ? *code : countryName) + QStringLiteral(" - ");
    // Make keeps the first 63 bytes and ends them with a zero.
    return ScreenRef::Make(Narrow(prefix + title), countryIndex, recordOffset, recordLength);
}

// ---- the country screen's entry points --------------------------------------------------------

void CCountryDlg::ComposeDataScreen(const QString& categoryName, const QString& subcategoryName,
                                    int subcategory)
{
    page.Compose(countryIndex, categoryName, subcategoryName, subcategory);
}

void CCountryDlg::ComposeFromScreenRef(const ScreenRef& ref)
{
    page.ComposeFrom(ref);
}

ScreenRef CCountryDlg::CurrentScreenRef()
{
    return page.CurrentRef(countryIndex, countryName);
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
