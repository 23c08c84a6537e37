// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace vt {

// In-memory description of a database, written by WriteCountryDb and WriteMapDb. Texts are
// Windows-1252 bytes, stored as given (no NUL is added; the readers' cleared buffers end them).
// An absent record (std::nullopt) is an empty record: its span has length 0 and it reads as
// "No Data." / "No Data". A present but empty QByteArray is a record that decompresses to
// nothing. Record contents are not limited to the readers' capacities, so a fixture can hold a
// record that the reader has to cut.
using RecordBytes = std::optional<QByteArray>;

struct SourceCountry
{
    RecordBytes name;
    QByteArray code;                // two bytes; empty for a country without a code
    std::vector<RecordBytes> texts; // texts[s-1] is subcategory s; missing ones are empty
    RecordBytes map;                // a complete bitmap file
    RecordBytes flag;               // a complete bitmap file (the flags file)
};

struct SourceCategory
{
    RecordBytes name;                       // at most 24 bytes
    std::vector<RecordBytes> subcategories; // their names, numbered on across categories
    // The count field written into the category record; by default the number of
    // subcategories. Ignored for an empty category record.
    std::optional<qint32> storedCount;
};

struct DatabaseSource
{
    std::vector<SourceCountry> countries;   // at most 268
    std::vector<SourceCategory> categories; // at most 9, with at most 127 subcategories in all
    // Counts written into the index block instead of the real ones (for damaged fixtures).
    std::optional<qint32> storedCountryCount;
    std::optional<qint32> storedCategoryCount;
    std::optional<qint32> storedSubcategoryTotal;
    // The zlib level of every record (0 … 9); 9 unless a source asks for another (to rebuild
    // another writer's files byte for byte).
    int compressionLevel = 9;
};

// The whole country database, or nothing with a message in `error` when the description
// does not fit the format (too many entries, a category name over 24 bytes, a code that is
// not two bytes). Layout: the names from offset 0 in country order, then the category
// records, the subcategory names, the data records country by country, and the index block.
// Unused table words and code slots are 0. Records are compressed at source.compressionLevel
// (9 by default), so the same description always gives the same bytes.
std::optional<QByteArray> BuildCountryDb(const DatabaseSource& source, QString* error = nullptr);

// The whole map database: the 269-entry table, then the maps in country order, back to back.
// Entries past the last country are 0.
std::optional<QByteArray> BuildMapDb(const DatabaseSource& source, QString* error = nullptr);

// The flags file: BuildMapDb's layout with each country's flag in place of its map.
std::optional<QByteArray> BuildFlagDb(const DatabaseSource& source, QString* error = nullptr);

// True when any country has a flag record (then a database is written with a flags file).
bool HasFlags(const DatabaseSource& source);

// Build…, then write the file whole through a temporary file renamed over `path`.
bool WriteCountryDb(const DatabaseSource& source, const QString& path, QString* error = nullptr);
bool WriteMapDb(const DatabaseSource& source, const QString& path, QString* error = nullptr);
bool WriteFlagDb(const DatabaseSource& source, const QString& path, QString* error = nullptr);

// Why the entry at `path` may not be replaced by a written file: a symbolic link (which would
// be written through into its target) or anything else that is not a regular file. Empty when
// it may (a regular file, or nothing there).
QString OutputProblem(const QString& path);

// Writes `bytes` to `path` through a temporary file in the same folder renamed over it; refuses
// a `path` with an OutputProblem.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace vt
