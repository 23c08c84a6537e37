// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// The fact search as the reader uses it: Ctrl+F or the Tool menu, words typed, a hit opened and
// left again.

#include "HomeFixture.h"
#include "res/Ids.h"

#include "app/HomeDlg.h"
#include "country/CountryDlg.h"
#include "country/FactSearchDlg.h"
#include "data/Text.h"
#include "html/HtmlPane.h"
#include "platform/Input.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace vt::test {
namespace {

using namespace Qt::StringLiterals;

// Three countries, two subcategories; São Tomé's Languages page is long, its match far down.
DatabaseSource SearchSource()
{
    QByteArray longText;
    for (int i = 0; i < 60; ++i)
        longText += "filler line " + QByteArray::number(i) + "<br>";
    longText += "Forro, <b>Portugu\xeas</b> (official)";
    DatabaseSource source;
    source.categories = {
        {QByteArray("Geography"), {QByteArray("Location")}, {}},
        {QByteArray("People"), {QByteArray("Languages")}, {}},
    };
    source.countries = {
        {QByteArray("Angola"),
         QByteArray("AO"),
         {QByteArray("Southern Africa"), QByteArray("Portuguese (official), Umbundu")},
         {},
         {}},
        {QByteArray("C\xf4te d'Ivoire"),
         QByteArray("CI"),
         {QByteArray("<a href=\"portal.htm\">Gulf</a> of Guinea"), QByteArray("French")},
         {},
         {}},
        {QByteArray("S\xe3o Tom\xe9"),
         QByteArray("ST"),
         {QByteArray("Gulf of Guinea"), longText},
         {},
         {}},
    };
    return source;
}

struct Seen
{
    QStringList rows;
    QStringList rowsAfterReturn;
    QString textAfterReturn;
    bool countryInData = false;
    QString countryName;
    QString marked;
    int scroll = 0;
    bool searchInFrontAfterEscape = false;
};

TEST(FactSearch, TypedWordsListTheHitsAndEnterOpensTheMarkedDataScreen)
{
    HomeFolder folder(SearchSource());
    MessageBoxLog boxes;
    CHomeDlg home;
    Seen seen;
    QStringList typed; // rows after each character of "sao p"
    RunModal(home, [&] {
        WhenFront(id::dlg::FactSearch, [&](CDialog& screen) {
            auto& search = static_cast<CFactSearchDlg&>(screen);
            for (const QString& ch : {u"s"_s, u"a"_s, u"o"_s, u" "_s, u"P"_s}) {
                input::Type(ch);
                typed.append(search.Rows().join(u'|'));
            }
            input::Type(u"ORT"_s);
            seen.rows = search.Rows();
            GrabDisplay(u"fact-search.png"_s);
            WhenFront(id::dlg::Country, [&](CDialog& s) {
                auto& country = static_cast<CCountryDlg&>(s);
                input::ProcessEvents(20);
                seen.countryInData = country.IsDataMode();
                seen.countryName = country.CountryName();
                CHtmlView* view = country.HtmlPane()->View();
                seen.marked = view->SelectedText();
                seen.scroll = view->ScrollPosition();
                GrabDisplay(u"fact-search-hit.png"_s);
                input::Key(vk::Escape); // back to the results, not to the tree
            });
            input::Key(vk::Enter); // no row selected: the first
            input::ProcessEvents(20);
            seen.searchInFrontAfterEscape = Device::Instance().Front() == &search;
            seen.rowsAfterReturn = search.Rows();
            seen.textAfterReturn = search.Edit(id::ctl::FactQuery)->GetText();
            input::Key(vk::Escape);
        });
        input::Keys(u"Ctrl+F"_s);
        input::ProcessEvents(20);
        home.EndDialog(IDOK);
    });

    const QString sao = Widen("S\xe3o Tom\xe9");
    const QString both = sao + u": Location|"_s + sao + u": Languages"_s;
    // "s" also begins Angola's "Southern"; "sa", "sao" and "sao " begin São Tomé's name; "sao P"
    // its Languages page (People, Português), never the link target "portal.htm".
    EXPECT_EQ(typed, (QStringList{u"Angola: Location|"_s + both, both, both, both,
                                  sao + u": Languages"_s}));
    EXPECT_EQ(seen.rows, QStringList{sao + u": Languages"_s});
    EXPECT_TRUE(seen.countryInData);
    EXPECT_EQ(seen.countryName, sao);
    EXPECT_EQ(seen.marked.normalized(QString::NormalizationForm_C), u"Português"_s);
    EXPECT_GT(seen.scroll, 0); // the match is far below the top, scrolled into view
    EXPECT_TRUE(seen.searchInFrontAfterEscape);
    EXPECT_EQ(seen.rowsAfterReturn, seen.rows);
    EXPECT_EQ(seen.textAfterReturn, u"sao PORT"_s);
    // The opened data screen entered the history, as a bookmark's does.
    ASSERT_GE(home.History().Count(), 1);
    EXPECT_EQ(home.History().Entries().back().Label(), u"ST - People:Languages"_s);
}

} // namespace
} // namespace vt::test
