// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "platform/Controls.h"

#include "platform/Colours.h"
#include "platform/Dialog.h"
#include "platform/PlatformPrivate.h"
#include "platform/System.h"
#include "res/Resources.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace vt {

// Keeps lists of 16 x 16 pictures and implements the tree control on top of Qt's tree widget.
// CTreeCtrl is what callers use; it stores an item's data and image indexes in the Qt item under
// private roles and checks ownership before touching an item. TreeWidget turns mouse, key, focus
// and expansion events into notifications, which the control stamps with its number and sends on.
// The two share the icon vector, the drop-target item and a flag that tells the program's own
// expansions from the user's.
int CImageList::AddIcon(int resourceId)
{
    return Add(LoadIcon(resourceId));
}

// Returns the new picture's index, which is what tree items store. A null image is stored too, so
// it still takes an index; other sizes are stretched to 16 x 16 without keeping their proportions.
int CImageList::Add(const QImage& image)
{
    QImage scaled = image;
    if (!scaled.isNull() && scaled.size() != QSize(16, 16))
        scaled = scaled.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    images.push_back(scaled);
    return int(images.size()) - 1;
}

QImage CImageList::Image(int index) const
{
    // An index outside the list, such as -1, gives a null image.
    return index >= 0 && index < int(images.size()) ? images[std::size_t(index)] : QImage();
}

// ---- tree view ---------------------------------------------------------------------------------

namespace {

// Roles under which column 0 of an item keeps the caller's value, its two image indexes and its
// drop-target mark.
constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;
constexpr int kDropTargetRole = Qt::UserRole + 3;

// The handheld's highlight colours, whatever palette the tree's own group has.
QColor HighlightColour()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Highlight);
}
QColor HighlightedTextColour()
{
    return QApplication::palette().color(QPalette::Active, QPalette::HighlightedText);
}

// While an item carries the drop-target highlight it is the only highlighted item, drawn in the
// full highlight colours even when it is also the current item or the tree lacks the focus; the
// current item's selection is not drawn.
class TreeItemDelegate final : public QStyledItemDelegate
{
public:
    // The flag belongs to the tree and is read through the pointer at each paint, so the delegate
    // needs no call when the drop target changes.
    TreeItemDelegate(QObject* parent, const bool* dropTargetShown)
        : QStyledItemDelegate(parent), hasDropTarget(dropTargetShown)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        if (!*hasDropTarget) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem look(option);
        const bool target = index.data(kDropTargetRole).toBool();
        // Clears the selected look from the other rows, including the current item, without
        // changing the real selection.
        look.state.setFlag(QStyle::State_Selected, target);
        if (target) {
            // The active state and the colours set for both groups make the row look the same with
            // or without the focus.
            look.state |= QStyle::State_Active;
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                look.palette.setColor(group, QPalette::Highlight, HighlightColour());
                look.palette.setColor(group, QPalette::HighlightedText, HighlightedTextColour());
            }
        }
        QStyledItemDelegate::paint(painter, look, index);
    }

private:
    const bool* hasDropTarget;
};

