// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include "country/CategoryTree.h"
#include "country/CountryHeader.h"
#include "country/CountryStepper.h"
#include "country/DataScreen.h"
#include "marks/MarkLists.h"
#include "marks/ScreenRef.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vt {

class CCountryDb;
class CFactIndex;
class CHtmlPane;
class HistoryStore;

// The country screen (dialog 129): a header with the flag, the name and two arrows, and below it
// either the category tree (tree mode) or one data screen in an HTML pane (data mode).
//
// The home screen opens it so:
//   CCountryDlg dlg;
//   dlg.SetStartInfo(row, name, countryList, historyList, bookmarkList);
//   dlg.SetDatabase(db);
//   dlg.SetHistoryStore(&historyStore);
//   if (opening a data screen) dlg.StartOnDataScreen(ref);
//   dlg.DoModal();  // always IDOK; the lists have been copied back by then
class CCountryDlg final : public CDialog
{
public:
    // Largest flag read; a larger bitmap in a flags file shows no flag (flags are 23 pixels
    // high and 19 to 42 wide in the sample). A flag larger than the header's flag box is shown
    // scaled down (CCountryHeader::FlagBox).
    static constexpr QSize kLargestFlag{64, 32};

    // Timer 1 hides the input-panel button again after the shell showed it.
    static constexpr int kTimer = 1;
    static constexpr int kStartTimerMs = 1000;
    static constexpr int kModeTimerMs = 1;

    // Fixed pixel geometry in client coordinates.
    static constexpr QRect kHeaderBox{QPoint(2, 2), QPoint(237, 39)}; // (2, 2) to (238, 40)
    static constexpr int kPaneX = 2, kPaneY = 42, kPaneWidth = 236, kPaneHeight = 224;
    static constexpr int kNameFontHeight = 18;
    static constexpr int kNameMaxChars = 17; // longer names: 17 characters and "..."

    CCountryDlg();
    ~CCountryDlg() override;

    // ---- start, called by the home screen before DoModal ----------------------------------------
    // Stores the country and the home screen's lists (not owned; they outlive this screen) and
    // puts the mark row into the home bookmark list.
    void SetStartInfo(int countryIndex, const QString& countryName, CListBox& countryList,
                      CListBox& homeHistoryList, CListBox& homeBookmarkList);
    void SetDatabase(CCountryDb& db);
    void SetHistoryStore(HistoryStore* store);
    // The fact index "Search Facts" uses (not owned; built on first use); without one the
    // command does nothing.
    void SetFactIndex(CFactIndex* index) { factIndex = index; }
    // Opened from the fact search, with its folded query words: the data screen it starts on
    // marks and scrolls to the first word one of `words` begins (in the record, else in the
    // title), and leaving data mode (Escape, ok) closes the screen, back to the results.
    void ShowMatch(const QStringList& words) { matchWords = words; }
    // Made ahead, before SetStartInfo: what the screen shows of country `index` named `name`,
    // read from `database` (the tree, the flag, the menu bar's buttons and the page pane), and
    // painted once out of sight; none of it visible before DoModal, which then has only to show
    // it. SetStartInfo must name the same country, and the screen starts on its tree.
    void Prepare(int index, const QString& name, CCountryDb& database);
    // The country Prepare made the screen for; none when it was not made ahead.
    std::optional<int> PreparedIndex() const { return preparedIndex; }
    // Presets data mode (with ComposeFromScreenRef) so that the screen starts on a data screen.
    void SetDataMode(bool on) { dataMode = on; }
    // Both at once: data mode and the data screen `ref` names.
    void StartOnDataScreen(const ScreenRef& ref)
    {
        SetDataMode(true);
        ComposeFromScreenRef(ref);
    }

    // ---- data screens ---------------------------------------------------------------------------
    // The data screen of subcategory `subcategory` (1-based) for the current country; sets
    // the page's title, record and HTML. Leaves the mode alone.
    void ComposeDataScreen(const QString& categoryName, const QString& subcategoryName,
                           int subcategory);
    // The data screen a bookmark or history entry names; sets the page's record and HTML.
    // Leaves the country and the mode alone.
    void ComposeFromScreenRef(const ScreenRef& ref);
    // What the screen shows, as stored in the history and in bookmarks. Sets recordOffset to -1
    // while the country's own screen (its tree) is current.
    ScreenRef CurrentScreenRef();

    // ---- state, for the other parts of the screen and for tests ---------------------------------
    bool IsDataMode() const { return dataMode; }
    int CountryIndex() const { return stepper.Index(); }
    const QString& CountryName() const { return stepper.Name(); }
    // The page on show: its title, HTML and record.
    const CDataScreen& Page() const { return page; }
    // The category tree.
    const CCategoryTree& Categories() const { return categories; }
    CHtmlPane* HtmlPane() const { return htmlPane.get(); }
    bool TimerFired() const { return timerFired; }
    // The flag, the name and the pen on the arrows.
    const CCountryHeader& Header() const { return header; }

