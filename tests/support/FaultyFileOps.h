// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include "marks/FileOps.h"

#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>

namespace vt::test {

// The real file calls, except that the nth call of one kind fails with a chosen errno, and
// a hook can run just before the rename (to act while a rewrite holds the lock).
class FaultyFileOps final : public FileOps
{
public:
    enum class Call
    {
        OpenLock,
        TryLock,
        OpenFile,
        ReadFile,
        OpenTemp,
        WriteTemp,
        FSyncTemp,
        CloseTemp,
        Rename,
        OpenFolder,
        FSyncFolder,
        kCount
    };
    struct Fault
    {
        Call call;
        int nth;   // 1 = the first call of that kind
        int error; // errno to report
    };

    std::optional<Fault> fault;
    std::function<void()> beforeRename;
    std::array<int, std::size_t(Call::kCount)> calls{};

    int Open(const char* path, int flags, mode_t mode) override
    {
        const std::string_view p(path);
        const Call call = p.ends_with(".lock")   ? Call::OpenLock
                          : p.ends_with(".temp") ? Call::OpenTemp
                          : p.ends_with(".dat")  ? Call::OpenFile
                                                 : Call::OpenFolder;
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
        if (const int e = Hit(Call::WriteTemp))
            return -e;
        return real.Write(fd, buffer, size);
    }
    int FStat(int fd, struct stat* status) override { return real.FStat(fd, status); }
    int FChmod(int fd, mode_t mode) override { return real.FChmod(fd, mode); }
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
    int Hit(Call call)
    {
        const int n = ++calls[std::size_t(call)];
        return fault && fault->call == call && fault->nth == n ? fault->error : 0;
    }

    PosixFileOps& real = PosixFileOps::Instance();
    int tempFd = -1;
    int folderFd = -1;
};

} // namespace vt::test
