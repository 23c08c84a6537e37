// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "data/RecordFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>

#include <algorithm>
#include <cstring>
#include <memory>

namespace vt {

namespace {
CRecordFile::ReadProbe readProbe = nullptr;
}

void CRecordFile::SetReadProbe(ReadProbe probe)
{
    readProbe = probe;
}

CRecordFile::CRecordFile(const QString& path)
{
    if (path.isEmpty())
        return;
    // O_NONBLOCK so that a FIFO in a data file's place is never waited on; it is then refused
    // with every other entry that is not a regular file (a folder, a device).
    fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        ::close(fd);
        fd = -1;
        return;
    }
    size = qint64(info.st_size);
}

CRecordFile::~CRecordFile()
{
    if (fd >= 0)
        ::close(fd);
}

bool CRecordFile::Holds(qint64 offset, qint64 length, qint64 first, qint64 end) const
{
    if (fd < 0 || first < 0 || offset < first || length < 1)
        return false;
    const qint64 limit = std::min(end, size);
    return offset <= limit && length <= limit - offset;
}

bool CRecordFile::Admit(qint64 offset, qint64 length, qint64 first, qint64 end) const
{
    const bool held = Holds(offset, length, first, end);
    if (readProbe)
        readProbe({offset, length, first, end, size, held});
    return held;
}

bool CRecordFile::ReadInto(char* out, qint64 offset, qint64 length, qint64 first, qint64 end)
{
    return Admit(offset, length, first, end) && ReadAdmitted(out, offset, length);
}

