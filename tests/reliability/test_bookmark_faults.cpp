// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
//
// Fault injection through the bookmark file's FileOps seam: for every change (add, remove,
// clear) every call of each kind (fstat and fchmod included) is made to fail in turn, once or from
// then on, with an I/O error or "no space left"; a write can also stop half-way before the disk
// fills. Whatever fails, the file is either byte for byte the old one (and the failure is reported
// with its step, errno and a message) or, for faults after the rename, wholly the new one; no
// ".temp" is left behind.
#include "marks/BookmarkFile.h"
#include "support/FaultyFileOps.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string_view>

namespace {

using vt::BookmarkStep;
using vt::CBookmarkFile;
using vt::RemoveResult;
using vt::ScreenRef;
using vt::test::FaultyFileOps;
using Call = FaultyFileOps::Call;
using Mode = FaultyFileOps::Mode;

// The step a failure of each call before the rename is reported as; fstat and fchmod serve
// several steps. The folder's open and flush come after the rename: the change stands.
std::optional<BookmarkStep> StepOf(Call call)
{
    switch (call) {
    case Call::OpenLock:
    case Call::TryLock:
        return BookmarkStep::Lock;
    case Call::OpenFile:
    case Call::ReadFile:
        return BookmarkStep::ReadFile;
    case Call::OpenTemp:
        return BookmarkStep::CreateTemp;
    case Call::WriteTemp:
    case Call::CloseTemp:
        return BookmarkStep::WriteTemp;
    case Call::FSyncTemp:
        return BookmarkStep::SyncTemp;
    case Call::Rename:
        return BookmarkStep::Rename;
    default:
        return std::nullopt;
    }
}

QByteArray Records(std::initializer_list<ScreenRef> refs)
{
    QByteArray out;
    for (const ScreenRef& r : refs)
        out.append(r.Bytes().data(), ScreenRef::kSize);
    return out;
}

QByteArray ReadRaw(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

void WriteRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

struct Change
{
    const char* name;
    // Runs the change; true when it reported success.
    std::function<bool(CBookmarkFile&)> run;
    QByteArray expected; // the file after a successful change
};

TEST(BookmarkFaults, EveryInjectedFaultLeavesTheOldFileOrTheWholeNewOne)
{
    const ScreenRef a = ScreenRef::Make("C\xf4te d'Ivoire", 0, -1, 0);
    const ScreenRef b = ScreenRef::Make("Area", 1, 1234, 56);
    const ScreenRef c = ScreenRef::Make(QByteArray(63, 'L'), 2, 99, 7);
    const ScreenRef d = ScreenRef::Make("Population", 2, 300, 12);
    const ScreenRef added = ScreenRef::Make("Currency", 1, 500, 40);
    // Four records and a trailing partial one, which every successful rewrite drops.
    const QByteArray old = Records({a, b, c, d}) + QByteArray(30, 'p');

    const std::vector<Change> changes = {
        {"add", [&](CBookmarkFile& f) { return f.AddEntry(added); }, Records({added, a, b, c, d})},
        {"add existing", [&](CBookmarkFile& f) { return f.AddEntry(c); }, Records({c, a, b, d})},
        {"remove", [&](CBookmarkFile& f) { return f.RemoveEntry(b.Label()) == RemoveResult::Done; },
         Records({a, c, d})},
        {"clear", [](CBookmarkFile& f) { return f.Clear(); }, QByteArray()},
    };
    const int errors[] = {EIO, ENOSPC};
    int cases = 0;
    int reported = 0;

    for (const Change& change : changes) {
        // A clean run counts the calls of each kind the change makes.
        std::array<int, size_t(Call::kCount)> clean{};
        {
            vt::test::TempDir dir;
            FaultyFileOps ops;
            CBookmarkFile file(dir.Path(), ops);
            WriteRaw(file.Path(), old);
            ASSERT_TRUE(change.run(file)) << change.name;
            ASSERT_EQ(ReadRaw(file.Path()), change.expected) << change.name;
            clean = ops.calls;
        }
        for (int k = 0; k < int(Call::kCount); ++k) {
            const Call call = Call(k);
            // One past the last call as well: a fault that is never reached changes nothing.
            for (int nth = 1; nth <= clean[size_t(k)] + 1; ++nth) {
                for (const Mode mode : {Mode::Once, Mode::FromThen, Mode::Short}) {
                    if (mode == Mode::Short && call != Call::WriteTemp)
                        continue;
                    for (const int error : errors) {
                        if (mode == Mode::Short && error != ENOSPC)
                            continue;
                        SCOPED_TRACE(testing::Message()
                                     << change.name << ": " << FaultyFileOps::Name(call) << " #"
                                     << nth
                                     << (mode == Mode::Once       ? " once"
                                         : mode == Mode::FromThen ? " from then on"
                                                                  : " short, then full")
                                     << " errno " << error);
                        vt::test::TempDir dir;
                        FaultyFileOps ops;
                        ops.fault = FaultyFileOps::Fault{call, nth, error, mode};
                        CBookmarkFile file(dir.Path(), ops);
                        WriteRaw(file.Path(), old);
                        const bool ok = change.run(file);
                        ++cases;
                        EXPECT_FALSE(QFile::exists(file.TempPath()));
                        const bool afterRename =
                            call == Call::OpenFolder || call == Call::FSyncFolder;
                        if (ok) {
                            // Success despite a fault only when it came after the rename.
                            EXPECT_TRUE(!ops.hit || afterRename);
                            EXPECT_EQ(ReadRaw(file.Path()), change.expected);
                            EXPECT_FALSE(file.LastFailure().has_value());
                        } else {
                            ++reported;
                            EXPECT_TRUE(ops.hit);
                            EXPECT_EQ(ReadRaw(file.Path()), old);
                            ASSERT_TRUE(file.LastFailure().has_value());
                            EXPECT_TRUE(file.LastFailure()->Text().contains(
                                QStringLiteral("left as it was")));
                            if (const auto step = StepOf(call)) {
                                EXPECT_EQ(file.LastFailure()->step, *step);
                                EXPECT_EQ(file.LastFailure()->error, error);
                            }
                        }
                        // A fault that was reached before the rename is always reported.
                        if (ops.hit && !afterRename) {
                            EXPECT_FALSE(ok);
                        }
                    }
                }
            }
        }
    }
    std::printf("%d injected-fault cases, %d reported failures with the old file intact\n", cases,
                reported);
}

// After a failure the next change works normally and the failure is forgotten.
TEST(BookmarkFaults, AFailedChangeDoesNotSpoilTheNextOne)
{
    vt::test::TempDir dir;
    FaultyFileOps ops;
    ops.fault = FaultyFileOps::Fault{Call::FSyncTemp, 1, ENOSPC};
    CBookmarkFile file(dir.Path(), ops);
    const ScreenRef a = ScreenRef::Make("Area", 1, 1234, 56);
    EXPECT_FALSE(file.AddEntry(a));
    EXPECT_EQ(file.LastFailure()->step, vt::BookmarkStep::SyncTemp);
    EXPECT_EQ(file.LastFailure()->error, ENOSPC);
    EXPECT_EQ(ReadRaw(file.Path()), QByteArray("<absent>"));
    EXPECT_TRUE(file.AddEntry(a));
    EXPECT_FALSE(file.LastFailure().has_value());
    EXPECT_EQ(ReadRaw(file.Path()), Records({a}));
}

} // namespace
