// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include "marks/FileOps.h"

#include <fcntl.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace vt::test {

// The real file calls with one planned fault: the nth call of one kind fails with a chosen
// errno, once or from then on, or (a write) writes half its bytes and then finds the disk full.
// A hook can run just before the rename (to act while a rewrite holds the lock).
class FaultyFileOps final : public FileOps
{
public:
    // Opens are told apart by the file they open; the folder's open and flush come after the
    // rename. Closes count only for the temporary file, the one close that can report a failed
    // write.
    enum class Call
    {
        OpenLock,
        TryLock,
        OpenFile,
        ReadFile,
        OpenTemp,
        WriteTemp,
        Stat,
        Chmod,
        FSyncTemp,
        CloseTemp,
        Rename,
        OpenFolder,
        FSyncFolder,
        kCount
    };
    static const char* Name(Call call)
    {
        static const char* const names[] = {
            "open lock", "lock",  "open file",  "read file", "open temp",   "write temp",  "fstat",
            "fchmod",    "fsync", "close temp", "rename",    "open folder", "fsync folder"};
        return names[int(call)];
    }
    enum class Mode
    {
        Once,     // the nth call fails, the ones after it work
        FromThen, // the nth call and every later call of the kind fail
        Short,    // (writes) the nth call writes half of its bytes, every later one: ENOSPC
    };
    struct Fault
    {
        Call call;
        int nth;   // 1 = the first call of that kind
        int error; // errno to report
        Mode mode = Mode::Once;
    };

    std::optional<Fault> fault;
    std::function<void()> beforeRename;
    std::array<int, std::size_t(Call::kCount)> calls{};
    bool hit = false; // the fault was reached

    int Open(const char* path, int flags, mode_t mode) override
    {
        const std::string_view p(path);
        const Call call = (flags & O_DIRECTORY) != 0 ? Call::OpenFolder
                          : p.ends_with(".lock")     ? Call::OpenLock
                          : p.ends_with(".temp")     ? Call::OpenTemp
                                                     : Call::OpenFile;
        if (const int e = Hit(call))
            return -e;
        const int fd = real.Open(path, flags, mode);
        if (call == Call::OpenTemp)
            tempFd = fd;
        if (call == Call::OpenFolder)
            folderFd = fd;
        return fd;
    }
    ssize_t Read(int fd, void* buffer, std::size_t size) override
    {
        if (const int e = Hit(Call::ReadFile))
            return -e;
        return real.Read(fd, buffer, size);
    }
    ssize_t PRead(int fd, void* buffer, std::size_t size, off_t offset) override
    {
        return real.PRead(fd, buffer, size, offset);
    }
    ssize_t Write(int fd, const void* buffer, std::size_t size) override
    {
        const int n = ++calls[std::size_t(Call::WriteTemp)];
        if (fault && fault->call == Call::WriteTemp && fault->mode == Mode::Short &&
            n >= fault->nth) {
            hit = true;
            if (n == fault->nth && size > 1)
                return real.Write(fd, buffer, size / 2);
            return -ENOSPC;
        }
        if (const int e = Planned(Call::WriteTemp, n))
            return -e;
        return real.Write(fd, buffer, size);
    }
    int FStat(int fd, struct stat* status) override
    {
        if (const int e = Hit(Call::Stat))
            return -e;
        return real.FStat(fd, status);
    }
    int FChmod(int fd, mode_t mode) override
    {
        if (const int e = Hit(Call::Chmod))
            return -e;
        return real.FChmod(fd, mode);
    }
    int FSync(int fd) override
    {
        if (const int e = Hit(fd == folderFd ? Call::FSyncFolder : Call::FSyncTemp))
            return -e;
        return real.FSync(fd);
    }
    int Close(int fd) override
    {
        const bool isTemp = fd == tempFd;
        if (isTemp)
            tempFd = -1;
        if (fd == folderFd)
            folderFd = -1;
        const int rc = real.Close(fd);
        if (isTemp) {
            if (const int e = Hit(Call::CloseTemp))
                return -e; // the descriptor is closed all the same, as with close(2)
        }
        return rc;
    }
    int Rename(const char* from, const char* to) override
    {
        if (beforeRename)
            beforeRename();
        if (const int e = Hit(Call::Rename))
            return -e;
        return real.Rename(from, to);
    }
    int Unlink(const char* path) override { return real.Unlink(path); }
    int TryLock(int fd) override
    {
        if (const int e = Hit(Call::TryLock))
            return -e;
        return real.TryLock(fd);
    }
    int Unlock(int fd) override { return real.Unlock(fd); }

private:
    int Hit(Call call) { return Planned(call, ++calls[std::size_t(call)]); }
    // The errno of call number n of its kind, 0 when it is to work.
    int Planned(Call call, int n)
    {
        if (!fault || fault->call != call || n < fault->nth)
            return 0;
        if (n > fault->nth && fault->mode == Mode::Once)
            return 0;
        hit = true;
        return fault->error;
    }

    PosixFileOps& real = PosixFileOps::Instance();
    int tempFd = -1;
    int folderFd = -1;
};

} // namespace vt::test
