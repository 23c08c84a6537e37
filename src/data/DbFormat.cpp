// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "data/DbFormat.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vt {

// Turns the raw index block of a country database into checked counts, record spans and code
// slots, and translates category records and database file names in both directions. All index
// reads of counts and offsets go through `Word`, whose bounds check makes a bad number read as 0.
// The spans are built on those words and on the clamped counts, and `CountryDbRecords` gathers
// them into one list. The spans are not checked against the file size here; the record areas carry
// the limits of the file.
QString RangeText(qint64 low, qint64 high)
{
    return QString::number(low) + u" … " + QString::number(high);
}

QString StoredCount::Fault() const
{
    return QString::number(value) + u" is not within " + RangeText(low, high);
}

qint32 CountryDbIndex::Word(int w) const
{
    if (w < 0 || w >= kWordCount)
        return 0;
    // The word area ends at byte 4 · 34842 = 139368, exactly where the code slots begin, so the
    // check above also keeps word access out of the codes.
    return ReadLe32(bytes.data() + qsizetype(w) * 4);
}

void CountryDbIndex::SetWord(int w, qint32 value)
{
    if (w >= 0 && w < kWordCount)
        WriteLe32(bytes.data() + qsizetype(w) * 4, value);
}

qint32 CountryDbIndex::DataWord(int row, int column) const
{
    // Row and column are checked separately because column 128 of one row would otherwise alias
    // column 0 of the next. The last cell, row 268 and column 127, is word 410 + 34304 + 127 =
    // 34841, the last one `Word` accepts.
    if (row < 0 || row >= kDataRows || column < 0 || column >= kDataColumns)
        return 0;
    return Word(kDataWord + kDataColumns * row + column);
}

CountryDbIndex::Code CountryDbIndex::CodeOf(int country) const
{
    if (country < 1 || country > kMaxCountries)
        return {};
    const qsizetype at = kCodeByte + 2 * qsizetype(country);
    return {bytes[size_t(at)], bytes[size_t(at + 1)]};
}

void CountryDbIndex::SetCode(int country, Code code)
{
    if (country < 1 || country > kMaxCountries)
        return;
    const qsizetype at = kCodeByte + 2 * qsizetype(country);
    bytes[size_t(at)] = code.first;
    bytes[size_t(at + 1)] = code.second;
}

int CountryDbIndex::CountryCount() const
{
    const qint32 stored = StoredCountryCount();
    // A stored 0 gives 268, not an empty database, and a stored 300 is cut to 268.
    return stored < 1 ? kMaxCountries : std::min<qint32>(stored, kMaxCountries);
}

int CountryDbIndex::CategoryCount() const
{
    const qint32 stored = StoredCategoryCount();
    return stored < 1 ? kMaxCategories : std::min<qint32>(stored, kMaxCategories);
}

int CountryDbIndex::SubcategoryTotal() const
{
    // Unlike the other two counts, 0 stays 0 here, so a database without subcategories yields no
    // data texts.
    return std::clamp<qint32>(StoredSubcategoryTotal(), 0, kMaxSubcategories);
}

std::array<StoredCount, 3> CountryDbIndex::StoredCounts() const
{
    // The values go in unclamped; with the effective counts `InRange` could never fail.
    return {{{kCountryCountWord, u"country count", StoredCountryCount(), 1, kMaxCountries},
             {kCategoryCountWord, u"category count", StoredCategoryCount(), 1, kMaxCategories},
             {kSubcategoryTotalWord, u"subcategory total", StoredSubcategoryTotal(), 0,
              kMaxSubcategories}}};
}

