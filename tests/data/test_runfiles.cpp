// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// What a run leaves in its runtime places is removed: by the next run when the run ended
// without removing it, and by the run itself when a signal ends it.
#include "data/DataFiles.h"
#include "data/RunFiles.h"
#include "support/FixtureDb.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using vt::test::ScopedDataPlaces;
using vt::test::TempDir;

void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
}

// The number of a process that has ended.
pid_t EndedPid()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

TEST(RunFiles, LeftOversOfEndedRunsAreRemovedAndNothingElse)
{
    TempDir root;
    const QString run = root.File(QStringLiteral("vantorel"));
    ASSERT_TRUE(QDir().mkpath(run));
    ScopedDataPlaces places({{}, {}, {}, run});
    const QString ended = QString::number(EndedPid());
    const QString alive = QString::number(::getpid());
    const QString outside = root.File(QStringLiteral("outside"));
    Touch(outside);

    // Left by an ended run: removed.
    Touch(run + u"/sample-" + ended + u".bmp");
    const QString freshEnded = run + u'-' + ended + u"-Ab12Cd";
    ASSERT_TRUE(QDir().mkpath(freshEnded));
    Touch(freshEnded + u"/sample-" + ended + u".bmp");
    // Kept: a running process's files, other names, links.
    const QStringList kept = {
        run + u"/sample-" + alive + u".bmp",
        run + u"/notes.txt",
        run + u'-' + alive + u"-Xy34Zw",
        run + u"-Zz99Yy", // no process number
        root.File(QStringLiteral("other-")) + ended + u"-Ab12Cd",
    };
    Touch(kept[0]);
    Touch(kept[1]);
    for (int i = 2; i < kept.size(); ++i)
        ASSERT_TRUE(QDir().mkpath(kept[i]));
    const QString linkToFolder = run + u'-' + ended + u"-Li1111";
    ASSERT_TRUE(QFile::link(root.Path(), linkToFolder));
    const QString linkToFile = run + u"/sample-" + QString::number(EndedPid()) + u".bmp";
    ASSERT_TRUE(QFile::link(outside, linkToFile));

    EXPECT_EQ(vt::RemoveLeftOversOfEndedRuns(), 4); // two bitmaps, a folder, a link's name
    EXPECT_FALSE(QFileInfo::exists(run + u"/sample-" + ended + u".bmp"));
    EXPECT_FALSE(QFileInfo::exists(freshEnded));
    for (const QString& path : kept)
        EXPECT_TRUE(QFileInfo::exists(path)) << qPrintable(path);
    EXPECT_TRUE(QFileInfo(linkToFolder).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside));
}

// A run ended by SIGTERM, SIGINT or SIGHUP removes its bitmap and its fresh folder first, and
// still ends by that signal.
TEST(RunFiles, ASignalThatEndsTheRunRemovesItsFiles)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempDir root;
        const QString folder = root.File(QStringLiteral("vantorel-1-Ab12Cd"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString bitmap = folder + QStringLiteral("/sample-1.bmp");
        Touch(bitmap);
        const pid_t child = ::fork();
        if (child == 0) {
            vt::NoteRunFile(folder, true);
            vt::NoteRunFile(bitmap, false);
            vt::RemoveRunFilesOnSignal();
            ::raise(signal);
            ::_exit(0); // not reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_FALSE(QFileInfo::exists(bitmap));
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
}

} // namespace
