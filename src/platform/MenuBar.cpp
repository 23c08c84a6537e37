// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "platform/MenuBar.h"

#include "platform/Accessible.h"
#include "platform/Colours.h"
#include "platform/Dialog.h"
#include "platform/PlatformPrivate.h"
#include "platform/System.h"
#include "res/Resources.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <map>
#include <utility>

namespace vt {

namespace {

// Provides a dialog's menu bar and the pop-up menus opened from it. CMenuBar is the outer
// interface over a MenuBarWidget, which exists from construction but takes buttons, tips and Show
// only after Create. The Load methods turn resource templates into entries of `buttons`; clicks,
// PressButton and button shortcuts then meet in MenuBarWidget::Press. That hands a tool's command
// straight to the owning dialog, or runs a pop-up through RunPopup and hands over the command
// chosen there. Command 0 means that nothing was chosen.
constexpr int kButtonSize = 24;
// Layout and paintEvent both advance by this width, so the painted groove stays in the gap left
// for it.
constexpr int kSeparatorWidth = 8;

// A pop-up menu opened from the keyboard starts with its first item highlighted.
bool pressedByKey = false;

// The length is passed along because a string view need not end in a zero. Empty text gives an
// empty sequence, which PressKeys treats as no shortcut.
QKeySequence KeysOf(std::u16string_view portableText)
{
    return QKeySequence(QString::fromUtf16(portableText.data(), qsizetype(portableText.size())),
                        QKeySequence::PortableText);
}

QImage KeyboardGlyph()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    // A new QImage has undefined contents, so it is cleared before the drawing starts.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawRect(0, 3, 15, 10);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 5; ++col)
            painter.fillRect(2 + col * 3, 5 + row * 3, 2, 2, Qt::black);
    painter.fillRect(4, 11, 8, 1, Qt::black);
    return image;
}

} // namespace

// The order of `buttons` is the order on screen. Separators are entries without a widget: Layout
// leaves a gap for them and paintEvent draws them. The input panel button `sip` is kept apart from
// the list, so Clear does not remove it.
class MenuBarWidget final : public QWidget, public AccessibleParts
{
public:
    MenuBarWidget(CDialog& dialog, QWidget* parent) : QWidget(parent), owner(dialog)
    {
        setGeometry(0, 0, kDisplayWidth, kMenuBarHeight);
        // Stored as a void pointer made from a CDialog pointer, so a reader must cast it back to
        // exactly that type.
        setProperty("vtMenuBarOwner", QVariant::fromValue(static_cast<void*>(&owner)));
        // Neither the bar nor its buttons take the focus, so tapping one leaves it on the control
        // the user was working in.
        setFocusPolicy(Qt::NoFocus);
        sip = new QToolButton(this);
        sip->setFocusPolicy(Qt::NoFocus);
        sip->setAutoRaise(true);
        // Static, so that the glyph is drawn once and SharedIcon is given the same image for each
        // bar.
        static const QImage glyph = KeyboardGlyph();
        sip->setIcon(SharedIcon(glyph));
        sip->setIconSize(QSize(16, 16));
        sip->setToolTip(QStringLiteral("Input panel"));
        sip->setAccessibleName(sip->toolTip());
        sip->setGeometry(kDisplayWidth - kButtonSize - 2, 1, kButtonSize, kButtonSize);
        QObject::connect(sip, &QToolButton::clicked, this, [] {
            Device& device = Device::Instance();
            device.ShowInputPanel(!device.IsInputPanelShown());
        });
        hide();
    }

    QAccessible::Role AccessibleRole() const override { return QAccessible::ToolBar; }
    QString AccessibleName() const override { return QStringLiteral("Menu bar"); }

