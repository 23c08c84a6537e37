// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// The bookmark and history lists of the country screen: what a chosen row asks of this screen,
// that is marking the page on show and opening the page an entry names.
#include "country/CountryDlg.h"

#include "res/Ids.h"

namespace vt {

ScreenRef CCountryDlg::CurrentPageRef()
{
    return page.Opened() ? *page.Opened() : CurrentScreenRef();
}

void CCountryDlg::OnBookmarkListSelect()
{
    const CMarkLists::Choice choice = marks.OnBookmarkListSelect();
    switch (choice.kind) {
    case CMarkLists::Choice::Kind::MarkRow:
        if (!stepper.Name().isEmpty())
            marks.ToggleMark(CurrentPageRef());
        break;
    case CMarkLists::Choice::Kind::Open:
        OpenScreenRef(choice.ref);
        marks.AddHistory(choice.ref);
        break;
    case CMarkLists::Choice::Kind::Nothing:
        break;
    }
}

void CCountryDlg::OnHistoryListSelect()
{
    if (const std::optional<ScreenRef> ref = marks.OnHistoryListSelect()) {
        OpenScreenRef(*ref);
        marks.AddHistory(*ref);
    }
}

void CCountryDlg::OpenScreenRef(const ScreenRef& ref)
{
    if (!marks.IsOpenable(ref))
        return;
    stepper.SetRow(ref.countryIndex());
    PaintHeader();

    if (ref.IsCountryPage()) {
        page.SetCountryTitle(stepper.Name());
        if (dataMode)
            SwitchMode(false);
        // A chosen subcategory gives way to its category (its remembered parent, so the tree's
        // selection rules do nothing more).
        categories.SelectParentOfCurrent();
    } else {
        ComposeFromScreenRef(ref);
        SwitchMode(true);
    }
    // The page on show is the opened record, whatever was shown before the opening.
    page.SetOpened(ref);
}

bool CCountryDlg::OnMarksCommand(int id)
{
    switch (id) {
    case id::cmd::TreeBookmark:
    case id::cmd::DataBookmark:
        marks.OnBookmarkButton([this] { return CurrentPageRef().Label(); });
        return true;
    case id::cmd::TreeHistory:
    case id::cmd::DataHistory:
        marks.OnHistoryButton();
        return true;
    default:
        return false;
    }
}

bool CCountryDlg::OnMarksNotify(const Notification& n)
{
    if (n.code != Notify::SelChange)
        return false;
    if (n.control == id::ctl::BookmarkList) {
        OnBookmarkListSelect();
        return true;
    }
    if (n.control == id::ctl::HistoryList) {
        OnHistoryListSelect();
        return true;
    }
    return false;
}

} // namespace vt
