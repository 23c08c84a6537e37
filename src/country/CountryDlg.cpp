// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "country/CountryDlg.h"

#include "clip/CopyCommands.h"
#include "data/CountryDb.h"
#include "html/HtmlPane.h"
#include "marks/HistoryStore.h"
#include "platform/Paint.h"
#include "platform/System.h"

namespace vt {

namespace {
// String-table numbers of the tool tips.
constexpr int kStrBookmark = 1, kStrHistory = 2, kStrCopy = 3, kStrHelp = 4, kStrHome = 5;
} // namespace

CCountryDlg::CCountryDlg()
    : CDialog(kDialogId), categories(Tree(kTree)), header(*this), marks(CMarkLists::Layout::Country)
{
    marks.SetLists(ListBox(kBookmarkList), ListBox(kHistoryList));
}

CCountryDlg::~CCountryDlg() = default;

// ---- start -----------------------------------------------------------------------------------

void CCountryDlg::SetStartInfo(int index, const QString& name, CListBox& countries,
                               CListBox& homeHistory, CListBox& homeBookmarks)
{
    countryIndex = index;
    countryName = name;
    countryList = &countries;
    homeHistoryList = &homeHistory;
    homeBookmarkList = &homeBookmarks;
    page.SetCountryTitle(countryName);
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
    countryIndex = index;
    countryName = name;
    SetDatabase(database);
    MakeContents();
    PaintAhead();
    preparedIndex = index;
}

bool CCountryDlg::InitScreen()
{
    page.SetCountryTitle(countryName);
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
    header.UpdateFlag(countryIndex);
    CreateMenuBar();
    htmlPane = std::make_unique<CHtmlPane>(*this, kPaneX, kPaneY, kPaneWidth, kPaneHeight);
    // Tree mode shows the pane only when a data screen opens.
    htmlPane->Create(dataMode);
}

// ---- menu bar and modes ----------------------------------------------------------------------

void CCountryDlg::CreateMenuBar()
{
    toolTips = {QString(),
                LoadString(kStrHome),
                LoadString(kStrBookmark),
                LoadString(kStrHistory),
                LoadString(kStrHelp),
                LoadString(kStrHelp)};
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
    toolTips[4] = treeMode ? LoadString(kStrHelp) : LoadString(kStrCopy);
    toolTips[5] = LoadString(kStrHelp);
    const bool loaded = bar.LoadMenuBar(kToolMenuBar) &&
                        bar.LoadToolBar(treeMode ? kTreeToolBar : kDataToolBar) &&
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

void CCountryDlg::ArmModeTimer()
{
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
        dataMode = false;
        ApplyMode();
        ArmModeTimer();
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
    case kCmdCopyWord:
        OnCopyWord();
        break;
    case kCmdCopyDefinition:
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
    if (n.control == kTree) {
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
    header.Draw(dc, countryName);
    header.UpdateFlag(countryIndex);
    HideInputPanelButton();
}

void CCountryDlg::PaintHeader()
{
    header.UpdateFlag(countryIndex);
    Invalidate();
}

} // namespace vt