    // AddDropDown and AddTool fill this by position, so a field added or moved here must be
    // matched in both.
    struct Button
    {
        QToolButton* button = nullptr; // null for a separator
        int command = 0;
        bool dropDown = false;
        int menuId = 0;
        // Index into the pop-ups of menu `menuId`; used for drop-down buttons only.
        int popup = 0;
        int toolIndex = -1; // index among tool buttons (tool-tip entry toolIndex + 1)
        QString label;
        bool hasImage = false;
        QKeySequence keys; // the desktop shortcut; empty for none
    };
    std::vector<Button> buttons;
    // Entry 0 belongs to the first drop-down button and entry n + 1 to tool n. Clear keeps the
    // list, so it also applies to buttons added later.
    QStringList tips;
    QToolButton* sip;
    bool created = false;

    void Clear()
    {
        for (Button& b : buttons)
            delete b.button;
        buttons.clear();
        Layout();
    }

    void AddDropDown(int command, const QString& label, int menuId, int popup,
                     const QKeySequence& keys)
    {
        auto* button = new QToolButton(this);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        button->setText(label);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The slot captures the command and not the entry, because `buttons` may move its entries
        // when it grows. Press looks the button up again.
        QObject::connect(button, &QToolButton::clicked, this, [this, command] { Press(command); });
        // A child added to a parent that is already visible stays hidden until it is shown.
        button->show();
        buttons.push_back(Button{button, command, true, menuId, popup, -1, label, false, keys});
        ApplyTips();
        Layout();
    }

    void AddTool(int command, const QImage& image, const QKeySequence& keys)
    {
        // Counts the tools added so far, leaving out separators and drop-downs. For tool,
        // separator, tool the second tool gets index 1 and so tip entry 2.
        int toolIndex = 0;
        for (const Button& b : buttons)
            if (b.button && !b.dropDown)
                ++toolIndex;
        if (command == res::kSeparator) {
            buttons.push_back(Button{nullptr, 0, false, 0, 0, -1, QString(), false, {}});
            Layout();
            return;
        }
        auto* button = new QToolButton(this);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        button->setIconSize(QSize(16, 16));
        if (!image.isNull())
            button->setIcon(SharedIcon(image));
        QObject::connect(button, &QToolButton::clicked, this, [this, command] { Press(command); });
        button->show();
        buttons.push_back(
            Button{button, command, false, 0, 0, toolIndex, QString(), !image.isNull(), keys});
        ApplyTips();
        Layout();
    }

    // Works over the whole list and can be repeated, so tips may be set before or after the
    // buttons are loaded.
    void ApplyTips()
    {
        bool firstDropDown = true;
        for (Button& b : buttons) {
            if (!b.button)
                continue;
            // The first drop-down takes entry 0 and later ones get -1, meaning no tip. An entry
            // past the end of `tips` also gives an empty tip.
            const int entry = b.dropDown ? (firstDropDown ? 0 : -1) : b.toolIndex + 1;
            if (b.dropDown)
                firstDropDown = false;
            const QString tip = entry >= 0 && entry < tips.size() ? tips.at(entry) : QString();
            // The bare tip is kept for Buttons(), since the visible tool tip may have the shortcut
            // added, as in "Save (Ctrl+S)".
            b.button->setProperty("vtTip", tip);
            const QString keys = b.keys.toString(QKeySequence::NativeText);
            b.button->setToolTip(keys.isEmpty()  ? tip
                                 : tip.isEmpty() ? keys
                                                 : tip + QStringLiteral(" (") + keys + u')');
            b.button->setAccessibleName(b.dropDown ? b.label : tip);
            // A tool without an image shows the first letter of its tip, or a question mark if it
            // has none.
            if (!b.dropDown && !b.hasImage)
                b.button->setText(tip.isEmpty() ? QStringLiteral("?") : tip.left(1));
        }
    }

    // Places the buttons from x = 2 with one pixel between them. Tool, separator, tool puts the
    // tools at 2 and 35: 2 + 24 + 1 is 27, and the separator adds 8. paintEvent repeats this walk,
    // so a change to the steps must be made in both.
    void Layout()
    {
        int x = 2;
        for (Button& b : buttons) {
            if (!b.button) {
                x += kSeparatorWidth;
                continue;
            }
            const int width =
                b.dropDown ? b.button->fontMetrics().horizontalAdvance(b.label) + 12 : kButtonSize;
            b.button->setGeometry(x, 1, width, kButtonSize);
            x += width + 1;
        }
        update();
    }

