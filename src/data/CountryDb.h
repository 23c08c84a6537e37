// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include "data/DbFormat.h"
#include "data/RecordFile.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace vt {

// Texts of empty records.
inline constexpr char16_t kNoDataName[] = u"No Data.";
inline constexpr char16_t kNoDataText[] = u"No Data";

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
    // Every data record of country `country` (1-based), subcategories 1 … SubcategoryTotal() in
    // order, through one opening of the file (the fact index's build): `each` gets the
    // record's Windows-1252 bytes up to the first NUL (what Widen reads), valid for the call
    // only; an empty or unusable record gives no bytes.
    void ReadCountryRecords(
        int country, const std::function<void(int subcategory, QByteArrayView bytes)>& each) const;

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
