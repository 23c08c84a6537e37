// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// The country screen on the fixture database, prepared as the home screen prepares it, with the
// bookmark file in a temporary program folder. Shared by the navigation, list and flag tests.

#include "country/CountryDlg.h"
#include "res/Ids.h"

#include "data/CountryDb.h"
#include "data/DataFiles.h"
#include "marks/HistoryStore.h"
#include "platform/Input.h"
#include "platform/MenuBar.h"
#include "platform/TestAccess.h"
#include "support/ControlText.h"
#include "support/FixtureDb.h"
#include "support/ScreenTest.h"
#include "support/TempDir.h"

#include <QWidget>

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vt::test {

class CountryScreenFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DatabaseSource source = FixtureSource();
        // A data screen several pages long: country 1, subcategory 1 ("Location").
        QByteArray longText;
        for (int i = 1; i <= 80; ++i)
            longText += "<p>Line " + QByteArray::number(i) + " of the location</p>";
        source.countries[0].texts[0] = longText;
        files = MakeFixtureDb(tmp.File(QStringLiteral("db")), source);
        db = std::make_unique<CCountryDb>(files.dataPath);
        ASSERT_GT(db->Open(), 0);
        names = db->ReadCountryNames();
        for (const QString& name : names)
            countries().AddString(name);
    }

    CListBox& countries() { return *home.ListBox(1001); }
    CListBox& homeBookmarks() { return *home.ListBox(1023); }
    CListBox& homeHistory() { return *home.ListBox(1025); }

    QString BookmarkPath() const { return tmp.File(QStringLiteral("bookmark.dat")); }

    void Prepare(CCountryDlg& dlg, int index)
    {
        dlg.SetStartInfo(index, names.value(index), countries(), homeHistory(), homeBookmarks());
        dlg.SetDatabase(*db);
        dlg.SetHistoryStore(&store);
    }

    // Runs `dlg` modally; `work` drives it and must close it.
    static int Run(CCountryDlg& dlg, std::function<void()> work)
    {
        WhenModalRuns(std::move(work));
        return dlg.DoModal();
    }

    // Chooses a subcategory in the tree as a tap would: its data screen opens.
    static void Choose(CCountryDlg& dlg, const QString& subcategory)
    {
        CTreeCtrl& tree = *dlg.Tree(id::ctl::CategoryTree);
        ASSERT_TRUE(tree.SelectItem(Find(tree, subcategory)));
        input::ProcessEvents();
    }

    // Display point of a visible row of a list scrolled to its top.
    static QPoint RowPoint(const CListBox& list, int row)
    {
        const int rowHeight = TestAccess::Widget(list)->fontMetrics().height() + 1;
        return list.WindowRect().topLeft() + QPoint(20, 1 + row * rowHeight + rowHeight / 2);
    }

    static QPoint ButtonPoint(CDialog& dlg, int command)
    {
        for (const CMenuBar::ButtonInfo& b : TestAccess::MenuBarButtons(dlg.MenuBar()))
            if (b.command == command)
                return b.displayRect.center();
        ADD_FAILURE() << "no tool button " << command;
        return {};
    }

    static DataPlaces BookmarkPlaces(const QString& folder)
    {
        // A portable program folder, so that "bookmark.dat" goes beside the program.
        QFile marker(folder + u"/vantorel.portable");
        EXPECT_TRUE(marker.open(QIODevice::WriteOnly));
        DataPlaces p;
        p.programFolder = folder; // where "bookmark.dat" goes
        return p;
    }

    TempDir tmp;
    ScopedDataPlaces places{BookmarkPlaces(tmp.Path())};
    FixtureFiles files;
    std::unique_ptr<CCountryDb> db;
    QStringList names;
    CDialog home{102};
    HistoryStore store;
    MessageBoxLog boxes;
};

} // namespace vt::test
