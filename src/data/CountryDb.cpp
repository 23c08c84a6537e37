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

qint32 CountryDbIndex::Word(int w) const
{
    if (w < 0 || w >= kWordCount)
        return 0;
    return ReadLe32(bytes.data() + qsizetype(w) * 4);
}

qint32 CountryDbIndex::DataWord(int row, int column) const
{
    if (row < 0 || row >= kDataRows || column < 0 || column >= kDataColumns)
        return 0;
    return Word(kDataWord + kDataColumns * row + column);
}

int CountryDbIndex::CountryCount() const
{
    const qint32 stored = StoredCountryCount();
    return stored < 1 ? kMaxCountries : std::min<qint32>(stored, kMaxCountries);
}

int CountryDbIndex::CategoryCount() const
{
    const qint32 stored = StoredCategoryCount();
    return stored < 1 ? kMaxCategories : std::min<qint32>(stored, kMaxCategories);
}

int CountryDbIndex::SubcategoryTotal() const
{
    return std::clamp<qint32>(StoredSubcategoryTotal(), 0, kMaxSubcategories);
}

namespace {

// Entry i of the offset table that starts at `word` spans word + i … word + i + 1.
RecordSpan TableSpan(const CountryDbIndex& index, int word, int i, int entries)
{
    if (i < 1 || i > entries)
        return {};
    const qint32 start = index.Word(word + i);
    return {start, qint64(index.Word(word + i + 1)) - start};
}

RecordSpan SpanTo(qint32 start, qint32 end)
{
    return {start, qint64(end) - start};
}

} // namespace

RecordSpan CountryDbIndex::NameSpan(int country) const
{
    return TableSpan(*this, kNameWord, country, kMaxCountries);
}

RecordSpan CountryDbIndex::CategorySpan(int category) const
{
    return TableSpan(*this, kCategoryWord, category, kMaxCategories);
}

RecordSpan CountryDbIndex::SubcategorySpan(int subcategory) const
{
    return TableSpan(*this, kSubcategoryWord, subcategory, kMaxSubcategories);
}

RecordSpan CountryDbIndex::DataSpan(int country, int subcategory) const
{
    const int count = CountryCount();
    const int total = SubcategoryTotal();
    if (country < 1 || country > count || subcategory < 1 || subcategory > kMaxSubcategories)
        return {};
    const qint32 start = DataWord(country, subcategory);
    if (subcategory != total) {
        // The next column of the same row; past the last column there is no record end.
        if (subcategory + 1 >= kDataColumns)
            return {start, 0};
        return SpanTo(start, DataWord(country, subcategory + 1));
    }
    if (country != count)
        return SpanTo(start, DataWord(country + 1, 1));
    return SpanTo(start, DataWord(0, 1));
}

CCountryDb::CCountryDb() : index(std::make_unique<CountryDbIndex>()) {}

CCountryDb::CCountryDb(QString path)
    : fixedPath(std::move(path)), index(std::make_unique<CountryDbIndex>())
{
}

CCountryDb::~CCountryDb() = default;

QString CCountryDb::Locate() const
{
    return fixedPath.isEmpty() ? FindDataFile(QString::fromUtf16(kCountryDbPattern)) : fixedPath;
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
    const auto out = InflateRecord(file, span, field.data(), qsizetype(field.size()), 0,
                                   CountryDbIndex::RecordAreaEnd(file.Size()));
    return out && (out->complete || out->cut || out->produced > 0);
}

QStringList CCountryDb::ReadCountryNames() const
{
    const int count = CountryCount();
    QStringList names;
    names.reserve(count);
    CRecordFile file(Locate());
    // The names lie back to back from the start of the file and are read in sequence: each is
    // read from where the previous one ended, its length taken from the offset table. A name
    // that cannot be read still moves the position on by its length.
    qint64 position = 0;
    for (int i = 1; i <= count; ++i) {
        const RecordSpan span = Saturated(index->NameSpan(i));
        if (span.length < 1) {
            names.append(NoDataName());
            continue;
        }
        std::array<char, kNameCapacity> field;
        const bool read = ReadRecord(file, {position, span.length}, field);
        position += span.length;
        names.append(read ? Widen(QByteArrayView(field.data(), field.size())) : NoDataName());
    }
    return names;
}

std::optional<QString> CCountryDb::CountryCode(int country) const
{
    if (country < 1 || country > kMaxCountries)
        return std::nullopt;
    const qsizetype at = CountryDbIndex::kCodeByte + 2 * qsizetype(country);
    if (index->bytes[at] == 0)
        return std::nullopt;
    const QChar code[2] = {QChar(char16_t(index->bytes[at])),
                           QChar(char16_t(index->bytes[at + 1]))};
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
    const auto* bytes = reinterpret_cast<const unsigned char*>(field.data());
    out.name = Widen(QByteArrayView(field.data(), kCategoryNameBytes));
    out.subcategoryCount =
        std::clamp<qint32>(ReadLe32(bytes + kCategoryNameBytes), 0, kMaxSubcategories);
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
        const int count = std::min(record.subcategoryCount, kMaxSubcategories + 1 - next);
        for (int k = 0; k < count; ++k)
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

QStringList CCountryDb::ReadCountryTexts(int country) const
{
    QStringList texts;
    CRecordFile file(Locate());
    std::array<char, kDataTextCapacity> field;
    for (int s = 1, total = SubcategoryTotal(); s <= total; ++s) {
        const RecordSpan span = DataRecordSpan(country, s);
        texts.append(span.length > 0 && ReadRecord(file, span, field)
                         ? Widen(QByteArrayView(field.data(), field.size()))
                         : QString());
    }
    return texts;
}

} // namespace vt