    // ---- navigation and input (CountryDlgNav.cpp) -----------------------------------------------
    // Private messages of the screen: a step posted by a pen-up on an arrow (wParam 37 previous,
    // 39 next), and the pen gone down on an arrow (shows the pressed look).
    static constexpr unsigned MsgStepCountry = msg::App + 1;
    static constexpr unsigned MsgArrowDown = msg::App + 4;
    // Flips on every message carrying 37 or 39; only every second one steps.
    bool KeyToggle() const { return stepper.Toggle(); }

    // ---- bookmark and history lists (CountryDlgMarks.cpp) ---------------------------------------
    // The page on show, as the mark row and the bookmarks name it: the record last opened from a
    // list (or by the home screen before the run) until a subcategory is chosen or the country
    // is stepped; otherwise CurrentScreenRef.
    ScreenRef CurrentPageRef();

protected:
    bool InitScreen() override;
    void OnOK() override { LeaveOrClose(); }
    void OnCommand(int id) override;
    void OnNotify(const Notification& n) override;
    void OnTimer(int id) override;
    void OnPaint(CPaintDC& dc) override;
    bool FilterMessage(const Message& m) override; // CountryDlgNav.cpp

private:
    // ---- screen, modes (CountryDlg.cpp) ---------------------------------------------------------
    // The parts InitScreen shows: the tree, the flag, the menu bar and the page pane.
    void MakeContents();
    void CreateMenuBar();
    // Puts the buttons of tree mode or data mode on the menu bar, unless they are there already.
    bool LoadMenuBarButtons(bool treeMode);
    void ApplyMode();
    // Enters data mode (`data`) or tree mode: applies it and arms the mode timer.
    void SwitchMode(bool data);
    void LeaveOrClose();
    // Shows the current country's name and flag: sets the flag and repaints the header.
    void PaintHeader();
    void HideInputPanelButton();

    // ---- category tree (CountryDlgTree.cpp) -----------------------------------------------------
    void OnTreeSelChanged();
    // Enter or Space on the tree: its current item is chosen again (the first category when
    // none is current).
    void OnTreeReturn();
    void OnTreeItemExpanded();
    void ChooseLeaf(TreeItem leaf); // a subcategory opens its data screen; "Map" the map
    void ShowMap();                 // the map viewer for the current country

    // ---- navigation and input (CountryDlgNav.cpp) -----------------------------------------------
    bool OnNavCommand(int id);               // Home, Help, About, Copy; false for the others
    bool OnNavNotify(const Notification& n); // the pen down on an arrow
    // Steps to the previous or next country and shows its own page (its tree).
    void StepCountry(CCountryStepper::Direction direction);
    void OnHome();
    void OnCopyButton();
    void OnFactSearch();

    // ---- bookmark and history lists (CountryDlgMarks.cpp) ---------------------------------------
    bool OnMarksCommand(int id);               // the Bookmark and History buttons
    bool OnMarksNotify(const Notification& n); // a row chosen in list 1023 or 1025
    void OnBookmarkListSelect();
    void OnHistoryListSelect();
    void OpenScreenRef(const ScreenRef& ref);

    // The first match of matchWords on the page on show, selected (CountryDlgPage.cpp).
    void MarkMatch();

    // ---- Copy pop-up items: the data screen to the clipboard (CountryDlg.cpp) -------------------
    void OnCopyWord();       // 32805 "Copy Selected Word"
    void OnCopyDefinition(); // 32831 "Copy Definition"

    // ---- collaborators, one job each (bound to the dialog's controls at construction) -----------
    CCategoryTree categories; // 1006
    CCountryHeader header;    // the flag, the name, the pen on the arrows
    CDataScreen page;         // title, HTML and record of what is shown
    CMarkLists marks;         // the lists, their messages, Clear All, the visits
    CCountryStepper stepper;  // the country on show, its row of the home screen's country list

    // ---- from the home screen (not owned) -------------------------------------------------------
    CListBox* homeHistoryList = nullptr;
    CListBox* homeBookmarkList = nullptr;
    CCountryDb* db = nullptr;
    HistoryStore* historyStore = nullptr;
    CFactIndex* factIndex = nullptr;
    QStringList matchWords; // from the fact search; empty when not opened by it

    // ---- owned ----------------------------------------------------------------------------------
    std::unique_ptr<CHtmlPane> htmlPane;
    QStringList toolTips;               // six entries: the Tool button, then the tool buttons
    std::optional<bool> buttonsForTree; // which buttons the menu bar holds, when loaded
    std::optional<int> preparedIndex;   // the country Prepare made the contents for

    // ---- current screen -------------------------------------------------------------------------
    bool dataMode = false;
    bool closing =
        false; // LeaveOrClose has ended the run; a second ok before it returns is ignored

    // ---- timer 1 --------------------------------------------------------------------------------
    bool timerFired = false;
};

} // namespace vt