    // The button whose shortcut `keys` is, pressed (unless `repeat`: a key held down presses
    // once); false when none has it.
    bool PressKeys(const QKeySequence& keys, bool repeat)
    {
        for (const Button& b : buttons) {
            if (b.button && !b.keys.isEmpty() && b.keys == keys && b.button->isEnabled()) {
                // A repeat still returns true: the key belongs to this button and must not go on
                // to the pop-up items or the caller.
                if (repeat)
                    return true;
                // Press does not return until an opened pop-up has closed, so the flag is put back
                // to its former value instead of simply to false. `b` is not used after Press, as
                // the command may have changed `buttons`.
                const bool was = pressedByKey;
                pressedByKey = true;
                Press(b.command);
                pressedByKey = was;
                return true;
            }
        }
        // Button shortcuts are tried first, so a button wins over a pop-up item with the same
        // keys.
        return PressItemKeys(keys, repeat);
    }

    // An item of a drop-down button's pop-up whose shortcut `keys` is runs its command, as
    // choosing it in the opened pop-up does.
    bool PressItemKeys(const QKeySequence& keys, bool repeat)
    {
        for (const Button& b : buttons) {
            const res::MenuTemplate* menu = b.dropDown ? res::FindMenu(b.menuId) : nullptr;
            // Items are reachable only through an enabled drop-down button whose menu and pop-up
            // exist in the resources.
            if (!b.button || !b.button->isEnabled() || !menu || b.popup < 0 ||
                std::size_t(b.popup) >= menu->popups.size())
                continue;
            for (const res::MenuItem& item : menu->popups[std::size_t(b.popup)].items) {
                if (item.keys.empty() || KeysOf(item.keys) != keys)
                    continue;
                if (!repeat)
                    owner.PerformCommand(item.command);
                return true;
            }
        }
        return false;
    }

    // Acts on the first button with this command. True means that such a button was found, even if
    // its pop-up was closed without a choice.
    bool Press(int command)
    {
        for (const Button& b : buttons) {
            if (!b.button || b.command != command)
                continue;
            if (!b.dropDown) {
                owner.PerformCommand(command);
                return true;
            }
            // Just the x of this point is used. The pop-up's lower edge goes at the bottom of the
            // client area, whatever the button's own height.
            const QPoint bottomLeft = b.button->mapTo(DeviceWindow::Instance(), QPoint(0, 0));
            const int chosen = RunPopupMenuAbove(
                b.menuId, b.popup, QPoint(bottomLeft.x(), kCaptionHeight + kClientHeight));
            if (chosen != 0 && !Device::Instance().IsClosing())
                owner.PerformCommand(chosen);
            return true;
        }
        return false;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), colour::kFace);
        painter.setPen(colour::kShadow);
        painter.drawLine(0, 0, width() - 1, 0);
        int x = 2;
        for (const Button& b : buttons) {
            if (!b.button) {
                painter.setPen(colour::kShadow);
                // A dark line with a white one to its right makes the groove. For a separator at x
                // = 27 they are drawn at 30 and 31.
                painter.drawLine(x + kSeparatorWidth / 2 - 1, 4, x + kSeparatorWidth / 2 - 1,
                                 kMenuBarHeight - 5);
                painter.setPen(Qt::white);
                painter.drawLine(x + kSeparatorWidth / 2, 4, x + kSeparatorWidth / 2,
                                 kMenuBarHeight - 5);
                x += kSeparatorWidth;
            } else {
                x += b.button->width() + 1;
            }
        }
        if (Device::Instance().IsInputPanelShown() && sip->isVisible()) {
            painter.setPen(Qt::black);
            // drawRect paints one pixel beyond the given width and height, so the rectangle is
            // made smaller to keep the frame within the button's bounds.
            painter.drawRect(sip->geometry().adjusted(0, 0, -1, -1));
        }
    }

private:
    CDialog& owner;
};

