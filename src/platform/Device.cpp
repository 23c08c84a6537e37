// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "platform/Device.h"

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/DisplayObserver.h"
#include "platform/KeyTable.h"
#include "platform/MenuBar.h"
#include "platform/Paint.h"
#include "platform/PlatformPrivate.h"
#include "platform/System.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleFactory>
#include <QToolButton>
#include <QtGui/private/qhighdpiscaling_p.h>

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

std::unique_ptr<Device> theDevice;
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
    DeviceWindow* window = theDevice ? DeviceWindow::Instance() : nullptr;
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
            return theDevice->Front();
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

} // namespace

// ---- input translation -------------------------------------------------------------------------

bool TranslateInput(QWidget* receiver, QEvent* event)
{
    if (!theDevice || theDevice->IsClosing() || receiver->window() != DeviceWindow::Instance())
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
    if (dialog != theDevice->Front()) {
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
    // Desktops match the window to its installed desktop entry (and icon) by this name.
    setDesktopFileName(QStringLiteral(VANTOREL_APP_ID));
    clipboard::KeepSelectionComposed();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    if (displayObserver && theDevice && receiver == DeviceWindow::Instance() &&
        event->type() == QEvent::UpdateRequest) {
        const bool done = QApplication::notify(receiver, event);
        displayObserver->DisplayPainted();
        return done;
    }
    switch (event->type()) {
    case QEvent::ContextMenu:
        // The handheld had no context menus; the toolkit's own edit menus (cut, paste, select
        // all) would copy past the program's clipboard forms and do not fit the display.
        if (receiver->isWidgetType() && theDevice &&
            static_cast<QWidget*>(receiver)->window() == DeviceWindow::Instance())
            return true;
        break;
    case QEvent::KeyPress:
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
    if (!theDevice)
        return;
    auto* edit = qobject_cast<QLineEdit*>(DeviceWindow::Instance()->focusWidget());
    if (!edit || edit->isReadOnly() || !edit->isVisible())
        return;
    if (backspace)
        edit->backspace();
    else
        edit->insert(text);
}

// The menu-bar strip of a screen without a menu bar of its own.
class EmptyMenuBar final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xd4, 0xd0, 0xc8));
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawLine(0, 0, width() - 1, 0);
    }
};

// ---- device window -----------------------------------------------------------------------------

DeviceWindow::DeviceWindow()
{
    setWindowTitle(QStringLiteral("Vantorel"));
    setFixedSize(kDisplayWidth, kDisplayHeight);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(MakeFont({}));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    caption = new CaptionBar(this);
    clientHost = new QWidget(this);
    clientHost->setGeometry(kClientArea);
    menuHost = new EmptyMenuBar(this);
    menuHost->setGeometry(0, kCaptionHeight + kClientHeight, kDisplayWidth, kMenuBarHeight);
    inputPanel = new InputPanelWidget(this);
    // A tap on an empty part of a screen leaves the focus where it is.
    setFocusPolicy(Qt::NoFocus);
}

void DeviceWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (theDevice)
        theDevice->CloseAll();
}

// ---- device ------------------------------------------------------------------------------------

Device::Device() : window(std::make_unique<DeviceWindow>())
{
    if (!dynamic_cast<Application*>(QCoreApplication::instance()))
        qWarning("vt::Device: the application object is not a vt::Application; input will not "
                 "reach the screens' pre-filters");
    QObject::connect(window->Caption()->OkButton(), &QToolButton::clicked, window.get(), [this] {
        if (CDialog* front = Front())
            front->PerformOK();
    });
}

Device::~Device() = default;

Device& Device::Instance()
{
    if (!theDevice) {
        static bool styled = false;
        if (!styled) {
            styled = true;
            if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
                QApplication::setStyle(fusion);
            QPalette pal(Qt::black, QColor(0xd4, 0xd0, 0xc8));
            pal.setColor(QPalette::Button, QColor(0xd4, 0xd0, 0xc8));
            pal.setColor(QPalette::Light, Qt::white);
            pal.setColor(QPalette::Midlight, QColor(0xe8, 0xe6, 0xe2));
            pal.setColor(QPalette::Mid, QColor(0xa0, 0xa0, 0xa0));
            pal.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
            pal.setColor(QPalette::Shadow, QColor(0x40, 0x40, 0x40));
            pal.setColor(QPalette::Base, Qt::white);
            pal.setColor(QPalette::Text, Qt::black);
            pal.setColor(QPalette::WindowText, Qt::black);
            pal.setColor(QPalette::ButtonText, Qt::black);
            pal.setColor(QPalette::Highlight, QColor(0x0a, 0x24, 0x6a));
            pal.setColor(QPalette::HighlightedText, Qt::white);
            QApplication::setPalette(pal);
        }
        StartWindowIconDecode();
        theDevice.reset(new Device());
    }
    return *theDevice;
}

