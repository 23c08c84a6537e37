// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include "data/RecordFile.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <span>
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

// Texts of empty records.
inline constexpr char16_t kNoDataName[] = u"No Data.";
inline constexpr char16_t kNoDataText[] = u"No Data";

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

    // Word w, or 0 for a w outside the word area.
    qint32 Word(int w) const;
    // Word of the data table at row r, column k (0 outside the table).
    qint32 DataWord(int row, int column) const;

    // The counts as stored, and as every reader uses them: a stored country or category count
    // below 1 means the table's capacity and one above it is cut to it; the subcategory total
    // is clamped to 0 … 127.
    qint32 StoredCountryCount() const { return Word(kCountryCountWord); }
    qint32 StoredCategoryCount() const { return Word(kCategoryCountWord); }
    qint32 StoredSubcategoryTotal() const { return Word(kSubcategoryTotalWord); }
    int CountryCount() const;
    int CategoryCount() const;
    int SubcategoryTotal() const;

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
};

enum class OpenFailure
{
    None,
    NotFound,   // no file matches "VT*Data.cdb" in any search place
    CannotOpen, // a file was found, but it could not be opened or is shorter than the index
};

// One category record.
struct CategoryRecord
{
    QString name;
    int subcategoryCount = 0; // as stored, clamped to 0 … 127
};

// One category of a whole tree read: its record and the names of its subcategories, numbered
// from firstSubcategory on.
struct TreeCategory
{
    QString name;
    int firstSubcategory = 1;
    QStringList subcategoryNames;
};

// Reader of the country database. Every read locates the file again (FindDataFile with
// "VT*Data.cdb", or the fixed path given at construction), opens it, reads and closes it.
// Offsets and lengths from the file are checked before use: a record that lies outside the
// record area (between the start of the file and the index block) reads as empty, as does a
// record the file no longer holds (the file shrank or vanished after Open). A record that
// fails to decompress shows the bytes zlib produced before the fault (never others), and reads
// as empty when there were none. Output past a record kind's capacity is cut.
class CCountryDb final
{
public:
    CCountryDb();
    // Always reads `path` (tools and tests).
    explicit CCountryDb(QString path);
    ~CCountryDb();
    CCountryDb(const CCountryDb&) = delete;
    CCountryDb& operator=(const CCountryDb&) = delete;

    // Reads the index block with one seek and one read. Returns the effective country count,
    // or 0 with the failure. Stored counts below 1 mean 268; counts above 268 are clamped.
    int Open(OpenFailure* failure = nullptr);
    bool IsOpen() const { return opened; }

    int CountryCount() const;
    // The n names in country order, read in one pass from the start of the file.
    QStringList ReadCountryNames() const;
    // The two code characters of country `country` (1-based), each byte taken as its
    // character code; nothing when the slot's first byte is 0 or the number is out of range.
    std::optional<QString> CountryCode(int country) const;

    // Stored category count; below 1 means 9, above 9 is clamped to 9.
    int CategoryCount() const;
    CategoryRecord ReadCategory(int category) const;
    // The subcategory total as stored, clamped to 0 … 127.
    int SubcategoryTotal() const;
    QString ReadSubcategoryName(int subcategory) const;

    // Every category with its subcategory names, through one opening of the file (the country
    // screen's tree build). Subcategories are numbered from 1 across the categories; a
    // category's count is cut so that no number passes 127.
    std::vector<TreeCategory> ReadTree() const;

    // Start and compressed length of the data record of (country, subcategory), both 1-based.
    // Out-of-range numbers give the empty span {0, 0}. The offset is a stored int32; the
    // length is saturated to the int32 range, so both fit a 32-bit field.
    RecordSpan DataRecordSpan(int country, int subcategory) const;
    // The data text of the record at `offset` with compressed length `length`; "No Data" for
    // an empty or unusable span (nothing is read for it).
    QString ReadDataText(qint64 offset, qint64 length) const;
    QString ReadDataText(RecordSpan span) const { return ReadDataText(span.offset, span.length); }
    // Every data text of country `country` (1-based), subcategories 1 … SubcategoryTotal() in
    // order, through one opening of the file (the fact index's build). An empty or unusable
    // record gives an empty string.
    QStringList ReadCountryTexts(int country) const;

    const CountryDbIndex& Index() const { return *index; }
    // The path of the file the next read would use (empty when none is found).
    QString Locate() const;

private:
    // Decompresses a record into `field` (the record kind's capacity; zero beyond what zlib
    // wrote); false for an empty or unusable span. A record that fails to decompress keeps the
    // bytes zlib produced before the fault; when that is none, the record counts as empty, so
    // the screen shows "No Data."/"No Data" rather than a blank. The record is read in pieces
    // (InflateRecord), so a span of any length costs no more memory than a short one.
    static bool ReadRecord(CRecordFile& file, RecordSpan span, std::span<char> field);

    CategoryRecord ReadCategoryFrom(CRecordFile& file, int category) const;
    QString ReadSubcategoryFrom(CRecordFile& file, int subcategory) const;

    QString fixedPath;
    std::unique_ptr<CountryDbIndex> index;
    bool opened = false;
};

} // namespace vt
