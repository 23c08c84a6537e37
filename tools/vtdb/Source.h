// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include "data/DbWriter.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vt::vtdb {

// The name used when neither --name nor database.txt gives one.
inline constexpr char16_t kDefaultDatabaseName[] = u"World";

struct SourceFolder
{
    DatabaseSource database;
    QString name; // from database.txt, or empty
};

// Reads a source folder (docs/source-format.md). On any fault returns nothing and appends one
// "FILE:LINE: message" (or "FILE: message") per fault to `errors`.
std::optional<SourceFolder> ReadSourceFolder(const QString& folder, QStringList* errors);

// True when `name` may stand in VT<name>Data.cdb: letters, digits, '-' and '_' only, so it
// can never turn the output path into another folder.
bool IsValidDatabaseName(const QString& name);

// Three-digit folder and file names of the data and map files.
QString NumberName(int number);

} // namespace vt::vtdb
