// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "platform/Accessible.h"

#include "platform/PlatformPrivate.h"

#include <QAccessibleWidget>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace vt {

namespace {

// Gives screen readers a view of widgets that paint their own content and of a device window drawn
// inside a graphics scene. Factory picks an interface by the widget's class; a painted widget
// hands out its parts as numbered children, and each part asks the widget anew for its text,
// rectangle and state. Host window and display name each other as child and parent, which joins
// the two halves of the tree across the scene. Positions and native windows are found through the
// proxy's host, and the Notify functions send events that use the same part numbers.
const AccessibleParts* PartsOf(const QWidget* widget)
{
    // AccessibleParts is a base beside QWidget, not above or below it, so the cast needs the
    // run-time type; it gives null for a widget that has no parts.
    return dynamic_cast<const AccessibleParts*>(widget);
}

// The rectangle `r` of `widget` on the screen, through the host window's enlargement.
QRect GlobalRect(const QWidget* widget, const QRect& r)
{
    if (r.isEmpty())
        return {};
    const QPoint topLeft = widget->mapToGlobal(r.topLeft());
    // QRect's bottom right is the last pixel inside, so the corner one past it is mapped and the
    // pixel taken off again. At an enlargement of 2, pixels 0 to 9 map to 0 and 20, giving 0 to
    // 19, 20 wide; mapping 9 itself would give 18 and lose a pixel.
    const QPoint bottomRight = widget->mapToGlobal(r.bottomRight() + QPoint(1, 1));
    return QRect(topLeft, bottomRight - QPoint(1, 1));
}

// The desktop's window that draws `display` (the device window), through its proxy.
QGraphicsView* HostOf(const QWidget* display)
{
    // Each step may be missing: no widget, a widget without a proxy, a proxy outside a scene, a
    // scene without a view. Null then runs through to the result.
    const QGraphicsProxyWidget* proxy = display ? display->graphicsProxyWidget() : nullptr;
    const QGraphicsScene* scene = proxy ? proxy->scene() : nullptr;
    return scene && !scene->views().isEmpty() ? scene->views().constFirst() : nullptr;
}

// Starts from the widget's top-level window, because the proxy belongs to that one and not to the
// widgets inside it.
QWindow* HostHandle(const QWidget* widget)
{
    const QGraphicsView* host = widget ? HostOf(widget->window()) : nullptr;
    return host ? host->windowHandle() : nullptr;
}

// One painted part of a widget: a row, a menu item, a message's text.
class CAccessiblePart final : public QAccessibleInterface
{
public:
    // Keeps just the widget and the number, so after the rows change the same interface describes
    // whatever part now has that number.
    CAccessiblePart(QWidget* widget, int partIndex) : owner(widget), index(partIndex) {}

    // Goes by the present count: when a list shrinks from 5 rows to 3, the interfaces for 3 and 4
    // turn invalid, and valid again if it grows back. The methods that read the widget's parts
    // check this first, as PartsOf may be null.
    bool isValid() const override
    {
        const AccessibleParts* parts = owner ? PartsOf(owner) : nullptr;
        return parts && index < parts->PartCount();
    }
    // No QObject stands behind a part. CAccessiblePainted::indexOfChild relies on this null to
    // tell a part from a child widget.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return HostHandle(owner); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return owner ? QAccessible::queryAccessibleInterface(owner.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name)
            return {};
        return PartsOf(owner)->PartText(index);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        return isValid() ? GlobalRect(owner, PartsOf(owner)->PartRect(index)) : QRect();
    }
    QAccessible::Role role() const override
    {
        return isValid() ? PartsOf(owner)->PartRole() : QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const AccessibleParts* parts = PartsOf(owner);
        // An empty PartRect means the part is scrolled out of view, so it counts as invisible even
        // while its widget shows.
        state.invisible = !owner->isVisible() || parts->PartRect(index).isEmpty();
        state.offscreen = state.invisible;
        if (parts->PartsSelectable()) {
            state.selectable = true;
            state.focusable = true;
            state.selected = parts->IsPartSelected(index);
            // Parts have no keyboard focus of their own; a selected part counts as focused while
            // its widget holds the focus.
            state.focused = state.selected && owner->hasFocus();
        } else {
            state.readOnly = true;
        }
        return state;
    }

private:
    // Turns null when the widget is deleted, since a part's interface can still be asked after
    // that.
    QPointer<QWidget> owner;
    int index;
};

// A widget that paints its own parts: its name, role and description, then one child per part,
// then its child widgets.
class CAccessiblePainted final : public QAccessibleWidget
{
public:
    explicit CAccessiblePainted(QWidget* widget) : QAccessibleWidget(widget) {}
    // child() registered these interfaces, so they are removed here with their owner; deleting by
    // id also frees the interface.
    ~CAccessiblePainted() override
    {
        for (const QAccessible::Id id : partIds)
            QAccessible::deleteAccessibleInterface(id);
    }
    CAccessiblePainted(const CAccessiblePainted&) = delete;
    CAccessiblePainted& operator=(const CAccessiblePainted&) = delete;