class TreeWidget final : public QTreeWidget
{
public:
    TreeWidget(QWidget* parent, unsigned styles, std::function<void(Notification)> onNotify)
        : QTreeWidget(parent), notify(std::move(onNotify))
    {
        setColumnCount(1);
        setHeaderHidden(true);
        setRootIsDecorated(styles & (res::style::LinesAtRoot | res::style::HasButtons));
        // Limits only the user: the program can still open and close items through setExpanded.
        setItemsExpandable(styles & res::style::HasButtons);
        setExpandsOnDoubleClick(false);
        setIconSize(QSize(16, 16));
        setIndentation(16);
        setAnimated(false);
        setUniformRowHeights(true);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setDragEnabled(false);
        setFocusPolicy(Qt::StrongFocus);
        setFrameStyle((styles & res::style::Border) ? (QFrame::Box | QFrame::Plain)
                                                    : QFrame::NoFrame);
        setLineWidth(1);
        hasLines = styles & res::style::HasLines;
        header()->setStretchLastSection(false);
        // The column grows with its widest row, so long texts bring up the horizontal scroll bar.
        header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setItemDelegate(new TreeItemDelegate(this, &hasDropTarget));
        // By the time this signal comes, currentItem() is the new item, so the previous one gets
        // its normal image back and the new one its selected image. Either may be null, which
        // UpdateIcon ignores.
        QObject::connect(
            this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                UpdateIcon(previous);
                UpdateIcon(current);
                this->notify(Notification{0, Notify::TreeSelChanged, TreeItem(current), false});
            });
        QObject::connect(this, &QTreeWidget::itemExpanded, this,
                         [this](QTreeWidgetItem* item) { UserExpanded(item, true); });
        QObject::connect(this, &QTreeWidget::itemCollapsed, this,
                         [this](QTreeWidgetItem* item) { UserExpanded(item, false); });
    }

    std::vector<QIcon> icons; // the image list's pictures, made once for every item showing one
    // Set while CTreeCtrl opens or closes items itself; UserExpanded then sends no notification.
    bool programExpand = false;
    QTreeWidgetItem* dropItem = nullptr;
    bool hasDropTarget = false; // dropItem is set (read by the item delegate)

    // Chooses the selected image for the current item and the normal one for the others. Has to
    // run whenever the current item, the stored indexes or the icons change; an index outside the
    // icons, such as -1, leaves the item without a picture.
    void UpdateIcon(QTreeWidgetItem* item)
    {
        if (!item)
            return;
        const int index =
            item->data(0, item == currentItem() ? kSelectedImageRole : kImageRole).toInt();
        item->setIcon(0, index >= 0 && index < int(icons.size()) ? icons[std::size_t(index)]
                                                                 : QIcon());
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        pressedOnItem = false;
        if (event->button() == Qt::LeftButton) {
            const QPoint p = event->position().toPoint();
            // The item's rectangle starts right of its indentation. With decorated roots and no
            // scrolling, a top-level item starts at x = 16, so a press at x = 10 hits the expand
            // column and does not count.
            QTreeWidgetItem* item = itemAt(p);
            // A tap on the item itself, not on its expand button.
            pressedOnItem = item && p.x() >= visualItemRect(item).left();
        }
        QTreeWidget::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Qt handles the release first, so the notification carries the item that is current
        // afterwards, which need not be the one pressed.
        QTreeWidget::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && pressedOnItem) {
            // Cleared before notifying, so one press gives at most one TreeClick.
            pressedOnItem = false;
            notify(Notification{0, Notify::TreeClick, TreeItem(currentItem()), false});
        }
    }

    // Qt delivers the second press of a quick pair as a double click; handled as a plain press, it
    // lets the second release send its own TreeClick.
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // A held key notifies once; its repeats are swallowed and do not reach Qt's handler
            // either.
            if (!event->isAutoRepeat())
                notify(Notification{0, Notify::TreeReturn, TreeItem(currentItem()), false});
            return;
        default:
            QTreeWidget::keyPressEvent(event);
        }
    }

    // The handheld's tree with lines: dotted lines join each item to its parent and siblings,
    // and items with children get a small framed "+" / "-" box.
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override
    {
        if (!hasLines) {
            QTreeWidget::drawBranches(painter, rect, index);
            return;
        }
        const int indent = indentation();
        const int midY = rect.top() + rect.height() / 2;
        painter->save();
        painter->fillRect(rect, palette().base());
        QPen dotted(colour::kShadow);
        dotted.setStyle(Qt::DotLine);
        painter->setPen(dotted);

        // The item's own column is the rightmost; its ancestors' columns lie to the left.
        int columnLeft = rect.right() + 1 - indent;
        // For a second-level item with rect x from 0 to 31 and an indent of 16, the own column
        // starts at 16 with its middle at 24; the parent's column starts at 0 with its middle at
        // 8.
        int columnMid = columnLeft + indent / 2;
        const bool hasNext = index.sibling(index.row() + 1, 0).isValid();
        const bool isFirstRoot = !index.parent().isValid() && index.row() == 0;
        // The first root has nothing above it, so its line starts at mid-height; a last sibling's
        // line ends there.
        painter->drawLine(columnMid, isFirstRoot ? midY : rect.top(), columnMid,
                          hasNext ? rect.bottom() : midY);
        painter->drawLine(columnMid, midY, rect.right(), midY);
        // An ancestor's line runs through this row only if that ancestor has a later sibling to
        // connect to further down.
        for (QModelIndex ancestor = index.parent(); ancestor.isValid();
             ancestor = ancestor.parent()) {
            columnLeft -= indent;
            const int x = columnLeft + indent / 2;
            if (ancestor.sibling(ancestor.row() + 1, 0).isValid())
                painter->drawLine(x, rect.top(), x, rect.bottom());
        }

        // Drawn after the lines, so that the filled box covers their crossing.
        if (model()->hasChildren(index)) {
            const QRect box(columnMid - 4, midY - 4, 8, 8);
            painter->setPen(colour::kShadow);
            painter->setBrush(palette().base());
            painter->drawRect(box);
            painter->setPen(Qt::black);
            painter->drawLine(box.left() + 2, midY, box.right() - 2, midY);
            // The upright stroke makes the minus of an expanded item the plus of a collapsed one.
            if (!isExpanded(index))
                painter->drawLine(columnMid, box.top() + 2, columnMid, box.bottom() - 2);
        }
        painter->restore();
    }

    void focusInEvent(QFocusEvent* event) override
    {
        // The handheld's tree does not choose a current item when it gets the focus (the item
        // view would make its first item current).
        if (currentItem()) {
            QTreeWidget::focusInEvent(event);
        } else {
            // Calling the scroll area's handler skips the item view's, which would pick the first
            // item; the input-method setting and the repaint are therefore done here.
            QAbstractScrollArea::focusInEvent(event);
            setAttribute(Qt::WA_InputMethodEnabled, false);
            viewport()->update();
        }
        notify(Notification{0, Notify::SetFocus, {}, false});
    }

