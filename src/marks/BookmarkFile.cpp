// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "marks/BookmarkFile.h"

#include "data/DataFiles.h"
#include "data/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <span>
#include <thread>
#include <vector>

namespace vt {

namespace {

using Clock = std::chrono::steady_clock;

// A descriptor from FileOps::Open, closed through the same seam when it goes out of scope.
class Fd final
{
public:
    Fd(FileOps& fileOps, int openResult) : ops(fileOps), fd(openResult) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    // Closes the descriptor held so far and takes `openResult` instead.
    void Reset(int openResult)
    {
        Close();
        fd = openResult;
    }
    bool Valid() const { return fd >= 0; }
    int Get() const { return fd; }
    // -errno of the failed Open.
    int Error() const { return fd < 0 ? fd : 0; }
    // 0 or -errno; a close can report a write that failed late (e.g. on a network disk).
    int Close()
    {
        if (fd < 0)
            return 0;
        const int rc = ops.Close(fd);
        fd = -EBADF;
        return rc;
    }

private:
    FileOps& ops;
    int fd;
};

// Reads up to `size` bytes, retrying short reads; gives the count (0 at the end) or -errno.
ssize_t ReadFull(FileOps& ops, int fd, char* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ops.Read(fd, buffer + done, size - done);
        if (n == -EINTR)
            continue;
        if (n < 0)
            return n;
        if (n == 0)
            break;
        done += std::size_t(n);
    }
    return ssize_t(done);
}

// Writes all of `size` bytes; 0 or -errno.
int WriteFull(FileOps& ops, int fd, const char* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ops.Write(fd, buffer + done, size - done);
        if (n == -EINTR)
            continue;
        if (n < 0)
            return int(n);
        if (n == 0)
            return -EIO;
        done += std::size_t(n);
    }
    return 0;
}

// Open flags for every entry of the bookmark file: no symbolic link is followed and no FIFO is
// waited on (a FIFO opened for writing without a reader fails with ENXIO).
constexpr int kEntryFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
// What OpenRegular gives for an entry that is not a regular file.
constexpr int kNotRegular = -(1 << 20);

// Opens `path` with `flags` | kEntryFlags and keeps it only when it is a regular file; `status`
// then holds its fstat. Gives the descriptor, -errno, or kNotRegular.
int OpenRegular(FileOps& ops, const QByteArray& path, int flags, mode_t mode, struct stat* status)
{
    const int fd = ops.Open(path.constData(), flags | kEntryFlags, mode);
    if (fd == -ELOOP || fd == -ENXIO || fd == -EISDIR)
        return kNotRegular; // a symbolic link, a FIFO without a reader or a socket, a folder
    if (fd < 0)
        return fd;
    const int rc = ops.FStat(fd, status);
    if (rc < 0 || !S_ISREG(status->st_mode)) {
        ops.Close(fd);
        return rc < 0 ? rc : kNotRegular;
    }
    return fd;
}

int OpenRegular(FileOps& ops, const QByteArray& path, int flags, mode_t mode = 0)
{
    struct stat status
    {
    };
    return OpenRegular(ops, path, flags, mode, &status);
}

// Whether this user may write the file by its permission bits (the owner's, the group's or the
// others', whichever apply, as the system decides them for a user without privileges).
bool WritableByUs(const struct stat& status)
{
    if (status.st_uid == ::geteuid())
        return (status.st_mode & S_IWUSR) != 0;
    if (status.st_gid == ::getegid())
        return (status.st_mode & S_IWGRP) != 0;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(size_t(std::max(count, 0)));
    const int got = count > 0 ? ::getgroups(count, groups.data()) : 0;
    if (std::find(groups.begin(), groups.begin() + std::max(got, 0), status.st_gid) !=
        groups.begin() + std::max(got, 0))
        return (status.st_mode & S_IWGRP) != 0;
    return (status.st_mode & S_IWOTH) != 0;
}