CMenuBar::CMenuBar(CDialog& dialog)
    : owner(dialog), widget(new MenuBarWidget(dialog, DeviceWindow::Instance()->MenuHost()))
{
}

CMenuBar::~CMenuBar()
{
    delete widget.data();
}

// Just sets the flag that LoadMenuBar, LoadToolBar, SetToolTips and Show test; until then they
// return false and change nothing.
bool CMenuBar::Create()
{
    widget->created = true;
    return true;
}

bool CMenuBar::IsCreated() const
{
    return widget->created;
}

// Appends to the buttons already there, so a menu bar and a tool bar can be loaded one after the
// other. The drop-downs share the template's menu and differ in the pop-up they open.
bool CMenuBar::LoadMenuBar(int menuBarId)
{
    const res::MenuBarTemplate* bar = res::FindMenuBar(menuBarId);
    if (!widget->created || !bar)
        return false;
    for (const res::MenuBarButton& b : bar->buttons)
        widget->AddDropDown(b.command, LoadString(b.labelString), bar->menuId, b.popup,
                            KeysOf(b.keys));
    widget->ApplyTips();
    return true;
}

bool CMenuBar::LoadToolBar(int toolBarId)
{
    const res::ToolBarTemplate* bar = res::FindToolBar(toolBarId);
    if (!widget->created || !bar)
        return false;
    const QImage strip = LoadBitmap(toolBarId);
    // The slices are cut once per program, so their icons are made once (SharedIcon).
    static std::map<std::pair<int, int>, QImage> slices;
    for (const res::ToolBarButton& b : bar->buttons) {
        QImage image;
        // The strip holds images 16 pixels wide side by side: one of 64 pixels has images 0 to 3,
        // and image 4 would need 80. A tool whose image does not fit is still added, with an empty
        // image.
        if (b.command != res::kSeparator && b.image >= 0 && !strip.isNull() &&
            (b.image + 1) * 16 <= strip.width()) {
            // `made` is true only for a new key, so the strip is cut just the first time. The tool
            // bar id is part of the key because image numbers start again in each strip.
            auto [slice, made] = slices.try_emplace({toolBarId, b.image});
            if (made)
                slice->second = strip.copy(b.image * 16, 0, 16, std::min(16, strip.height()));
            image = slice->second;
        }
        widget->AddTool(b.command, image, KeysOf(b.keys));
    }
    return true;
}

void CMenuBar::RemoveAllButtons()
{
    widget->Clear();
}

bool CMenuBar::SetToolTips(const QStringList& tips)
{
    if (!widget->created)
        return false;
    widget->tips = tips;
    widget->ApplyTips();
    return true;
}

bool CMenuBar::Show(bool show)
{
    if (!widget->created)
        return false;
    // The wish is kept apart from the actual visibility, which is also false while the dialog is
    // not in front.
    widget->setProperty("vtShown", show);
    widget->setVisible(show && owner.IsInFront());
    return true;
}

void CMenuBar::HideInputPanelButton()
{
    widget->sip->hide();
    // The frame around the button is painted by the bar itself, so the bar needs a repaint when
    // the button goes.
    widget->update();
    // The input panel belongs to the device, so a dialog that is not in front leaves it alone.
    if (owner.IsInFront())
        Device::Instance().DropInputPanelUnlessOffered();
}

void CMenuBar::ShowInputPanelButton()
{
    widget->sip->show();
    widget->update();
}

bool CMenuBar::IsInputPanelButtonVisible() const
{
    // isVisible would also be false while the whole bar is hidden; isHidden tells about the
    // button's own state.
    return !widget->sip->isHidden();
}

QRect CMenuBar::InputPanelButtonRect() const
{
    return QRect(widget->sip->mapTo(DeviceWindow::Instance(), QPoint(0, 0)), widget->sip->size());
}

