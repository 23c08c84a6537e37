// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include "marks/FileOps.h"
#include "marks/ScreenRef.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <optional>

namespace vt {

// The step of a bookmark file rewrite that failed.
enum class BookmarkStep : std::uint8_t
{
    NoFolder,   // there is no folder where the file may be written (or it could not be made)
    Lock,       // the lock beside the file could not be taken (or stayed busy)
    ReadFile,   // the bookmark file exists but could not be read
    CreateTemp, // "<path>.temp" could not be created
    WriteTemp,  // writing or closing "<path>.temp" failed (a full disk, an I/O error)
    SyncTemp,   // flushing "<path>.temp" to the disk failed
    Rename,     // "<path>.temp" could not take the bookmark file's name
};

// What was wrong with the file of the failed step, besides a failed system call.
enum class BookmarkProblem : std::uint8_t
{
    SystemError, // a call failed with `error`
    NotRegular,  // the entry is a symbolic link, FIFO, device or folder, not a regular file
    ReadOnly,    // the bookmark file is read-only for this user
    HardLink,    // the temporary file left by an earlier run has another name (a hard link)
    NotOurs,     // the temporary file left by an earlier run belongs to another user
    TooLarge,    // the bookmark file holds more than CBookmarkFile::kMaxRecords records
};

// Why the last change of the bookmark file failed. Whenever one is reported, the bookmark file
// is exactly as it was before the call and no temporary file is left behind.
struct BookmarkFailure final
{
    BookmarkStep step = BookmarkStep::NoFolder;
    int error = 0;    // errno of the failed call (EWOULDBLOCK: another copy held the lock)
    QString filePath; // the file (or, for NoFolder, the folder) the failed call was about
    BookmarkProblem problem = BookmarkProblem::SystemError;

    // One or two sentences for a message box, naming what failed and saying that the
    // bookmarks were left as they were.
    QString Text() const;
};

// Result of RemoveEntry; the values are the integers callers compare with.
enum class RemoveResult : int
{
    Done = 0,           // the file was rewritten without the label's records
    AbsentOrEmpty = -1, // no file, or no whole record in it: nothing was done
    Failed = -2,        // the rewrite failed; LastFailure() says why, the file is unchanged
};

// "bookmark.dat": ScreenRef records back to back, newest first, no header. Every operation
// opens the file, does its work and closes it again; nothing is cached, so any number of
// objects may work on the same path.
//
// Changes never touch the file in place: the new content is written to "<path>.temp" (created
// afresh; a left-over one is removed only when it is a regular file of this user with one link,
// anything else there is refused), flushed to the disk, renamed over the file and the folder is
// flushed. Nothing else is opened for writing: the lock is opened for reading. A failure before the
// rename leaves the old file byte for byte as it was and removes the temporary file; the
// rename is the moment the change takes effect. The new file gets the old file's permission
// bits; a file that is read-only for this user is not replaced (the change fails instead).
//
// The file, "<path>.temp" and "<path>.lock" are opened without following a symbolic link and
// without waiting on a FIFO, and are used only when they are regular files: anything else reads
// as an unreadable file, and a change fails with BookmarkProblem::NotRegular. When the folder is
// missing, a change creates it (missing folders get mode 0700) and names the reason when that
// fails.
//
// Two running copies of the program share the file: each change (read, write, rename) runs
// while holding an exclusive flock() on "<path>.lock", so one copy's change can never drop a
// record that the other copy has just added. The lock file is created on first use and never
// removed (removing it would let two copies lock different files). Reads take no lock: the
// rename replaces the file atomically, so a reader sees the old or the new content whole.
//
// A trailing partial record (a length that is not a multiple of 76, never written by this
// class) is ignored on reading and dropped by the next rewrite.
class CBookmarkFile final
{
public:
    static constexpr const char16_t* kFileName = u"bookmark.dat";
    // How long a change waits for another copy of the program to finish its own change.
    static constexpr std::chrono::milliseconds kDefaultLockTimeout{3000};
    // The most records read from the file: one for every screen a database can name (268
    // countries, each with its country page and at most 127 data screens), since a change
    // keeps one record per label. The rest of a larger file is never read (start-up stays
    // bounded whatever the file's size), and a change that would have to carry it over is
    // refused (BookmarkProblem::TooLarge) rather than dropping it; Clear still works.
    static constexpr int kMaxRecords = 268 * 128;

    // The file "bookmark.dat" in `folder`. Touches nothing on disk. With an empty folder
    // (no usable place for the file) there are no bookmarks and every change fails with
    // BookmarkStep::NoFolder.
    explicit CBookmarkFile(const QString& folder, FileOps& ops = PosixFileOps::Instance());
    // The file in BookmarkFolder() of the data layer (the program folder when writable,
    // otherwise the user data folder), asked again for every object.
    CBookmarkFile();
    CBookmarkFile(const CBookmarkFile&) = delete;
    CBookmarkFile& operator=(const CBookmarkFile&) = delete;

    // The record shown at `row` of a bookmark list with three leading rows: record row - 3.
    // countryIndex() is ScreenRef::kUnreadable when there is no such whole record or the file
    // cannot be read.
    ScreenRef ReadEntry(int row) const;

    // Stores `ref` as the newest record and drops the older records whose label equals ref's
    // (exactly, letter case significant). False when the file could not be rewritten; the
    // file is then unchanged and LastFailure() says why.
    bool AddEntry(const ScreenRef& ref);

    // The newest record whose label equals `label` (exactly, letter case significant): how a
    // list row finds its own record, wherever another copy of the program has moved it.
    // countryIndex() is ScreenRef::kUnreadable when none of the first kMaxRecords records has
    // the label or the file cannot be read.
    ScreenRef FindEntry(const QString& label) const;

    // Drops every record whose label equals `label` (exactly, letter case significant).
    RemoveResult RemoveEntry(const QString& label);
    // Drops every record whose label is one of `labels`, in one rewrite.
    RemoveResult RemoveEntries(const QStringList& labels);

    // Makes the file empty (creates it empty when absent). False when that failed; the file
    // is then unchanged and LastFailure() says why.
    bool Clear();

    // The length in bytes of the file's whole records (0 when the file is absent or
    // unreadable); also kept in lastLength.
    std::int32_t GetLength();

    // Every record's label, newest first, at most kMaxRecords of them; std::nullopt when the
    // file is absent or unreadable, an empty list when it holds no whole record.
    std::optional<QStringList> ReadAllLabels() const;

    // Why the last AddEntry, RemoveEntry or Clear failed; empty after a success.
    const std::optional<BookmarkFailure>& LastFailure() const { return lastFailure; }

    const QString& Path() const { return path; }
    QString TempPath() const;
    QString LockPath() const;
    std::int32_t LastLength() const { return lastLength; }

    void SetLockTimeout(std::chrono::milliseconds timeout) { lockTimeout = timeout; }

private:
    QString path;
    FileOps& ops;
    std::int32_t lastLength = 0;
    std::optional<BookmarkFailure> lastFailure;
    std::chrono::milliseconds lockTimeout = kDefaultLockTimeout;
};

} // namespace vt
