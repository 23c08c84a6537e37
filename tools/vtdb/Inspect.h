// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include "data/CountryDb.h"
#include "data/DbFormat.h"
#include "data/MapDb.h"
#include "data/RecordFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace vt::vtdb {

enum class FileKind
{
    CountryDb,
    MapDb,
    FlagDb, // the map database's layout, holding flags
};

// By name (VT*Data.cdb / VT*Maps.cdb / VT*Flags.cdb, any case); otherwise by content: a map
// database starts with table entry 0 = 0 and entry 1 = 1076 (a flags file without its name is
// taken for a map database).
FileKind GuessKind(const QString& path);

enum class RecordState
{
    Empty,           // length 0
    Fine,            // inside the record area, a complete zlib stream within capacity
    EndsBeforeStart, // negative length
    Outside,         // not inside the record area of the file
    Damaged,         // not a complete zlib stream
    TooLong,         // decompresses to more than the capacity
    TrailingBytes,   // a complete stream followed by bytes that belong to no stream
};

struct RecordCheck
{
    RecordState state = RecordState::Empty;
    qint64 start = 0;
    qint64 length = 0;
    QByteArray bytes; // the decompressed bytes zlib produced, at most the capacity (for a record
                      // that is too long, its first `capacity` bytes)
    qsizetype unused = 0;

    // True when the program shows this record's bytes: a complete stream (cut at the capacity
    // or followed by other bytes too), or a damaged one that gave bytes before its fault.
    bool Readable() const
    {
        return state == RecordState::Fine || state == RecordState::TooLong ||
               state == RecordState::TrailingBytes ||
               (state == RecordState::Damaged && !bytes.isEmpty());
    }
};

// Checks one record at `span` against the area (the checks of CRecordFile::Read) and
// decompresses it into `capacity` bytes: no more of the record is read than zlib consumes.
RecordCheck CheckRecord(const CRecordArea& area, RecordSpan span, qsizetype capacity);
RecordCheck CheckRecord(const CRecordArea& area, const RecordEntry& record);

// One line per fault, "TABLE ENTRY at offset OFFSET: message"; empty when the file is clean.
QStringList VerifyCountryDb(const QString& path);
// `countryCount` is the number of maps the table must hold; nothing means: take the country
// database beside the file (VT<X>Data.cdb for VT<X>Maps.cdb or VT<X>Flags.cdb) or, without
// one, the last non-zero table entry. `kind` FlagDb checks flags (kFlagCapacity) instead of maps.
QStringList VerifyMapDb(const QString& path, std::optional<int> countryCount = std::nullopt,
                        FileKind kind = FileKind::MapDb);

// Info lines of a file. `sound` (when given) is set false when the file is not a database of
// that kind (the result is then one line, "PATH: not a … database: reason"), when a stored
// count is out of range or when a record is faulty.
QStringList InfoCountryDb(const QString& path, bool* sound = nullptr);
QStringList InfoMapDb(const QString& path, std::optional<int> countryCount = std::nullopt,
                      FileKind kind = FileKind::MapDb, bool* sound = nullptr);

// The number of maps a map database is read with (see VerifyMapDb), and where it came from.
struct MapCount
{
    int count = 0;
    QString source;
};
MapCount MapCountFor(const QString& mapPath, const MapTable& table, std::optional<int> given);

} // namespace vt::vtdb
