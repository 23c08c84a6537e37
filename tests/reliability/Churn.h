// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include "marks/ScreenRef.h"

#include <cstdint>
#include <vector>

namespace vt::test {

// One change of the bookmark file made by the kill test's child.
struct ChurnOp
{
    bool add = true; // AddEntry(ref); otherwise RemoveEntry(ref.Label())
    ScreenRef ref;
};

// The child's sequence of changes, the same for the same seed, so that the parent can replay
// it and name every version the file can legitimately hold.
class CChurn final
{
public:
    explicit CChurn(std::uint64_t seed) : state(seed) {}
    ChurnOp Next();

private:
    std::uint64_t Random();
    std::uint64_t state;
};

// The records after `op`, as CBookmarkFile defines the change.
std::vector<ScreenRef> Apply(const std::vector<ScreenRef>& records, const ChurnOp& op);

} // namespace vt::test
