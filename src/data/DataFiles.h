// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include "data/DbFormat.h"

#include <QString>

#include <optional>

namespace vt {

// A database is VT<X>Data.cdb with VT<X>Maps.cdb and, optionally, VT<X>Flags.cdb in the same
// folder (DbFormat.h names them).
inline constexpr char16_t kBookmarkFileName[] = u"bookmark.dat";
inline constexpr char16_t kMapBitmapStem[] = u"sample";

// The host folders that stand for the handheld's fixed places. All paths use '/' and carry no
// trailing separator. An empty folder is skipped by FindDataFile.
struct DataPlaces
{
    QString programFolder{};   // the executable's folder
    QString installedFolder{}; // <prefix>/share/vantorel (the handheld's program-files folder)
    QString userFolder{};      // $XDG_DATA_HOME/vantorel, default ~/.local/share/vantorel
    QString runtimeFolder{};   // private per-user folder for the temporary map bitmap
};

// The places of this host: the running executable's folder, the installed data folder as
// placed from it (<prefix>/share/vantorel for a program in <prefix>/bin, wherever the
// prefix is), the XDG user data folder, and $XDG_RUNTIME_DIR/vantorel (or, without that
// variable, <temp>/runtime-<user name>, the folder Qt's runtime location then uses).
DataPlaces DefaultDataPlaces();

// The places every function below uses; DefaultDataPlaces() until SetDataPlaces is called.
// Tests point them at temporary folders. Not thread-safe: the program uses them from the
// user-interface thread only.
const DataPlaces& CurrentDataPlaces();
void SetDataPlaces(const DataPlaces& places);
void ResetDataPlaces();

// The program folder, a separator and `name` (exactly one '/' between them).
QString MakeProgramPath(const QString& name);

// The full path of the entry matching `pattern` in the first place that holds one: the program
// folder, then the installed data folder, then the user data folder; empty when none does.
// `*` matches any run of characters and `?` exactly one; letter case is ignored (as on the
// handheld). When one folder holds several matches, the one whose file name comes first in
// byte order wins (so with "VTExampleData.cdb" and "VTWorldData.cdb" beside the program, the
// example is found). A matching directory or dangling link is returned like a file; opening it
// then fails. A pattern holding '/' matches nothing. Nothing is remembered between calls.
QString FindDataFile(const QString& pattern);

// The file of the same database as the file at `path`: for ".../VT<X>Data.cdb" (or …Maps.cdb,
// …Flags.cdb) and `file` Maps the entry ".../VT<X>Maps.cdb", letter case ignored as in
// FindDataFile (the first match in byte order when several differ only in case). Empty when
// `path` is not named VT<X>{Data,Maps,Flags}.cdb or its folder holds no such entry.
QString CompanionFile(const QString& path, DbFile file);

// The map database to use with the Data file at `dataPath`: its companion "Maps" file, or,
// only when there is none, FindDataFile("VT*Maps.cdb").
QString MapDbFor(const QString& dataPath);

// True when `name` matches `pattern` under the rules of FindDataFile.
bool MatchesPattern(const QString& name, const QString& pattern);

// Creates `folder` with every missing parent, each new one with mode 0700 (as the XDG rules ask
// for folders a program makes for its files); folders that exist keep their mode. 0 when the
// folder exists afterwards, otherwise the errno of the step that failed (ENOTDIR when a part of
// the path is not a folder; ELOOP for a loop of symbolic links), and `failedAt` (when given)
// then names the part of the path that failed.
int MakeFolder(const QString& folder, QString* failedAt = nullptr);

// The file whose presence beside the executable makes its folder a portable installation.
inline constexpr char16_t kPortableMarkerName[] = u"vantorel.portable";

// True when `folder` is a portable installation, one that keeps its bookmarks beside the
// program: it holds the marker file, or a country database (VT*Data.cdb), as a build folder
// and a copy carried with its data do. An installed program (<prefix>/bin, ~/.local/bin) has
// neither beside it.
bool IsPortableFolder(const QString& folder);

// Where "bookmark.dat" lives:
// - a portable program folder this user may create and replace files in: that folder;
// - otherwise the user data folder (created as by MakeFolder when missing), except that a
//   bookmark file an earlier version left in a program folder this user may write keeps being
//   used while the user data folder holds none, so that no bookmark disappears;
// - when both hold a bookmark file, the user data folder's is used, the other is left as it is
//   and `otherFile` names it so that the user can be told.
// `folder` is empty when no folder can be used.
struct BookmarkPlace
{
    QString folder{};
    QString otherFile{};
};
BookmarkPlace ChooseBookmarkPlace();

// ChooseBookmarkPlace().folder; no value when no folder can be used.
std::optional<QString> BookmarkFolder();

// The private per-user runtime folder for the temporary map bitmap: the runtime folder of the
// data places, created (mode 0700) when missing, and used when it is a real directory (not a
// symbolic link) owned by this user; a folder of ours with a wider mode is narrowed to 0700.
// When that place is taken by anything else (another user's folder, a link, a file), a fresh
// folder beside it ("<folder>-<process id>-XXXXXX", made by mkdtemp) is used for the rest of the
// run and removed when the program ends (see RunFiles.h): a run makes at most one such folder.
// Empty only when neither can be made.
std::optional<QString> PrivateRuntimeFolder();

// PrivateRuntimeFolder() + "/sample-<process id>.bmp": a name of its own for every running copy.
std::optional<QString> MapBitmapPath();

} // namespace vt
