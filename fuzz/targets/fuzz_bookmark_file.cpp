// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
//
// Fuzz target: the input is a whole "bookmark.dat". It is read as the bookmark list reads it,
// then a bookmark is added and one removed, and the rewritten file is checked record by record.
#include "FuzzSupport.h"

#include "marks/BookmarkFile.h"

#include <QList>

namespace {

using vt::ScreenRef;

QList<ScreenRef> Records(const QByteArray& bytes)
{
    QList<ScreenRef> out;
    for (qsizetype at = 0; at + ScreenRef::kSize <= bytes.size(); at += ScreenRef::kSize)
        out.append(ScreenRef::FromBytes(
            std::span<const char, ScreenRef::kSize>(bytes.constData() + at, ScreenRef::kSize)));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vt;
    const QString folder = fuzz::ScratchFile(QStringLiteral("marks"));
    static const bool made = QDir().mkpath(folder);
    VT_FUZZ_CHECK(made);
    CBookmarkFile file(folder);
    fuzz::WriteBytes(file.Path(), data, size);
    const QByteArray original(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<ScreenRef> old = Records(original);

    // The list: labels, and every row through ReadEntry (three leading rows, one past the end).
    const auto labels = file.ReadAllLabels();
    VT_FUZZ_CHECK(labels && labels->size() == old.size());
    VT_FUZZ_CHECK(file.GetLength() == qint64(old.size()) * ScreenRef::kSize);
    for (int row = 0; row < old.size() + 4; ++row) {
        const ScreenRef ref = file.ReadEntry(row);
        if (row < 3 || row - 3 >= old.size())
            VT_FUZZ_CHECK(ref.IsUnreadable());
        else
            VT_FUZZ_CHECK(ref == old[row - 3] && ref.Label() == labels->at(row - 3));
    }

    // Add: a new record first, the older ones with the same label dropped. The label is taken
    // from a record of the input when there is one, so dropping is exercised.
    ScreenRef added = ScreenRef::Make(QByteArrayView("Fuzz"), 1, -1, 0);
    if (!old.isEmpty())
        added.SetLabelBytes(old[old.size() / 2].LabelBytes());
    VT_FUZZ_CHECK(file.AddEntry(added));
    const QList<ScreenRef> afterAdd = Records(fuzz::ReadBytes(file.Path()));
    VT_FUZZ_CHECK(fuzz::ReadBytes(file.Path()).size() % ScreenRef::kSize == 0);
    VT_FUZZ_CHECK(!afterAdd.isEmpty() && afterAdd.front() == added);
    QList<ScreenRef> expected{added};
    for (const ScreenRef& r : old) {
        if (r.Label() != added.Label())
            expected.append(r);
    }
    VT_FUZZ_CHECK(afterAdd == expected);

    // Remove the label of the input's first record (or the added one).
    const QString drop = old.isEmpty() ? added.Label() : old.front().Label();
    VT_FUZZ_CHECK(file.RemoveEntry(drop) == RemoveResult::Done);
    expected.removeIf([&](const ScreenRef& r) { return r.Label() == drop; });
    VT_FUZZ_CHECK(Records(fuzz::ReadBytes(file.Path())) == expected);
    VT_FUZZ_CHECK(!QFile::exists(file.TempPath()));
    VT_FUZZ_CHECK(!file.LastFailure());
    return 0;
}
