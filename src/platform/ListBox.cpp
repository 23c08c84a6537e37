// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "platform/Controls.h"

#include "platform/Accessible.h"
#include "platform/Dialog.h"
#include "res/Resources.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace vt {

namespace {

// Draws a scrollable list of text rows and turns pen, wheel and key input into a selected row and
// notifications. The CListBox methods further down reach through List() into this widget's public
// fields, change `rows`, `current` or `extent`, then call UpdateBars or EnsureVisible so that the
// scroll bars and the picture follow. `top`, the first row drawn, mirrors the vertical bar's
// value, and UpdateBars brings the two back into step. The input handlers report a choice through
// `notify`; the CListBox calls change the selection silently.
class ListBoxWidget final : public QAbstractScrollArea, public AccessibleParts
{
public:
    ListBoxWidget(QWidget* parent, unsigned styles, std::function<void(Notify)> onNotify)
        : QAbstractScrollArea(parent), notify(std::move(onNotify)),
          notifiesSelection(styles & res::style::Notify)
    {
        setFocusPolicy(Qt::StrongFocus);
        setFrameStyle((styles & res::style::Border) ? (QFrame::Box | QFrame::Plain)
                                                    : QFrame::NoFrame);
        setLineWidth(1);
        setVerticalScrollBarPolicy((styles & res::style::VScroll) ? Qt::ScrollBarAsNeeded
                                                                  : Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy((styles & res::style::HScroll) ? Qt::ScrollBarAsNeeded
                                                                    : Qt::ScrollBarAlwaysOff);
        QPalette pal = palette();
        pal.setColor(QPalette::Base, Qt::white);
        setPalette(pal);
        // paintEvent fills just the selected row, so the viewport has to clear itself to the white
        // Base colour before each paint.
        viewport()->setAutoFillBackground(true);
        // Dragging the bar moves the list through this slot. It does not run while SetBarRange has
        // the bar's signals blocked, which is why UpdateBars also writes `top` itself.
        QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
                         [this](int value) {
                             top = value;
                             viewport()->update();
                         });
        QObject::connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(),
                         [this](int) { viewport()->update(); });
    }

    QStringList rows;
    QString commandPrefix;
    // The selected row, or -1 for none. Code that inserts or removes rows must shift it so that it
    // stays on the same text.
    int current = -1;
    int top = 0;
    int extent = 0;

    int RowHeight() const { return fontMetrics().height() + 1; }
    int VisibleRows() const
    {
        // A list that has never been shown has no laid-out viewport yet.
        const int height = isVisible() ? viewport()->height() : contentsRect().height();
        // A partly visible last row is not counted: a viewport 100 high with rows of 17 gives 5.
        // At least 1 is returned, so a very low list can still page and scroll.
        return std::max(1, height / RowHeight());
    }
    int MaxTop() const { return std::max(0, int(rows.size()) - VisibleRows()); }

    // The scroll area shows or hides a bar when it hears of its range, through an event it posts
    // to itself. Whether the range is empty is all it decides on, so it hears of the range only
    // when that changes, not for every row added.
    static void SetBarRange(QScrollBar* bar, int max)
    {
        // True when the range was empty and stays so, or was not and still is not. Going from a
        // maximum of 0 to 3 lets the signals out; going from 3 to 4 is done silently.
        const bool emptinessKept = (max <= 0) == (bar->maximum() <= bar->minimum());
        const bool wasBlocked = bar->signalsBlocked();
        if (emptinessKept)
            bar->blockSignals(true);
        bar->setRange(0, max);
        bar->blockSignals(wasBlocked);
    }

    void UpdateBars()
    {
        // Setting the range may clamp the bar's old value into `top`, so the value is set last.
        const int wanted = std::clamp(top, 0, MaxTop());
        QScrollBar* v = verticalScrollBar();
        SetBarRange(v, MaxTop());
        v->setPageStep(VisibleRows());
        v->setSingleStep(1);
        v->setValue(wanted);
        // setValue emits nothing when the bar already holds the value. If rows were deleted and
        // the blocked setRange clamped the bar from 6 to 5, setValue(5) changes nothing, and this
        // line alone brings `top` down to 5.
        top = wanted;
        QScrollBar* h = horizontalScrollBar();
        SetBarRange(h, std::max(0, extent - viewport()->width()));
        h->setPageStep(std::max(1, viewport()->width()));
        h->setSingleStep(8);
        viewport()->update();
    }

