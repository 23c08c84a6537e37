// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include "marks/BookmarkFile.h"
#include "marks/HistoryStore.h"
#include "marks/ScreenRef.h"

#include <QString>

#include <optional>

namespace vt {

class CListBox;

// Fixed rows of the bookmark list (control 1023) and the history list (control 1025).
//
//   list                          row 0        row 1              row 2             entries
//   bookmark list, country screen "Bookmarks"  mark row           "---Clear All---" from row 3
//   bookmark list, home screen    "Bookmarks"  "---Clear All---"  first entry       from row 2
//   history list, both screens    "History"    "---Clear All---"  first entry       from row 2
//
// A list without entries has no rows at all, except the country screen's bookmark list, which
// keeps "Bookmarks" and the mark row.
inline constexpr char16_t kBookmarksRow[] = u"Bookmarks";
inline constexpr char16_t kHistoryRow[] = u"History";
inline constexpr char16_t kClearAllRow[] = u"---Clear All---";
inline constexpr char16_t kMarkRow[] = u"---Mark this---";
inline constexpr char16_t kUnmarkRow[] = u"---Unmark this---";
inline constexpr int kHistoryListMaxRows = 2 + HistoryStore::kCapacity; // 22

// Captions and texts of the message boxes both screens show for the two lists.
inline constexpr char16_t kBookmarksCaption[] = u"Bookmarks";
inline constexpr char16_t kHistoryCaption[] = u"History";
inline constexpr char16_t kBookmarkErrorCaption[] = u"Bookmarks - Error";
inline constexpr char16_t kHistoryErrorCaption[] = u"Error";
inline constexpr char16_t kBookmarkNotFoundText[] = u"Error in locating bookmarked information.";
inline constexpr char16_t kHistoryNotFoundText[] =
    u"Error in locating history information. Please try again, or remove this entry.";

// Width in pixels of `text` drawn in the list's font; what the lists' horizontal extents are
// made of.
int TextExtent(const CListBox& list, const QString& text);

// Appends the home screen's bookmark rows to `list` (the caller empties it first):
// "Bookmarks", "---Clear All---" and every label of the file, newest first, and sets the
// horizontal extent to the widest label. -1 when the file is absent or unreadable, 1 when it
// holds no record (nothing added then), 0 when rows were added.
int FillList(const CBookmarkFile& file, CListBox& list);

// Keeps the two drop-down lists of a screen, the bookmark file and the history store in step.
// Every operation takes the screen's list controls. List searches compare a row's whole text
// with a label without regard to letter case and only among the entry rows; the store and the
// file compare labels exactly.
class CVisitLog final
{
public:
    // Bookmarks in "bookmark.dat" of `bookmarkFolder` (see CBookmarkFile).
    explicit CVisitLog(const QString& bookmarkFolder, FileOps& ops = PosixFileOps::Instance());
    // Bookmarks in the folder BookmarkFolder() of the data layer gives.
    CVisitLog();
    CVisitLog(const CVisitLog&) = delete;
    CVisitLog& operator=(const CVisitLog&) = delete;

    // Puts `label` at the top of the list's entries: an entry row with the same text (any
    // letter case) moves there; a list without rows gets its fixed rows first (the bookmark
    // list the country screen's three); the history list drops its oldest entry beyond 20.
    // The horizontal extent grows to fit the label and never shrinks. Always true.
    bool InsertLabel(const QString& label, CListBox& list, bool history);

    // Stores `ref` as the newest bookmark and, when the file was rewritten, shows its label at
    // the top of the bookmark list (country screen layout). False when the file could not be
    // rewritten: the list is unchanged and LastFailure() says why.
    bool AddBookmark(const ScreenRef& ref, CListBox& bookmarkList);

    // Records a visit: a label the store does not hold takes a free entry, or, when the store
    // is full, the entry of the oldest row shown (row 21); the label moves to the top of the
    // history list. A revisit only moves its row. Always true.
    bool AddHistory(const ScreenRef& ref, CListBox& historyList, HistoryStore& store);

    // Removes the label's entry row from the bookmark list (country screen layout) and every
    // record with that label from the file. True when the file was rewritten. Otherwise the
    // row is back where it was: the file was absent or empty (LastFailure() empty), or could
    // not be rewritten (LastFailure() says why). A label with no entry row changes nothing.
    bool RemoveBookmark(const QString& label, CListBox& bookmarkList);

    // Row 1 of the country screen's bookmark list becomes "---Unmark this---" when `label` has
    // an entry row, "---Mark this---" otherwise.
    void UpdateMarkRow(const QString& label, CListBox& bookmarkList);

    // Empties the bookmark list (home screen layout) and fills it from the file. 1 when the
    // file is absent or holds no record (the list stays without rows), 0 otherwise.
    int LoadBookmarks(CListBox& bookmarkList);

    // Hide the other list, then show the named list when it was hidden or hide it when shown.
    void ToggleBookmarkList(CListBox& bookmarkList, CListBox& historyList);
    void ToggleHistoryList(CListBox& bookmarkList, CListBox& historyList);

    // Replaces the destination's rows by the source's rows; the destination's horizontal extent
    // becomes the widest row (fixed rows included) in the source's font, 0 without rows.
    void CopyList(const CListBox& source, CListBox& destination);

    // Result of the last AddBookmark, AddHistory or RemoveBookmark.
    bool LastResult() const { return lastResult; }
    // Why the last change of the bookmark file failed; empty after a success.
    const std::optional<BookmarkFailure>& LastFailure() const { return bookmarkFile.LastFailure(); }
    CBookmarkFile& BookmarkFile() { return bookmarkFile; }

private:
    bool lastResult = false;
    CBookmarkFile bookmarkFile;
};

} // namespace vt