private:
    // Runs for the program's expansions too, since Qt emits the same signals for both;
    // programExpand tells them apart.
    void UserExpanded(QTreeWidgetItem* item, bool expanded)
    {
        if (!expanded)
            UpdateIcon(item);
        if (programExpand)
            return;
        if (!expanded) {
            // Collapsing hides the current item: the collapsed item becomes current.
            for (QTreeWidgetItem* p = currentItem() ? currentItem()->parent() : nullptr; p;
                 p = p->parent()) {
                if (p == item) {
                    setCurrentItem(item);
                    break;
                }
            }
        }
        notify(Notification{0, Notify::TreeItemExpanded, TreeItem(item), expanded});
    }

    std::function<void(Notification)> notify;
    bool pressedOnItem = false;
    bool hasLines = false;
};

// The cast holds because CTreeCtrl's constructor makes its widget a TreeWidget.
TreeWidget* Tree(QWidget* widget)
{
    return static_cast<TreeWidget*>(widget);
}

} // namespace

CTreeCtrl::CTreeCtrl(CDialog& dialog, int controlId, QWidget* parent, unsigned styles)
    : CControl(dialog, controlId, ControlKind::Tree,
               new TreeWidget(parent, styles, [this, controlId](Notification n) {
                   // The widget does not know its control number and leaves it 0; it is filled in
                   // here before the notification goes on.
                   n.control = controlId;
                   SendNotification(n);
               }))
{
    borderWidth = (styles & res::style::Border) ? 1 : 0;
}

// False for an empty item and for one in another tree. It reads the item itself, so a handle to a
// deleted item must not be passed.
bool CTreeCtrl::Owns(TreeItem item) const
{
    return item && item.Raw()->treeWidget() == Widget();
}

// Makes the icons from the list as it is now; pictures added to the list later show only after
// another call. Items already in the tree are refreshed, so it may come before or after inserting
// them.
void CTreeCtrl::SetImageList(const CImageList& list)
{
    TreeWidget* tree = Tree(Widget());
    tree->icons.clear();
    for (int i = 0; i < list.Count(); ++i) {
        const QImage image = list.Image(i);
        tree->icons.push_back(SharedIcon(image));
    }
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        tree->UpdateIcon(*it);
}

