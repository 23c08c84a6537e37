// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// Qt input turned into the handheld's messages before it is dispatched (see Device.h).
#include "platform/Accessible.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/DisplayObserver.h"
#include "platform/KeyTable.h"
#include "platform/MenuBar.h"
#include "platform/PlatformPrivate.h"
#include "platform/System.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>

namespace vt {

namespace {

QPoint lastPenPoint;
DisplayObserver* displayObserver = nullptr;

// Key code of a Qt key. Punctuation carries the code of the key it is typed with on a US keyboard
// (shifted digits: their digit; others: the handheld's OEM codes), so no typed character carries
// an arrow or Enter code.
int KeyCode(const QKeyEvent* event)
{
    const int key = event->key();
    if (const int code = keys::CodeOfQtKey(key))
        return code;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key; // upper-case ASCII
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key;
    struct Oem
    {
        char16_t ch;
        int code;
    };
    static constexpr Oem kOem[] = {
        {u')', '0'},   {u'!', '1'},  {u'@', '2'},   {u'#', '3'},  {u'$', '4'},  {u'%', '5'},
        {u'^', '6'},   {u'&', '7'},  {u'*', '8'},   {u'(', '9'},  {u';', 0xBA}, {u':', 0xBA},
        {u'=', 0xBB},  {u'+', 0xBB}, {u',', 0xBC},  {u'<', 0xBC}, {u'-', 0xBD}, {u'_', 0xBD},
        {u'.', 0xBE},  {u'>', 0xBE}, {u'/', 0xBF},  {u'?', 0xBF}, {u'`', 0xC0}, {u'~', 0xC0},
        {u'[', 0xDB},  {u'{', 0xDB}, {u'\\', 0xDC}, {u'|', 0xDC}, {u']', 0xDD}, {u'}', 0xDD},
        {u'\'', 0xDE}, {u'"', 0xDE}};
    QChar ch = event->text().isEmpty() ? QChar() : event->text().at(0);
    if (ch.isNull() && key > 0 && key < 0x10000)
        ch = QChar(char16_t(key));
    for (const Oem& oem : kOem)
        if (ch == QChar(oem.ch))
            return oem.code;
    if (ch.isLetter())
        return ch.toUpper().unicode() < 128 ? ch.toUpper().unicode() : 0;
    return 0;
}

// The screen a widget belongs to (its client area, its menu bar, or the caption bar for the screen
// in front), and the number of the control it is part of.
CDialog* AddressedScreen(QWidget* widget, int* control)
{
    *control = 0;
    DeviceWindow* window = Device::Existing() ? DeviceWindow::Instance() : nullptr;
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (*control == 0) {
            const QVariant id = w->property("vtControl");
            if (id.isValid())
                *control = id.toInt();
        }
        if (auto* screen = dynamic_cast<ScreenWidget*>(w))
            return &screen->Dialog();
        if (w->property("vtMenuBarOwner").isValid())
            return static_cast<CDialog*>(w->property("vtMenuBarOwner").value<void*>());
        if (w == window || (window && w == window->Caption())) {
            *control = 0;
            return Device::Existing()->Front();
        }
        if (dynamic_cast<ModalOverlay*>(w) || dynamic_cast<InputPanelWidget*>(w))
            return nullptr;
    }
    return nullptr;
}

// Keys the handheld lacked, after the screen's pre-filter passed the key on: a menu-bar
// button's shortcut presses it; in an HTML view the select-all keys select the page and the copy
// keys copy the selection through the program's clipboard (composed text), never the view's own.
// True when the key was used up.
bool RunDesktopKeys(CDialog& dialog, const QKeyEvent& key, int control)
{
    const QKeySequence keys(
        QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    if (dialog.MenuBar().PressKeys(keys, key.isAutoRepeat()))
        return true;
    if (key.matches(QKeySequence::SelectAll)) {
        if (CHtmlView* view = control ? dialog.HtmlView(control) : nullptr) {
            view->SelectAll();
            return true;
        }
    }
    if (key.matches(QKeySequence::Copy) || key.matches(QKeySequence::Cut)) {
        if (CHtmlView* view = control ? dialog.HtmlView(control) : nullptr) {
            if (const QString selection = view->SelectedText(); !selection.isEmpty())
                clipboard::SetText(selection);
            return true;
        }
        // The toolkit's tree and list views would copy an item's text their own way; only an
        // edit box copies what the user typed.
        const CControl* target = control ? dialog.Control(control) : nullptr;
        return !target || target->Kind() != ControlKind::Edit;
    }
    return false;
}

// The window's own keys, before any screen sees them: Ctrl+Q ends the program from any screen
// as closing the window does, F11 switches full screen on and off.
bool RunWindowKeys(QWidget* receiver, const QKeyEvent& key)
{
    QWidget* window = receiver->window();
    if (window != HostWindow::Instance() && window != DeviceWindow::Instance())
        return false;
    if (key.matches(QKeySequence::Quit) ||
        key.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Q)) {
        Device::Instance().Close();
        return true;
    }
    if (key.key() == Qt::Key_F11 && key.modifiers() == Qt::NoModifier) {
        if (!key.isAutoRepeat())
            HostWindow::Instance()->ToggleFullScreen();
        return true;
    }
    return false;
}

} // namespace