    QWindow* window() const override { return HostHandle(widget()); }
    QAccessible::Role role() const override
    {
        return Parts() ? Parts()->AccessibleRole() : QAccessibleWidget::role();
    }
    QString text(QAccessible::Text t) const override
    {
        // Without parts, as during the widget's destruction, Qt's own answer for a plain widget is
        // given.
        if (!Parts())
            return QAccessibleWidget::text(t);
        switch (t) {
        case QAccessible::Name:
            return Parts()->AccessibleName();
        case QAccessible::Description:
            return Parts()->AccessibleDescription();
        default:
            return QAccessibleWidget::text(t);
        }
    }
    int childCount() const override { return PartCount() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int i) const override
    {
        const int parts = PartCount();
        if (i < 0)
            return nullptr;
        // Child widgets are numbered after the parts: with 3 parts, child 3 is the first child
        // widget, number 0 for the base class. indexOfChild adds the same count back.
        if (i >= parts)
            return QAccessibleWidget::child(i - parts);
        // Fills the list up to i without gaps, so that position n belongs to part n: a first
        // request for child 2 registers 0, 1 and 2. Later requests reuse them.
        while (int(partIds.size()) <= i)
            partIds.push_back(QAccessible::registerAccessibleInterface(
                new CAccessiblePart(widget(), int(partIds.size()))));
        return QAccessible::accessibleInterface(partIds[std::size_t(i)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (!child->object()) {
            const QAccessible::Id id =
                QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
            const auto found = std::find(partIds.begin(), partIds.end(), id);
            const int index = int(found - partIds.begin());
            // Ids stay in the list when the parts become fewer, so a number past the present count
            // is reported as not found.
            return found != partIds.end() && index < PartCount() ? index : -1;
        }
        const int widgetIndex = QAccessibleWidget::indexOfChild(child);
        return widgetIndex < 0 ? -1 : PartCount() + widgetIndex;
    }
    QAccessibleInterface* focusChild() const override
    {
        // Qt knows just the widget's focus, so the first selected part is named as the focused
        // child; without one the base class answers.
        if (widget()->hasFocus() && Parts() && Parts()->PartsSelectable())
            for (int i = 0; i < PartCount(); ++i)
                if (Parts()->IsPartSelected(i))
                    return child(i);
        return QAccessibleWidget::focusChild();
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Parts are tried before child widgets, in screen coordinates. A part out of view has an
        // empty rectangle, which contains no point.
        for (int i = 0; i < PartCount(); ++i)
            if (GlobalRect(widget(), Parts()->PartRect(i)).contains(x, y))
                return child(i);
        return QAccessibleWidget::childAt(x, y);
    }

private:
    // Null while the widget is being destroyed (its own part of it is gone).
    const AccessibleParts* Parts() const { return PartsOf(widget()); }
    int PartCount() const { return Parts() ? Parts()->PartCount() : 0; }
    // The position is the part number. Mutable because child(), which is const, adds to it on
    // demand.
    mutable std::vector<QAccessible::Id> partIds;
};

// The desktop's window: its one child is the display it draws (which is a window of its own
// inside the scene, so Qt would not find it).
class CAccessibleHost final : public QAccessibleWidget
{
public:
    explicit CAccessibleHost(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}

    int childCount() const override { return Display() ? 1 : 0; }
    QAccessibleInterface* child(int i) const override { return i == 0 ? Display() : nullptr; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Comparing pointers works because Qt keeps one interface per object and returns it for
        // each query.
        return child && child == Display() ? 0 : -1;
    }
    QAccessibleInterface* focusChild() const override
    {
        QAccessibleInterface* display = Display();
        return display ? display->focusChild() : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* display = Display();
        return display && display->rect().contains(x, y) ? display : nullptr;
    }

private:
    QAccessibleInterface* Display() const
    {
        // The cast holds because Factory creates this class for a HostWindow alone.
        QWidget* display = static_cast<HostWindow*>(widget())->Display();
        return display ? QAccessible::queryAccessibleInterface(display) : nullptr;
    }
};

// The display: the screen in front, its caption bar and menu bar, inside the host window.
class CAccessibleDisplay final : public QAccessibleWidget
{
public:
    explicit CAccessibleDisplay(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Client) {}

    QWindow* window() const override { return HostHandle(widget()); }
    // The counterpart of CAccessibleHost::child: the display is a window of its own, so its place
    // below the host has to be given here. The two directions must agree, or a reader walking up
    // and down the tree gets lost.
    QAccessibleInterface* parent() const override
    {
        QGraphicsView* host = HostOf(widget());
        return host ? QAccessible::queryAccessibleInterface(host) : nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        const CaptionBar* caption = static_cast<DeviceWindow*>(widget())->Caption();
        if (t == QAccessible::Name && caption)
            return caption->Title();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // The two windows are tested before the parts, so one that also derived from AccessibleParts
    // would still get its window interface.
    if (dynamic_cast<HostWindow*>(widget))
        return new CAccessibleHost(widget);
    if (dynamic_cast<DeviceWindow*>(widget))
        return new CAccessibleDisplay(widget);
    if (PartsOf(widget))
        return new CAccessiblePainted(widget);
    // Null leaves the object to Qt's other factories, which describe its standard controls.
    return nullptr;
}

} // namespace

void InstallAccessibility()
{
    QAccessible::installFactory(&Factory);
}

void NotifyPartCurrent(QWidget* widget, int index)
{
    // An index below 0, such as a list without a selection would give, sends nothing.
    if (!QAccessible::isActive() || !widget || index < 0)
        return;
    // Focus is announced just for the widget that has it; a selection changing elsewhere must not
    // draw the reader away. The child number is resolved through CAccessiblePainted::child, so it
    // must be a part number.
    if (widget->hasFocus()) {
        QAccessibleEvent focus(widget, QAccessible::Focus);
        focus.setChild(index);
        QAccessible::updateAccessibility(&focus);
    }
    QAccessibleEvent selection(widget, QAccessible::Selection);
    selection.setChild(index);
    QAccessible::updateAccessibility(&selection);
}

void NotifyNameChanged(QWidget* widget)
{
    if (!QAccessible::isActive() || !widget)
        return;
    QAccessibleEvent changed(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

} // namespace vt
