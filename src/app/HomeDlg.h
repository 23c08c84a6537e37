// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include "data/CountryDb.h"
#include "data/FactIndex.h"
#include "marks/HistoryStore.h"
#include "marks/MarkLists.h"
#include "marks/ScreenRef.h"
#include "platform/Platform.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

namespace vt {

class CCountryDlg;

// The home screen (dialog 102): the "Find" box over the list of every country in database
// order, the Tool menu and the Bookmark, History and Help tool buttons. It lives for the whole
// run and owns what outlives every country screen: the open country database, the history store
// and the two drop-down lists.
class CHomeDlg final : public CDialog
{
public:
    // Pen-downs above this display y (pixels) hide the drop-down lists.
    static constexpr int kListDismissBand = 100;
    // How much shorter the country list is while the input panel is shown (pixels).
    static constexpr int kInputPanelShortening = 80;
    // The history list scrolls sideways over this many pixels from the start.
    static constexpr int kHistoryExtent = 100;

    // Result of the modal run when the country database could not be opened.
    static constexpr int kDatabaseFailed = 1;

    explicit CHomeDlg(CDialog* parent = nullptr);
    ~CHomeDlg() override;

    // The country screen for list row `row` (the 0-based country index), named `name` as the
    // list shows it; runs it modally and returns when it closed.
    void OpenCountryScreen(int row, const QString& name);
    // The same, opened on the bookmark or history entry `ref`: a data screen starts in data mode
    // showing that record; a country page opens like OpenCountryScreen.
    void OpenCountryScreenAt(int row, const QString& name, const ScreenRef& ref);

    int CountryCount() const { return countryCount; }
    const HistoryStore& History() const { return historyStore; }
    const QString& BookmarkFolder() const { return marks.BookmarkFolder(); }

protected:
    bool InitScreen() override;
    bool FilterMessage(const Message& msg) override;
    void OnCommand(int id) override;
    void OnNotify(const Notification& n) override;
    void OnPaint(CPaintDC& dc) override;
    void OnSettingChange() override;
    void OnTimer(int id) override;

private:
    // Binds the list controls and reads the search box's text into searchText.
    void DataExchange();
    bool CreateMenuBar();
    void PaintFindBand(CPaintDC& dc);
    void ReportOpenFailure(OpenFailure failure);

    void OnSearchChanged();
    void OnCountryListFocus();
    void OnCountryChosen();
    void OnFactSearch();
    // A chosen bookmark or history entry is recorded as a visit, then opens a country screen on
    // it.
    void OnBookmarkListSelect();
    void OnHistoryListSelect();
    // The whole country-list text of row `row`.
    QString CountryName(int row) const;

    // Once the home screen is up, timer 1 loads the country screen's name font, which its first
    // paint does not need, so that the first country opened does not wait for it.
    static constexpr int kPreloadTimer = 1;
    static constexpr int kPreloadDelayMs = 100;
    // A tap on a country row opens its screen when the pen is lifted. Timer 2, started when the
    // pen goes down on the list, makes that screen while the pen is still down (after the
    // pressed row has been drawn); the lift then only shows it.
    static constexpr int kPrepareTimer = 2;
    static constexpr int kPrepareDelayMs = 10;
    void PrepareCountryScreen();

    CListBox* historyList = nullptr;
    CListBox* bookmarkList = nullptr;
    CListBox* countryList = nullptr;
    QString searchText;
    QImage appIcon;
    CCountryDb countryDb;
    CFactIndex factIndex; // built by the first search
    CMarkLists marks;     // the bookmark and history lists' handlers
    QString messageText;
    int countryCount = 0;
    int keyToggle = 0;
    QStringList toolTips;
    bool inputPanelShown = false;
    int listWidth = 0;
    int listHeight = 0;
    CControl* countryListWindow = nullptr;
    HistoryStore historyStore;
    std::unique_ptr<CCountryDlg> preparedCountry; // made by timer 2, for the row pressed
};

} // namespace vt
