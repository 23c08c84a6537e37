// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "marks/HistoryStore.h"

#include <algorithm>

namespace vt {

int HistoryStore::UsedCount() const
{
    return std::clamp<int>(count, 0, kCapacity);
}

std::optional<int> HistoryStore::Find(QByteArrayView label) const
{
    const int used = UsedCount();
    for (int i = 0; i < used; ++i) {
        if (QByteArrayView(entries[size_t(i)].LabelBytes()) == label)
            return i;
    }
    return std::nullopt;
}

} // namespace vt
