// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// Controls and their notifications.

#include "RecordingScreen.h"
#include "support/ScreenTest.h"

#include "platform/Input.h"
#include "platform/System.h"
#include "platform/TestAccess.h"

#include <QWidget>

#include "support/TempDir.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace vt::test {
using namespace Qt::StringLiterals;

namespace {

void Fill(CListBox& list, std::initializer_list<const char*> rows)
{
    for (const char* row : rows)
        list.AddString(QString::fromLatin1(row));
}

// Display point of row `row` of a list whose first visible row is 0.
QPoint RowPoint(const CListBox& list, int row)
{
    const int rowHeight = TestAccess::Widget(list)->fontMetrics().height() + 1;
    return list.WindowRect().topLeft() + QPoint(20, 1 + row * rowHeight + rowHeight / 2);
}

TEST(ListBox, NotifiesOnlySelectionChangesTheUserMade)
{
    RecordingScreen screen;
    screen.onInit = [&] { Fill(*screen.ListBox(1001), {"Albania", "Belgium", "Chad", "Denmark"}); };
    RunScreen(screen, [&] {
        CListBox& list = *screen.ListBox(1001);
        list.SetCurSel(2); // the program: no notification
        EXPECT_TRUE(screen.Notes(Notify::SelChange).empty());
        input::Tap(RowPoint(list, 1));
        EXPECT_EQ(list.GetCurSel(), 1);
        input::Tap(RowPoint(list, 1)); // the selected row again: notifies again
        EXPECT_EQ(screen.Notes(Notify::SelChange).size(), 2u);
        input::Key(vk::Down); // a key while the list has the focus
        EXPECT_EQ(list.GetCurSel(), 2);
        EXPECT_EQ(screen.Notes(Notify::SelChange).size(), 3u);
        list.SelectString(-1, QStringLiteral("d"));
        EXPECT_EQ(screen.Notes(Notify::SelChange).size(), 3u);
        screen.EndDialog(IDOK);
    });
    for (const Notification& n : screen.Notes(Notify::SelChange))
        EXPECT_EQ(n.control, 1001);
    EXPECT_FALSE(screen.Notes(Notify::SetFocus).empty()); // the tap gave it the focus
}

TEST(ListBox, PrefixSearchLooksAfterTheStartRowThenWraps)
{
    RecordingScreen screen;
    CListBox& list = *screen.ListBox(1001);
    Fill(list, {"Samoa", "Albania", "sweden", "Chad", "Senegal", "Swaziland"});
    struct Case
    {
        int startAfter;
        const char* prefix;
        int expected;
    };
    for (const Case c :
         {Case{0, "s", 2}, Case{2, "S", 4}, Case{5, "s", 0}, Case{-1, "s", 0}, Case{0, "SW", 2},
          Case{2, "sw", 5}, Case{0, "samoa", 0}, Case{0, "x", -1}, Case{0, "", 1}}) {
        list.SetCurSel(3);
        const int found = list.SelectString(c.startAfter, QString::fromLatin1(c.prefix));
        EXPECT_EQ(found, c.expected) << c.startAfter << " " << c.prefix;
        EXPECT_EQ(list.GetCurSel(), c.expected >= 0 ? c.expected : 3) << c.prefix;
    }
    EXPECT_EQ(list.FindStringExact(-1, QStringLiteral("SWEDEN")), 2);
    EXPECT_EQ(list.FindStringExact(-1, QStringLiteral("Swede")), -1);
}

// The whole-text search agrees with Qt's case-insensitive comparison, on ASCII and beyond it.
TEST(ListBox, FindStringExactFoldsCaseLikeQt)
{
    RecordingScreen screen;
    CListBox& list = *screen.ListBox(1001);
    const QString pairs[][2] = {
        {u"Cote d'Ivoire"_s, u"COTE D'IVOIRE"_s},
        {u"a@b"_s, u"A`B"_s}, // '@' and '`' differ by the case bit but are no letters
        {u"[x]"_s, u"{X}"_s},
        {u"\u00c5land - Map"_s, u"\u00e5LAND - MAP"_s},
        {u"Ae\u0301"_s, u"aE\u0301"_s},
        {u"Stra\u00dfe"_s, u"STRASSE"_s},
        {u"\u212a"_s, u"k"_s},                // the Kelvin sign
        {u"x\U00010400"_s, u"X\U00010428"_s}, // a letter pair beyond the 16-bit range
        {u"x\U00010400"_s, u"X\U00010401"_s},
        {u"Chad"_s, u"Chad "_s},
    };
    for (const auto& [row, text] : pairs) {
        list.ResetContent();
        list.AddString(row);
        const bool equal = row.compare(text, Qt::CaseInsensitive) == 0;
        EXPECT_EQ(list.FindStringExact(-1, text), equal ? 0 : -1)
            << row.toStdString() << " / " << text.toStdString();
    }
}

TEST(ListBox, RowsTopIndexAndHorizontalExtent)
{
    RecordingScreen screen;
    CListBox& list = *screen.ListBox(1025);
    for (int i = 0; i < 40; ++i)
        list.AddString(QStringLiteral("Row %1").arg(i));
    EXPECT_EQ(list.InsertString(1, QStringLiteral("---Clear All---")), 1);
    EXPECT_EQ(list.InsertString(list.GetCount(), QStringLiteral("last")), 41);
    EXPECT_EQ(list.GetText(41), QStringLiteral("last"));
    EXPECT_EQ(list.DeleteString(41), 41);
    EXPECT_EQ(list.DeleteString(99), -1);
    list.SetTopIndex(5);
    EXPECT_EQ(list.GetTopIndex(), 5);
    list.SetTopIndex(4);
    EXPECT_EQ(list.GetTopIndex(), 4);
    list.SetCurSel(30); // scrolled into view
    EXPECT_LE(list.GetTopIndex(), 30);
    EXPECT_GT(list.GetTopIndex(), 4);
    EXPECT_EQ(list.GetHorizontalExtent(), 0);
    list.SetHorizontalExtent(100);
    EXPECT_EQ(list.GetHorizontalExtent(), 100);
    // The horizontal scroll bar scrolls over the extent.
    RunScreen(screen, [&] {
        list.Show();
        list.SetHorizontalExtent(500);
        input::ProcessEvents();
        auto* area = qobject_cast<QAbstractScrollArea*>(TestAccess::Widget(list));
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 500 - list.ClientRect().width());
        EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
        list.SetHorizontalExtent(10); // narrower than the list: nothing to scroll
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
        screen.EndDialog(IDOK);
    });
    const int wide = list.TextExtent(QStringLiteral("A rather long history label for a country"));
    EXPECT_GT(wide, list.TextExtent(QStringLiteral("A")));
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurSel(), -1);
}

