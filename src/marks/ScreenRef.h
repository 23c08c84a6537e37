// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include "data/LittleEndian.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

namespace vt {

// The 76-byte record that names a country page or a data screen. It is held in memory in
// exactly the layout in which "bookmark.dat" stores it, so it is written and read as raw
// bytes and copied whole:
//
//   offset  size  field
//        0    64  label         Windows-1252 text ended by a zero byte (at most 63 bytes of
//                               text; bytes after the zero carry no meaning)
//       64     4  countryIndex  little-endian int32, 0-based row of the country
//       68     4  recordOffset  little-endian int32, file offset of the data record;
//                               -1 for a country page
//       72     4  recordLength  little-endian int32, compressed length of that record
//
// The integer fields are kept as little-endian bytes and read through accessors, so the layout
// does not depend on the host's byte order or alignment.
struct ScreenRef final
{
    static constexpr int kSize = 76;
    static constexpr int kLabelSize = 64;
    static constexpr int kMaxLabelBytes = kLabelSize - 1; // room for the terminating zero
    // `countryIndex` of a ScreenRef that could not be read; never stored in a file.
    static constexpr std::int32_t kUnreadable = -2;
    // `recordOffset` of a reference to a country page rather than a data screen.
    static constexpr std::int32_t kCountryPage = -1;

    char label[kLabelSize]{};
    unsigned char countryIndexLe[4]{};
    unsigned char recordOffsetLe[4]{};
    unsigned char recordLengthLe[4]{};

    // A reference with the given label (cut as SetLabelBytes does) and fields.
    static ScreenRef Make(QByteArrayView labelBytes, std::int32_t countryIndex,
                          std::int32_t recordOffset, std::int32_t recordLength);
    // The reference to a country's own page: label "<code> - <name>", or the bare name for a
    // country without a code, with `name` the whole text of the country's list row. Every
    // screen builds a country page's reference through this, so one page has one label.
    static ScreenRef CountryPage(const std::optional<QString>& code, const QString& name,
                                 std::int32_t countryIndex);
    // A reference whose countryIndex says that nothing could be read.
    static ScreenRef Unreadable();
    // The record held by exactly 76 stored bytes.
    static ScreenRef FromBytes(std::span<const char, kSize> bytes);
    // The 64-byte label field of 76 stored bytes, in place (zero-padded as stored).
    static QByteArrayView LabelField(std::span<const char, kSize> bytes)
    {
        return QByteArrayView(bytes.data(), kLabelSize);
    }

    std::int32_t countryIndex() const { return GetLe(countryIndexLe); }
    std::int32_t recordOffset() const { return GetLe(recordOffsetLe); }
    std::int32_t recordLength() const { return GetLe(recordLengthLe); }
    void setCountryIndex(std::int32_t value) { SetLe(countryIndexLe, value); }
    void setRecordOffset(std::int32_t value) { SetLe(recordOffsetLe, value); }
    void setRecordLength(std::int32_t value) { SetLe(recordLengthLe, value); }

    bool IsUnreadable() const { return countryIndex() == kUnreadable; }
    // The country index names one of `rows` rows of the country list. A record written for
    // another database, or damaged, may not; such a record cannot be opened.
    bool NamesCountryRow(int rows) const { return countryIndex() >= 0 && countryIndex() < rows; }
    bool IsCountryPage() const { return recordOffset() == kCountryPage; }

    // The label's bytes up to the first zero (all 64 when a foreign writer left none).
    QByteArray LabelBytes() const;
    // Stores at most the first 63 bytes, a zero, and zeros in the rest of the field, so that
    // equal labels give equal files.
    void SetLabelBytes(QByteArrayView bytes);
    // The label as UI text (widened from Windows-1252, cut at the first zero).
    QString Label() const;
    // Narrows the text to Windows-1252 and stores it as SetLabelBytes does.
    void SetLabel(const QString& text);

    // The 76 stored bytes.
    std::span<const char, kSize> Bytes() const
    {
        return std::span<const char, kSize>(reinterpret_cast<const char*>(this), kSize);
    }

    bool operator==(const ScreenRef&) const = default;

private:
    static std::int32_t GetLe(const unsigned char (&b)[4]) { return ReadLe32(b); }
    static void SetLe(unsigned char (&b)[4], std::int32_t value) { WriteLe32(b, value); }
};

static_assert(sizeof(ScreenRef) == ScreenRef::kSize);
static_assert(offsetof(ScreenRef, label) == 0); // LabelField reads it in place
static_assert(alignof(ScreenRef) == 1);
static_assert(std::is_standard_layout_v<ScreenRef>);
static_assert(std::is_trivially_copyable_v<ScreenRef>);
static_assert(offsetof(ScreenRef, countryIndexLe) == 64);
static_assert(offsetof(ScreenRef, recordOffsetLe) == 68);
static_assert(offsetof(ScreenRef, recordLengthLe) == 72);

} // namespace vt
