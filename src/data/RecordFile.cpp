// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "data/RecordFile.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace vt {

namespace {
CRecordFile::ReadProbe readProbe = nullptr;
}

void CRecordFile::SetReadProbe(ReadProbe probe)
{
    readProbe = probe;
}

CRecordFile::CRecordFile(const QString& path) : file(path)
{
    if (path.isEmpty())
        return;
    // Unbuffered: one read call per record, no read-ahead past what the caller asked for.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return;
    size = file.size();
    if (size < 0) {
        file.close();
        size = 0;
    }
}

bool CRecordFile::ReadInto(char* out, qint64 offset, qint64 length, qint64 first, qint64 end)
{
    if (!file.isOpen() || first < 0 || offset < first || length < 1)
        return false;
    const qint64 limit = std::min(end, size);
    if (offset > limit || length > limit - offset)
        return false;
    if (readProbe)
        readProbe(offset, length, size);
    if (offset != position && !file.seek(offset))
        return false;
    const qint64 got = file.read(out, length);
    if (got != length) {
        // Position unknown now: force a seek before the next read.
        position = -1;
        return false;
    }
    position = offset + length;
    return true;
}

std::optional<QByteArray> CRecordFile::Read(qint64 offset, qint64 length, qint64 first, qint64 end)
{
    // Checked before the buffer is allocated: nothing larger than the file is ever allocated.
    if (!file.isOpen() || first < 0 || offset < first || length < 1)
        return std::nullopt;
    const qint64 limit = std::min(end, size);
    if (offset > limit || length > limit - offset)
        return std::nullopt;
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    if (!ReadInto(bytes.data(), offset, length, first, end))
        return std::nullopt;
    return bytes;
}

Inflated Inflate(QByteArrayView record, qsizetype capacity)
{
    Inflated out;
    out.buffer = QByteArray(capacity, '\0');
    if (record.isEmpty() || capacity <= 0)
        return out;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return out;
    // Records are at most a few hundred kilobytes (the reader checked them against the file),
    // so the sizes fit zlib's 32-bit counters; feed in chunks anyway to stay exact.
    const auto* in = reinterpret_cast<const Bytef*>(record.data());
    qsizetype inLeft = record.size();
    stream.next_out = reinterpret_cast<Bytef*>(out.buffer.data());
    stream.avail_out = uInt(capacity);
    int rc = Z_OK;
    while (rc == Z_OK && stream.avail_out > 0) {
        if (stream.avail_in == 0) {
            if (inLeft == 0)
                break;
            const uInt chunk = uInt(std::min<qsizetype>(inLeft, 1 << 30));
            stream.next_in = const_cast<Bytef*>(in);
            stream.avail_in = chunk;
            in += chunk;
            inLeft -= chunk;
        }
        rc = inflate(&stream, Z_NO_FLUSH);
    }
    out.produced = qsizetype(stream.total_out);
    out.complete = rc == Z_STREAM_END;
    if (out.complete)
        out.unused = qsizetype(stream.avail_in) + inLeft;
    if (rc == Z_OK && stream.avail_out == 0) {
        // Full buffer: find out whether the stream really holds more, without keeping it.
        unsigned char probe = 0;
        stream.next_out = &probe;
        stream.avail_out = 1;
        if (stream.avail_in == 0 && inLeft > 0) {
            const uInt chunk = uInt(std::min<qsizetype>(inLeft, 1 << 30));
            stream.next_in = const_cast<Bytef*>(in);
            stream.avail_in = chunk;
            inLeft -= chunk;
        }
        const int more = inflate(&stream, Z_NO_FLUSH);
        if (more == Z_STREAM_END && stream.avail_out == 1) {
            out.complete = true; // exactly the capacity
            out.unused = qsizetype(stream.avail_in) + inLeft;
        } else
            out.cut = stream.avail_out == 0;
    }
    inflateEnd(&stream);
    return out;
}

QByteArray Deflate(QByteArrayView bytes)
{
    uLongf bound = compressBound(uLong(bytes.size()));
    QByteArray out(qsizetype(bound), Qt::Uninitialized);
    const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &bound,
                             reinterpret_cast<const Bytef*>(bytes.data()), uLong(bytes.size()), 9);
    if (rc != Z_OK)
        return {};
    out.resize(qsizetype(bound));
    return out;
}

qint32 ReadLe32(const unsigned char* p)
{
    const quint32 v =
        quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
    return qint32(v);
}

void AppendLe32(QByteArray& out, qint32 value)
{
    const auto v = quint32(value);
    const char bytes[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff),
                           char((v >> 24) & 0xff)};
    out.append(bytes, 4);
}

} // namespace vt
