// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include "data/FactIndex.h"
#include "marks/MarkLists.h"
#include "marks/ScreenRef.h"
#include "platform/Dialog.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vt {

class CCountryDb;
class HistoryStore;

// What the fact search works with; nothing is owned. The lists are those of the screen that
// opens the search (the home screen's, or a country screen's own copies), so a data screen
// opened from the results enters the history that screen shows and hands it back.
struct FactSearchContext
{
    CCountryDb* db = nullptr;
    CFactIndex* index = nullptr; // built here on first use
    HistoryStore* history = nullptr;
    CListBox* countryList = nullptr;
    CListBox* bookmarkList = nullptr;
    CListBox* historyList = nullptr;
};

// The "Search Facts" screen (dialog 480): a text box over the list of every data screen whose
// words the typed words begin, "Country: Subcategory", updated on every change of the text.
// A tap on a row, or Enter, opens that data screen on a country screen (which returns here on
// Escape or ok) and enters it in the history. Up and Down move the selection without opening.
class CFactSearchDlg final : public CDialog
{
public:
    // Rows shown at most; a last row says how many more hits there are.
    static constexpr int kMaxRows = 1000;
    // How much shorter the list is while the input panel is shown (pixels).
    static constexpr int kInputPanelShortening = 80;

    explicit CFactSearchDlg(const FactSearchContext& context);
    ~CFactSearchDlg() override;

    // The rows on show for the current text (tests).
    QStringList Rows() const;
    // The text of row `hit` ("Country: Subcategory").
    QString RowText(const FactHit& hit) const;

protected:
    bool InitScreen() override;
    bool FilterMessage(const Message& msg) override;
    void OnNotify(const Notification& n) override;
    void OnSettingChange() override;

private:
    void OnQueryChanged();
    void MoveSelection(int step);
    void OpenRow(int row);

    FactSearchContext context;
    CMarkLists marks;
    CListBox* results = nullptr;
    std::vector<FactHit> hits;
    QStringList queryWords;
    QStringList categoryNames; // the category of subcategory s at s - 1
    QStringList subcategoryNames;
    int listHeight = 0;
};

} // namespace vt
