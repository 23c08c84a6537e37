// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "marks/MarkLists.h"

#include "data/DataFiles.h"
#include "data/Text.h"
#include "marks/BookmarkFile.h"
#include "marks/HistoryStore.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/System.h"
#include "res/Ids.h"

#include <QDir>

namespace vt {

namespace {

// Texts of the lists' message boxes that are not in the string table.
constexpr char16_t kPageBookmarked[] = u"Page bookmarked";
constexpr char16_t kPageRemoved[] = u"Current page removed from bookmarks";
constexpr char16_t kUnmarkWord[] = u"Unmark";

// Rows shared by every list: the title, then (history list, home bookmark list) Clear All.
constexpr int kTitleRow = 0;
constexpr int kClearAllIndex = 1;
// The country screen's bookmark list: the mark row, then Clear All.
constexpr int kMarkRowIndex = 1;
constexpr int kCountryClearAllIndex = 2;
// A country screen's bookmark list that holds fewer rows than this has no entries: only its
// fixed rows, which the home screen's list must not get back.
constexpr int kBookmarkRowsWithEntry = 4;
// The first entry row of a bookmark list: below "---Clear All---".
constexpr int kHomeFirstEntry = 2;
constexpr int kCountryFirstEntry = 3;

QString Text(const char16_t* text)
{
    return QString::fromUtf16(text);
}

QString FolderForBookmarks(QString* otherFile)
{
    BookmarkPlace place = ChooseBookmarkPlace();
    *otherFile = place.otherFile;
    if (!place.folder.isEmpty())
        return place.folder;
    // Neither folder is usable: reading finds no file and every change is reported as failed.
    return CurrentDataPlaces().userFolder;
}
} // namespace

CMarkLists::CMarkLists(Layout listLayout)
    : layout(listLayout), bookmarkFolder(FolderForBookmarks(&otherBookmarkFile)),
      visitLog(bookmarkFolder)
{
}

void CMarkLists::ReportOtherBookmarkFile()
{
    if (otherBookmarkFile.isEmpty())
        return;
    const QString used = QDir(bookmarkFolder).filePath(QString::fromUtf16(kBookmarkFileName));
    ShowBox(QStringLiteral("Bookmarks are kept in \"%1\". The bookmark file \"%2\" beside the "
                           "program is not used and stays as it is.")
                .arg(QDir::toNativeSeparators(used), QDir::toNativeSeparators(otherBookmarkFile)),
            kBookmarksCaption, MbIcon::Information);
}

void CMarkLists::SetLists(CListBox* bookmarks, CListBox* history)
{
    bookmarkList = bookmarks;
    historyList = history;
    // "-" from the keyboard reaches "---Mark this---" and "---Clear All---" without running
    // them; Enter or Space does.
    for (CListBox* list : {bookmarkList, historyList})
        if (list)
            list->SetCommandRowPrefix(QStringLiteral("---"));
}

void CMarkLists::ShowBox(const QString& text, const char16_t* caption, MbIcon icon)
{
    messageText = text;
    MessageBox(messageText, Text(caption), MbButtons::Ok, icon);
}

bool CMarkLists::Confirm(const char16_t* caption)
{
    messageText = LoadString(id::str::AreYouSure);
    return MessageBox(messageText, Text(caption), MbButtons::OkCancel, MbIcon::Information) == IDOK;
}

void CMarkLists::ShowBookmarkFailure(const std::optional<BookmarkFailure>& failure)
{
    if (failure)
        ShowBox(failure->Text(), kBookmarksCaption, MbIcon::Stop);
}

bool CMarkLists::HasRows(CListBox& list, CListBox& other, const char16_t* caption)
{
    if (list.GetCount() > 0)
        return true;
    other.Hide();
    ShowBox(LoadString(id::str::NoEntries), caption, MbIcon::Exclamation);
    return false;
}

void CMarkLists::FocusTitleIfShown(CListBox& list)
{
    if (list.IsVisible()) {
        list.SetCurSel(kTitleRow);
        list.SetFocus();
    }
}

void CMarkLists::OnBookmarkButton(const std::function<QString()>& pageLabel)
{
    if (!bookmarkList || !historyList || !HasRows(*bookmarkList, *historyList, kBookmarksCaption))
        return;
    visitLog.ToggleBookmarkList(*bookmarkList, *historyList);
    if (layout == Layout::Country && pageLabel)
        visitLog.UpdateMarkRow(pageLabel(), *bookmarkList);
    FocusTitleIfShown(*bookmarkList);
}

void CMarkLists::OnHistoryButton()
{
    if (!bookmarkList || !historyList || !HasRows(*historyList, *bookmarkList, kHistoryCaption))
        return;
    visitLog.ToggleHistoryList(*bookmarkList, *historyList);
    FocusTitleIfShown(*historyList);
}

CMarkLists::Choice CMarkLists::OnBookmarkListSelect()
{
    if (!bookmarkList)
        return {};
    bookmarkList->Hide();
    const int row = bookmarkList->GetCurSel();
    if (row <= kTitleRow)
        return {};

    if (layout == Layout::Country && row == kMarkRowIndex) {
        // After a Clear All (or with no bookmark at all) the list holds only "Bookmarks" and the
        // mark row; entries go in at row 3, below "---Clear All---".
        if (bookmarkList->GetCount() == 2)
            bookmarkList->AddString(Text(kClearAllRow));
        return {Choice::Kind::MarkRow, {}};
    }
    if (row == (layout == Layout::Country ? kCountryClearAllIndex : kClearAllIndex)) {
        ClearBookmarks();
        return {};
    }

    // The row's own record, found by its label: another copy of the program may have rewritten
    // the file since the list was filled, so a position could name another page. A label the
    // file no longer holds is reported as not found.
    const ScreenRef ref = CBookmarkFile(bookmarkFolder).FindEntry(bookmarkList->GetText(row));
    if (!IsOpenable(ref)) {
        ShowBox(Text(kBookmarkNotFoundText), kBookmarkErrorCaption, MbIcon::Stop);
        return {};
    }
    return {Choice::Kind::Open, ref};
}

void CMarkLists::ClearBookmarks()
{
    if (!Confirm(kBookmarksCaption))
        return;
    // The file first: when it cannot be rewritten it still holds every bookmark, and so does the
    // list, and the user learns why. Only the bookmarks the list shows go: one that another copy
    // of the program added since is not the reader's to clear.
    const int firstEntry = layout == Layout::Country ? kCountryFirstEntry : kHomeFirstEntry;
    QStringList shown;
    for (int row = firstEntry; row < bookmarkList->GetCount(); ++row)
        shown.append(bookmarkList->GetText(row));
    CBookmarkFile file(bookmarkFolder);
    if (!shown.isEmpty() && file.RemoveEntries(shown) == RemoveResult::Failed) {
        ShowBookmarkFailure(file.LastFailure());
        return;
    }
    bookmarkList->ResetContent();
    if (layout == Layout::Country) {
        bookmarkList->AddString(Text(kBookmarksRow));
        bookmarkList->AddString(Text(kMarkRow));
    }
    ShowBox(LoadString(id::str::BookmarkCleared), kBookmarksCaption, MbIcon::Information);
}

void CMarkLists::ToggleMark(const ScreenRef& page)
{
    if (!bookmarkList)
        return;
    if (bookmarkList->GetText(kMarkRowIndex).contains(QStringView(kUnmarkWord))) {
        if (!Confirm(kBookmarksCaption))
            return;
        // An absent or empty file is no failure of ours: the usual message then.
        if (!visitLog.RemoveBookmark(page.Label(), *bookmarkList) && visitLog.LastFailure())
            ShowBookmarkFailure(visitLog.LastFailure());
        else
            ShowBox(Text(kPageRemoved), kBookmarksCaption, MbIcon::Information);
    } else {
        if (visitLog.AddBookmark(page, *bookmarkList))
            ShowBox(Text(kPageBookmarked), kBookmarksCaption, MbIcon::Information);
        else
            ShowBookmarkFailure(visitLog.LastFailure());
    }
}

std::optional<ScreenRef> CMarkLists::OnHistoryListSelect()
{
    if (!historyList)
        return std::nullopt;
    historyList->Hide();
    const int row = historyList->GetCurSel();
    if (row <= kTitleRow)
        return std::nullopt;

    if (row == kClearAllIndex) {
        ClearHistory();
        return std::nullopt;
    }

    const std::optional<ScreenRef> entry =
        historyStore ? historyStore->EntryFor(Narrow(historyList->GetText(row))) : std::nullopt;
    if (!entry || !IsOpenable(*entry)) {
        ShowBox(Text(kHistoryNotFoundText), kHistoryErrorCaption, MbIcon::Stop);
        return std::nullopt;
    }
    return entry;
}

void CMarkLists::ClearHistory()
{
    if (!Confirm(kHistoryCaption))
        return;
    historyList->ResetContent();
    if (historyStore)
        historyStore->Clear();
    ShowBox(LoadString(id::str::HistoryCleared), kHistoryCaption, MbIcon::Information);
}

void CMarkLists::InsertMarkRow(CListBox& homeBookmarks)
{
    if (homeBookmarks.GetCount() == 0) {
        homeBookmarks.AddString(Text(kBookmarksRow));
        homeBookmarks.AddString(Text(kMarkRow));
    } else {
        homeBookmarks.InsertString(kMarkRowIndex, Text(kMarkRow));
    }
}

void CMarkLists::CopyFromHome(const CListBox* homeBookmarks, const CListBox* homeHistory)
{
    if (homeBookmarks && bookmarkList)
        visitLog.CopyList(*homeBookmarks, *bookmarkList);
    if (homeHistory && historyList)
        visitLog.CopyList(*homeHistory, *historyList);
    if (bookmarkList)
        bookmarkListRect = bookmarkList->WindowRect();
    if (historyList)
        historyListRect = historyList->WindowRect();
}

void CMarkLists::CopyToHome(CListBox* homeBookmarks, CListBox* homeHistory)
{
    if (bookmarkList) {
        if (bookmarkList->GetCount() < kBookmarkRowsWithEntry)
            bookmarkList->ResetContent();
        else
            bookmarkList->DeleteString(kMarkRowIndex);
        if (homeBookmarks)
            visitLog.CopyList(*bookmarkList, *homeBookmarks);
    }
    if (historyList && homeHistory)
        visitLog.CopyList(*historyList, *homeHistory);
}

void CMarkLists::HideOnPenDown(QPoint p)
{
    const auto hides = [p](const CListBox* list, const QRect& rect) {
        return list && list->IsVisible() && !rect.contains(p) &&
               p.y() <= rect.top() + rect.height();
    };
    if (hides(bookmarkList, bookmarkListRect))
        bookmarkList->Hide();
    else if (hides(historyList, historyListRect))
        historyList->Hide();
}

void CMarkLists::AddHistory(const ScreenRef& ref)
{
    if (historyList && historyStore)
        visitLog.AddHistory(ref, *historyList, *historyStore);
}

void CMarkLists::HideLists()
{
    if (bookmarkList)
        bookmarkList->Hide();
    if (historyList)
        historyList->Hide();
}

bool CMarkLists::HideShownList()
{
    bool shown = false;
    for (CListBox* list : {bookmarkList, historyList}) {
        if (list && list->IsVisible()) {
            list->Hide();
            shown = true;
        }
    }
    return shown;
}

bool CMarkLists::IsOpenable(const ScreenRef& ref) const
{
    return countryList && ref.NamesCountryRow(countryList->GetCount());
}

} // namespace vt
