// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// Navigation and input of the country screen: the pre-filter with the hardware keys and the pen
// on the header arrows, stepping between countries, and the Home, Help, About and Copy commands.
#include "country/CountryDlg.h"

#include "about/AboutDlg.h"
#include "country/FactSearchDlg.h"
#include "html/HelpDlg.h"
#include "html/HtmlPane.h"

namespace vt {

namespace {
// Menu 151 holds the "Copy" pop-up; its top-left corner goes just above the menu bar.
constexpr int kCopyMenu = 151;
constexpr QPoint kCopyMenuCorner{66, 254};
} // namespace

bool CCountryDlg::FilterMessage(const Message& m)
{
    // Escape closes a dropped-down list, not the screen.
    if (m.id == msg::KeyDown && m.wParam == vk::Escape && marks.HideShownList())
        return true;
    // Any message carrying 37 or 39 steps: the key-down and the key-up of one press, and the
    // posted MsgStepCountry. Only every second one steps, so one press steps once.
    if (m.wParam == vk::Left || m.wParam == vk::Right) {
        if (keyToggle) {
            keyToggle = false;
            return true;
        }
        keyToggle = true;
        StepCountry(m.wParam == vk::Left ? StepDirection::Previous : StepDirection::Next);
        return true;
    }
    // The pane pages on every second call, so the key-down and the key-up page once.
    if (m.wParam == vk::Up) {
        if (dataMode && htmlPane)
            htmlPane->ScrollPageUp();
        return true;
    }
    if (m.wParam == vk::Down) {
        if (dataMode && htmlPane)
            htmlPane->ScrollPageDown();
        return true;
    }

    if (m.id == msg::PenDown)
        marks.HideOnPenDown(m.pt);
    if (const std::optional<int> arrow = header.OnPenMessage(m)) {
        // The posted step reaches the first test above with the toggle clear, so it steps and
        // leaves the toggle set: the next arrow key steps on its key-up.
        keyToggle = false;
        PostMessage(MsgStepCountry, *arrow == kNextArrow ? vk::Right : vk::Left, 0);
    }
    return CDialog::FilterMessage(m);
}

void CCountryDlg::StepCountry(StepDirection direction)
{
    const int arrow = direction == StepDirection::Previous ? kPrevArrow : kNextArrow;
    CControl* arrowControl = Control(arrow);
    const QRect lookRect = arrowControl ? arrowControl->ClientRect() : QRect();
    header.DrawPressedLook(arrow, lookRect);

    const int count = countryList ? countryList->GetCount() : 0;
    if (count > 0) {
        if (direction == StepDirection::Previous)
            countryIndex =
                countryIndex <= 0 || countryIndex >= count ? count - 1 : countryIndex - 1;
        else
            countryIndex = countryIndex >= count - 1 || countryIndex < 0 ? 0 : countryIndex + 1;
        countryName = countryList->GetText(countryIndex);
        PaintHeader();
        page.SetCountryTitle(countryName);
        page.ForgetOpened(); // the country's own page is on show now
        if (dataMode) {
            dataMode = false;
            ApplyMode();
            ArmModeTimer();
        }
        marks.AddHistory(CurrentScreenRef());
    }

    // Drawn again with the arrow's rectangle as it is now: removed.
    header.DrawPressedLook(arrow, arrowControl ? arrowControl->ClientRect() : lookRect);

    // The tree is the same for every country; only its current item goes back to category 1.
    if (CTreeCtrl* tree = categories.Control(); tree && count > 0) {
        if (const TreeItem first = categories.CategoryItem(1))
            tree->SelectItem(first);
    }
}

void CCountryDlg::OnHome()
{
    // Closes from either mode: LeaveOrClose only returns to the tree in data mode.
    dataMode = false;
    LeaveOrClose();
}

void CCountryDlg::OnHelp()
{
    CHelpDlg help;
    help.DoModal();
}

void CCountryDlg::OnAbout()
{
    CAboutDlg about;
    about.DoModal();
}

void CCountryDlg::OnCopyButton()
{
    marks.HideLists();
    // The chosen command reaches OnCommand.
    TrackPopupMenu(kCopyMenu, 0, kCopyMenuCorner);
}

bool CCountryDlg::OnNavCommand(int id)
{
    switch (id) {
    case kCmdHomeTree:
    case kCmdHomeData:
        OnHome();
        return true;
    case kCmdHelpTree:
    case kCmdHelpData:
        OnHelp();
        return true;
    case kCmdAbout:
        OnAbout();
        return true;
    case kCmdCopy:
        OnCopyButton();
        return true;
    case kCmdSearch:
        OnFactSearch();
        return true;
    default:
        return false;
    }
}

bool CCountryDlg::OnNavNotify(const Notification& n)
{
    if (n.code == Notify::Clicked && (n.control == kPrevArrow || n.control == kNextArrow)) {
        header.OnArrowClicked(n.control);
        return true;
    }
    return false;
}

void CCountryDlg::OnFactSearch()
{
    if (!db || !factIndex || !countryList)
        return;
    // The search works on this screen's own lists, which go back to the home screen with them.
    CFactSearchDlg search(FactSearchContext{db, factIndex, historyStore, countryList,
                                            ListBox(kBookmarkList), ListBox(kHistoryList)});
    search.DoModal();
}

} // namespace vt
