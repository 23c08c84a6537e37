// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include "data/LittleEndian.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <limits>
#include <optional>

struct z_stream_s;

namespace vt {

// A record's place in a data file: start offset and compressed length, in bytes. The values
// come from 32-bit fields; readers check them before using them, so any values are safe here.
struct RecordSpan
{
    qint64 offset = 0;
    qint64 length = 0;
    friend bool operator==(const RecordSpan&, const RecordSpan&) = default;
};

// A data file opened read-only for one operation; closed with the object. The size is taken
// once at opening, and Read is the one way every reader gets bytes out of a data file.
class CRecordFile final
{
public:
    CRecordFile() = default;
    explicit CRecordFile(const QString& path);
    ~CRecordFile();
    CRecordFile(const CRecordFile&) = delete;
    CRecordFile& operator=(const CRecordFile&) = delete;

    bool IsOpen() const { return fd >= 0; }
    qint64 Size() const { return size; }

    // Exactly `length` bytes at `offset`, but only when first <= offset, 1 <= length and
    // offset + length <= min(end, Size()). Anything else gives nothing, and nothing is read or
    // allocated; a short read (the file shrank) also gives nothing. Each read is one positioned
    // read call (seek and read in one), with no buffering or read-ahead of its own.
    std::optional<QByteArray> Read(qint64 offset, qint64 length, qint64 first = 0,
                                   qint64 end = std::numeric_limits<qint64>::max());
    // The same checks and read, into the caller's `length` bytes at `out` (large blocks read
    // once, without a buffer of their own). False when Read would give nothing; `out` may then
    // hold part of the bytes.
    bool ReadInto(char* out, qint64 offset, qint64 length, qint64 first = 0,
                  qint64 end = std::numeric_limits<qint64>::max());

    // True when Read(offset, length, first, end) would read: the checks alone, nothing is read.
    bool Holds(qint64 offset, qint64 length, qint64 first = 0,
               qint64 end = std::numeric_limits<qint64>::max()) const;

    // The position after the last successful Read (0 after opening).
    qint64 Position() const { return position; }

    // One call of Read or ReadInto: what was asked (`length` bytes at `offset`, inside
    // [first, end) of a file of `size` bytes) and whether the checks let the read be made.
    struct ReadAttempt
    {
        qint64 offset = 0;
        qint64 length = 0;
        qint64 first = 0;
        qint64 end = 0;
        qint64 size = 0;
        bool made = false;
    };
    // Called with every attempted read, made or refused, after the checks and before the read
    // (tests use it to prove that no reader reaches outside the area it names). Null by default.
    using ReadProbe = void (*)(const ReadAttempt& attempt);
    static void SetReadProbe(ReadProbe probe);

private:
    // The checks of Holds, with the attempt shown to the probe.
    bool Admit(qint64 offset, qint64 length, qint64 first, qint64 end) const;
    // Exactly `length` bytes at `offset`, already admitted.
    bool ReadAdmitted(char* out, qint64 offset, qint64 length);

    int fd = -1; // a plain descriptor: a record costs one system call and no copy
    qint64 size = 0;
    qint64 position = 0;
};

// The outcome of decompressing one record into a buffer of fixed capacity.
struct InflateResult
{
    qsizetype produced = 0; // bytes the decompressor wrote (at most the capacity)
    bool complete = false;  // the stream ended cleanly (its checksum matched) within capacity
    bool cut = false;       // the stream holds more than the capacity; the rest was dropped
    qsizetype unused = 0;   // record bytes after the end of a complete stream
};

struct Inflated : InflateResult
{
    QByteArray buffer; // always exactly `capacity` bytes; zero beyond `produced`
};

// Decompresses one zlib stream (RFC 1950) into a freshly cleared buffer of `capacity` bytes.
// Output beyond the capacity is cut. On a damaged stream the buffer keeps the bytes the
// decompressor produced before it stopped and zeros after them; it never holds bytes the
// decompressor did not write.
Inflated Inflate(QByteArrayView record, qsizetype capacity);
// Inflate into the caller's buffer of `capacity` bytes (no allocation), with the same rules.
InflateResult InflateInto(QByteArrayView record, char* out, qsizetype capacity);

// The largest piece of a record read at once by InflateRecord.
inline constexpr qint64 kRecordChunk = 64 * 1024;

// Inflate the record at `span` of `file` into the caller's buffer of `capacity` bytes, with the
// same rules and the same result as InflateInto on the record's bytes. The record is read in
// pieces of at most kRecordChunk bytes, and reading stops as soon as the stream ends, fails or
// is known to hold more than the capacity: neither memory nor reading grows with the span's
// length beyond what the stream uses. Nothing (and nothing read) when the span fails the checks
// of CRecordFile::Read with `first` and `end`; nothing as well when a read fails (the file
// shrank), and the buffer is then cleared.
std::optional<InflateResult> InflateRecord(CRecordFile& file, RecordSpan span, char* out,
                                           qsizetype capacity, qint64 first = 0,
                                           qint64 end = std::numeric_limits<qint64>::max());

// The part [first, end) of an opened file that holds its records. Every read through it has
// the checks of CRecordFile::Read against that area.
class CRecordArea final
{
public:
    CRecordArea(CRecordFile& source, qint64 areaFirst, qint64 areaEnd)
        : file(&source), first(areaFirst), end(areaEnd)
    {
    }
    CRecordFile& File() const { return *file; }
    qint64 First() const { return first; }
    qint64 End() const { return end; }

    bool Holds(RecordSpan span) const { return file->Holds(span.offset, span.length, first, end); }
    std::optional<QByteArray> Read(RecordSpan span) const
    {
        return file->Read(span.offset, span.length, first, end);
    }
    // InflateRecord inside the area.
    std::optional<InflateResult> Inflate(RecordSpan span, char* out, qsizetype capacity) const
    {
        return InflateRecord(*file, span, out, capacity, first, end);
    }

private:
    CRecordFile* file;
    qint64 first;
    qint64 end;
};

// The calling thread's zlib inflater (RFC 1950), reset for a new stream with no input or output
// set; null when zlib could not be set up. Valid until the thread's next call; never pass it to
// inflateEnd. Readers that feed a record in pieces use it instead of setting zlib up per record.
z_stream_s* FreshInflater();

// Compresses `bytes` as one zlib stream at `level` (0 … 9; the writers use 9), with zlib's
// default window and strategy: deterministic for the same input and level.
QByteArray Deflate(QByteArrayView bytes, int level = 9);

} // namespace vt
