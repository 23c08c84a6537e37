// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// The files a run of the program keeps in its private runtime places (the map bitmap
// "sample-<process id>.bmp", and a fresh folder "<runtime folder>-<process id>-XXXXXX" when the
// runtime folder's place was taken), and their removal when the run ends in an unusual way.

#include <QString>

namespace vt {

// Remembers `path` (a file, or with `folder` an empty folder) as one of this run's files, to
// be removed by a signal that ends the program. One file and one folder are remembered; a
// later call replaces the earlier one of its kind.
void NoteRunFile(const QString& path, bool folder);

// From now on SIGTERM, SIGINT and SIGHUP first remove the remembered files of this run (with
// async-signal-safe calls only) and then end the program as the signal would have.
void RemoveRunFilesOnSignal();

// Removes what ended runs of the program left in the runtime places of the current data
// places: "sample-<pid>.bmp" files in the runtime folder and folders
// "<runtime folder>-<pid>-XXXXXX" beside it, when they belong to this user, are not symbolic
// links, and no process <pid> runs any more. Gives the number of entries removed.
int RemoveLeftOversOfEndedRuns();

} // namespace vt
