// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include "marks/ScreenRef.h"
#include "marks/VisitLog.h"
#include "platform/MessageBox.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

namespace vt {

class CListBox;
class HistoryStore;

// The bookmark list (1023) and the history list (1025) of a main screen: the Bookmark and
// History buttons, the choice of a row, the message boxes of both lists (their string-table texts
// go through messageText) and the Clear All of each. The screen opens what a chosen entry names
// and records the visit through AddHistory, in its own order.
//
// The lists, the country list that entries are checked against and the history store are not
// owned; until they are set, the handlers do nothing.
class CMarkLists final
{
public:
    // Row layouts (see VisitLog.h): the country screen's bookmark list carries the mark row.
    enum class Layout
    {
        Home,
        Country
    };

    // What a chosen bookmark row leaves to the screen.
    struct Choice
    {
        enum class Kind
        {
            Nothing,
            MarkRow,
            Open
        };
        Kind kind = Kind::Nothing;
        ScreenRef ref; // Open: the record to open, already checked with IsOpenable
    };

    explicit CMarkLists(Layout layout);
    CMarkLists(const CMarkLists&) = delete;
    CMarkLists& operator=(const CMarkLists&) = delete;

    void SetLists(CListBox* bookmarks, CListBox* history);
    void SetCountryList(const CListBox* countries) { countryList = countries; }
    void SetHistoryStore(HistoryStore* store) { historyStore = store; }

    CListBox* BookmarkList() const { return bookmarkList; }
    CListBox* HistoryList() const { return historyList; }
    HistoryStore* Store() const { return historyStore; }
    const QString& BookmarkFolder() const { return bookmarkFolder; }
    CVisitLog& VisitLog() { return visitLog; }

    // The Bookmark button: "No entries." for a list without rows, otherwise the list drops down
    // or hides again. On the country layout `pageLabel` gives the label of the page on show for
    // the mark row; it is asked only when the list has rows.
    void OnBookmarkButton(const std::function<QString()>& pageLabel = {});
    void OnHistoryButton();

    // A row of the bookmark list was chosen: the list hides; Clear All and a row that cannot be
    // read are handled here; the mark row and a readable entry are left to the screen.
    Choice OnBookmarkListSelect();
    // A row of the history list was chosen: the list hides; Clear All and a row without a store
    // entry are handled here. The entry to open, when there is one.
    std::optional<ScreenRef> OnHistoryListSelect();

    // The mark row was chosen on a page with a country: removes `page` from the bookmarks after
    // "Are you sure?" when the row says "Unmark", bookmarks it otherwise.
    void ToggleMark(const ScreenRef& page);

    // ---- the country screen's lists, which start as copies of the home screen's ----------
    // Puts the mark row into the home bookmark list, before the country screen opens.
    static void InsertMarkRow(CListBox& homeBookmarks);
    // Copies the home screen's rows (lists that are given) into this screen's lists and
    // remembers where the lists lie on the display (HideOnPenDown).
    void CopyFromHome(const CListBox* homeBookmarks, const CListBox* homeHistory);
    // Copies the rows back when the screen closes; the fixed rows of a bookmark list without
    // entries, and the mark row, do not go back.
    void CopyToHome(CListBox* homeBookmarks, CListBox* homeHistory);
    // A pen-down at `displayPoint` outside the shown list hides it, unless it lies below the
    // list's bottom edge (on the menu bar, whose tool button toggles the list).
    void HideOnPenDown(QPoint displayPoint);

    // Records a visit in the history list and the store.
    void AddHistory(const ScreenRef& ref);
    void HideLists();
    // The cancel key with a list dropped down: the list hides, as an open menu closes, and
    // nothing else happens. False when neither list was shown.
    bool HideShownList();
    // When the user data folder's bookmark file is used while an earlier one lies beside the
    // program (see ChooseBookmarkPlace), a message box names the file used and the one left as
    // it is.
    void ReportOtherBookmarkFile();
    // `ref` names a row of the country list.
    bool IsOpenable(const ScreenRef& ref) const;

private:
    void ShowBox(const QString& text, const char16_t* caption, MbIcon icon);
    bool Confirm(const char16_t* caption); // "Are you sure?"; true for OK
    void ShowBookmarkFailure(const std::optional<BookmarkFailure>& failure);
    // "No entries." under `caption` for a list without rows, the other list hidden; false then.
    bool HasRows(CListBox& list, CListBox& other, const char16_t* caption);
    // A list just dropped down gets the input focus with its title row selected.
    void FocusTitleIfShown(CListBox& list);
    void ClearBookmarks();
    void ClearHistory();

    const Layout layout;
    QString otherBookmarkFile; // a bookmark file left beside the program and not used
    QString bookmarkFolder;    // where "bookmark.dat" lives
    CVisitLog visitLog;
    CListBox* bookmarkList = nullptr;
    CListBox* historyList = nullptr;
    const CListBox* countryList = nullptr;
    HistoryStore* historyStore = nullptr;
    QString messageText; // the text of the message box last shown
    // Where the lists lie, in display coordinates, taken by CopyFromHome.
    QRect bookmarkListRect;
    QRect historyListRect;
};

} // namespace vt