TreeItem CTreeCtrl::InsertItem(const QString& text, int image, int selectedImage,
                               std::intptr_t data, TreeItem parent)
{
    TreeWidget* tree = Tree(Widget());
    auto* item = new QTreeWidgetItem();
    item->setText(0, text);
    item->setData(0, kDataRole, qlonglong(data));
    item->setData(0, kImageRole, image);
    item->setData(0, kSelectedImageRole, selectedImage);
    // Blocks the tree widget's own signals, so no TreeSelChanged goes out; the model's signals
    // still reach the view.
    const QSignalBlocker block(tree); // inserting never changes the current item
    // An empty parent, or one from another tree, puts the item at the top level.
    if (Owns(parent))
        parent.Raw()->addChild(item);
    else
        tree->addTopLevelItem(item);
    tree->UpdateIcon(item);
    return TreeItem(item);
}

void CTreeCtrl::SetItemImage(TreeItem item, int image, int selectedImage)
{
    if (!Owns(item))
        return;
    item.Raw()->setData(0, kImageRole, image);
    item.Raw()->setData(0, kSelectedImageRole, selectedImage);
    // The stored indexes alone do not change the picture shown.
    Tree(Widget())->UpdateIcon(item.Raw());
}

std::intptr_t CTreeCtrl::GetItemData(TreeItem item) const
{
    // 0 also stands for an item that is not in this tree, so it cannot be told from a stored 0.
    return Owns(item) ? std::intptr_t(item.Raw()->data(0, kDataRole).toLongLong()) : 0;
}

QString CTreeCtrl::GetItemText(TreeItem item) const
{
    return Owns(item) ? item.Raw()->text(0) : QString();
}

TreeItem CTreeCtrl::GetParentItem(TreeItem item) const
{
    return Owns(item) ? TreeItem(item.Raw()->parent()) : TreeItem();
}

TreeItem CTreeCtrl::GetRootItem() const
{
    TreeWidget* tree = Tree(Widget());
    return tree->topLevelItemCount() > 0 ? TreeItem(tree->topLevelItem(0)) : TreeItem();
}

TreeItem CTreeCtrl::GetChildItem(TreeItem item) const
{
    return Owns(item) && item.Raw()->childCount() > 0 ? TreeItem(item.Raw()->child(0)) : TreeItem();
}

// Top-level items have no parent item and are looked up in the tree's own list. For the last of
// three children the next index is 3, which is not below the count, so the result is empty.
TreeItem CTreeCtrl::GetNextSibling(TreeItem item) const
{
    if (!Owns(item))
        return {};
    QTreeWidgetItem* raw = item.Raw();
    if (QTreeWidgetItem* parent = raw->parent()) {
        const int index = parent->indexOfChild(raw) + 1;
        return index < parent->childCount() ? TreeItem(parent->child(index)) : TreeItem();
    }
    TreeWidget* tree = Tree(Widget());
    const int index = tree->indexOfTopLevelItem(raw) + 1;
    return index < tree->topLevelItemCount() ? TreeItem(tree->topLevelItem(index)) : TreeItem();
}

TreeItem CTreeCtrl::GetNextVisibleItem(TreeItem item) const
{
    if (!Owns(item))
        return {};
    // The next item in display order among items whose parents are all expanded.
    QTreeWidgetItem* raw = item.Raw();
    // An item hidden under a collapsed ancestor has no place in the display order.
    for (QTreeWidgetItem* p = raw->parent(); p; p = p->parent())
        if (!p->isExpanded())
            return {};
    if (raw->isExpanded() && raw->childCount() > 0)
        return TreeItem(raw->child(0));
    // Climbs until some level has a next sibling. With A expanded over A1 and A2 and followed by
    // B, A gives A1, A1 gives A2, and A2 finds no sibling, climbs to A and gives B; a childless B
    // gives an empty item.
    for (QTreeWidgetItem* node = raw; node; node = node->parent()) {
        const TreeItem sibling = GetNextSibling(TreeItem(node));
        if (sibling)
            return sibling;
    }
    return {};
}

bool CTreeCtrl::ItemHasChildren(TreeItem item) const
{
    return Owns(item) && item.Raw()->childCount() > 0;
}

bool CTreeCtrl::IsExpanded(TreeItem item) const
{
    return Owns(item) && item.Raw()->isExpanded();
}

