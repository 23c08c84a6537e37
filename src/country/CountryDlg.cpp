// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "country/CountryDlg.h"

#include "clip/CopyCommands.h"
#include "data/CountryDb.h"
#include "html/HtmlPane.h"
#include "marks/HistoryStore.h"
#include "platform/Paint.h"
#include "platform/System.h"
#include "res/Ids.h"

namespace vt {

CCountryDlg::CCountryDlg()
    : CDialog(id::dlg::Country), categories(Tree(id::ctl::CategoryTree)), header(*this),
      marks(CMarkLists::Layout::Country)
{
    marks.SetLists(ListBox(id::ctl::BookmarkList), ListBox(id::ctl::HistoryList));
}

CCountryDlg::~CCountryDlg() = default;

// ---- start -----------------------------------------------------------------------------------

void CCountryDlg::SetStartInfo(int index, const QString& name, CListBox& countries,
                               CListBox& homeHistory, CListBox& homeBookmarks)
{
    stepper.Set(index, name);
    stepper.SetList(&countries);
    homeHistoryList = &homeHistory;
    homeBookmarkList = &homeBookmarks;
    page.SetCountryTitle(name);
    marks.SetCountryList(&countries);
    CMarkLists::InsertMarkRow(homeBookmarks);
}

void CCountryDlg::SetDatabase(CCountryDb& database)
{
    db = &database;
    header.SetDatabase(db);
    page.SetDatabase(db);
}

void CCountryDlg::SetHistoryStore(HistoryStore* store)
{
    marks.SetHistoryStore(store);
    historyStore = store;
}

void CCountryDlg::Prepare(int index, const QString& name, CCountryDb& database)
{
    if (preparedIndex || IsRunning())
        return;
    stepper.Set(index, name);
    SetDatabase(database);
    MakeContents();
    PaintAhead();
    preparedIndex = index;
}

bool CCountryDlg::InitScreen()
{
    page.SetCountryTitle(stepper.Name());
    CWaitCursor wait;
    timerFired = false;
    if (!preparedIndex)
        MakeContents();
    ApplyMode();
    // The lists cover the tree and the pane when they are shown.
    for (CListBox* list : {marks.BookmarkList(), marks.HistoryList()}) {
        if (list) {
            list->RaiseToTop();
            list->Hide();
        }
    }
    marks.CopyFromHome(homeBookmarkList, homeHistoryList);
    SetTimer(kTimer, kStartTimerMs);
    return true;
}

void CCountryDlg::MakeContents()
{
    categories.Build(db);
    header.UpdateFlag(stepper.Index());
    CreateMenuBar();
    htmlPane = std::make_unique<CHtmlPane>(*this, kPaneX, kPaneY, kPaneWidth, kPaneHeight);
    // Tree mode shows the pane only when a data screen opens.
    htmlPane->Create(dataMode);
}

// ---- menu bar and modes ----------------------------------------------------------------------

void CCountryDlg::CreateMenuBar()
{
    toolTips = {QString(),
                LoadString(id::str::Home),
                LoadString(id::str::Bookmark),
                LoadString(id::str::History),
                LoadString(id::str::Help),
                LoadString(id::str::Help)};
    // Each step needs the one before it; the screen runs with what could be made.
    if (MenuBar().Create() && LoadMenuBarButtons(!dataMode))
        MenuBar().Show();
}

bool CCountryDlg::LoadMenuBarButtons(bool treeMode)
{
    if (buttonsForTree == treeMode)
        return true;
    CMenuBar& bar = MenuBar();
    bar.RemoveAllButtons();
    toolTips.resize(6);
    toolTips[4] = treeMode ? LoadString(id::str::Help) : LoadString(id::str::Copy);
    toolTips[5] = LoadString(id::str::Help);
    const bool loaded =
        bar.LoadMenuBar(id::menuBar::Tool) &&
        bar.LoadToolBar(treeMode ? id::toolBar::CountryTree : id::toolBar::CountryData) &&
        bar.SetToolTips(toolTips);
    buttonsForTree = loaded ? std::optional<bool>(treeMode) : std::nullopt;
    return loaded;
}

void CCountryDlg::ApplyMode()
{
    LoadMenuBarButtons(!dataMode);
    CHtmlView* view = htmlPane ? htmlPane->View() : nullptr;
    CTreeCtrl* tree = categories.Control();
    // The keyboard focus follows the mode between the tree and the pane, so a desktop keyboard
    // goes on where the user is.
    if (dataMode) {
        if (htmlPane)
            htmlPane->SetContents(page.Html());
        MarkMatch();
        if (view)
            view->Show();
        if (tree) {
            if (view && tree->HasFocus())
                view->SetFocus();
            tree->Hide();
            tree->Enable(false);
        }
    } else {
        const bool paneHadFocus = view && view->HasFocus();
        if (view)
            view->Hide();
        if (tree) {
            tree->Show();
            tree->Enable(true);
            if (paneHadFocus)
                tree->SetFocus();
        }
    }
    HideInputPanelButton();
}

void CCountryDlg::SwitchMode(bool data)
{
    dataMode = data;
    ApplyMode();
    SetTimer(kTimer, kModeTimerMs);
}

void CCountryDlg::HideInputPanelButton()
{
    MenuBar().HideInputPanelButton();
}

void CCountryDlg::LeaveOrClose()
{
    // The run ends only when the current handler returns: an ok that arrives before that (a
    // double tap) would trim the bookmark list and copy the lists back a second time.
    if (closing)
        return;
    if (dataMode && matchWords.isEmpty()) {
        SwitchMode(false);
        return;
    }
    categories.Release();
    htmlPane.reset();
    marks.CopyToHome(homeBookmarkList, homeHistoryList);
    closing = true;
    EndDialog(IDOK);
}

// ---- dispatch --------------------------------------------------------------------------------

// Commands: the tool buttons of both tool bars (kCmd...), the Tool menu and the copy pop-up.
// Each handler lives with its concern (navigation, bookmark and history lists, copying).
void CCountryDlg::OnCommand(int id)
{
    if (OnNavCommand(id) || OnMarksCommand(id))
        return;
    switch (id) {
    case id::cmd::CopyWord:
        OnCopyWord();
        break;
    case id::cmd::CopyDefinition:
        OnCopyDefinition();
        break;
    default:
        break;
    }
}

void CCountryDlg::OnCopyWord()
{
    if (htmlPane)
        CopySelectedWord(*htmlPane);
}

void CCountryDlg::OnCopyDefinition()
{
    if (htmlPane)
        CopyDefinition(*htmlPane);
}

void CCountryDlg::OnNotify(const Notification& n)
{
    if (OnNavNotify(n) || OnMarksNotify(n))
        return;
    if (n.control == id::ctl::CategoryTree) {
        switch (n.code) {
        case Notify::TreeSelChanged:
            OnTreeSelChanged();
            break;
        case Notify::TreeItemExpanded:
            OnTreeItemExpanded();
            break;
        case Notify::TreeReturn:
            OnTreeReturn();
            break;
        default:
            // A tap on the tree (TreeClick) only acknowledges; the change of the current item
            // does the work.
            break;
        }
    }
}

// ---- timer 1 and painting ---------------------------------------------------------------------

void CCountryDlg::OnTimer(int id)
{
    if (id != kTimer)
        return;
    if (timerFired)
        KillTimer(kTimer);
    HideInputPanelButton();
    timerFired = true;
}

void CCountryDlg::OnPaint(CPaintDC& dc)
{
    header.Draw(dc, stepper.Name());
    header.UpdateFlag(stepper.Index());
    HideInputPanelButton();
}

void CCountryDlg::PaintHeader()
{
    header.UpdateFlag(stepper.Index());
    Invalidate();
}

} // namespace vt
