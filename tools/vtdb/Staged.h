// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace vt::vtdb {

// Files written as one: each is written whole into a temporary file beside its final name and
// synced, and only when every one is written do they take their names. A failure removes the
// temporary files, so the folder keeps what it held (an earlier build's files among them). A
// replaced file keeps its mode; a new one gets 0666 less the umask.
class CStagedFiles final
{
public:
    CStagedFiles() = default;
    ~CStagedFiles();
    CStagedFiles(const CStagedFiles&) = delete;
    CStagedFiles& operator=(const CStagedFiles&) = delete;

    // Writes `bytes` for `path`. False on failure, with `error` set to "PATH: the system's
    // reason" (No space left on device, Permission denied, ...).
    bool Stage(const QString& path, const QByteArray& bytes, QString* error);

    // Renames every staged file over its path, in the order they were staged.
    bool Commit(QString* error);

private:
    struct Entry
    {
        QString path;
        QByteArray temp; // the temporary file's name, empty once renamed
    };
    std::vector<Entry> entries;
};

// The folders missing on the way to `folder` (as written: a relative path stays relative),
// made by Make() with mode 0777 less the umask, and removed again (each only while empty) unless
// Keep() is called: a run that fails leaves no folder behind.
class CMadeFolders final
{
public:
    explicit CMadeFolders(const QString& folder);
    ~CMadeFolders();
    CMadeFolders(const CMadeFolders&) = delete;
    CMadeFolders& operator=(const CMadeFolders&) = delete;

    // Makes the missing folders, outermost first. Empty when `folder` is there afterwards,
    // else "PART: the system's reason" for the part that could not be made.
    QString Make();
    void Keep() { missing.clear(); }

private:
    QString target;
    QStringList missing; // deepest first
};

} // namespace vt::vtdb
