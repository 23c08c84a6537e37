// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "data/CountryDb.h"

#include "data/DataFiles.h"
#include "data/Text.h"

#include <algorithm>
#include <limits>

namespace vt {

namespace {

// A span's length cut to the int32 range (a length beyond it needs a negative start, which no
// read accepts, so reading is the same with either).
RecordSpan Saturated(RecordSpan span)
{
    return {span.offset, std::min<qint64>(span.length, std::numeric_limits<qint32>::max())};
}

QString NoDataName()
{
    return QString::fromUtf16(kNoDataName);
}

} // namespace

CCountryDb::CCountryDb() : index(std::make_unique<CountryDbIndex>()) {}

CCountryDb::CCountryDb(QString path)
    : fixedPath(std::move(path)), index(std::make_unique<CountryDbIndex>())
{
}

CCountryDb::~CCountryDb() = default;

QString CCountryDb::Locate() const
{
    return fixedPath.isEmpty() ? FindDataFile(DbFilePattern(DbFile::Data)) : fixedPath;
}

int CCountryDb::Open(OpenFailure* failure)
{
    auto fail = [&](OpenFailure why) {
        opened = false;
        if (failure)
            *failure = why;
        return 0;
    };
    const QString path = Locate();
    if (path.isEmpty())
        return fail(OpenFailure::NotFound);
    CRecordFile file(path);
    if (!file.IsOpen())
        return fail(OpenFailure::CannotOpen);
    // A file shorter than its index block has no index: it counts as one that cannot be opened.
    // Straight into the index: a failed read leaves the earlier contents unusable, and the
    // reader then counts as not opened.
    if (!file.ReadInto(reinterpret_cast<char*>(index->bytes.data()),
                       file.Size() - CountryDbIndex::kSize, CountryDbIndex::kSize))
        return fail(OpenFailure::CannotOpen);
    opened = true;
    if (failure)
        *failure = OpenFailure::None;
    return CountryCount();
}

int CCountryDb::CountryCount() const
{
    return index->CountryCount();
}

int CCountryDb::CategoryCount() const
{
    return index->CategoryCount();
}

int CCountryDb::SubcategoryTotal() const
{
    return index->SubcategoryTotal();
}

bool CCountryDb::ReadRecord(CRecordFile& file, RecordSpan span, std::span<char> field)
{
    const auto out = CountryRecordArea(file).Inflate(span, field.data(), qsizetype(field.size()));
    return out && (out->complete || out->cut || out->produced > 0);
}

QStringList CCountryDb::ReadCountryNames() const
{
    const int count = CountryCount();
    QStringList names;
    names.reserve(count);
    CRecordFile file(Locate());
    // A name that cannot be read still moves the position on by its length (NameSpansAsRead).
    for (const RecordSpan& span : index->NameSpansAsRead()) {
        std::array<char, kNameCapacity> field;
        names.append(span.length > 0 && ReadRecord(file, span, field)
                         ? Widen(QByteArrayView(field.data(), field.size()))
                         : NoDataName());
    }
    return names;
}

std::optional<QString> CCountryDb::CountryCode(int country) const
{
    const CountryDbIndex::Code slot = index->CodeOf(country);
    if (!slot.Present())
        return std::nullopt;
    const QChar code[2] = {QChar(char16_t(slot.first)), QChar(char16_t(slot.second))};
    return QString(code, 2);
}

CategoryRecord CCountryDb::ReadCategoryFrom(CRecordFile& file, int category) const
{
    CategoryRecord out;
    if (category < 1 || category > kMaxCategories) {
        out.name = NoDataName();
        return out;
    }
    const RecordSpan span = Saturated(index->CategorySpan(category));
    std::array<char, kCategoryCapacity> field;
    if (!ReadRecord(file, span, field)) {
        out.name = NoDataName();
        return out;
    }
    const CategoryFields fields = ParseCategoryRecord(QByteArrayView(field.data(), field.size()));
    out.name = Widen(fields.name);
    out.subcategoryCount = SubcategoriesOf(1, fields.storedCount).count;
    return out;
}

QString CCountryDb::ReadSubcategoryFrom(CRecordFile& file, int subcategory) const
{
    if (subcategory < 1 || subcategory > kMaxSubcategories)
        return NoDataName();
    const RecordSpan span = Saturated(index->SubcategorySpan(subcategory));
    std::array<char, kSubcategoryCapacity> field;
    return ReadRecord(file, span, field) ? Widen(QByteArrayView(field.data(), field.size()))
                                         : NoDataName();
}

CategoryRecord CCountryDb::ReadCategory(int category) const
{
    CRecordFile file(Locate());
    return ReadCategoryFrom(file, category);
}

QString CCountryDb::ReadSubcategoryName(int subcategory) const
{
    CRecordFile file(Locate());
    return ReadSubcategoryFrom(file, subcategory);
}

std::vector<TreeCategory> CCountryDb::ReadTree() const
{
    CRecordFile file(Locate());
    std::vector<TreeCategory> tree;
    int next = 1;
    for (int j = 1, m = CategoryCount(); j <= m; ++j) {
        const CategoryRecord record = ReadCategoryFrom(file, j);
        TreeCategory category;
        category.name = record.name;
        category.firstSubcategory = next;
        const SubcategoryRange range = SubcategoriesOf(next, record.subcategoryCount);
        for (int k = 0; k < range.count; ++k)
            category.subcategoryNames.append(ReadSubcategoryFrom(file, next++));
        tree.push_back(std::move(category));
    }
    return tree;
}

RecordSpan CCountryDb::DataRecordSpan(int country, int subcategory) const
{
    return Saturated(index->DataSpan(country, subcategory));
}

QString CCountryDb::ReadDataText(qint64 offset, qint64 length) const
{
    if (length < 1)
        return QString::fromUtf16(kNoDataText);
    CRecordFile file(Locate());
    std::array<char, kDataTextCapacity> field;
    return ReadRecord(file, {offset, length}, field)
               ? Widen(QByteArrayView(field.data(), field.size()))
               : QString::fromUtf16(kNoDataText);
}

void CCountryDb::ReadCountryRecords(
    int country, const std::function<void(int subcategory, QByteArrayView bytes)>& each) const
{
    CRecordFile file(Locate());
    std::array<char, kDataTextCapacity> field;
    for (int s = 1, total = SubcategoryTotal(); s <= total; ++s) {
        const RecordSpan span = DataRecordSpan(country, s);
        QByteArrayView bytes;
        if (span.length > 0 && ReadRecord(file, span, field)) {
            bytes = QByteArrayView(field.data(), field.size());
            if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
                bytes = bytes.first(nul);
        }
        each(s, bytes);
    }
}

} // namespace vt