QString StepText(BookmarkStep step, const QString& file)
{
    // The file name alone: the box is 240 pixels wide. filePath keeps the full path.
    const QString name = QFileInfo(file).fileName();
    switch (step) {
    case BookmarkStep::NoFolder:
        return QStringLiteral("there is no folder where the bookmark file can be written");
    case BookmarkStep::Lock:
        return QStringLiteral("the lock file \"%1\" could not be used").arg(name);
    case BookmarkStep::ReadFile:
        return QStringLiteral("\"%1\" could not be read").arg(name);
    case BookmarkStep::CreateTemp:
        return QStringLiteral("the temporary file \"%1\" could not be created").arg(name);
    case BookmarkStep::WriteTemp:
        return QStringLiteral("writing the temporary file \"%1\" failed").arg(name);
    case BookmarkStep::SyncTemp:
        return QStringLiteral("saving the temporary file \"%1\" to the disk failed").arg(name);
    case BookmarkStep::Rename:
        return QStringLiteral("the temporary file could not replace \"%1\"").arg(name);
    }
    return {};
}

// One change of the bookmark file, in the order it must happen: the lock, the old file, the
// temporary file with the old file's mode, the new records, then the rename. A step that fails
// records why in `failure` and gives false; from the temporary file on it also removes that
// file, so the old file stays as it was. The lock is released when the object goes away.
class CRewrite final
{
public:
    CRewrite(FileOps& fileOps, const QString& filePath, std::chrono::milliseconds timeout,
             std::optional<BookmarkFailure>& failed)
        : ops(fileOps), path(filePath), pathName(QFile::encodeName(filePath)),
          tempName(QFile::encodeName(filePath + u".temp")),
          lockName(QFile::encodeName(filePath + u".lock")), lockTimeout(timeout), failure(failed)
    {
        failure.reset();
    }

    // Takes the lock (making the folder when it is missing) and opens the old file, if any.
    bool Begin()
    {
        if (path.isEmpty()) {
            failure = BookmarkFailure{BookmarkStep::NoFolder, ENOENT, QString()};
            return false;
        }
        if (!TakeLock())
            return false;
        source.Reset(OpenRegular(ops, pathName, O_RDONLY, 0, &old));
        // Only an absent file counts as "no bookmarks": a file that exists but cannot be opened
        // must not be replaced by one that lacks its records.
        if (!source.Valid() && source.Error() != -ENOENT)
            return Fail(BookmarkStep::ReadFile, source.Error(), path);
        return true;
    }

    // After Begin: whether the old file holds a whole record.
    bool HasRecords() const { return source.Valid() && old.st_size >= ScreenRef::kSize; }

