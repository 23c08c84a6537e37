// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace vt::fuzz {

struct Seed
{
    QString name;
    QByteArray bytes;
};

// The fuzz targets, by the name their folders under fuzz/crashes carry.
QStringList TargetNames();

// The seed inputs of one target, made by the project's own writers: valid files of several
// shapes and a few damaged ones. The same on every call.
std::vector<Seed> SeedsFor(const QString& target);

} // namespace vt::fuzz
