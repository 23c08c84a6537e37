// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "Staged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vt::vtdb {

namespace {

// Writes a set of files through temporaries that are renamed into place at the end, and makes
// missing folders that are taken back unless kept. Stage records each temporary in the list that
// Commit walks and the destructor cleans up, so Commit belongs after the last successful Stage.
QString Reason(const QString& path, int error)
{
    return path + u": " + QString::fromLocal8Bit(std::strerror(error));
}

// Writes all of `bytes` to `fd` and syncs it; 0 or the errno of the step that failed.
int WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    // One write may take only part: if 4 of 10 bytes go, the next call asks for 6 from offset 4.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += n;
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

} // namespace

CStagedFiles::~CStagedFiles()
{
    for (const Entry& entry : entries)
        if (!entry.temp.isEmpty())
            ::unlink(entry.temp.constData());
}

bool CStagedFiles::Stage(const QString& path, const QByteArray& bytes, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    const qsizetype slash = native.lastIndexOf('/');
    // The same folder keeps the rename on one filesystem: "out/a.cdb" gives "out/.a.cdb.XXXXXX".
    // Without a slash, the index -1 makes the folder part empty.
    QByteArray temp = native.left(slash + 1) + '.' + native.mid(slash + 1) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        *error = Reason(path, errno);
        return false;
    }
    // Recorded before the steps that can fail, so the destructor also removes a half-written file.
    entries.push_back({path, temp});
    struct stat st
    {
    };
    mode_t mode = 0;
    if (::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 07777;
    } else {
        // The umask can be read only by setting it, hence the second call; 022 gives 0644.
        mode = ::umask(0);
        ::umask(mode);
        mode = 0666 & ~mode;
    }
    int failed = ::fchmod(fd, mode) == 0 ? WriteAll(fd, bytes) : errno;
    // Close may report a late write error, but an earlier one takes precedence.
    if (::close(fd) != 0 && failed == 0)
        failed = errno;
    if (failed != 0) {
        *error = Reason(path, failed);
        return false;
    }
    return true;
}

bool CStagedFiles::Commit(QString* error)
{
    for (Entry& entry : entries) {
        if (::rename(entry.temp.constData(), QFile::encodeName(entry.path).constData()) != 0) {
            *error = Reason(entry.path, errno);
            return false;
        }
        entry.temp.clear();
    }
    return true;
}

CMadeFolders::CMadeFolders(const QString& folder) : target(folder)
{
    // With only "a" present, "a/b/c" lists "a/b/c", then "a/b". A dangling link stops the walk,
    // since exists() follows links.
    for (QString at = QDir::cleanPath(folder);
         at != u"." && at != u"/" && !QFileInfo::exists(at) && !QFileInfo(at).isSymLink();
         at = QFileInfo(at).path())
        missing.append(at);
}

CMadeFolders::~CMadeFolders()
{
    // Children go before their parents, and rmdir refuses a folder that still holds something.
    for (const QString& folder : std::as_const(missing))
        ::rmdir(QFile::encodeName(folder).constData());
}

QString CMadeFolders::Make()
{
    for (qsizetype i = missing.size() - 1; i >= 0; --i) {
        if (::mkdir(QFile::encodeName(missing[i]).constData(), 0777) != 0 && errno != EEXIST)
            return Reason(i == 0 ? target : missing[i], errno);
    }
    // What is there may still be no folder (a file, a link to one).
    if (!QFileInfo(target).isDir())
        return Reason(target, QFileInfo::exists(target) ? ENOTDIR : ENOENT);
    return {};
}

} // namespace vt::vtdb