    // Refuses an old file that is read-only for this user, then creates the temporary file
    // afresh. It gets the old file's mode before any record is written (made closed to others
    // until then).
    bool CreateTemp()
    {
        if (source.Valid() && !WritableByUs(old)) {
            failure =
                BookmarkFailure{BookmarkStep::ReadFile, EACCES, path, BookmarkProblem::ReadOnly};
            return false;
        }
        const mode_t mode = source.Valid() ? 0600 : 0666;
        temp.Reset(ops.Open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | kEntryFlags, mode));
        if (temp.Error() == -EEXIST) {
            if (const std::optional<BookmarkProblem> left = RemoveLeftOverTemp())
                return FailProblem(BookmarkStep::CreateTemp, *left, TempPath());
            temp.Reset(
                ops.Open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | kEntryFlags, mode));
        }
        // Nothing was created: whatever is there is not this call's to remove.
        if (!temp.Valid())
            return Fail(BookmarkStep::CreateTemp, temp.Error(), TempPath());
        if (source.Valid()) {
            if (const int rc = ops.FChmod(temp.Get(), old.st_mode & 0777); rc < 0)
                return FailTemp(BookmarkStep::CreateTemp, rc, TempPath());
        }
        return true;
    }

    // After Begin: refuses an old file with more records than a reader takes (kMaxRecords), so
    // that the records past them are never dropped by a rewrite.
    bool WithinReadLimit()
    {
        if (!source.Valid() || old.st_size / ScreenRef::kSize <= CBookmarkFile::kMaxRecords)
            return true;
        return FailProblem(BookmarkStep::ReadFile, BookmarkProblem::TooLarge, path);
    }

    // Adds one record to the new content.
    void Append(const ScreenRef& ref) { kept.append(ref.Bytes().data(), ScreenRef::kSize); }

    // Adds the old file's whole records, in file order, except those labelled with one of
    // `dropLabels`. A trailing partial record is dropped.
    bool AppendOld(const QStringList& dropLabels)
    {
        if (!source.Valid())
            return true;
        // Read in blocks: a file of 1000 bookmarks costs a few read calls, not 1000.
        constexpr std::size_t kBlockSize = 256 * ScreenRef::kSize;
        const auto block = std::make_unique_for_overwrite<char[]>(kBlockSize);
        for (;;) {
            const ssize_t n = ReadFull(ops, source.Get(), block.get(), kBlockSize);
            if (n < 0)
                return FailTemp(BookmarkStep::ReadFile, int(n), path);
            for (ssize_t at = 0; at + ScreenRef::kSize <= n; at += ScreenRef::kSize) {
                const std::span<const char, ScreenRef::kSize> record(block.get() + at,
                                                                     ScreenRef::kSize);
                const QByteArrayView label = ScreenRef::LabelField(record);
                if (std::none_of(dropLabels.begin(), dropLabels.end(),
                                 [&](const QString& drop) { return WidensTo(label, drop); }))
                    kept.append(record.data(), ScreenRef::kSize);
            }
            if (std::size_t(n) < kBlockSize)
                return true; // the end
        }
    }

    // Writes the new content to the temporary file in one write, flushes it to the disk and
    // renames it over the old file; then flushes the folder.
    bool Commit()
    {
        if (const int rc = WriteFull(ops, temp.Get(), kept.constData(), std::size_t(kept.size()));
            rc < 0)
            return FailTemp(BookmarkStep::WriteTemp, rc, TempPath());
        if (const int rc = ops.FSync(temp.Get()); rc < 0)
            return FailTemp(BookmarkStep::SyncTemp, rc, TempPath());
        if (const int rc = temp.Close(); rc < 0)
            return FailTemp(BookmarkStep::WriteTemp, rc, TempPath());
        source.Close();
        if (const int rc = ops.Rename(tempName.constData(), pathName.constData()); rc < 0) {
            ops.Unlink(tempName.constData());
            return Fail(BookmarkStep::Rename, rc, path);
        }
        // The change has taken effect with the rename. Flushing the folder makes the new name
        // survive a power loss; when that fails the change is still done (the old content can
        // no longer be put back), so it is not reported.
        const QByteArray folderName = QFile::encodeName(QFileInfo(path).absolutePath());
        Fd folder(ops, ops.Open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
        if (folder.Valid())
            ops.FSync(folder.Get());
        return true;
    }

private:
    QString TempPath() const { return path + u".temp"; }
    QString LockPath() const { return path + u".lock"; }

    bool FailProblem(BookmarkStep step, BookmarkProblem problem, const QString& file)
    {
        failure = BookmarkFailure{step, 0, file, problem};
        return false;
    }

    // A temporary file left by an earlier run is removed when it is a regular file of this
    // user with no other name (removing a name never writes through it); anything else stays
    // and is reported. Gives std::nullopt when it is gone (or went away meanwhile).
    std::optional<BookmarkProblem> RemoveLeftOverTemp()
    {
        struct stat status
        {
        };
        const int fd = OpenRegular(ops, tempName, O_RDONLY, 0, &status);
        if (fd == kNotRegular)
            return BookmarkProblem::NotRegular;
        if (fd == -ENOENT)
            return std::nullopt;
        if (fd < 0)
            return BookmarkProblem::NotRegular;
        ops.Close(fd);
        if (status.st_nlink > 1)
            return BookmarkProblem::HardLink;
        if (status.st_uid != ::geteuid())
            return BookmarkProblem::NotOurs;
        const int rc = ops.Unlink(tempName.constData());
        if (rc == 0 || rc == -ENOENT)
            return std::nullopt;
        return BookmarkProblem::NotOurs;
    }

    bool Fail(BookmarkStep step, int negErrno, const QString& file)
    {
        failure = negErrno == kNotRegular
                      ? BookmarkFailure{step, 0, file, BookmarkProblem::NotRegular}
                      : BookmarkFailure{step, -negErrno, file};
        return false;
    }

    bool FailTemp(BookmarkStep step, int negErrno, const QString& file)
    {
        temp.Close();
        ops.Unlink(tempName.constData());
        return Fail(step, negErrno, file);
    }

    // The exclusive lock on "<path>.lock", waited for up to the timeout. flock() needs no
    // write access, so the lock is opened for reading only.
    bool TakeLock()
    {
        int lockResult = OpenRegular(ops, lockName, O_RDONLY | O_CREAT, 0666);
        if (lockResult == -ENOENT || lockResult == -ENOTDIR || lockResult == kNotRegular) {
            // No folder (yet), or a path that is no folder (a loop of links reads as a link at
            // the lock): the folder is made or checked here, so that the user reads about the
            // part of the path that is wrong.
            const QString folder = QFileInfo(path).absolutePath();
            QString failedAt;
            if (const int error = MakeFolder(folder, &failedAt); error != 0)
                return Fail(BookmarkStep::NoFolder, -error, failedAt);
            if (lockResult != kNotRegular)
                lockResult = OpenRegular(ops, lockName, O_RDONLY | O_CREAT, 0666);
        }
        lock.Reset(lockResult);
        if (!lock.Valid())
            return Fail(BookmarkStep::Lock, lock.Error(), LockPath());
        const Clock::time_point deadline = Clock::now() + lockTimeout;
        for (;;) {
            const int rc = ops.TryLock(lock.Get());
            if (rc == 0)
                return true;
            if (rc == -EINTR)
                continue;
            if ((rc != -EWOULDBLOCK && rc != -EAGAIN) || Clock::now() >= deadline)
                return Fail(BookmarkStep::Lock, rc, LockPath());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    FileOps& ops;
    const QString path;
    const QByteArray pathName;
    const QByteArray tempName;
    const QByteArray lockName;
    const std::chrono::milliseconds lockTimeout;
    std::optional<BookmarkFailure>& failure;
    // Declared first, closed last: the lock is released after the files are closed.
    Fd lock{ops, -EBADF};
    Fd source{ops, -EBADF};
    Fd temp{ops, -EBADF};
    struct stat old
    {
    };
    QByteArray kept; // the new content
};

} // namespace

QString BookmarkFailure::Text() const
{
    const QString unchanged = QStringLiteral("The bookmark file was left as it was.");
    if (step == BookmarkStep::NoFolder) {
        if (filePath.isEmpty())
            return QStringLiteral("The bookmarks could not be changed: there is no folder where "
                                  "the bookmark file can be written.");
        return QStringLiteral("The bookmarks could not be changed: the folder \"%1\" could not be "
                              "made or used (%2).")
            .arg(filePath, qt_error_string(error));
    }
    const QString name = QFileInfo(filePath).fileName();
    if (problem == BookmarkProblem::NotRegular) {
        return QStringLiteral("The bookmarks could not be changed: \"%1\" is not a regular file "
                              "(a link, a folder or a device). Please move it away.\n")
                   .arg(name) +
               unchanged;
    }
    if (problem == BookmarkProblem::HardLink) {
        return QStringLiteral("The bookmarks could not be changed: \"%1\" is a second name of "
                              "another file (a hard link). Please move it away.\n")
                   .arg(name) +
               unchanged;
    }
    if (problem == BookmarkProblem::NotOurs) {
        return QStringLiteral("The bookmarks could not be changed: \"%1\" belongs to another "
                              "user. Please move it away.\n")
                   .arg(name) +
               unchanged;
    }
    if (problem == BookmarkProblem::TooLarge) {
        return QStringLiteral("The bookmarks could not be changed: \"%1\" holds more than %2 "
                              "bookmarks, more than the program reads; only the first %2 are "
                              "listed.\n")
                   .arg(name)
                   .arg(CBookmarkFile::kMaxRecords) +
               unchanged;
    }
    if (problem == BookmarkProblem::ReadOnly) {
        return QStringLiteral("The bookmarks could not be changed: \"%1\" is read-only.\n")
                   .arg(name) +
               unchanged;
    }
    if (step == BookmarkStep::Lock && (error == EWOULDBLOCK || error == EAGAIN)) {
        return QStringLiteral("The bookmarks could not be changed: another copy of the program is "
                              "changing them. Please try again.\n") +
               unchanged;
    }
    return QStringLiteral("The bookmarks could not be changed: %1 (%2).\n")
               .arg(StepText(step, filePath), qt_error_string(error)) +
           unchanged;
}

CBookmarkFile::CBookmarkFile(const QString& folder, FileOps& fileOps)
    : path(folder.isEmpty() ? QString() : QDir(folder).filePath(QString::fromUtf16(kFileName))),
      ops(fileOps)
{
}

CBookmarkFile::CBookmarkFile() : CBookmarkFile(BookmarkFolder().value_or(QString())) {}

QString CBookmarkFile::TempPath() const
{
    return path.isEmpty() ? QString() : path + u".temp";
}

QString CBookmarkFile::LockPath() const
{
    return path.isEmpty() ? QString() : path + u".lock";
}

ScreenRef CBookmarkFile::ReadEntry(int row) const
{
    if (row < 3)
        return ScreenRef::Unreadable();
    Fd file(ops, OpenRegular(ops, QFile::encodeName(path), O_RDONLY));
    if (!file.Valid())
        return ScreenRef::Unreadable();
    char bytes[ScreenRef::kSize];
    const off_t offset = off_t(row - 3) * ScreenRef::kSize;
    std::size_t done = 0;
    while (done < sizeof bytes) {
        const ssize_t n =
            ops.PRead(file.Get(), bytes + done, sizeof bytes - done, offset + off_t(done));
        if (n == -EINTR)
            continue;
        if (n <= 0)
            return ScreenRef::Unreadable(); // past the end, a partial record, or an error
        done += std::size_t(n);
    }
    return ScreenRef::FromBytes(std::span<const char, ScreenRef::kSize>(bytes));
}

bool CBookmarkFile::AddEntry(const ScreenRef& ref)
{
    CRewrite change(ops, path, lockTimeout, lastFailure);
    if (!change.Begin() || !change.WithinReadLimit() || !change.CreateTemp())
        return false;
    change.Append(ref);
    return change.AppendOld({ref.Label()}) && change.Commit();
}

RemoveResult CBookmarkFile::RemoveEntry(const QString& label)
{
    return RemoveEntries({label});
}

RemoveResult CBookmarkFile::RemoveEntries(const QStringList& labels)
{
    if (path.isEmpty()) {
        lastFailure.reset();
        return RemoveResult::AbsentOrEmpty;
    }
    CRewrite change(ops, path, lockTimeout, lastFailure);
    if (!change.Begin())
        return RemoveResult::Failed;
    if (!change.HasRecords())
        return RemoveResult::AbsentOrEmpty;
    return change.WithinReadLimit() && change.CreateTemp() && change.AppendOld(labels) &&
                   change.Commit()
               ? RemoveResult::Done
               : RemoveResult::Failed;
}

bool CBookmarkFile::Clear()
{
    CRewrite change(ops, path, lockTimeout, lastFailure);
    return change.Begin() && change.CreateTemp() && change.Commit();
}

std::int32_t CBookmarkFile::GetLength()
{
    lastLength = 0;
    struct stat status
    {
    };
    Fd file(ops, OpenRegular(ops, QFile::encodeName(path), O_RDONLY, 0, &status));
    const off_t size = status.st_size;
    if (file.Valid() && size > 0) {
        constexpr off_t kMax = (INT32_MAX / ScreenRef::kSize) * ScreenRef::kSize;
        lastLength = std::int32_t(std::min(size - size % ScreenRef::kSize, kMax));
    }
    return lastLength;
}

ScreenRef CBookmarkFile::FindEntry(const QString& label) const
{
    Fd file(ops, OpenRegular(ops, QFile::encodeName(path), O_RDONLY));
    if (!file.Valid())
        return ScreenRef::Unreadable();
    char bytes[ScreenRef::kSize];
    for (int read = 0; read < kMaxRecords; ++read) {
        const ssize_t n = ReadFull(ops, file.Get(), bytes, sizeof bytes);
        if (n < ScreenRef::kSize)
            return ScreenRef::Unreadable(); // the end, a trailing partial record, or an error
        const std::span<const char, ScreenRef::kSize> record(bytes);
        if (WidensTo(ScreenRef::LabelField(record), label))
            return ScreenRef::FromBytes(record);
    }
    return ScreenRef::Unreadable(); // only the records a reader takes are looked at
}

std::optional<QStringList> CBookmarkFile::ReadAllLabels() const
{
    Fd file(ops, OpenRegular(ops, QFile::encodeName(path), O_RDONLY));
    if (!file.Valid())
        return std::nullopt;
    QStringList labels;
    char bytes[ScreenRef::kSize];
    while (labels.size() < kMaxRecords) {
        const ssize_t n = ReadFull(ops, file.Get(), bytes, sizeof bytes);
        if (n < 0)
            return std::nullopt;
        if (n < ScreenRef::kSize)
            break; // the end, or a trailing partial record
        labels.append(ScreenRef::FromBytes(std::span<const char, ScreenRef::kSize>(bytes)).Label());
    }
    return labels;
}

} // namespace vt
