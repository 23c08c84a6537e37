// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
//
// Fuzz target: `vtdb verify` in-process. The first input byte chooses the
// kind: even, a country database in the country target's input form (its index block cut
// short, see kCountryIndexHead); odd, a whole map database. The rest is the file.
#include "FuzzSupport.h"

#include "Inspect.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vt;
    if (size < 1)
        return 0;
    const bool country = (data[0] & 1) == 0;
    // Not named VT*Maps.cdb, so the map verifier takes the count from the table itself.
    const QString path = fuzz::ScratchFile(country ? QStringLiteral("verify-data.cdb")
                                                   : QStringLiteral("verify-maps.cdb"));
    fuzz::WriteBytes(path, data + 1, size - 1, country ? fuzz::kCountryIndexZeros : 0);
    const QStringList faults = country ? vtdb::VerifyCountryDb(path) : vtdb::VerifyMapDb(path);
    for (const QString& fault : faults)
        VT_FUZZ_CHECK(!fault.isEmpty());
    return 0;
}