// Every list draws its vertical scroll bar when its rows do not fit, and the bar works with the
// pen: a drag on the thumb scrolls the rows and opens nothing.
TEST(ListBox, ShowsItsScrollBarWhenRowsDoNotFitAndADragOnItScrolls)
{
    struct Case
    {
        int id; // 1001 countries; 1023 bookmarks and 1025 history, with a horizontal bar too
        int rows;
        bool bar;
    };
    const Case cases[] = {{1001, 252, true}, {1001, 3, false}, {1023, 40, true}, {1025, 40, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "list " << c.id << ", " << c.rows << " rows");
        RecordingScreen screen;
        screen.onInit = [&] {
            CListBox& list = *screen.ListBox(c.id);
            for (int i = 0; i < c.rows; ++i)
                list.AddString(QStringLiteral("Country %1").arg(i));
            list.Show();
            list.RaiseToTop();
        };
        RunScreen(screen, [&] {
            CListBox& list = *screen.ListBox(c.id);
            input::ProcessEvents();
            QScrollBar* bar =
                qobject_cast<QAbstractScrollArea*>(TestAccess::Widget(list))->verticalScrollBar();
            EXPECT_EQ(bar->isVisible(), c.bar);
            if (c.bar) {
                EXPECT_EQ(bar->maximum(), c.rows - bar->pageStep());
                // The bar takes its width from the rows: the rows' area ends where it begins.
                const QRect barRect(bar->mapTo(TestAccess::Window(), QPoint(0, 0)), bar->size());
                EXPECT_LE(list.WindowRect().left() + list.ClientRect().width(), barRect.left());
                const QImage display = GrabDisplay();
                int barPixels = 0;
                for (int y = barRect.top(); y <= barRect.bottom(); ++y)
                    barPixels += display.pixelColor(barRect.center().x(), y) != QColor(Qt::white);
                EXPECT_GT(barPixels, barRect.height() / 2);
                // Drag the thumb (at the top) half the bar down.
                const QPoint thumb(barRect.center().x(), barRect.top() + bar->width() + 4);
                input::PenDown(thumb);
                input::PenMove(thumb + QPoint(0, barRect.height() / 4));
                input::PenMove(thumb + QPoint(0, barRect.height() / 2));
                input::PenUp(thumb + QPoint(0, barRect.height() / 2));
                EXPECT_GT(list.GetTopIndex(), c.rows / 4);
                EXPECT_EQ(bar->value(), list.GetTopIndex());
                EXPECT_TRUE(screen.Notes(Notify::SelChange).empty());
                EXPECT_EQ(list.GetCurSel(), -1);
                // And the program's scrolling moves the bar.
                list.SetTopIndex(0);
                EXPECT_EQ(bar->value(), 0);
            }
            screen.EndDialog(IDOK);
        });
    }
}