bool CRecordFile::ReadAdmitted(char* out, qint64 offset, qint64 length)
{
    qint64 done = 0;
    while (done < length) {
        const ssize_t got = ::pread(fd, out + done, size_t(length - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // The file shrank or failed: nothing is given, and the position is unknown.
            position = -1;
            return false;
        }
        done += got;
    }
    position = offset + length;
    return true;
}

std::optional<QByteArray> CRecordFile::Read(qint64 offset, qint64 length, qint64 first, qint64 end)
{
    // Checked before the buffer is allocated: nothing larger than the file is ever allocated.
    if (!Admit(offset, length, first, end))
        return std::nullopt;
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    if (!ReadAdmitted(bytes.data(), offset, length))
        return std::nullopt;
    return bytes;
}

namespace {

// One zlib inflater per thread, reset for every record instead of made and freed each time: its
// state and 32 KB window are allocated once. Every record is still one complete decompression.
class CInflater final
{
public:
    CInflater() { ready = inflateInit(&stream) == Z_OK; }
    ~CInflater()
    {
        if (ready)
            inflateEnd(&stream);
    }
    CInflater(const CInflater&) = delete;
    CInflater& operator=(const CInflater&) = delete;

    // The reset stream, or null when zlib could not be set up.
    z_stream* Fresh()
    {
        if (!ready || inflateReset(&stream) != Z_OK)
            return nullptr;
        // The reset keeps the buffers of the last record; they are gone.
        stream.next_in = nullptr;
        stream.avail_in = 0;
        stream.next_out = nullptr;
        stream.avail_out = 0;
        return &stream;
    }

private:
    z_stream stream{};
    bool ready = false;
};

} // namespace

z_stream_s* FreshInflater()
{
    thread_local CInflater inflater;
    return inflater.Fresh();
}

namespace {

// A record's bytes given to zlib piece by piece. Left() is what has not been handed out yet;
// Next points the stream's input at the next piece, false when it could not be read.
class CMemorySource final
{
public:
    explicit CMemorySource(QByteArrayView bytes) : rest(bytes) {}
    qint64 Left() const { return rest.size(); }
    bool Next(z_stream& stream)
    {
        // zlib counts in 32 bits.
        const qsizetype chunk = std::min<qsizetype>(rest.size(), 1 << 30);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(rest.data()));
        stream.avail_in = uInt(chunk);
        rest = rest.sliced(chunk);
        return true;
    }

private:
    QByteArrayView rest;
};

class CFileSource final
{
public:
    CFileSource(CRecordFile& source, RecordSpan span, qint64 areaFirst, qint64 areaEnd)
        : file(source), position(span.offset), stop(span.offset + span.length), first(areaFirst),
          end(areaEnd)
    {
    }
    qint64 Left() const { return stop - position; }
    bool Next(z_stream& stream)
    {
        // One piece buffer per thread, made on first use.
        thread_local const std::unique_ptr<char[]> piece =
            std::make_unique_for_overwrite<char[]>(size_t(kRecordChunk));
        const qint64 length = std::min(Left(), kRecordChunk);
        if (!file.ReadInto(piece.get(), position, length, first, end))
            return false;
        position += length;
        stream.next_in = reinterpret_cast<Bytef*>(piece.get());
        stream.avail_in = uInt(length);
        return true;
    }

private:
    CRecordFile& file;
    qint64 position;
    qint64 stop;
    qint64 first;
    qint64 end;
};

// The one decompression loop behind InflateInto and InflateRecord. Nothing when the source
// failed; `buffer` is then cleared.
template <typename Source>
std::optional<InflateResult> InflateFrom(Source& source, char* buffer, qsizetype capacity)
{
    InflateResult out;
    // Cleared after decompression, beyond what zlib wrote (a whole clearing first costs as much
    // again as reading a short record).
    z_stream* fresh = source.Left() > 0 ? FreshInflater() : nullptr;
    if (!fresh) {
        std::memset(buffer, 0, size_t(capacity));
        return out;
    }
    z_stream& stream = *fresh;
    bool failed = false;
    // Gives the stream its next piece once the last one is used up; false at the end of the
    // record or when the piece could not be read.
    const auto feed = [&] {
        if (stream.avail_in > 0)
            return true;
        if (source.Left() == 0)
            return false;
        failed = !source.Next(stream);
        return !failed;
    };
    const auto finish = [&]() -> std::optional<InflateResult> {
        // The stream may point into a piece buffer; it is reset before its next use.
        stream.next_in = nullptr;
        stream.avail_in = 0;
        if (!failed)
            return out;
        std::memset(buffer, 0, size_t(capacity));
        return std::nullopt;
    };
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = uInt(capacity);
    int rc = Z_OK;
    while (rc == Z_OK && stream.avail_out > 0 && feed())
        rc = inflate(&stream, Z_NO_FLUSH);
    if (failed)
        return finish();
    out.produced = qsizetype(stream.total_out);
    std::memset(buffer + out.produced, 0, size_t(capacity - out.produced));
    out.complete = rc == Z_STREAM_END;
    if (out.complete)
        out.unused = qsizetype(stream.avail_in) + source.Left();
    if (rc == Z_OK && stream.avail_out == 0) {
        // Full buffer: find out whether the stream really holds more, without keeping it. zlib
        // may still hold output without new input, so it is asked at least once.
        unsigned char probe = 0;
        stream.next_out = &probe;
        stream.avail_out = 1;
        int more = Z_OK;
        do {
            feed();
            if (failed)
                return finish();
            more = inflate(&stream, Z_NO_FLUSH);
        } while (more == Z_OK && stream.avail_out == 1 && source.Left() > 0);
        if (more == Z_STREAM_END && stream.avail_out == 1) {
            out.complete = true; // exactly the capacity
            out.unused = qsizetype(stream.avail_in) + source.Left();
        } else
            out.cut = stream.avail_out == 0;
    }
    return finish();
}

} // namespace

Inflated Inflate(QByteArrayView record, qsizetype capacity)
{
    Inflated out;
    if (capacity <= 0)
        return out;
    out.buffer = QByteArray(capacity, Qt::Uninitialized);
    static_cast<InflateResult&>(out) = InflateInto(record, out.buffer.data(), capacity);
    return out;
}

InflateResult InflateInto(QByteArrayView record, char* buffer, qsizetype capacity)
{
    if (capacity <= 0)
        return {};
    CMemorySource source(record);
    return InflateFrom(source, buffer, capacity).value_or(InflateResult{});
}

std::optional<InflateResult> InflateRecord(CRecordFile& file, RecordSpan span, char* out,
                                           qsizetype capacity, qint64 first, qint64 end)
{
    if (!file.Holds(span.offset, span.length, first, end))
        return std::nullopt;
    if (capacity <= 0)
        return InflateResult{};
    CFileSource source(file, span, first, end);
    return InflateFrom(source, out, capacity);
}

QByteArray Deflate(QByteArrayView bytes, int level)
{
    uLongf bound = compressBound(uLong(bytes.size()));
    QByteArray out(qsizetype(bound), Qt::Uninitialized);
    const int rc =
        compress2(reinterpret_cast<Bytef*>(out.data()), &bound,
                  reinterpret_cast<const Bytef*>(bytes.data()), uLong(bytes.size()), level);
    if (rc != Z_OK)
        return {};
    out.resize(qsizetype(bound));
    return out;
}

} // namespace vt
