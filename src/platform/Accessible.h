// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// What the platform's own widgets tell screen readers through Qt's accessibility interfaces.
// Qt's controls (edit box, tree, HTML view, buttons) describe themselves; a widget that paints
// its own parts (list rows, menu items, a title, a message) derives from AccessibleParts as well
// as from QWidget, and the factory InstallAccessibility sets up gives it an interface with one
// child per part. Not for screens.

#include <QAccessible>
#include <QRect>
#include <QString>

class QWidget;

namespace vt {

class AccessibleParts
{
public:
    virtual ~AccessibleParts() = default;

    virtual QAccessible::Role AccessibleRole() const = 0;
    virtual QString AccessibleName() const = 0;
    // A longer text read after the name (a message box's message).
    virtual QString AccessibleDescription() const { return {}; }

    // The parts, in reading order, before the widget's child widgets.
    virtual int PartCount() const { return 0; }
    virtual QAccessible::Role PartRole() const { return QAccessible::ListItem; }
    virtual QString PartText(int /*index*/) const { return {}; }
    // In the widget's own coordinates; an empty rectangle for a part out of view.
    virtual QRect PartRect(int /*index*/) const { return {}; }
    virtual bool IsPartSelected(int /*index*/) const { return false; }
    // Parts that can be selected (list rows, menu items) rather than read only.
    virtual bool PartsSelectable() const { return true; }
};

// Installs the factory that gives HostWindow, DeviceWindow and every AccessibleParts widget
// their interfaces. Once per program; the Application does it.
void InstallAccessibility();

// Tells screen readers, when one listens, that part `index` of `widget` became the current one
// (focus and selection), or that the widget's name changed.
void NotifyPartCurrent(QWidget* widget, int index);
void NotifyNameChanged(QWidget* widget);

} // namespace vt