TEST(Tree, NotifiesCurrentChangesClicksAndUserExpansion)
{
    RecordingScreen screen(129);
    CTreeCtrl* tree = nullptr;
    TreeItem geography, people, area, map;
    screen.onInit = [&] {
        tree = screen.Tree(1006);
        CImageList images;
        for (int icon : {133, 134, 135})
            images.AddIcon(icon);
        tree->SetImageList(images);
        geography = tree->InsertItem(QStringLiteral("Geography"), 0, 0, 0);
        area = tree->InsertItem(QStringLiteral("Area"), 2, 2, 1, geography);
        map = tree->InsertItem(QStringLiteral("Map"), 2, 2, 0, geography);
        people = tree->InsertItem(QStringLiteral("People"), 0, 0, 0);
        tree->InsertItem(QStringLiteral("Population"), 2, 2, 2, people);
    };
    RunScreen(screen, [&] {
        // Focus alone makes no item current, nor does the expand button.
        EXPECT_FALSE(tree->GetSelectedItem());
        input::Tap(tree->GetExpandButtonRect(people).center());
        input::Tap(tree->GetExpandButtonRect(people).center());
        EXPECT_FALSE(tree->GetSelectedItem());
        EXPECT_TRUE(screen.Notes(Notify::TreeSelChanged).empty());
        ASSERT_EQ(screen.Notes(Notify::TreeItemExpanded).size(), 2u);
        EXPECT_TRUE(screen.Notes(Notify::TreeItemExpanded)[0].expanded);
        EXPECT_FALSE(screen.Notes(Notify::TreeItemExpanded)[1].expanded);
        screen.notes.clear();
        // The program makes an item current: notified.
        tree->SelectItem(geography);
        ASSERT_EQ(screen.Notes(Notify::TreeSelChanged).size(), 1u);
        EXPECT_EQ(screen.Notes(Notify::TreeSelChanged)[0].item, geography);
        tree->SelectItem(geography); // no change, no notification
        EXPECT_EQ(screen.Notes(Notify::TreeSelChanged).size(), 1u);
        // The program expands: not notified.
        tree->Expand(geography);
        tree->EnsureVisible(map);
        EXPECT_TRUE(screen.Notes(Notify::TreeItemExpanded).empty());
        EXPECT_EQ(tree->GetNextVisibleItem(geography), area);
        EXPECT_EQ(tree->GetNextVisibleItem(map), people);
        EXPECT_EQ(tree->GetNextVisibleItem(people), TreeItem()); // collapsed: nothing below
        // A tap on a leaf: current changes, then a click.
        input::Tap(tree->GetItemRect(map).center());
        EXPECT_EQ(tree->GetSelectedItem(), map);
        ASSERT_EQ(screen.Notes(Notify::TreeClick).size(), 1u);
        EXPECT_EQ(screen.notes.back().code, Notify::TreeClick);
        // The user collapses the category of the current item with its button: the category
        // becomes current (notified), then the collapse is reported.
        screen.notes.clear();
        input::Tap(tree->GetExpandButtonRect(geography).center());
        EXPECT_FALSE(tree->IsExpanded(geography));
        ASSERT_EQ(screen.notes.size(), 2u);
        EXPECT_EQ(screen.notes[0].code, Notify::TreeSelChanged);
        EXPECT_EQ(screen.notes[0].item, geography);
        EXPECT_EQ(screen.notes[1].code, Notify::TreeItemExpanded);
        EXPECT_EQ(screen.notes[1].item, geography);
        EXPECT_FALSE(screen.notes[1].expanded);
        // Expanding with the button is reported too, without a change of the current item.
        screen.notes.clear();
        input::Tap(tree->GetExpandButtonRect(people).center());
        EXPECT_TRUE(tree->IsExpanded(people));
        ASSERT_EQ(screen.notes.size(), 1u);
        EXPECT_EQ(screen.notes[0].code, Notify::TreeItemExpanded);
        EXPECT_TRUE(screen.notes[0].expanded);
        screen.EndDialog(IDOK);
    });
    EXPECT_EQ(tree->GetItemData(area), 1);
    EXPECT_EQ(tree->GetParentItem(area), geography);
    EXPECT_EQ(tree->GetParentItem(geography), TreeItem());
    EXPECT_TRUE(tree->ItemHasChildren(people));
    EXPECT_FALSE(tree->ItemHasChildren(map));
    EXPECT_EQ(tree->GetItemText(map), QStringLiteral("Map"));
}

