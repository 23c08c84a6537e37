// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "country/FactSearchDlg.h"

#include "country/CountryDlg.h"
#include "country/DataScreen.h"
#include "data/CountryDb.h"
#include "platform/Device.h"
#include "platform/System.h"
#include "res/Ids.h"

namespace vt {

CFactSearchDlg::CFactSearchDlg(const FactSearchContext& c)
    : CDialog(id::dlg::FactSearch), context(c), marks(CMarkLists::Layout::Home)
{
    marks.SetLists(context.bookmarkList, context.historyList);
    marks.SetCountryList(context.countryList);
    marks.SetHistoryStore(context.history);
}

CFactSearchDlg::~CFactSearchDlg() = default;

bool CFactSearchDlg::InitScreen()
{
    CDialog::InitScreen();
    results = ListBox(id::ctl::FactResults);
    if (results)
        listHeight = results->WindowRect().height();
    CMenuBar& bar = MenuBar();
    if (bar.Create())
        bar.Show();
    if (context.db) {
        if (context.index && !context.index->IsBuilt()) {
            CWaitCursor wait;
            context.index->Build(*context.db);
        }
        for (const TreeCategory& category : context.db->ReadTree()) {
            for (const QString& name : category.subcategoryNames) {
                subcategoryNames.append(name);
                categoryNames.append(category.name);
            }
        }
    }
    return true;
}

QString CFactSearchDlg::RowText(const FactHit& hit) const
{
    const QString country =
        context.countryList ? context.countryList->GetText(hit.country - 1) : QString();
    const QString sub = hit.subcategory <= subcategoryNames.size()
                            ? subcategoryNames[hit.subcategory - 1]
                            : QString();
    return country + QStringLiteral(": ") + sub;
}

QStringList CFactSearchDlg::Rows() const
{
    QStringList rows;
    for (int i = 0, n = results ? results->GetCount() : 0; i < n; ++i)
        rows.append(results->GetText(i));
    return rows;
}

void CFactSearchDlg::OnQueryChanged()
{
    const CEdit* box = Edit(id::ctl::FactQuery);
    if (!results || !box || !context.index)
        return;
    const QString query = box->GetText();
    queryWords = fact::QueryWords(query);
    hits = context.index->Find(query);
    results->ResetContent();
    const int shown = std::min<int>(int(hits.size()), kMaxRows);
    for (int i = 0; i < shown; ++i)
        results->AddString(RowText(hits[std::size_t(i)]));
    if (int(hits.size()) > shown)
        results->AddString(QStringLiteral("(%1 more)").arg(int(hits.size()) - shown));
    results->SetCurSel(-1);
}

void CFactSearchDlg::MoveSelection(int step)
{
    const int shown = std::min<int>(int(hits.size()), kMaxRows);
    if (!results || shown == 0)
        return;
    const int current = results->GetCurSel();
    results->SetCurSel(std::clamp(current < 0 ? 0 : current + step, 0, shown - 1));
}

void CFactSearchDlg::OpenRow(int row)
{
    if (row < 0 || row >= std::min<int>(int(hits.size()), kMaxRows) || !context.db ||
        !context.countryList || !context.bookmarkList || !context.historyList)
        return;
    const FactHit hit = hits[std::size_t(row)];
    const int countryIndex = hit.country - 1;
    const QString name = context.countryList->GetText(countryIndex);
    // The reference a bookmark of this data screen would hold.
    CDataScreen page;
    page.SetDatabase(context.db);
    page.SetCountryTitle(name);
    page.Compose(countryIndex, categoryNames.value(hit.subcategory - 1),
                 subcategoryNames.value(hit.subcategory - 1), hit.subcategory);
    const ScreenRef ref = page.CurrentRef(countryIndex, name);
    marks.AddHistory(ref);

    CCountryDlg country;
    country.SetStartInfo(countryIndex, name, *context.countryList, *context.historyList,
                         *context.bookmarkList);
    country.SetDatabase(*context.db);
    country.SetHistoryStore(context.history);
    country.SetFactIndex(context.index);
    country.StartOnDataScreen(ref);
    country.ShowMatch(queryWords);
    country.DoModal();
    if (results)
        results->SetCurSel(row);
}

bool CFactSearchDlg::FilterMessage(const Message& msg)
{
    if (msg.id == msg::KeyDown && (msg.wParam == vk::Up || msg.wParam == vk::Down)) {
        MoveSelection(msg.wParam == vk::Up ? -1 : 1);
        return true;
    }
    if (msg.id == msg::KeyDown && msg.wParam == vk::Enter) {
        if (!msg.autoRepeat)
            OpenRow(results && results->GetCurSel() >= 0 ? results->GetCurSel() : 0);
        return true;
    }
    if ((msg.id == msg::KeyUp) &&
        (msg.wParam == vk::Up || msg.wParam == vk::Down || msg.wParam == vk::Enter))
        return true;
    return CDialog::FilterMessage(msg);
}

void CFactSearchDlg::OnNotify(const Notification& n)
{
    if (n.control == id::ctl::FactQuery && n.code == Notify::Change)
        OnQueryChanged();
    else if (n.control == id::ctl::FactResults && n.code == Notify::SelChange && results)
        OpenRow(results->GetCurSel());
}

void CFactSearchDlg::OnSettingChange()
{
    if (!results || listHeight == 0)
        return;
    const bool shown = Device::Instance().IsInputPanelShown();
    results->Resize(results->WindowRect().width(),
                    shown ? listHeight - kInputPanelShortening : listHeight);
}

} // namespace vt
