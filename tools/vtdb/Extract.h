// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include <QString>
#include <QStringList>

namespace vt::vtdb {

struct ExtractResult
{
    bool written = false; // the source folder was written
    QStringList errors;   // why nothing (or not everything) could be written
    // Records the source layout cannot hold exactly, and a final line when building the
    // folder again would not give the same bytes. Empty for any database vtdb built.
    QStringList losses;
};

// Writes the source layout of a country database and/or a map database (at most one of
// each) into `folder`, which must be empty or absent. The file kinds are told apart by
// GuessKind. The name in database.txt comes from VT<NAME>Data.cdb (or …Maps.cdb).
ExtractResult ExtractDatabase(const QStringList& files, const QString& folder);

} // namespace vt::vtdb