// The drop-target highlight is drawn in the full highlight colours on the item that carries it,
// also when that item is the current one (a chosen item, and the item returned to) and when the
// tree does not have the focus; the current item's own selection is not drawn meanwhile.
TEST(Tree, DropTargetHighlightShowsOnTheCurrentItem)
{
    RecordingScreen screen(129);
    CTreeCtrl* tree = nullptr;
    TreeItem geography, area, people;
    screen.onInit = [&] {
        tree = screen.Tree(1006);
        geography = tree->InsertItem(QStringLiteral("Geography"), 0, 0, 0);
        area = tree->InsertItem(QStringLiteral("Area"), 2, 2, 1, geography);
        people = tree->InsertItem(QStringLiteral("People"), 0, 0, 0);
    };
    const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    auto highlighted = [&](TreeItem item) {
        const QImage display = GrabDisplay();
        const QRect r = tree->GetItemRect(item);
        int count = 0;
        // The style shades the fill slightly: colours near the highlight count.
        auto near = [&](QColor c) {
            return std::abs(c.red() - highlight.red()) < 12 &&
                   std::abs(c.green() - highlight.green()) < 12 &&
                   std::abs(c.blue() - highlight.blue()) < 12;
        };
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                count += near(display.pixelColor(x, y));
        return count;
    };
    RunScreen(screen, [&] {
        tree->SelectItem(geography);
        tree->Expand(geography);
        for (const bool focused : {true, false}) {
            SCOPED_TRACE(focused ? "tree focused" : "focus elsewhere");
            if (focused)
                tree->SetFocus();
            else
                TestAccess::Window()->setFocus();
            // Chosen: current and drop target at once.
            tree->SelectItem(area);
            tree->SelectDropTarget(area);
            input::ProcessEvents();
            EXPECT_GT(highlighted(area), 100);
            EXPECT_EQ(highlighted(geography), 0);
            // Another item current: the drop target alone is highlighted.
            tree->SelectItem(people);
            input::ProcessEvents();
            EXPECT_GT(highlighted(area), 100);
            EXPECT_EQ(highlighted(people), 0);
            // Without a drop target the current item shows as selected.
            tree->SelectDropTarget({});
            input::ProcessEvents();
            EXPECT_EQ(highlighted(area), 0);
            if (focused) {
                EXPECT_GT(highlighted(people), 100);
            }
        }
        screen.EndDialog(IDOK);
    });
}

// The tree, like the lists, shows its vertical scroll bar once its rows do not fit.
TEST(Tree, ShowsItsScrollBarWhenItemsDoNotFit)
{
    RecordingScreen screen(129);
    CTreeCtrl* tree = nullptr;
    TreeItem first;
    screen.onInit = [&] {
        tree = screen.Tree(1006);
        for (int k = 1; k <= 9; ++k) {
            const TreeItem category =
                tree->InsertItem(QStringLiteral("Category %1").arg(k), 0, 0, 0);
            for (int s = 1; s <= 8; ++s)
                tree->InsertItem(QStringLiteral("Subcategory %1").arg(s), 2, 2, s, category);
            if (k == 1)
                first = category;
        }
    };
    RunScreen(screen, [&] {
        auto* area = qobject_cast<QAbstractScrollArea*>(TestAccess::Widget(*tree));
        input::ProcessEvents();
        EXPECT_FALSE(area->verticalScrollBar()->isVisible()); // nine rows fit
        tree->Expand(first);
        input::ProcessEvents();
        EXPECT_TRUE(area->verticalScrollBar()->isVisible());
        screen.EndDialog(IDOK);
    });
}