// ---- input translation -------------------------------------------------------------------------

bool TranslateInput(QWidget* receiver, QEvent* event)
{
    Device* device = Device::Existing();
    if (!device || device->IsClosing() || receiver->window() != DeviceWindow::Instance())
        return false;
    Message msg;
    QPoint local;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        msg.id = msg::KeyDown;
        msg.wParam = KeyCode(key);
        msg.autoRepeat = key->isAutoRepeat();
        break;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat())
            return false; // auto-repeat makes key-downs only
        msg.id = msg::KeyUp;
        msg.wParam = KeyCode(key);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        msg.id = msg::PenDown;
        msg.wParam = 1;
        local = mouse->position().toPoint();
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!(mouse->buttons() & Qt::LeftButton))
            return false; // a pen only moves while it touches the display
        msg.id = msg::PenMove;
        msg.wParam = 1;
        local = mouse->position().toPoint();
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        msg.id = msg::PenUp;
        local = mouse->position().toPoint();
        break;
    }
    default:
        return false;
    }
    int control = 0;
    CDialog* dialog = AddressedScreen(receiver, &control);
    if (!dialog)
        return false;
    if (dialog != device->Front()) {
        // The pen went down on a screen that a key has since covered with another: its moves
        // and its lift belong to no screen in front and do nothing.
        return msg.id == msg::PenMove || msg.id == msg::PenUp;
    }
    msg.control = control;
    if (msg.id == msg::PenDown || msg.id == msg::PenMove || msg.id == msg::PenUp) {
        msg.pt = receiver->mapTo(DeviceWindow::Instance(), local);
        msg.lParam = MakePointParam(local);
        lastPenPoint = msg.pt;
    } else {
        msg.pt = lastPenPoint;
    }
    if (DialogAccess::Filter(*dialog, msg))
        return true;
    if (msg.id == msg::KeyDown && RunDesktopKeys(*dialog, *static_cast<QKeyEvent*>(event), control))
        return true;
    if (msg.id == msg::KeyDown && msg.wParam == vk::Escape) {
        dialog->PerformCancel();
        return true;
    }
    return false;
}

QPoint LastPenPoint()
{
    return lastPenPoint;
}

void SetDisplayObserver(DisplayObserver* observer)
{
    displayObserver = observer;
}

bool DialogAccess::Filter(CDialog& dialog, const Message& msg)
{
    return dialog.FilterMessage(msg);
}

// ---- application -------------------------------------------------------------------------------

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setQuitOnLastWindowClosed(false);
    setApplicationName(QStringLiteral("vantorel"));
    InstallAccessibility();
    // Desktops match the window to its installed desktop entry (and icon) by this name.
    setDesktopFileName(QStringLiteral(VANTOREL_APP_ID));
    clipboard::KeepSelectionComposed();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    const bool device = Device::Existing() != nullptr;
    // The display is painted by the host window that draws it.
    if (displayObserver && device && receiver == HostWindow::Instance() &&
        event->type() == QEvent::UpdateRequest) {
        const bool done = QApplication::notify(receiver, event);
        displayObserver->DisplayPainted();
        return done;
    }
    switch (event->type()) {
    case QEvent::ContextMenu:
        // The handheld had no context menus; the toolkit's own edit menus (cut, paste, select
        // all) would copy past the program's clipboard forms and do not fit the display.
        if (receiver->isWidgetType() && device &&
            static_cast<QWidget*>(receiver)->window() == DeviceWindow::Instance())
            return true;
        break;
    case QEvent::KeyPress:
        if (device && receiver->isWidgetType() &&
            RunWindowKeys(static_cast<QWidget*>(receiver), *static_cast<QKeyEvent*>(event)))
            return true;
        [[fallthrough]];
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        if (receiver->isWidgetType()) {
            if (event->type() != QEvent::MouseMove && displayObserver)
                displayObserver->InputDispatched();
            QPointer<QObject> alive(receiver);
            if (TranslateInput(static_cast<QWidget*>(receiver), event))
                return true;
            if (!alive)
                return true;
        }
        break;
    default:
        break;
    }
    return QApplication::notify(receiver, event);
}

void InsertIntoFocusedEdit(const QString& text, bool backspace)
{
    if (!Device::Existing())
        return;
    auto* edit = qobject_cast<QLineEdit*>(DeviceWindow::Instance()->focusWidget());
    if (!edit || edit->isReadOnly() || !edit->isVisible())
        return;
    if (backspace)
        edit->backspace();
    else
        edit->insert(text);
}

} // namespace vt
