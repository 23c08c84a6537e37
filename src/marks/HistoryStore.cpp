// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "marks/HistoryStore.h"

#include <algorithm>
#include <cstring>

namespace vt {

int HistoryStore::UsedCount() const
{
    return std::clamp<int>(count, 0, kCapacity);
}

std::optional<int> HistoryStore::Find(QByteArrayView label) const
{
    const int used = UsedCount();
    for (int i = 0; i < used; ++i) {
        // The label field up to its first zero, compared in place (as LabelBytes() gives it).
        const char* field = entries[size_t(i)].label;
        const auto length = qsizetype(::strnlen(field, ScreenRef::kLabelSize));
        if (QByteArrayView(field, length) == label)
            return i;
    }
    return std::nullopt;
}

} // namespace vt