    void SetTop(int row)
    {
        // `top` is set before UpdateBars because that takes its wanted position from it.
        top = std::clamp(row, 0, MaxTop());
        UpdateBars();
    }

    // Called whenever a row becomes the current one.
    void EnsureVisible(int row)
    {
        if (row < 0)
            return;
        NotifyPartCurrent(this, row);
        // Scrolls no further than needed: a row above the view becomes the first one, a row below
        // it the last whole one. With top 0 and 5 visible rows, row 7 gives SetTop(3), which shows
        // rows 3 to 7.
        if (row < top)
            SetTop(row);
        else if (row >= top + VisibleRows())
            SetTop(row - VisibleRows() + 1);
        else
            viewport()->update();
    }

    QAccessible::Role AccessibleRole() const override { return QAccessible::List; }
    QString AccessibleName() const override { return accessibleName(); }
    int PartCount() const override { return int(rows.size()); }
    QString PartText(int index) const override { return rows.value(index); }
    QRect PartRect(int index) const override
    {
        // Rows scrolled out of view get an empty rectangle. A row cut off by the lower edge keeps
        // its full height. The result is in this widget's coordinates, not the viewport's, hence
        // the mapTo.
        const int y = (index - top) * RowHeight();
        if (index < top || y >= viewport()->height())
            return {};
        return QRect(viewport()->mapTo(this, QPoint(0, y)),
                     QSize(viewport()->width(), RowHeight()));
    }
    bool IsPartSelected(int index) const override { return index == current; }

    int RowAt(QPoint viewportPoint) const
    {
        // Integer division rounds towards zero, so without this test a point slightly above the
        // viewport would hit the top row.
        if (viewportPoint.y() < 0)
            return -1;
        const int row = top + viewportPoint.y() / RowHeight();
        return row < rows.size() ? row : -1;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(viewport());
        painter.setFont(font());
        const int h = RowHeight();
        const int offset = horizontalScrollBar()->value();
        const int width = viewport()->width();
        for (int row = top, y = 0; row < rows.size() && y < viewport()->height(); ++row, y += h) {
            const QRect line(0, y, width, h);
            const bool selected = row == current;
            if (selected)
                painter.fillRect(line, palette().color(QPalette::Highlight));
            painter.setPen(selected ? palette().color(QPalette::HighlightedText)
                                    : QColor(Qt::black));
            // The rectangle starts left of the viewport by the scrolled distance and is widened by
            // the same amount, so it still reaches the right edge. With width 200, extent 300 and
            // offset 100 it runs from -98 to 302.
            painter.drawText(QRect(2 - offset, y, std::max(width, extent) + offset, h),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, rows.at(row));
        }
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        UpdateBars();
    }

    void changeEvent(QEvent* event) override
    {
        QAbstractScrollArea::changeEvent(event);
        // The row height comes from the font, so a new font changes how many rows fit and with
        // that the scroll range.
        if (event->type() == QEvent::FontChange)
            UpdateBars();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        setFocus(Qt::MouseFocusReason);
        const int row = RowAt(event->position().toPoint());
        // A press below the last row keeps the selection and starts no tracking, so the moves and
        // the release after it do nothing. A press on a row selects at once, but the notification
        // waits for the release.
        tracking = row >= 0;
        if (tracking) {
            current = row;
            EnsureVisible(row);
        }
    }