TEST(StaticBitmap, MissingResourceLeavesItEmptyAndClicksNotifyOnPenDown)
{
    RecordingScreen screen(129);
    RunScreen(screen, [&] {
        CBitmapCtrl& flag = *screen.Bitmap(1027);
        EXPECT_FALSE(flag.SetBitmap(99999));
        EXPECT_FALSE(flag.HasImage());
        QImage red(20, 10, QImage::Format_RGB32);
        red.fill(Qt::red);
        flag.SetImage(red);
        EXPECT_EQ(flag.WindowRect().size(), QSize(20, 10)); // takes the image's size
        CBitmapCtrl& arrow = *screen.Bitmap(1005);
        input::PenDown(arrow.WindowRect().center());
        EXPECT_EQ(screen.Notes(Notify::Clicked).size(), 1u);
        input::PenUp(arrow.WindowRect().center());
        EXPECT_EQ(screen.Notes(Notify::Clicked).size(), 1u);
        // The flag has no notify style: a tap on it is the screen's.
        input::Tap(flag.WindowRect().center());
        EXPECT_EQ(screen.Notes(Notify::Clicked).size(), 1u);
        EXPECT_EQ(screen.seen.back().control, 0);
        // A picture larger than the screen can be moved; the client area clips it.
        QImage map(460, 520, QImage::Format_RGB32);
        map.fill(Qt::green);
        flag.SetImage(map);
        flag.MoveTo(QPoint(-230, -260));
        EXPECT_EQ(flag.WindowRect(), QRect(QPoint(-230, kCaptionHeight - 260), QSize(460, 520)));
        EXPECT_EQ(GrabDisplay().pixelColor(10, kCaptionHeight + 10), QColor(Qt::green));
        EXPECT_EQ(GrabDisplay().pixelColor(10, 10), QColor(0x1f, 0x4f, 0xa8)); // caption intact
        screen.EndDialog(IDOK);
    });
    EXPECT_EQ(screen.Notes(Notify::Clicked)[0].control, 1005);
}

TEST(StaticBitmap, InvertingTwiceRestoresThePixels)
{
    RecordingScreen screen(129);
    RunScreen(screen, [&] {
        CBitmapCtrl& arrow = *screen.Bitmap(1004);
        QImage image(16, 24, QImage::Format_RGB32);
        image.fill(Qt::white);
        arrow.SetImage(image);
        const QPoint p = arrow.WindowRect().topLeft() + QPoint(3, 3);
        const QColor before = GrabDisplay().pixelColor(p);
        arrow.InvertRect(arrow.ClientRect());
        const QColor pressed = GrabDisplay().pixelColor(p);
        arrow.InvertRect(arrow.ClientRect());
        const QColor after = GrabDisplay().pixelColor(p);
        EXPECT_EQ(before, QColor(Qt::white));
        EXPECT_EQ(pressed, QColor(Qt::black));
        EXPECT_EQ(after, before);
        screen.EndDialog(IDOK);
    });
}