// Separators are included, with command 0 and an empty tool tip and rectangle. The rectangles are
// in the device window's coordinates.
std::vector<CMenuBar::ButtonInfo> CMenuBar::Buttons() const
{
    std::vector<ButtonInfo> list;
    QWidget* window = DeviceWindow::Instance();
    for (const MenuBarWidget::Button& b : widget->buttons) {
        ButtonInfo info;
        info.command = b.command;
        info.dropDown = b.dropDown;
        info.label = b.label;
        info.hasImage = b.hasImage;
        info.keys = b.keys;
        if (b.button) {
            info.toolTip = b.button->property("vtTip").toString();
            info.displayRect = QRect(b.button->mapTo(window, QPoint(0, 0)), b.button->size());
        }
        list.push_back(info);
    }
    return list;
}

bool CMenuBar::PressButton(int command)
{
    return widget->Press(command);
}

bool CMenuBar::PressKeys(const QKeySequence& keys, bool repeat)
{
    // A hidden bar does not answer to shortcuts, so a dialog behind another one does not run its
    // commands this way.
    return widget->isVisible() && widget->PressKeys(keys, repeat);
}

QWidget* CMenuBar::Widget() const
{
    return widget.data();
}

// ---- pop-up menus ------------------------------------------------------------------------------

namespace {

// One pop-up menu, run as a modal overlay. The constructor fixes the panel's size and place, and
// ItemRect derives the item positions from it for painting, hit tests and accessibility alike.
// Input ends in Finish with the chosen item's command, or with 0 when the menu is dismissed.
class PopupMenuOverlay final : public ModalOverlay, public AccessibleParts
{
public:
    PopupMenuOverlay(QWidget* parent, const res::MenuPopup& popup, QPoint anchor, bool above)
        : ModalOverlay(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
        const QFontMetrics fm(font());
        int width = 60;
        for (const res::MenuItem& item : popup.items) {
            const QString text =
                QStringView(item.text.data(), qsizetype(item.text.size())).toString();
            items.push_back({item.command, text});
            // The 24 pixels cover the margins used in painting: 2 on both sides of the item, 10
            // before the text and 4 after it, with 6 to spare.
            width = std::max(width, fm.horizontalAdvance(text) + 24);
        }
        // Two pixels above and two below the items: three items give 64.
        const int height = int(items.size()) * kItemHeight + 4;
        QPoint topLeft = above ? QPoint(anchor.x(), anchor.y() - height) : anchor;
        // Moves the panel back onto the display if the anchor would push it over an edge. The
        // inner max keeps the bounds in order when the panel is larger than the display; it then
        // starts at 0.
        topLeft.setX(std::clamp(topLeft.x(), 0, std::max(0, kDisplayWidth - width)));
        topLeft.setY(std::clamp(topLeft.y(), 0, std::max(0, kDisplayHeight - height)));
        panel = QRect(topLeft, QSize(width, height));
    }

    static constexpr int kItemHeight = 20;
    struct Item
    {
        int command;
        QString text;
    };
    std::vector<Item> items;
    QRect panel;
    int highlighted = -1;

    QRect ItemRect(int index) const
    {
        return QRect(panel.left() + 2, panel.top() + 2 + index * kItemHeight, panel.width() - 4,
                     kItemHeight);
    }

    QAccessible::Role AccessibleRole() const override { return QAccessible::PopupMenu; }
    QString AccessibleName() const override { return QStringLiteral("Menu"); }
    int PartCount() const override { return int(items.size()); }
    QAccessible::Role PartRole() const override { return QAccessible::MenuItem; }
    QString PartText(int index) const override { return items[std::size_t(index)].text; }
    QRect PartRect(int index) const override { return ItemRect(index); }
    bool IsPartSelected(int index) const override { return index == highlighted; }

