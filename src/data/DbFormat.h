// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
//
// The rules of the country database and of the map and flags files, written once for the
// program's readers, the writers and the vtdb tool.
#pragma once

#include "data/LittleEndian.h"
#include "data/MapDb.h"
#include "data/RecordFile.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace vt {

// Capacities of the country database's fixed tables.
inline constexpr int kMaxCountries = 268;
inline constexpr int kMaxCategories = 9;
inline constexpr int kMaxSubcategories = 127;

// Decompression capacity of each record kind, in bytes.
inline constexpr qsizetype kNameCapacity = 48;
inline constexpr qsizetype kCategoryCapacity = 28;
inline constexpr qsizetype kCategoryNameBytes = 24; // the rest is the int32 subcategory count
inline constexpr qsizetype kSubcategoryCapacity = 56;
inline constexpr qsizetype kDataTextCapacity = 4500;

// "low … high", the form every range takes in a message.
QString RangeText(qint64 low, qint64 high);

// A count stored in the index block, with the range a sound file keeps it in.
struct StoredCount
{
    int word = 0;
    const char16_t* what = u""; // "country count", "category count", "subcategory total"
    qint32 value = 0;
    qint32 low = 0;
    qint32 high = 0;
    bool InRange() const { return value >= low && value <= high; }
    // "VALUE is not within LOW … HIGH".
    QString Fault() const;
};

// The index block: the last 139908 bytes of the country database, read once at start-up.
// "Word w" is the little-endian int32 at byte 4·w.
struct CountryDbIndex
{
    static constexpr qsizetype kSize = 139908;
    static constexpr int kWordCount = 34842; // words 0 … 34841 precede the code slots
    static constexpr int kCountryCountWord = 0;
    static constexpr int kNameWord = 0; // name i spans word i … word i+1
    static constexpr int kCategoryCountWord = 270;
    static constexpr int kCategoryWord = 270; // category j spans word 270+j … 271+j
    static constexpr int kSubcategoryTotalWord = 281;
    static constexpr int kSubcategoryWord = 281; // subcategory s spans word 281+s … 282+s
    static constexpr int kDataWord = 410;        // row r, column k is word 410 + 128·r + k
    static constexpr int kDataColumns = 128;
    static constexpr int kDataRows = 269;
    static constexpr qsizetype kCodeByte = 139368; // code slot i at byte 139368 + 2·i

    std::array<unsigned char, kSize> bytes{};

    // Records lie between the start of a file of `fileSize` bytes and its index block; this is
    // the end of that area (negative when the file is too short to hold the index).
    static qint64 RecordAreaEnd(qint64 fileSize) { return fileSize - kSize; }

    // Word w, or 0 for a w outside the word area; SetWord ignores such a w.
    qint32 Word(int w) const;
    void SetWord(int w, qint32 value);
    // Word of the data table at row r, column k (0 outside the table).
    qint32 DataWord(int row, int column) const;

    // The code slot of country i (1 … 268): two bytes, each taken as its character code. The
    // country has a code when the first byte is not 0. Out of range: {0, 0}.
    struct Code
    {
        unsigned char first = 0;
        unsigned char second = 0;
        bool Present() const { return first != 0; }
    };
    Code CodeOf(int country) const;
    void SetCode(int country, Code code);

    // The counts as stored, and as every reader uses them: a stored country or category count
    // below 1 means the table's capacity and one above it is cut to it; the subcategory total
    // is clamped to 0 … 127.
    qint32 StoredCountryCount() const { return Word(kCountryCountWord); }
    qint32 StoredCategoryCount() const { return Word(kCategoryCountWord); }
    qint32 StoredSubcategoryTotal() const { return Word(kSubcategoryTotalWord); }
    int CountryCount() const;
    int CategoryCount() const;
    int SubcategoryTotal() const;
    // The three stored counts with their sound ranges (1 … 268, 1 … 9, 0 … 127).
    std::array<StoredCount, 3> StoredCounts() const;

