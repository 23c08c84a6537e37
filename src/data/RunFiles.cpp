// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "data/RunFiles.h"

#include "data/DataFiles.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

namespace {

// A path kept where a signal handler may read it: written while `valid` is 0.
struct RunFile
{
    static constexpr std::size_t kBytes = 4096;
    char path[kBytes] = {};
    volatile sig_atomic_t valid = 0;
};

RunFile runBitmap;
RunFile runFolder;

void Store(RunFile& slot, const QString& path)
{
    slot.valid = 0;
    const QByteArray bytes = QFile::encodeName(path);
    if (bytes.isEmpty() || std::size_t(bytes.size()) >= RunFile::kBytes)
        return;
    std::memcpy(slot.path, bytes.constData(), std::size_t(bytes.size()) + 1);
    slot.valid = 1;
}

extern "C" void RemoveRunFilesAndEnd(int signal)
{
    const int saved = errno;
    if (runBitmap.valid)
        ::unlink(runBitmap.path);
    if (runFolder.valid)
        ::rmdir(runFolder.path);
    errno = saved;
    // The handler was reset to the default (SA_RESETHAND): the signal, delivered again when
    // this handler returns, ends the program as it would have without us.
    ::raise(signal);
}

// The process number in `digits` (nothing else), when it is one.
std::optional<pid_t> PidOf(std::string_view digits)
{
    if (digits.empty() || digits.size() > 9)
        return std::nullopt;
    pid_t pid = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        pid = pid * 10 + (c - '0');
    }
    return pid > 0 ? std::optional<pid_t>(pid) : std::nullopt;
}

bool HasEnded(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// The names in the folder open as `fd` (the descriptor stays open).
std::vector<std::string> Names(int fd)
{
    std::vector<std::string> names;
    const int copy = ::dup(fd);
    if (copy < 0)
        return names;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

// The entry `name` in folder `fd` without following a link, when it belongs to this user.
std::optional<struct stat> OwnEntry(int fd, const std::string& name)
{
    struct stat st
    {
    };
    if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid != ::geteuid())
        return std::nullopt;
    return st;
}

// The process number in a bitmap name "<stem>-<pid>.bmp".
std::optional<pid_t> BitmapPid(std::string_view name, std::string_view stem)
{
    const std::string_view end = ".bmp";
    if (name.size() <= stem.size() + 1 + end.size() || name.substr(0, stem.size()) != stem ||
        name[stem.size()] != '-' || name.substr(name.size() - end.size()) != end)
        return std::nullopt;
    return PidOf(name.substr(stem.size() + 1, name.size() - stem.size() - 1 - end.size()));
}

// The process number in a fresh folder's name "<base>-<pid>-XXXXXX".
std::optional<pid_t> FreshFolderPid(std::string_view name, std::string_view base)
{
    constexpr std::size_t kRandom = 6;
    if (name.size() <= base.size() + 2 + kRandom || name.substr(0, base.size()) != base ||
        name[base.size()] != '-' || name[name.size() - kRandom - 1] != '-')
        return std::nullopt;
    return PidOf(name.substr(base.size() + 1, name.size() - base.size() - 2 - kRandom));
}

// Opens `folder` when it is a real folder (not a link) of this user; -1 otherwise.
int OpenOwnFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Removes the bitmaps of ended runs from the folder open as `fd`.
int RemoveEndedBitmaps(int fd)
{
    const std::string stem = QString::fromUtf16(kMapBitmapStem).toStdString();
    int removed = 0;
    for (const std::string& name : Names(fd)) {
        const std::optional<pid_t> pid = BitmapPid(name, stem);
        const std::optional<struct stat> st = pid ? OwnEntry(fd, name) : std::nullopt;
        if (st && !S_ISDIR(st->st_mode) && HasEnded(*pid) && ::unlinkat(fd, name.c_str(), 0) == 0)
            ++removed;
    }
    return removed;
}

} // namespace

void NoteRunFile(const QString& path, bool folder)
{
    Store(folder ? runFolder : runBitmap, path);
}

void RemoveRunFilesOnSignal()
{
    struct sigaction action
    {
    };
    action.sa_handler = RemoveRunFilesAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

int RemoveLeftOversOfEndedRuns()
{
    const QString folder = CurrentDataPlaces().runtimeFolder;
    if (folder.isEmpty())
        return 0;
    int removed = 0;
    if (const int fd = OpenOwnFolder(QFile::encodeName(folder)); fd >= 0) {
        removed += RemoveEndedBitmaps(fd);
        ::close(fd);
    }
    const QFileInfo info(folder);
    const int parent = ::open(QFile::encodeName(info.absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return removed;
    const std::string base = QFile::encodeName(info.fileName()).toStdString();
    for (const std::string& name : Names(parent)) {
        const std::optional<pid_t> pid = FreshFolderPid(name, base);
        const std::optional<struct stat> st = pid ? OwnEntry(parent, name) : std::nullopt;
        if (!st || !S_ISDIR(st->st_mode) || !HasEnded(*pid))
            continue;
        const int fresh =
            ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fresh < 0)
            continue;
        removed += RemoveEndedBitmaps(fresh);
        ::close(fresh);
        if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0)
            ++removed;
    }
    ::close(parent);
    return removed;
}

} // namespace vt