namespace {

// Entry i of the offset table that starts at `word` spans word + i … word + i + 1.
RecordSpan TableSpan(const CountryDbIndex& index, int word, int i, int entries)
{
    // Entry 0 is refused because its word holds the table's count. The last entry still has an end
    // word: category 9 ends at word 280, just before the subcategory total at 281.
    if (i < 1 || i > entries)
        return {};
    const qint32 start = index.Word(word + i);
    // One operand is widened first, since the difference of two damaged int32 offsets can overflow
    // 32 bits.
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
    // The last subcategory of a row runs up to the next country's first record. With 200 countries
    // and 100 subcategories, record (5, 100) ends at the start of (6, 1).
    if (country != count)
        return SpanTo(start, DataWord(country + 1, 1));
    // No country uses row 0, so its column 1 holds the end of the very last data record.
    return SpanTo(start, DataWord(0, 1));
}

std::vector<RecordSpan> CountryDbIndex::NameSpansAsRead() const
{
    std::vector<RecordSpan> spans;
    const int count = CountryCount();
    spans.reserve(size_t(count));
    qint64 position = 0;
    for (int i = 1; i <= count; ++i) {
        const qint64 length =
            std::min<qint64>(NameSpan(i).length, std::numeric_limits<qint32>::max());
        // Empty and negative lengths are listed too, so that element i - 1 stays country i.
        // Lengths 10, -3 and 5 give positions 0, 10 and 10.
        spans.push_back({position, length});
        if (length > 0)
            position += length;
    }
    return spans;
}

CategoryFields ParseCategoryRecord(QByteArrayView decompressed)
{
    // The zeroed buffer supplies the missing tail of a short record, including its count; bytes
    // past 28 are dropped.
    std::array<char, kCategoryCapacity> field{};
    if (!decompressed.isEmpty()) // an empty view may hold no pointer at all
        std::memcpy(field.data(), decompressed.data(),
                    size_t(std::min<qsizetype>(decompressed.size(), kCategoryCapacity)));
    return {QByteArray(field.data(), kCategoryNameBytes),
            ReadLe32(field.data() + kCategoryNameBytes)};
}

QByteArray MakeCategoryRecord(QByteArrayView name, qint32 storedCount)
{
    // `first` must not be asked for more bytes than the view holds, hence the minimum. A name of
    // 24 bytes or more fills the field and leaves no NUL.
    QByteArray record =
        name.first(std::min<qsizetype>(name.size(), kCategoryNameBytes)).toByteArray();
    record.resize(kCategoryNameBytes, '\0');
    AppendLe32(record, storedCount);
    return record;
}

SubcategoryRange SubcategoriesOf(int next, qint32 storedCount)
{
    // With `next` 120 and a stored count of 20, only 128 - 120 = 8 numbers remain, so the range
    // ends at 128 and later categories get none.
    const int count = std::min(std::clamp<qint32>(storedCount, 0, kMaxSubcategories),
                               std::max(0, kMaxSubcategories + 1 - next));
    return {next, count};
}

qsizetype CapacityOf(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Name:
        return kNameCapacity;
    case RecordKind::Category:
        return kCategoryCapacity;
    case RecordKind::Subcategory:
        return kSubcategoryCapacity;
    case RecordKind::DataText:
        return kDataTextCapacity;
    case RecordKind::Map:
        return kMapCapacity;
    case RecordKind::Flag:
        return kFlagCapacity;
    }
    return 0;
}

std::vector<RecordEntry> CountryDbRecords(const CountryDbIndex& index)
{
    const int countries = index.CountryCount();
    const int categories = index.CategoryCount();
    const int total = index.SubcategoryTotal();
    std::vector<RecordEntry> records;
    // The clamped counts bound this sum at 268 + 9 + 127 + 268 · 127 = 34440, so a damaged index
    // cannot cause a huge allocation.
    records.reserve(size_t(countries + categories + total + countries * total));
    const std::vector<RecordSpan> names = index.NameSpansAsRead();
    for (int i = 1; i <= countries; ++i)
        records.push_back({RecordKind::Name, i, 0, names[size_t(i - 1)]});
    for (int j = 1; j <= categories; ++j)
        records.push_back({RecordKind::Category, j, 0, index.CategorySpan(j)});
    for (int s = 1; s <= total; ++s)
        records.push_back({RecordKind::Subcategory, s, 0, index.SubcategorySpan(s)});
    for (int n = 1; n <= countries; ++n)
        for (int s = 1; s <= total; ++s)
            records.push_back({RecordKind::DataText, n, s, index.DataSpan(n, s)});
    return records;
}

std::vector<RecordEntry> MapDbRecords(const MapTable& table, int count, qint64 fileSize,
                                      RecordKind kind)
{
    std::vector<RecordEntry> records;
    // A `count` below 1 gives an empty list. The loop is capped at 268, but `MapRecordSpan`
    // receives the count as passed in.
    for (int k = 1; k <= std::min(count, kMaxCountries); ++k)
        records.push_back({kind, k, 0, CMapDb::MapRecordSpan(table, k, count, fileSize)});
    return records;
}

CRecordArea CountryRecordArea(CRecordFile& file)
{
    return {file, 0, CountryDbIndex::RecordAreaEnd(file.Size())};
}

CRecordArea MapRecordArea(CRecordFile& file)
{
    return {file, kMapTableSize, file.Size()};
}

namespace {

constexpr char16_t kDbFilePrefix[] = u"VT";
// Indexed by the value of `DbFile`, so the order must follow that enumeration.
constexpr std::array<const char16_t*, 3> kDbFileEnds = {u"Data.cdb", u"Maps.cdb", u"Flags.cdb"};

} // namespace

QString DbFileName(const QString& name, DbFile file)
{
    return QString::fromUtf16(kDbFilePrefix) + name + QString::fromUtf16(kDbFileEnds[size_t(file)]);
}

QString DbFilePattern(DbFile file)
{
    return DbFileName(QStringLiteral("*"), file);
}

std::optional<DbFileParts> ParseDbFileName(const QString& fileName)
{
    const QStringView prefix(kDbFilePrefix);
    if (!fileName.startsWith(prefix, Qt::CaseInsensitive))
        return std::nullopt;
    for (DbFile file : {DbFile::Data, DbFile::Maps, DbFile::Flags}) {
        const QStringView end(kDbFileEnds[size_t(file)]);
        // The size test keeps the length passed to `mid` from going negative. "VTData.cdb" gives
        // an empty name, and "vtWorldMAPS.cdb" gives "World" with its letter case kept.
        if (fileName.size() >= prefix.size() + end.size() &&
            fileName.endsWith(end, Qt::CaseInsensitive))
            return DbFileParts{
                fileName.mid(prefix.size(), fileName.size() - prefix.size() - end.size()), file};
    }
    return std::nullopt;
}

} // namespace vt