    // Qt sends the second press of a double click as this event instead of a press. Passing it on
    // makes the second tap track and notify like the first.
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!tracking)
            return;
        const QPoint p = event->position().toPoint();
        // A pointer outside the viewport counts as its nearest edge, so a drag can reach the
        // partly visible bottom row, which EnsureVisible then scrolls into full view. A drag along
        // the lower edge thus creeps down the list.
        int row = top + std::clamp(p.y(), 0, std::max(0, viewport()->height() - 1)) / RowHeight();
        row = std::clamp(row, 0, int(rows.size()) - 1);
        if (row != current) {
            current = row;
            EnsureVisible(row);
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !tracking)
            return;
        // Cleared before `notify`, so the handler already finds the press finished. `current` is
        // tested again because the row may have been deleted since the press.
        tracking = false;
        // A tap notifies even when it lands on the row already selected.
        if (current >= 0 && notifiesSelection)
            notify(Notify::SelChange);
    }

    // One notch of a common wheel is 120 units, so it scrolls 3 rows; turning away from the user
    // is positive and moves towards row 0.
    void wheelEvent(QWheelEvent* event) override { SetTop(top - event->angleDelta().y() / 40); }

    void keyPressEvent(QKeyEvent* event) override
    {
        const int count = int(rows.size());
        int next = current;
        bool typedToCommand = false; // type-ahead landed on a command row: selected, not chosen
        // The movement keys may leave the range here, since the clamp after the switch corrects
        // it: Up on row 0 gives -1, then 0 again, and nothing is notified. Paging keeps one row of
        // overlap: with 5 visible rows, PageDown goes from 10 to 14.
        switch (event->key()) {
        case Qt::Key_Up:
            next = current < 0 ? 0 : current - 1;
            break;
        case Qt::Key_Down:
            next = current < 0 ? 0 : current + 1;
            break;
        case Qt::Key_PageUp:
            next = std::max(0, current - VisibleRows() + 1);
            break;
        case Qt::Key_PageDown:
            next = current + VisibleRows() - 1;
            break;
        case Qt::Key_Home:
            next = 0;
            break;
        case Qt::Key_End:
            next = count - 1;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // The desktop keyboard's tap on the selected row: it is chosen (again).
            if (current >= 0 && notifiesSelection && !event->isAutoRepeat())
                notify(Notify::SelChange);
            return;
        default: {
            // A typed character selects the next row that begins with it, and chooses it unless
            // it is a command row (SetCommandRowPrefix).
            const QString text = event->text();
            if (text.size() == 1 && text.at(0).isPrint() && !text.at(0).isSpace() && count > 0) {
                for (int i = 1; i <= count; ++i) {
                    // Starts after the current row, wraps round and tries the current row last:
                    // with 5 rows and row 3 current the order is 4, 0, 1, 2, 3. Typing the same
                    // letter again therefore steps through its matches.
                    const int row = (std::max(current, -1) + i + count) % count;
                    if (rows.at(row).startsWith(text, Qt::CaseInsensitive)) {
                        next = row;
                        typedToCommand =
                            !commandPrefix.isEmpty() && rows.at(row).startsWith(commandPrefix);
                        break;
                    }
                }
                break;
            }
            // An ignored key goes on to the parent widget, so keys the list has no use for are not
            // swallowed here.
            event->ignore();
            return;
        }
        }
        // The clamp below needs a last row; with no rows its upper bound would be -1.
        if (count == 0)
            return;
        next = std::clamp(next, 0, count - 1);
        if (next != current) {
            current = next;
            EnsureVisible(next);
            if (notifiesSelection && !typedToCommand)
                notify(Notify::SelChange);
        }
    }

    void focusInEvent(QFocusEvent* event) override
    {
        QAbstractScrollArea::focusInEvent(event);
        notify(Notify::SetFocus);
    }

    // A press whose lift never came (the screen was covered while the pen was down) is over.
    void hideEvent(QHideEvent* event) override
    {
        QAbstractScrollArea::hideEvent(event);
        tracking = false;
    }

private:
    std::function<void(Notify)> notify;
    bool notifiesSelection;
    bool tracking = false;
};

// The cast is unchecked. It holds because the CListBox constructor creates its widget as a
// ListBoxWidget.
ListBoxWidget* List(QWidget* widget)
{
    return static_cast<ListBoxWidget*>(widget);
}

} // namespace

CListBox::CListBox(CDialog& dialog, int controlId, QWidget* parent, unsigned styles)
    : CControl(dialog, controlId, ControlKind::ListBox,
               new ListBoxWidget(parent, styles, [this, controlId](Notify code) {
                   SendNotification(Notification{controlId, code, {}, false});
               }))
{
    borderWidth = (styles & res::style::Border) ? 1 : 0;
}

// Affects type-ahead alone: moving onto a command row with the arrow keys still notifies.
void CListBox::SetCommandRowPrefix(const QString& prefix)
{
    List(Widget())->commandPrefix = prefix;
}

int CListBox::AddString(const QString& text)
{
    auto* list = List(Widget());
    list->rows.append(text);
    list->UpdateBars();
    return int(list->rows.size()) - 1;
}

// Updates the scroll bars once for the whole batch, where repeated AddString calls would do it per
// row.
void CListBox::AddStrings(const QStringList& texts)
{
    auto* list = List(Widget());
    list->rows.append(texts);
    list->UpdateBars();
}

int CListBox::InsertString(int index, const QString& text)
{
    auto* list = List(Widget());
    // An index outside the list, such as -1, appends. Inserting at or before the selected row
    // moves `current` along: with row 2 selected, inserting at 1 makes it 3.
    if (index < 0 || index > list->rows.size())
        index = int(list->rows.size());
    list->rows.insert(index, text);
    if (list->current >= index)
        ++list->current;
    list->UpdateBars();
    return index;
}

