// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "country/DataScreen.h"

#include "data/CountryDb.h"
#include "data/Text.h"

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

} // namespace vt
