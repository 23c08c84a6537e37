// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "marks/VisitLog.h"

#include "data/Text.h"
#include "platform/Controls.h"

#include <QSet>

#include <algorithm>
#include <array>

namespace vt {

namespace {

constexpr int kBookmarkEntryRow = 3; // country screen layout
constexpr int kHistoryEntryRow = 2;

QString Row(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// First entry row (from `firstEntryRow` on) whose whole text equals `label` without regard to
// letter case; -1 when none. The fixed rows above never match, so no label can take the place
// of a title, the mark row or "---Clear All---".
int FindEntryRow(const CListBox& list, int firstEntryRow, const QString& label)
{
    const int row = list.FindStringExact(firstEntryRow - 1, label);
    return row >= firstEntryRow ? row : -1;
}

// Completes the fixed rows of a list that has some but not all of them, so that entries go in
// below them.
void CompleteFixedRows(CListBox& list, bool history)
{
    const int fixed = history ? kHistoryEntryRow : kBookmarkEntryRow;
    if (list.GetCount() >= fixed)
        return;
    const std::array<QString, 3> bookmarkRows{Row(kBookmarksRow), Row(kMarkRow), Row(kClearAllRow)};
    const std::array<QString, 2> historyRows{Row(kHistoryRow), Row(kClearAllRow)};
    for (int row = list.GetCount(); row < fixed; ++row)
        list.AddString(history ? historyRows[size_t(row)] : bookmarkRows[size_t(row)]);
}

// The widest of `texts` as TextExtent measures them; each distinct text is measured once (a
// list may hold up to CBookmarkFile::kMaxRecords rows).
int WidestText(const CListBox& list, const QStringList& texts)
{
    QSet<QString> measured;
    int widest = 0;
    for (const QString& text : texts) {
        if (!measured.contains(text)) {
            measured.insert(text);
            widest = std::max(widest, list.TextExtent(text));
        }
    }
    return widest;
}

} // namespace

int TextExtent(const CListBox& list, const QString& text)
{
    return list.TextExtent(text);
}

int FillList(const CBookmarkFile& file, CListBox& list)
{
    const std::optional<QStringList> labels = file.ReadAllLabels();
    if (!labels)
        return -1;
    if (labels->isEmpty())
        return 1;
    list.AddString(Row(kBookmarksRow));
    list.AddString(Row(kClearAllRow));
    list.AddStrings(*labels);
    list.SetHorizontalExtent(WidestText(list, *labels));
    return 0;
}

CVisitLog::CVisitLog(const QString& bookmarkFolder, FileOps& ops)
    : bookmarkFile(bookmarkFolder, ops)
{
}

CVisitLog::CVisitLog() = default;

bool CVisitLog::InsertLabel(const QString& label, CListBox& list, bool history)
{
    lastResult = true;
    const int entryRow = history ? kHistoryEntryRow : kBookmarkEntryRow;
    if (list.GetCount() == 0) {
        CompleteFixedRows(list, history);
        list.AddString(label);
    } else {
        CompleteFixedRows(list, history);
        const int existing = FindEntryRow(list, entryRow, label);
        if (existing >= 0)
            list.DeleteString(existing);
        list.InsertString(entryRow, label);
        if (history && list.GetCount() > kHistoryListMaxRows)
            list.DeleteString(kHistoryListMaxRows);
    }
    const int width = TextExtent(list, label);
    if (list.GetHorizontalExtent() < width)
        list.SetHorizontalExtent(width);
    return true;
}

bool CVisitLog::AddBookmark(const ScreenRef& ref, CListBox& bookmarkList)
{
    const QString label = ref.Label();
    lastResult = bookmarkFile.AddEntry(ref);
    if (lastResult)
        InsertLabel(label, bookmarkList, false);
    return lastResult;
}

bool CVisitLog::AddHistory(const ScreenRef& ref, CListBox& historyList, HistoryStore& store)
{
    const QString label = ref.Label();
    if (!store.Find(ref.LabelBytes()) && !store.Add(ref)) {
        // Full: the entry behind the oldest row shown gives way. The row itself drops out of
        // the list in InsertLabel below.
        const int oldestRow = kHistoryListMaxRows - 1;
        const std::optional<int> slot = historyList.GetCount() > oldestRow
                                            ? store.Find(Narrow(historyList.GetText(oldestRow)))
                                            : std::nullopt;
        if (slot)
            store.Replace(*slot, ref);
    }
    InsertLabel(label, historyList, true);
    lastResult = true;
    return lastResult;
}

bool CVisitLog::RemoveBookmark(const QString& label, CListBox& bookmarkList)
{
    lastResult = false;
    const int row = FindEntryRow(bookmarkList, kBookmarkEntryRow, label);
    if (row < 0)
        return lastResult;
    const QString rowText = bookmarkList.GetText(row);
    bookmarkList.DeleteString(row);
    lastResult = bookmarkFile.RemoveEntry(label) == RemoveResult::Done;
    if (!lastResult)
        bookmarkList.InsertString(row, rowText);
    return lastResult;
}

void CVisitLog::UpdateMarkRow(const QString& label, CListBox& bookmarkList)
{
    if (bookmarkList.GetCount() == 0)
        bookmarkList.AddString(Row(kBookmarksRow));
    const bool marked = FindEntryRow(bookmarkList, kBookmarkEntryRow, label) >= 0;
    bookmarkList.DeleteString(1);
    bookmarkList.InsertString(1, Row(marked ? kUnmarkRow : kMarkRow));
}

int CVisitLog::LoadBookmarks(CListBox& bookmarkList)
{
    if (bookmarkList.GetCount() > 0)
        bookmarkList.ResetContent();
    if (bookmarkFile.GetLength() == 0)
        return 1;
    return FillList(bookmarkFile, bookmarkList) == 0 ? 0 : 1;
}

void CVisitLog::ToggleBookmarkList(CListBox& bookmarkList, CListBox& historyList)
{
    historyList.Hide();
    bookmarkList.Show(!bookmarkList.IsVisible());
}

void CVisitLog::ToggleHistoryList(CListBox& bookmarkList, CListBox& historyList)
{
    bookmarkList.Hide();
    historyList.Show(!historyList.IsVisible());
}

void CVisitLog::CopyList(const CListBox& source, CListBox& destination)
{
    destination.ResetContent();
    QStringList texts;
    const int rows = source.GetCount();
    texts.reserve(rows);
    for (int row = 0; row < rows; ++row)
        texts.append(source.GetText(row));
    destination.AddStrings(texts);
    destination.SetHorizontalExtent(WidestText(source, texts));
}

} // namespace vt