int CListBox::DeleteString(int index)
{
    auto* list = List(Widget());
    if (index < 0 || index >= list->rows.size())
        return -1;
    list->rows.removeAt(index);
    // Deleting the selected row leaves nothing selected; the selection does not pass to a
    // neighbour. The return value is the number of rows left, or -1 for a bad index.
    if (list->current == index)
        list->current = -1;
    else if (list->current > index)
        --list->current;
    list->UpdateBars();
    return int(list->rows.size());
}

void CListBox::ResetContent()
{
    auto* list = List(Widget());
    list->rows.clear();
    list->current = -1;
    list->top = 0;
    list->UpdateBars();
}

int CListBox::GetCount() const
{
    return int(List(Widget())->rows.size());
}

QString CListBox::GetText(int index) const
{
    auto* list = List(Widget());
    return index >= 0 && index < list->rows.size() ? list->rows.at(index) : QString();
}

int CListBox::GetCurSel() const
{
    return List(Widget())->current;
}

// Selects and scrolls without notifying. An index outside the list clears the selection and
// returns -1.
int CListBox::SetCurSel(int index)
{
    auto* list = List(Widget());
    if (index < 0 || index >= list->rows.size()) {
        list->current = -1;
        list->viewport()->update();
        return -1;
    }
    list->current = index;
    list->EnsureVisible(index);
    return index;
}

int CListBox::GetTopIndex() const
{
    return List(Widget())->top;
}
void CListBox::SetTopIndex(int index)
{
    List(Widget())->SetTop(index);
}

int CListBox::SelectString(int startAfter, const QString& prefix)
{
    auto* list = List(Widget());
    const int count = int(list->rows.size());
    if (count == 0)
        return -1;
    // A `startAfter` outside the list counts as -1, so the search begins at row 0. Otherwise it
    // wraps and tries `startAfter` last. Without a match the old selection stays.
    const int start = (startAfter < -1 || startAfter >= count) ? -1 : startAfter;
    for (int i = 1; i <= count; ++i) {
        const int row = (start + i) % count;
        if (list->rows.at(row).startsWith(prefix, Qt::CaseInsensitive))
            return SetCurSel(row);
    }
    return -1;
}

namespace {

// QString::compare(..., Qt::CaseInsensitive) == 0, with a shortcut for the ASCII characters
// that most labels consist of. Case-insensitive equality in Qt folds unit by unit, so texts of
// different lengths never match.
bool EqualIgnoringCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y)
            continue;
        if (x < 0x80 && y < 0x80) {
            // Setting bit 0x20 maps A (0x41) to a (0x61). It would also pair characters such as @
            // (0x40) and ` (0x60), so the result must be a letter.
            const char16_t lower = x | 0x20;
            if (lower != (y | 0x20) || lower < u'a' || lower > u'z')
                return false;
            continue;
        }
        // The rest by Qt's folding, from the start of the character (a surrogate pair folds
        // as one).
        const qsizetype from = (i > 0 && QChar::isLowSurrogate(x)) ? i - 1 : i;
        // When the pair's second half is the first difference, the comparison steps back one unit,
        // since half a pair cannot be folded. This one call settles the remaining text, so the
        // loop ends here.
        return a.sliced(from).compare(b.sliced(from), Qt::CaseInsensitive) == 0;
    }
    return true;
}

} // namespace

// Searches in the same wrapping order as SelectString, but compares whole texts and leaves the
// selection alone.
int CListBox::FindStringExact(int startAfter, const QString& text) const
{
    auto* list = List(Widget());
    const int count = int(list->rows.size());
    const int start = (startAfter < -1 || startAfter >= count) ? -1 : startAfter;
    for (int i = 1; i <= count; ++i) {
        const int row = (start + i) % count;
        if (EqualIgnoringCase(list->rows.at(row), text))
            return row;
    }
    return -1;
}

void CListBox::SetHorizontalExtent(int pixels)
{
    horizontalExtent = std::max(pixels, 0);
    List(Widget())->extent = horizontalExtent;
    List(Widget())->UpdateBars();
}

int CListBox::GetHorizontalExtent() const
{
    return horizontalExtent;
}

int CListBox::TextExtent(const QString& text) const
{
    // The plain width in the widget's font, without the 2 pixels paintEvent leaves before the
    // text.
    return Widget()->fontMetrics().horizontalAdvance(text);
}

} // namespace vt
