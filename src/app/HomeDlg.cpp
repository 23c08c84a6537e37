// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "app/HomeDlg.h"

#include "about/AboutDlg.h"
#include "country/CountryDlg.h"
#include "country/FactSearchDlg.h"
#include "data/DataFiles.h"
#include "html/HelpDlg.h"
#include "res/Ids.h"

#include <QWidget>

namespace vt {

namespace {

// Tool tips: the menu button's (empty), then Bookmark, History and Help from the string table.
constexpr int kToolTipStrings[] = {id::str::Bookmark, id::str::History, id::str::Help};

// The band behind "Find": red 255, green 255, blue 15.
constexpr QColor kFindBandColour{255, 255, 15};

} // namespace

CHomeDlg::CHomeDlg(CDialog* parent)
    : CDialog(id::dlg::Home, parent), appIcon(LoadIcon(id::img::AppIcon)),
      marks(CMarkLists::Layout::Home)
{
    toolTips.append(QString());
    for (const int id : kToolTipStrings)
        toolTips.append(LoadString(id).left(255));
}

CHomeDlg::~CHomeDlg() = default;

void CHomeDlg::DataExchange()
{
    historyList = ListBox(id::ctl::HistoryList);
    bookmarkList = ListBox(id::ctl::BookmarkList);
    countryList = ListBox(id::ctl::CountryList);
    marks.SetLists(bookmarkList, historyList);
    marks.SetCountryList(countryList);
    marks.SetHistoryStore(&historyStore);
    if (CEdit* search = Edit(id::ctl::SearchBox))
        searchText = search->GetText();
}

bool CHomeDlg::InitScreen()
{
    CDialog::InitScreen();
    DataExchange();
    CreateMenuBar();

    SetIcon(appIcon);
    BeginWaitCursor();

    OpenFailure failure = OpenFailure::None;
    countryCount = countryDb.Open(&failure);
    if (countryCount == 0) {
        EndWaitCursor();
        ReportOpenFailure(failure);
        EndDialog(kDatabaseFailed);
        return false;
    }

    for (const QString& name : countryDb.ReadCountryNames())
        countryList->AddString(name);
    countryList->SetCurSel(-1);

    bookmarkList->RaiseToTop();
    historyList->RaiseToTop();
    marks.VisitLog().LoadBookmarks(*bookmarkList);
    bookmarkList->Hide();
    historyList->Hide();
    marks.ReportOtherBookmarkFile();

    const QRect listRect = countryList->WindowRect();
    listWidth = listRect.width();
    listHeight = listRect.height();
    countryListWindow = countryList;

    historyList->SetHorizontalExtent(kHistoryExtent);
    EndWaitCursor();
    SetTimer(kPreloadTimer, kPreloadDelayMs);
    return true;
}

void CHomeDlg::OnTimer(int id)
{
    if (id == kPreloadTimer) {
        KillTimer(id);
        PreloadFont(FontSpec{CCountryDlg::kNameFontHeight});
    } else if (id == kPrepareTimer) {
        KillTimer(id);
        PrepareCountryScreen();
    }
}

void CHomeDlg::PrepareCountryScreen()
{
    const int row = countryList ? countryList->GetCurSel() : -1;
    if (row < 0 || !IsInFront() || (preparedCountry && preparedCountry->PreparedIndex() == row))
        return;
    preparedCountry.reset(); // the screen made before goes first: never two held at once
    preparedCountry = std::make_unique<CCountryDlg>();
    preparedCountry->Prepare(row, CountryName(row), countryDb);
}

void CHomeDlg::ReportOpenFailure(OpenFailure failure)
{
    if (failure == OpenFailure::CannotOpen) {
        MessageBox(QStringLiteral("Database for Country information is missing. Please install the "
                                  "application again."),
                   Caption(), MbButtons::Ok, MbIcon::None);
        return;
    }
    messageText = LoadString(id::str::CountryDbMissing);
    MessageBox(messageText, QStringLiteral("Corrupt Installed file"), MbButtons::Ok, MbIcon::Stop);
}

bool CHomeDlg::CreateMenuBar()
{
    CMenuBar& bar = MenuBar();
    return bar.Create() && bar.LoadMenuBar(id::menuBar::Tool) &&
           bar.LoadToolBar(id::toolBar::Home) && bar.SetToolTips(toolTips) && bar.Show();
}

void CHomeDlg::OnPaint(CPaintDC& dc)
{
    PaintFindBand(dc);
}

void CHomeDlg::PaintFindBand(CPaintDC& dc)
{
    const CEdit* search = Edit(id::ctl::SearchBox);
    if (!search)
        return;
    const int h = search->ClientRect().height();
    // Rectangles here are [left, right) x [top, bottom).
    dc.FillRect(QRect(QPoint(0, 2), QPoint(kDisplayWidth - 1, h + 12 - 1)), kFindBandColour);
    dc.Line(QPoint(0, h + 16), QPoint(kDisplayWidth, h + 16));
    dc.DrawText(QRect(QPoint(4, 9), QPoint(kDisplayWidth - 1, h + 12 - 1)), QStringLiteral("Find"));
}

void CHomeDlg::OnSearchChanged()
{
    DataExchange();
    // Starting after row 0 and wrapping: row 0 is looked at last. The names were widened to
    // letters with combining marks (NFD); typed text comes composed, so it is decomposed alike.
    countryList->SelectString(0, searchText.normalized(QString::NormalizationForm_D));
}

bool CHomeDlg::FilterMessage(const Message& msg)
{
    const bool isKey = msg.id == msg::KeyDown || msg.id == msg::KeyUp;
    // Escape closes a dropped-down list, not the screen (which would end the program).
    if (msg.id == msg::KeyDown && msg.wParam == vk::Escape && marks.HideShownList())
        return true;
    const bool listDropped =
        (bookmarkList && bookmarkList->IsVisible()) || (historyList && historyList->IsVisible());
    if (isKey && (msg.wParam == vk::Up || msg.wParam == vk::Down) && !listDropped && countryList) {
        // A press and its release make two messages; the list moves by one row per pair.
        if (keyToggle) {
            keyToggle = 0;
        } else {
            const int step = msg.wParam == vk::Up ? -1 : 1;
            countryList->SetTopIndex(std::max(0, countryList->GetTopIndex() + step));
            keyToggle = 1;
        }
    } else if (isKey && msg.wParam == vk::Enter) {
        // Not handled, and kept from the dialog's own key handling: Enter never ends this screen.
        return false;
    } else if (msg.id == msg::PenDown && msg.pt.y() < kListDismissBand) {
        marks.HideLists();
    }
    if (msg.id == msg::PenDown && !listDropped && countryList &&
        countryList->WindowRect().contains(msg.pt))
        SetTimer(kPrepareTimer, kPrepareDelayMs);
    return CDialog::FilterMessage(msg);
}

void CHomeDlg::OnSettingChange()
{
    inputPanelShown = Device::Instance().IsInputPanelShown();
    if (!countryListWindow)
        return;
    countryListWindow->Resize(listWidth,
                              inputPanelShown ? listHeight - kInputPanelShortening : listHeight);
    countryListWindow->Show();
}

void CHomeDlg::OnCountryListFocus()
{
    marks.HideLists();
}

QString CHomeDlg::CountryName(int row) const
{
    // The whole row, as the country screen reads it when it steps or opens a reference: a name
    // cut here would give the same page a second label.
    return countryList->GetText(row);
}

void CHomeDlg::OnCountryChosen()
{
    const int row = countryList->GetCurSel();
    if (row < 0)
        return;
    const QString name = CountryName(row);
    const ScreenRef ref = ScreenRef::CountryPage(countryDb.CountryCode(row + 1), name, row);
    marks.AddHistory(ref);
    OpenCountryScreen(row, name);
}

void CHomeDlg::OpenCountryScreen(int row, const QString& name)
{
    KillTimer(kPrepareTimer);
    std::unique_ptr<CCountryDlg> country = std::move(preparedCountry);
    if (!country || country->PreparedIndex() != row)
        country = std::make_unique<CCountryDlg>();
    country->SetStartInfo(row, name, *countryList, *historyList, *bookmarkList);
    country->SetDatabase(countryDb);
    country->SetHistoryStore(&historyStore);
    country->SetFactIndex(&factIndex);
    country->DoModal();
}

void CHomeDlg::OpenCountryScreenAt(int row, const QString& name, const ScreenRef& ref)
{
    CCountryDlg country;
    country.SetStartInfo(row, name, *countryList, *historyList, *bookmarkList);
    country.SetDatabase(countryDb);
    country.SetHistoryStore(&historyStore);
    country.SetFactIndex(&factIndex);
    if (!ref.IsCountryPage())
        country.StartOnDataScreen(ref);
    country.DoModal();
}

void CHomeDlg::OnFactSearch()
{
    marks.HideLists();
    CFactSearchDlg search(FactSearchContext{&countryDb, &factIndex, &historyStore, countryList,
                                            bookmarkList, historyList});
    search.DoModal();
}

void CHomeDlg::OnBookmarkListSelect()
{
    const CMarkLists::Choice choice = marks.OnBookmarkListSelect();
    if (choice.kind != CMarkLists::Choice::Kind::Open)
        return;
    const QString name = CountryName(choice.ref.countryIndex());
    marks.AddHistory(choice.ref);
    OpenCountryScreenAt(choice.ref.countryIndex(), name, choice.ref);
}

void CHomeDlg::OnHistoryListSelect()
{
    const std::optional<ScreenRef> ref = marks.OnHistoryListSelect();
    if (!ref)
        return;
    const QString name = CountryName(ref->countryIndex());
    marks.AddHistory(*ref);
    OpenCountryScreenAt(ref->countryIndex(), name, *ref);
}

void CHomeDlg::OnCommand(int id)
{
    switch (id) {
    case id::cmd::SearchFacts:
        OnFactSearch();
        break;
    case id::cmd::HomeBookmark:
        marks.OnBookmarkButton();
        break;
    case id::cmd::HomeHistory:
        marks.OnHistoryButton();
        break;
    case id::cmd::HomeHelp:
        RunHelpScreen();
        break;
    case id::cmd::About:
        RunAboutBox();
        break;
    default:
        break;
    }
}

void CHomeDlg::OnNotify(const Notification& n)
{
    switch (n.control) {
    case id::ctl::SearchBox:
        if (n.code == Notify::Change)
            OnSearchChanged();
        break;
    case id::ctl::CountryList:
        if (n.code == Notify::SelChange)
            OnCountryChosen();
        else if (n.code == Notify::SetFocus)
            OnCountryListFocus();
        break;
    case id::ctl::BookmarkList:
        if (n.code == Notify::SelChange)
            OnBookmarkListSelect();
        break;
    case id::ctl::HistoryList:
        if (n.code == Notify::SelChange)
            OnHistoryListSelect();
        break;
    default:
        break;
    }
}

} // namespace vt