TEST(HtmlView, ShowsDocumentsPagesAndNeverLoadsRemoteResources)
{
    RecordingScreen screen(153);
    RunScreen(screen, [&] {
        CHtmlView* view = screen.CreateHtmlView(12321, QRect(2, 2, 236, 265));
        QString body;
        for (int i = 0; i < 200; ++i)
            body += QStringLiteral("<p>Line %1</p>").arg(i);
        view->SetHtml(
            QStringLiteral("<html><body><b>Title</b><img src=\"http://example.invalid/x.png\">") +
            body + QStringLiteral("</body></html>"));
        EXPECT_TRUE(view->ToPlainText().startsWith(QStringLiteral("Title")));
        EXPECT_EQ(view->ScrollPosition(), 0);
        view->PageDown();
        const int one = view->ScrollPosition();
        EXPECT_GT(one, 0);
        view->PageUp();
        EXPECT_EQ(view->ScrollPosition(), 0);
        EXPECT_TRUE(view->SelectedText().isEmpty());
        view->SelectRange(0, 5);
        EXPECT_EQ(view->SelectedText(), QStringLiteral("Title"));
        view->SelectAll();
        EXPECT_TRUE(view->SelectedText().contains(QStringLiteral("Line 199")));
        EXPECT_TRUE(view->SelectedText().contains(QStringLiteral("\r\n")));
        EXPECT_TRUE(view->SelectedText().startsWith(QStringLiteral("Title\r\n"))); // no image
        EXPECT_FALSE(view->SelectedText().contains(QChar::ObjectReplacementCharacter));
        // Nothing from the file system or the network; only what is compiled in.
        auto* browser = qobject_cast<QTextBrowser*>(TestAccess::Widget(*view));
        ASSERT_NE(browser, nullptr);
        TempDir dir;
        QImage dot(4, 4, QImage::Format_RGB32);
        dot.fill(Qt::red);
        ASSERT_TRUE(dot.save(dir.File(QStringLiteral("dot.png"))));
        const QUrl local = QUrl::fromLocalFile(dir.File(QStringLiteral("dot.png")));
        QTextDocument* document = browser->document();
        EXPECT_FALSE(document->resource(QTextDocument::ImageResource, local).isValid());
        EXPECT_FALSE(document
                         ->resource(QTextDocument::ImageResource,
                                    QUrl(QStringLiteral("http://example.invalid/x.png")))
                         .isValid());
        EXPECT_FALSE(
            document->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("dot.png")))
                .isValid());
        // A link is never followed out of the program.
        view->SetHtml(QStringLiteral("<a href=\"http://example.invalid/\">out</a>"));
        Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("http://example.invalid/")));
        EXPECT_EQ(view->ToPlainText(), QStringLiteral("out"));
        EXPECT_TRUE(browser->source().isEmpty());
        screen.EndDialog(IDOK);
    });
}

// No toolkit edit menu (copy, select all: past the program's clipboard forms, and cut off at the
// display's edge) opens on any control, by the right button or the Menu key.
TEST(ContextMenu, NoControlOpensTheToolkitsOwnMenu)
{
    RecordingScreen screen(153);
    RunScreen(screen, [&] {
        CHtmlView* view = screen.CreateHtmlView(12321, QRect(2, 2, 200, 200));
        view->SetHtml(QStringLiteral("<p>C\u00f4te</p>"));
        view->SetFocus();
        // A menu that opened runs its own loop: it is noted and closed from a timer.
        int menus = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&menus] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                ++menus;
                popup->close();
            }
        });
        watch.start(20);
        for (QWidget* target :
             {TestAccess::Widget(*view),
              qobject_cast<QAbstractScrollArea*>(TestAccess::Widget(*view))->viewport()}) {
            QContextMenuEvent byMouse(QContextMenuEvent::Mouse, QPoint(10, 10),
                                      target->mapToGlobal(QPoint(10, 10)));
            QCoreApplication::sendEvent(target, &byMouse);
            QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(10, 10),
                                    target->mapToGlobal(QPoint(10, 10)));
            QCoreApplication::sendEvent(target, &byKey);
            input::ProcessEvents(50);
        }
        EXPECT_EQ(menus, 0);
        screen.EndDialog(IDOK);
    });
}

TEST(Clipboard, HoldsUnicodeAndEightBitTextTogether)
{
    const QString text = QStringLiteral("C\u00f4te d'Ivoire");
    const QByteArray narrow("C\xf4te d'Ivoire");
    ASSERT_TRUE(clipboard::SetText(text, narrow));
    EXPECT_EQ(clipboard::GetText(), text);
    EXPECT_EQ(clipboard::GetNarrowText(), narrow);
    clipboard::Empty();
    EXPECT_TRUE(clipboard::GetText().isEmpty());
}

TEST(WaitCursor, NestsAndIgnoresExtraEnds)
{
    EndWaitCursor(); // without a Begin: nothing
    EXPECT_FALSE(TestAccess::IsWaitCursorShown());
    BeginWaitCursor();
    {
        CWaitCursor inner;
        EXPECT_TRUE(TestAccess::IsWaitCursorShown());
    }
    EXPECT_TRUE(TestAccess::IsWaitCursorShown());
    EndWaitCursor();
    EXPECT_FALSE(TestAccess::IsWaitCursorShown());
}

TEST(WaitCursor, PointerTakesTheShapeOnlyWhenEventsAreHandledDuringTheWait)
{
    {
        CWaitCursor quick;
    }
    input::ProcessEvents();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        CWaitCursor slow;
        input::ProcessEvents();
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace vt::test
