// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include <QByteArray>

namespace vt {

// 32-bit little-endian integers, as the data files and the bookmark file store them.
inline qint32 ReadLe32(const unsigned char* p)
{
    return qint32(quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24);
}

inline qint32 ReadLe32(const char* p)
{
    return ReadLe32(reinterpret_cast<const unsigned char*>(p));
}

inline void WriteLe32(unsigned char* p, qint32 value)
{
    const auto v = quint32(value);
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

inline void WriteLe32(char* p, qint32 value)
{
    WriteLe32(reinterpret_cast<unsigned char*>(p), value);
}

inline void AppendLe32(QByteArray& out, qint32 value)
{
    char bytes[4];
    WriteLe32(bytes, value);
    out.append(bytes, 4);
}

} // namespace vt