    // The span from a table's entry to the next entry (1-based numbers; the length is the
    // exact difference of the two stored words, negative when the record ends before it
    // starts). Numbers outside a table give {0, 0}.
    RecordSpan NameSpan(int country) const;
    RecordSpan CategorySpan(int category) const;
    RecordSpan SubcategorySpan(int subcategory) const;
    // The data record of (country, subcategory) under the effective counts: it ends at the next
    // column of its row; the last subcategory's record ends at the next row's first, the last
    // country's at row 0's. Numbers outside the counts give {0, 0}, as does the last column.
    RecordSpan DataSpan(int country, int subcategory) const;

    // Where the names 1 … CountryCount() are read: back to back from offset 0, each from where
    // the one before it ended, its length taken from the name table (NameSpan's length cut to
    // the int32 range). A name of length below 1 is not read and does not move the position.
    // On a sound file these are the NameSpans; on a damaged one the program reads here.
    std::vector<RecordSpan> NameSpansAsRead() const;
};

// A category record: bytes 0 … 23 the name (ending at its first NUL), bytes 24 … 27 the int32
// count of its subcategories. A record that decompresses to fewer bytes reads as if the rest
// were 0.
struct CategoryFields
{
    QByteArray name; // the 24 name bytes, as stored
    qint32 storedCount = 0;
};
CategoryFields ParseCategoryRecord(QByteArrayView decompressed);
QByteArray MakeCategoryRecord(QByteArrayView name, qint32 storedCount);
// The range a sound category record keeps its count in: 0 … 127.
inline bool CategoryCountInRange(qint32 count)
{
    return count >= 0 && count <= kMaxSubcategories;
}

// Subcategories belong to categories in order: category 1 holds numbers 1 … c1, category 2
// the next c2, and so on, where each c is the category's stored count clamped to 0 … 127 and
// cut so that no number passes 127. `next` is the first number not yet handed out.
struct SubcategoryRange
{
    int first = 1;
    int count = 0;
    int End() const { return first + count; } // the next category's first
};
SubcategoryRange SubcategoriesOf(int next, qint32 storedCount);

// The record kinds and the capacity each decompresses into.
enum class RecordKind
{
    Name,
    Category,
    Subcategory,
    DataText,
    Map,
    Flag,
};
qsizetype CapacityOf(RecordKind kind);

// One record of a database, where the program reads it.
struct RecordEntry
{
    RecordKind kind = RecordKind::Name;
    int number = 0;      // country, category, subcategory number; country for a data text
    int subcategory = 0; // a data text's subcategory
    RecordSpan span;
};

// Every record of a country database under the effective counts, in file order: names (at
// NameSpansAsRead), categories, subcategory names, then the data texts country by country.
std::vector<RecordEntry> CountryDbRecords(const CountryDbIndex& index);
// The maps (or flags, with RecordKind::Flag) of countries 1 … count of a map-layout file.
std::vector<RecordEntry> MapDbRecords(const MapTable& table, int count, qint64 fileSize,
                                      RecordKind kind = RecordKind::Map);

// The records of an opened file: the country database's lie in [0, index block), those of a
// map-layout file after the table, in [1076, file end).
CRecordArea CountryRecordArea(CRecordFile& file);
CRecordArea MapRecordArea(CRecordFile& file);

// The files of one database: VT<Name>Data.cdb, VT<Name>Maps.cdb and VT<Name>Flags.cdb.
enum class DbFile
{
    Data,
    Maps,
    Flags,
};
QString DbFileName(const QString& name, DbFile file);
// The pattern FindDataFile looks for: "VT*Data.cdb" and so on.
QString DbFilePattern(DbFile file);
// The name and kind of a file name of that form, letter case ignored (the name may be empty).
struct DbFileParts
{
    QString name;
    DbFile file = DbFile::Data;
};
std::optional<DbFileParts> ParseDbFileName(const QString& fileName);

} // namespace vt
