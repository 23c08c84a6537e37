// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "data/MapDb.h"

#include "data/DataFiles.h"
#include "data/DbFormat.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vt {

namespace {

// Creates `path` afresh (the entry there is removed first; O_EXCL|O_NOFOLLOW refuse whatever
// appears in between) and writes `bytes` whole. Returns false on any failure, leaving no file.
bool WriteFresh(const QString& path, QByteArrayView bytes)
{
    const QByteArray native = QFile::encodeName(path);
    if (::unlink(native.constData()) != 0 && errno != ENOENT)
        return false;
    const int fd =
        ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(native.constData());
            return false;
        }
        p += n;
        left -= n;
    }
    if (::close(fd) != 0) {
        ::unlink(native.constData());
        return false;
    }
    return true;
}

} // namespace

RecordSpan CMapDb::MapRecordSpan(const MapTable& table, int k, int n, qint64 fileLength)
{
    if (n < 1 || n >= kMapTableEntries || k < 1 || k > n)
        return {};
    const qint64 start = table[size_t(k)];
    const qint64 end = k < n ? qint64(table[size_t(k) + 1]) : fileLength;
    return {start, end - start};
}

std::optional<MapTable> CMapDb::ReadTable(CRecordFile& file)
{
    const auto bytes = file.Read(0, kMapTableSize);
    if (!bytes)
        return std::nullopt;
    MapTable table{};
    const auto* p = reinterpret_cast<const unsigned char*>(bytes->constData());
    for (int k = 0; k < kMapTableEntries; ++k)
        table[size_t(k)] = ReadLe32(p + 4 * k);
    return table;
}

MapDecodeResult CMapDb::DecodeMap(const QString& mapDbPath, int k, int n, const QString& bitmapPath)
{
    MapDecodeResult result;
    CRecordFile file(mapDbPath);
    if (!file.IsOpen())
        return result;
    QByteArray bitmap(kMapCapacity, Qt::Uninitialized);
    qsizetype produced = 0;
    if (const auto table = ReadTable(file)) {
        const RecordSpan span = MapRecordSpan(*table, k, n, file.Size());
        // Records lie after the table; anything outside [1076, file end) is refused.
        if (const auto out = MapRecordArea(file).Inflate(span, bitmap.data(), kMapCapacity)) {
            produced = out->produced;
            result.recordIntact = out->complete;
        }
    }
    const QByteArrayView bytes = QByteArrayView(bitmap).first(produced);
    if (bitmapPath.isEmpty() || !WriteFresh(bitmapPath, bytes)) {
        result.status = MapDecodeStatus::CannotWriteBitmap;
        return result;
    }
    result.status = MapDecodeStatus::Written;
    result.bitmapBytes = bytes.size();
    return result;
}

std::optional<QByteArray> CMapDb::ReadFlag(const QString& flagDbPath, int k, int n)
{
    CRecordFile file(flagDbPath);
    if (!file.IsOpen())
        return std::nullopt;
    const auto table = ReadTable(file);
    if (!table)
        return std::nullopt;
    const RecordSpan span = MapRecordSpan(*table, k, n, file.Size());
    if (span.length > kFlagRecordLimit)
        return std::nullopt;
    const auto record = MapRecordArea(file).Read(span);
    if (!record)
        return std::nullopt;
    Inflated flag = Inflate(*record, kFlagCapacity);
    if (!flag.complete || flag.produced == 0)
        return std::nullopt;
    flag.buffer.truncate(flag.produced);
    return std::move(flag.buffer);
}

MapDecodeResult CMapDb::DecodeMap(const QString& mapDbPath, int k, int n)
{
    const auto path = MapBitmapPath();
    return DecodeMap(mapDbPath, k, n, path.value_or(QString()));
}

} // namespace vt