int CTreeCtrl::GetCount() const
{
    int count = 0;
    // Visits the whole tree, items under collapsed parents included.
    for (QTreeWidgetItemIterator it(Tree(Widget())); *it; ++it)
        ++count;
    return count;
}

TreeItem CTreeCtrl::GetSelectedItem() const
{
    return TreeItem(Tree(Widget())->currentItem());
}

// An empty item removes the selection and counts as success; an item of another tree returns false
// and changes nothing.
bool CTreeCtrl::SelectItem(TreeItem item)
{
    TreeWidget* tree = Tree(Widget());
    if (item && !Owns(item))
        return false;
    if (item) {
        // Making an item current shows it: its parents open.
        const bool wasProgram = tree->programExpand;
        tree->programExpand = true;
        for (QTreeWidgetItem* p = item.Raw()->parent(); p; p = p->parent())
            p->setExpanded(true);
        // Restores the former value, not false, so a caller that had already set the flag keeps
        // it.
        tree->programExpand = wasProgram;
    }
    // The flag above silences only expansions: a change of current item still sends
    // TreeSelChanged.
    tree->setCurrentItem(item.Raw());
    if (!item)
        tree->clearSelection();
    return true;
}

// Moves the drop highlight, or removes it when the item is empty or foreign. The current item
// stays as it is.
void CTreeCtrl::SelectDropTarget(TreeItem item)
{
    TreeWidget* tree = Tree(Widget());
    if (tree->dropItem && tree->dropItem->treeWidget() == tree)
        tree->dropItem->setData(0, kDropTargetRole, QVariant());
    tree->dropItem = Owns(item) ? item.Raw() : nullptr;
    // Has to change together with dropItem, because the delegate decides by this flag whether to
    // hide the normal selection.
    tree->hasDropTarget = tree->dropItem != nullptr;
    if (tree->dropItem)
        tree->dropItem->setData(0, kDropTargetRole, true);
    // Repaints every visible row, since the current item's look changes too although its data did
    // not.
    tree->viewport()->update();
}

TreeItem CTreeCtrl::GetDropHilightItem() const
{
    return TreeItem(Tree(Widget())->dropItem);
}

void CTreeCtrl::Expand(TreeItem item, TreeExpand how)
{
    if (!Owns(item))
        return;
    TreeWidget* tree = Tree(Widget());
    tree->programExpand = true;
    // Toggle opens a closed item and closes an open one; a value other than Expand or Toggle
    // collapses.
    const bool expand =
        how == TreeExpand::Expand || (how == TreeExpand::Toggle && !item.Raw()->isExpanded());
    item.Raw()->setExpanded(expand);
    tree->programExpand = false;
}

void CTreeCtrl::EnsureVisible(TreeItem item)
{
    if (Owns(item))
        Tree(Widget())->scrollToItem(item.Raw());
}

int CTreeCtrl::GetItemImage(TreeItem item) const
{
    // -1 marks an item not in this tree, as 0 is a valid image index.
    return Owns(item) ? item.Raw()->data(0, kImageRole).toInt() : -1;
}

int CTreeCtrl::GetItemSelectedImage(TreeItem item) const
{
    return Owns(item) ? item.Raw()->data(0, kSelectedImageRole).toInt() : -1;
}

// Gives the rectangle in device window coordinates, or an empty one when the item has no place in
// the view, as under a collapsed parent.
QRect CTreeCtrl::GetItemRect(TreeItem item) const
{
    if (!Owns(item))
        return {};
    TreeWidget* tree = Tree(Widget());
    const QRect r = tree->visualItemRect(item.Raw());
    if (!r.isValid() || r.isEmpty())
        return {};
    return QRect(tree->viewport()->mapTo(DeviceWindow::Instance(), r.topLeft()), r.size());
}

QRect CTreeCtrl::GetExpandButtonRect(TreeItem item) const
{
    const QRect r = GetItemRect(item);
    if (r.isEmpty())
        return {};
    const int indent = Tree(Widget())->indentation();
    // The button's column is one indentation wide and ends where the item starts: an item at x =
    // 32 gives 16 to 31. An item without children gets a rectangle too.
    return QRect(r.left() - indent, r.top(), indent, r.height());
}

} // namespace vt
