// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// Copying from an HTML pane: the pane's CopySelection, the two copy commands and their messages,
// and the country screen's Copy pop-up on the fixture database.

#include "clip/ClipboardText.h"
#include "clip/CopyCommands.h"
#include "res/Ids.h"

#include "country/CountryDlg.h"
#include "data/CountryDb.h"
#include "html/HtmlPane.h"
#include "marks/HistoryStore.h"
#include "platform/Platform.h"
#include "platform/TestAccess.h"
#include "support/FixtureDb.h"
#include "support/ScreenTest.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace vt::test {
namespace {

using namespace Qt::StringLiterals;

// A screen holding one pane at the country screen's placement.
class PaneHost final : public CDialog
{
public:
    explicit PaneHost(const QString& page) : CDialog(153), html(page) {}
    CHtmlPane& Pane() { return *pane; }

protected:
    bool InitScreen() override
    {
        pane = std::make_unique<CHtmlPane>(*this, 2, 42, 236, 224);
        pane->Create();
        pane->SetContents(html);
        return true;
    }

private:
    QString html;
    std::unique_ptr<CHtmlPane> pane;
};

// Shows `html` in a pane on a running screen and runs `work` on it.
void WithPane(const QString& html, const std::function<void(CHtmlPane&)>& work)
{
    PaneHost host(html);
    WhenModalRuns([&] {
        work(host.Pane());
        host.EndDialog(IDOK);
    });
    host.DoModal();
}

// Selects the first occurrence of `text` in the pane's plain text.
void Select(CHtmlPane& pane, const QString& text)
{
    const qsizetype at = pane.View()->ToPlainText().indexOf(text);
    ASSERT_GE(at, 0) << text.toStdString();
    pane.View()->SelectRange(int(at), int(text.size()));
}

// The clipboard as it was before: nothing at all, or a text in both formats.
void PutOnClipboard(const QString& text)
{
    CClipboardText clip;
    clip.Empty();
    if (!text.isEmpty()) {
        ASSERT_TRUE(clip.SetText(text));
    }
}

const QString kPage = u"Geography:Location<br><br><b>Location</b> of country 1"_s;

TEST(CopySelection, CopiesTheSelectionOrPutsTheEarlierTextBack)
{
    struct Case
    {
        QString selection; // empty: nothing selected
        QString earlier;   // the clipboard's text before
        bool copied;
        QString clipboardAfter;
        QByteArray narrowAfter;
    };
    const Case cases[] = {
        {u"of country"_s, {}, true, u"of country"_s, "of country"},
        {u"of country"_s, u"C\u00F4te earlier"_s, true, u"of country"_s, "of country"},
        {{}, {}, false, {}, {}},
        {{}, u"C\u00F4te earlier"_s, false, u"C\u00F4te earlier"_s, "C\xF4te earlier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("selection '" + c.selection.toStdString() + "', earlier '" +
                     c.earlier.toStdString() + "'");
        WithPane(kPage, [&](CHtmlPane& pane) {
            PutOnClipboard(c.earlier);
            if (!c.selection.isEmpty())
                Select(pane, c.selection);
            EXPECT_EQ(pane.CopySelection(), c.copied);
            EXPECT_EQ(CClipboardText().GetText(), c.clipboardAfter);
            EXPECT_EQ(clipboard::GetNarrowText(), c.narrowAfter);
        });
    }
}

TEST(CopySelection, LinesAreCopiedWholeWithLineBreaks)
{
    WithPane(kPage, [](CHtmlPane& pane) {
        PutOnClipboard({});
        pane.SelectAll();
        EXPECT_TRUE(pane.CopySelection());
        EXPECT_EQ(CClipboardText().GetText(), u"Geography:Location\r\n\r\nLocation of country 1"_s);
    });
}

TEST(CopyCommands, CopySelectedWordNamesTheCopiedTextOrAsksForASelection)
{
    struct Case
    {
        QString page;
        QString selection; // empty: nothing selected
        QString message;
        QString clipboardAfter;
    };
    const Case cases[] = {
        // Two words: both and the blank between them.
        {kPage, u"of country"_s, u"Word 'of country' copied"_s, u"of country"_s},
        // The copied text is inserted as it stands, never read as a format.
        {u"Rates: 5%s and %1 or %d%%"_s, u"5%s and %1 or %d%%"_s,
         u"Word '5%s and %1 or %d%%' copied"_s, u"5%s and %1 or %d%%"_s},
        // Nothing selected: the clipboard keeps its earlier text.
        {kPage, {}, u"Please select a word to copy"_s, u"earlier"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        MessageBoxLog boxes;
        WithPane(c.page, [&](CHtmlPane& pane) {
            PutOnClipboard(u"earlier"_s);
            if (!c.selection.isEmpty())
                Select(pane, c.selection);
            EXPECT_EQ(CopySelectedWord(pane), !c.selection.isEmpty());
            EXPECT_EQ(CClipboardText().GetText(), c.clipboardAfter);
        });
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        const MessageBoxRecord& box = boxes.Boxes().front();
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.caption, u"Copy"_s);
        EXPECT_EQ(box.buttons, MbButtons::Ok);
        EXPECT_EQ(box.icon, MbIcon::Information);
    }
}

TEST(CopyCommands, CopyDefinitionCopiesTheWholePageOrReportsTheClipboard)
{
    struct Case
    {
        QString page;
        bool copied;
        QString clipboardAfter;
        QString message;
        MbIcon icon;
    };
    const Case cases[] = {
        {kPage, true, u"Geography:Location\r\n\r\nLocation of country 1"_s,
         u"Country information copied."_s, MbIcon::Information},
        // Nothing to select, so nothing arrives: the earlier text comes back.
        {QString(), false, u"earlier"_s, u"Error in accessing clipboard!! Try again later"_s,
         MbIcon::Stop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        MessageBoxLog boxes;
        WithPane(c.page, [&](CHtmlPane& pane) {
            PutOnClipboard(u"earlier"_s);
            EXPECT_EQ(CopyDefinition(pane), c.copied);
            EXPECT_EQ(CClipboardText().GetText(), c.clipboardAfter);
        });
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes().front().text, c.message);
        EXPECT_EQ(boxes.Boxes().front().caption, u"Copy"_s);
        EXPECT_EQ(boxes.Boxes().front().buttons, MbButtons::Ok);
        EXPECT_EQ(boxes.Boxes().front().icon, c.icon);
    }
}

// ---- the country screen's Copy pop-up ---------------------------------------------------------

class CountryCopyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        files = MakeFixtureDb(tmp.File(u"db"_s));
        db = std::make_unique<CCountryDb>(files.dataPath);
        ASSERT_GT(db->Open(), 0);
        for (const QString& name : db->ReadCountryNames())
            home.ListBox(1001)->AddString(name);
    }

    // Runs the country screen of `index` on the data screen of `subcategory`; `work` then runs
    // with it in front and the screen is closed afterwards.
    void OnDataScreen(int index, const QString& subcategory,
                      const std::function<void(CCountryDlg&)>& work)
    {
        CCountryDlg dlg;
        dlg.SetStartInfo(index, home.ListBox(1001)->GetText(index), *home.ListBox(1001),
                         *home.ListBox(1025), *home.ListBox(1023));
        dlg.SetDatabase(*db);
        dlg.SetHistoryStore(&store);
        WhenModalRuns([&] {
            CTreeCtrl& tree = *dlg.Tree(id::ctl::CategoryTree);
            for (TreeItem c = tree.GetRootItem(); c; c = tree.GetNextSibling(c))
                for (TreeItem s = tree.GetChildItem(c); s; s = tree.GetNextSibling(s))
                    if (tree.GetItemText(s) == subcategory)
                        tree.SelectItem(s);
            EXPECT_TRUE(dlg.IsDataMode());
            work(dlg);
            dlg.PerformOK();
            dlg.PerformOK();
        });
        dlg.DoModal();
    }

    // Chooses item `item` (0 "Copy Selected Word", 1 "Copy Definition") of the pop-up that the
    // Copy tool button opens.
    static void ChooseFromCopyPopup(CCountryDlg& dlg, int item)
    {
        WhenModalRuns([item] {
            for (int i = 0; i <= item; ++i)
                input::Key(vk::Down);
            input::Key(vk::Enter);
        });
        ASSERT_TRUE(TestAccess::PressMenuBarButton(dlg.MenuBar(), id::cmd::DataCopy));
    }

    TempDir tmp;
    FixtureFiles files;
    std::unique_ptr<CCountryDb> db;
    CDialog home{102};
    HistoryStore store;
    MessageBoxLog boxes;
};

