// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace vt::test {

// A fresh temporary folder removed with the object.
class TempDir final
{
public:
    TempDir();
    QString Path() const { return dir.path(); }
    QString File(const QString& name) const { return dir.filePath(name); }

private:
    QTemporaryDir dir;
};

} // namespace vt::test
