// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include "marks/ScreenRef.h"

#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <optional>

namespace vt {

// The screens visited during this run: at most 20 distinct ones, never written to disk.
// Entries 0 to count - 1 are in use; their order carries no meaning (the history list's rows
// hold the order of visits). One store lives for the whole run; the home screen owns it and
// country screens use it through its address.
struct HistoryStore final
{
    static constexpr std::int32_t kCapacity = 20;

    std::int32_t count = 0;
    std::array<ScreenRef, kCapacity> entries{};

    // The first used entry whose label equals `label` byte for byte (letter case significant).
    std::optional<int> Find(QByteArrayView label) const;
    // `count` clamped to 0 .. kCapacity, whatever a caller stored there.
    int UsedCount() const;
};

} // namespace vt