    int ItemAt(QPoint p) const
    {
        for (int i = 0; i < int(items.size()); ++i)
            if (ItemRect(i).contains(p))
                return i;
        // The panel's 2-pixel margin belongs to no item, so a point inside the panel can still
        // give -1.
        return -1;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(panel, Qt::white);
        painter.setPen(Qt::black);
        painter.drawRect(panel.adjusted(0, 0, -1, -1));
        for (int i = 0; i < int(items.size()); ++i) {
            const QRect r = ItemRect(i);
            if (i == highlighted)
                painter.fillRect(r, palette().color(QPalette::Highlight));
            painter.setPen(i == highlighted ? Qt::white : Qt::black);
            painter.drawText(r.adjusted(10, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             items[std::size_t(i)].text);
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint p = event->position().toPoint();
        // A press outside the panel closes the menu without a choice. One inside only highlights;
        // the command waits for the release.
        if (!panel.contains(p)) {
            Finish(0);
            return;
        }
        highlighted = ItemAt(p);
        NotifyPartCurrent(this, highlighted);
        update();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        highlighted = ItemAt(event->position().toPoint());
        NotifyPartCurrent(this, highlighted);
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The item under the lift counts, not the one first pressed. A release that hits no item
        // leaves the menu open.
        const int index = ItemAt(event->position().toPoint());
        if (index >= 0)
            Finish(items[std::size_t(index)].command);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const int count = int(items.size());
        switch (event->key()) {
        case Qt::Key_Up:
            // From the first item, or with nothing highlighted, Up goes to the last one. Down does
            // the reverse: from -1 to 0, and from the last item back to 0.
            highlighted = highlighted <= 0 ? count - 1 : highlighted - 1;
            break;
        case Qt::Key_Down:
            highlighted = (highlighted + 1) % std::max(count, 1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (highlighted >= 0)
                Finish(items[std::size_t(highlighted)].command);
            break;
        case Qt::Key_Escape:
            Finish(0);
            break;
        default:
            break;
        }
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
            NotifyPartCurrent(this, highlighted);
        update();
    }
};

// The innermost open pop-up, for CurrentPopupMenu. As a QPointer it becomes null by itself when
// the overlay is deleted.
QPointer<PopupMenuOverlay> currentPopup;

// Shows the pop-up and returns the chosen command. The result is 0 if it was dismissed, if the
// menu or pop-up does not exist, or if the device is closing.
int RunPopup(int menuId, int popupIndex, QPoint anchor, bool above)
{
    Device& device = Device::Instance();
    const res::MenuTemplate* menu = res::FindMenu(menuId);
    if (device.IsClosing() || !menu || popupIndex < 0 || popupIndex >= int(menu->popups.size()))
        return 0;
    QWidget* window = DeviceWindow::Instance();
    auto* overlay =
        new PopupMenuOverlay(window, menu->popups[std::size_t(popupIndex)], anchor, above);
    if (pressedByKey && !overlay->items.empty())
        overlay->highlighted = 0;
    // A pop-up can be opened while another is running, so the outer one is remembered and becomes
    // current again afterwards.
    QPointer<PopupMenuOverlay> outer = currentPopup;
    currentPopup = overlay;
    overlay->Run(overlay, Qt::PopupFocusReason);
    currentPopup = outer;
    // The device may have begun to close while the menu was open, so this is asked again; the
    // overlay's result is then not read.
    return device.IsClosing() ? 0 : overlay->Result();
}

} // namespace

bool CurrentPopupMenu(std::vector<std::pair<int, QString>>* items, QRect* displayRect)
{
    // A pop-up that has its result but whose RunPopup call has not yet returned counts as closed.
    // On false the output arguments are left as they were; either may be null.
    if (!currentPopup || currentPopup->IsDone())
        return false;
    if (items) {
        items->clear();
        for (const auto& item : currentPopup->items)
            items->emplace_back(item.command, item.text);
    }
    if (displayRect)
        *displayRect = currentPopup->panel;
    return true;
}

// `displayPoint` is the menu's top left corner, unless the panel has to be moved to fit the
// display.
int RunPopupMenu(int menuId, int popupIndex, QPoint displayPoint)
{
    return RunPopup(menuId, popupIndex, displayPoint, false);
}

// Here the point is the menu's bottom left corner, so the panel grows upwards from it.
int RunPopupMenuAbove(int menuId, int popupIndex, QPoint bottomLeft)
{
    return RunPopup(menuId, popupIndex, bottomLeft, true);
}

} // namespace vt