void Device::Reset()
{
    theDevice.reset();
}

void Device::Close()
{
    window->close();
    CloseAll(); // also when the window was never shown
}

void Device::CloseAll()
{
    if (closing)
        return;
    closing = true;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        (*it)->EndDialog(IDCANCEL);
    ExitAllNestedLoops();
    window->hide();
}

void Device::Push(CDialog* dialog)
{
    if (CDialog* previous = Front()) {
        ScreenWidget* screen = previous->screen.data();
        screen->lastFocus = window->focusWidget();
        screen->hide();
        previous->menuBar->Widget()->hide();
    }
    stack.push_back(dialog);
    UpdateFront();
    if (!window->isVisible()) {
        window->show();
        window->activateWindow();
    }
}

void Device::Pop(CDialog* dialog)
{
    const bool wasFront = Front() == dialog;
    std::erase(stack, dialog);
    dialog->screen->hide();
    dialog->menuBar->Widget()->hide();
    if (wasFront) {
        UpdateFront();
        DropInputPanelUnlessOffered();
        if (CDialog* front = Front()) {
            if (QWidget* focus = front->screen->lastFocus; focus && focus->isVisible())
                focus->setFocus(Qt::OtherFocusReason);
            else
                window->setFocus(Qt::OtherFocusReason);
        }
    }
}

void Device::UpdateFront()
{
    CDialog* front = Front();
    if (!front) {
        window->Caption()->SetTitle(QString());
        return;
    }
    front->screen->show();
    front->screen->raise();
    QWidget* bar = front->menuBar->Widget();
    bar->setVisible(front->menuBar->IsCreated() && bar->property("vtShown").toBool());
    window->Caption()->SetTitle(front->Caption());
    window->InputPanel()->raise();
}

QImage Device::Grab() const
{
    QImage image = window->grab().toImage();
    if (image.size() != QSize(kDisplayWidth, kDisplayHeight))
        image = image.scaled(kDisplayWidth, kDisplayHeight, Qt::IgnoreAspectRatio,
                             Qt::FastTransformation);
    return image.convertToFormat(QImage::Format_RGB32);
}

bool Device::GrabToFile(const QString& pngPath) const
{
    return Grab().save(pngPath, "PNG");
}

bool Device::IsInputPanelShown() const
{
    return inputPanelShown;
}

void Device::ShowInputPanel(bool show)
{
    if (show == inputPanelShown)
        return;
    inputPanelShown = show;
    window->InputPanel()->setVisible(show);
    window->InputPanel()->raise();
    for (CDialog* dialog : stack)
        dialog->menuBar->Widget()->update();
    // A screen may end or open another from its handler: the stack is copied first.
    const std::vector<CDialog*> running = stack;
    for (CDialog* dialog : running)
        if (std::find(stack.begin(), stack.end(), dialog) != stack.end())
            dialog->SendMessage(msg::SettingChange, 0, 0);
}

void Device::DropInputPanelUnlessOffered()
{
    CDialog* front = Front();
    if (!inputPanelShown || !front)
        return;
    const CMenuBar& bar = *front->menuBar;
    if (!bar.IsCreated() || bar.Widget()->isHidden() || !bar.IsInputPanelButtonVisible())
        ShowInputPanel(false);
}

QRect Device::OkButtonRect() const
{
    QToolButton* ok = window->Caption()->OkButton();
    return QRect(ok->mapTo(window.get(), QPoint(0, 0)), ok->size());
}

// ---- application framework ---------------------------------------------------------------------

namespace {

// Chooses the integer display enlargement for a desktop: when a factor above 1 fits the
// primary screen, every screen's own factor is multiplied by it, in this process, before any
// window exists (the effect of QT_SCALE_FACTOR, without starting the program again).
void ChooseScale()
{
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        return;
    const QString platform = QGuiApplication::platformName();
    if (platform == u"offscreen" || platform == u"minimal")
        return;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const int factor = int(std::floor(std::min(available.width() * 0.9 / kDisplayWidth,
                                               available.height() * 0.9 / kDisplayHeight)));
    if (factor <= 1)
        return;
    auto enlarge = [factor](QScreen* s) {
        QHighDpiScaling::setScreenFactor(s, factor * s->devicePixelRatio());
    };
    for (QScreen* s : QGuiApplication::screens())
        enlarge(s);
    QObject::connect(qApp, &QGuiApplication::screenAdded, qApp, enlarge);
}

} // namespace

CWinApp::CWinApp() = default;
CWinApp::~CWinApp() = default;

int CWinApp::Run(int& argc, char** argv)
{
    Application app(argc, argv);
    ChooseScale();
    StartUp();
    const int code = ShutDown();
    Device::Reset();
    return code;
}

} // namespace vt