TEST_F(CountryCopyTest, CopyDefinitionOfAnEmptyRecordCopiesTheHeadingAndNoData)
{
    OnDataScreen(1, u"Area"_s, [&](CCountryDlg& dlg) {
        PutOnClipboard({});
        ChooseFromCopyPopup(dlg, 1);
        EXPECT_EQ(CClipboardText().GetText(), u"Geography:Area\r\n\r\nNo Data"_s);
        EXPECT_EQ(clipboard::GetNarrowText(), "Geography:Area\n\nNo Data"); // LF for other programs
    });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes().front().text, u"Country information copied."_s);
    EXPECT_EQ(boxes.Boxes().front().icon, MbIcon::Information);
}

TEST_F(CountryCopyTest, CopySelectedWordCopiesWhatTheUserSelected)
{
    OnDataScreen(0, u"Location"_s, [&](CCountryDlg& dlg) {
        PutOnClipboard(u"earlier"_s);
        ChooseFromCopyPopup(dlg, 0);
        EXPECT_EQ(CClipboardText().GetText(), u"earlier"_s);
        Select(*dlg.HtmlPane(), u"country 1"_s);
        ChooseFromCopyPopup(dlg, 0);
        EXPECT_EQ(CClipboardText().GetText(), u"country 1"_s);
    });
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, u"Please select a word to copy"_s);
    EXPECT_EQ(boxes.Boxes()[1].text, u"Word 'country 1' copied"_s);
}

} // namespace
} // namespace vt::test
