// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// Navigation and input of the country screen: the pre-filter with the hardware keys and the pen
// on the header arrows, stepping between countries, and the Home, Help, About and Copy commands.
#include "country/CountryDlg.h"

#include "about/AboutDlg.h"
#include "country/FactSearchDlg.h"
#include "html/HelpDlg.h"
#include "html/HtmlPane.h"
#include "res/Ids.h"

namespace vt {

namespace {
// Menu 151 holds the "Copy" pop-up; its top-left corner goes just above the menu bar.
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
        if (stepper.TakeArrowMessage())
            StepCountry(m.wParam == vk::Left ? CCountryStepper::Direction::Previous
                                             : CCountryStepper::Direction::Next);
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
        stepper.ClearToggle();
        PostMessage(MsgStepCountry, *arrow == id::ctl::NextArrow ? vk::Right : vk::Left, 0);
    }
    return CDialog::FilterMessage(m);
}

void CCountryDlg::StepCountry(CCountryStepper::Direction direction)
{
    const int arrow =
        direction == CCountryStepper::Direction::Previous ? id::ctl::PrevArrow : id::ctl::NextArrow;
    CControl* arrowControl = Control(arrow);
    const QRect lookRect = arrowControl ? arrowControl->ClientRect() : QRect();
    header.DrawPressedLook(arrow, lookRect);

    const bool stepped = stepper.Step(direction);
    if (stepped) {
        PaintHeader();
        page.SetCountryTitle(stepper.Name());
        page.ForgetOpened(); // the country's own page is on show now
        if (dataMode)
            SwitchMode(false);
        marks.AddHistory(CurrentScreenRef());
    }

    // Drawn again with the arrow's rectangle as it is now: removed.
    header.DrawPressedLook(arrow, arrowControl ? arrowControl->ClientRect() : lookRect);

    // The tree is the same for every country; only its current item goes back to category 1.
    if (CTreeCtrl* tree = categories.Control(); tree && stepped) {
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

void CCountryDlg::OnCopyButton()
{
    marks.HideLists();
    // The chosen command reaches OnCommand.
    TrackPopupMenu(id::menu::Copy, 0, kCopyMenuCorner);
}

bool CCountryDlg::OnNavCommand(int id)
{
    switch (id) {
    case id::cmd::TreeHome:
    case id::cmd::DataHome:
        OnHome();
        return true;
    case id::cmd::TreeHelp:
    case id::cmd::DataHelp:
        RunHelpScreen();
        return true;
    case id::cmd::About:
        RunAboutBox();
        return true;
    case id::cmd::DataCopy:
        OnCopyButton();
        return true;
    case id::cmd::SearchFacts:
        OnFactSearch();
        return true;
    default:
        return false;
    }
}

bool CCountryDlg::OnNavNotify(const Notification& n)
{
    if (n.code == Notify::Clicked &&
        (n.control == id::ctl::PrevArrow || n.control == id::ctl::NextArrow)) {
        header.OnArrowClicked(n.control);
        return true;
    }
    return false;
}

void CCountryDlg::OnFactSearch()
{
    if (!db || !factIndex || !stepper.List())
        return;
    // The search works on this screen's own lists, which go back to the home screen with them.
    CFactSearchDlg search(FactSearchContext{db, factIndex, historyStore, stepper.List(),
                                            ListBox(id::ctl::BookmarkList),
                                            ListBox(id::ctl::HistoryList)});
    search.DoModal();
}

} // namespace vt
