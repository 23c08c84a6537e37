// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "platform/Dialog.h"

#include "platform/PlatformPrivate.h"
#include "res/Resources.h"

#include <algorithm>

#include <QEventLoop>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace vt {

// Window scroll bars: sized so that a screen with both has a client area of 230 x 260 pixels.
namespace {
// Builds a screen's widgets and controls from its resource template, runs it modally in a nested
// event loop and routes input to the screen's virtual handlers. Posted messages arrive as Qt
// events at ScreenWidget, which passes them to Deliver for filtering and then Dispatch; timer
// ticks also go through Deliver, while the window scroll bars call Dispatch directly. Scroll state
// lives in ScreenWidget's ScrollInfo, and the Qt bars are only set from it. DoModal pushes the
// screen before InitScreen and pops it after the loop; EndDialog merely sets flags and wakes that
// loop.
constexpr int kVBarWidth = 10;
constexpr int kHBarHeight = 8;
} // namespace

struct CDialog::Private
{
    QString caption;
    // Points to a loop on the stack of RunNestedLoop and is null outside it, so EndDialog must
    // test it before use.
    QEventLoop* loop = nullptr;
};

// ---- events
// --------------------------------------------------------------------------------------

QEvent::Type PostedMessageEvent::EventType()
{
    // The static registers the type once, so posting, ScreenWidget::event and the clean-up in
    // DoModal all compare against the same number.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

namespace {
// The loops now running, outermost first. The entries are stack objects, so each must leave the
// list before its loop is destroyed.
std::vector<QEventLoop*> activeLoops;
} // namespace

// Waking a loop does not by itself end the wait: after every exit the condition is tested again,
// and a new loop starts if neither `done` nor closing holds. If either holds on entry, no loop
// runs at all.
void RunNestedLoop(const std::function<bool()>& done, QEventLoop*& loopSlot)
{
    while (!done() && !Device::Instance().IsClosing()) {
        QEventLoop loop;
        loopSlot = &loop;
        activeLoops.push_back(&loop);
        loop.exec(QEventLoop::AllEvents);
        // Both references to the loop are dropped before it goes out of scope; otherwise EndDialog
        // or ExitAllNestedLoops could call a destroyed object.
        std::erase(activeLoops, &loop);
        loopSlot = nullptr;
    }
}

// exit() only asks a loop to stop, so the list does not change during the walk. The calls unwind
// from the innermost outwards, as an outer loop can return only once the handler running inside it
// has.
void ExitAllNestedLoops()
{
    for (QEventLoop* loop : activeLoops)
        loop->exit(0);
}

// ---- widgets
// -------------------------------------------------------------------------------------

ClientArea::ClientArea(CDialog& screen, QWidget* parent) : QWidget(parent), dialog(screen)
{
    // paintEvent fills the whole area itself, so Qt need not fill it first.
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
}

void ClientArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setFont(font());
    // Emptied on each paint, so that texts from earlier paints do not pile up.
    drawnTexts.clear();
    CPaintDC dc(painter, &drawnTexts);
    dialog.OnPaint(dc);
}

ScreenWidget::ScreenWidget(CDialog& screen, QWidget* parent, bool hScroll, bool vScroll)
    : QWidget(parent), dialog(screen)
{
    setGeometry(0, 0, kDisplayWidth, kClientHeight);
    // Room for a bar is set aside for as long as the screen exists, even while the bar is
    // disabled, so the client size does not change with the scroll range.
    const int clientWidth = kDisplayWidth - (vScroll ? kVBarWidth : 0);
    const int clientHeight = kClientHeight - (hScroll ? kHBarHeight : 0);
    client = new ClientArea(dialog, this);
    client->setGeometry(0, 0, clientWidth, clientHeight);
    auto makeBar = [this](Qt::Orientation orientation, ScrollBar which) {
        auto* bar = new QScrollBar(orientation, this);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setEnabled(false);
        bar->setRange(0, 0);
        // Qt emits actionTriggered after moving the slider position but before making it the
        // value, which lets BarAction still replace the proposed position.
        QObject::connect(bar, &QScrollBar::actionTriggered, this,
                         [this, which](int action) { BarAction(which, action); });
        QObject::connect(bar, &QScrollBar::sliderReleased, this, [this, which, bar] {
            // Read before dispatching, because the screen's OnScroll may call SetScrollPos and
            // move the slider.
            const int position = bar->sliderPosition();
            this->dialog.Dispatch(
                Message{which == ScrollBar::Horizontal ? msg::HScroll : msg::VScroll,
                        MakeScrollParam(sb::ThumbPosition, position), 0, LastPenPoint(), 0});
            this->dialog.Dispatch(
                Message{which == ScrollBar::Horizontal ? msg::HScroll : msg::VScroll,
                        MakeScrollParam(sb::EndScroll, 0), 0, LastPenPoint(), 0});
            // Puts the thumb at the stored position: if OnScroll did not take over the released
            // position, the thumb goes back to where it was.
            ApplyInfo(which);
        });
        return bar;
    };
    if (hScroll) {
        hBar = makeBar(Qt::Horizontal, ScrollBar::Horizontal);
        hBar->setGeometry(0, clientHeight, clientWidth, kHBarHeight);
    }
    if (vScroll) {
        vBar = makeBar(Qt::Vertical, ScrollBar::Vertical);
        vBar->setGeometry(clientWidth, 0, kVBarWidth, clientHeight);
    }
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    hide();
}

QScrollBar* ScreenWidget::Bar(ScrollBar bar) const
{
    return bar == ScrollBar::Horizontal ? hBar : vBar;
}

void ScreenWidget::ApplyInfo(ScrollBar which)
{
    QScrollBar* bar = Bar(which);
    if (!bar)
        return;
    const ScrollInfo& info = Info(which);
    // Setting the bar from code must not come back through its signals as a scroll by the user.
    const QSignalBlocker block(bar);
    if (info.enabled) {
        // Qt's maximum is the highest thumb position, while info.max is the last unit of the
        // content. With min 0, max 99 and page 10 the range is 0 to 90; with page 0 it stays 0 to
        // 99.
        bar->setRange(info.min, info.max - std::max(info.page - 1, 0));
        bar->setPageStep(std::max(info.page, 1));
        bar->setValue(info.pos);
        bar->setSliderPosition(info.pos);
        bar->setEnabled(true);
    } else {
        bar->setRange(0, 0);
        bar->setEnabled(false);
    }
    bar->update();
}

// Turns a Qt slider action into a scroll code for OnScroll. Only ThumbTrack carries a position;
// the other codes send 0 and leave the screen to work out the new one.
void ScreenWidget::BarAction(ScrollBar which, int action)
{
    QScrollBar* bar = Bar(which);
    int code = -1;
    int position = 0;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        code = sb::LineUp;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        code = sb::LineDown;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = sb::PageUp;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = sb::PageDown;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = sb::Top;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = sb::Bottom;
        break;
    case QAbstractSlider::SliderMove:
        code = sb::ThumbTrack;
        position = bar->sliderPosition();
        break;
    default:
        return;
    }
    // The handheld's bars never move by themselves: the screen sets the new position.
    if (code != sb::ThumbTrack)
        bar->setSliderPosition(Info(which).pos);
    dialog.Dispatch(Message{which == ScrollBar::Horizontal ? msg::HScroll : msg::VScroll,
                            MakeScrollParam(code, position), 0, LastPenPoint(), 0});
    // Read again because OnScroll may have changed it. From position 5, a line down that the
    // screen answers with SetScrollPos(8) ends at 8; with no answer the thumb stays at 5. A thumb
    // being dragged is left under the pen.
    if (code != sb::ThumbTrack)
        bar->setSliderPosition(Info(which).pos);
}

bool ScreenWidget::event(QEvent* event)
{
    // While the program is closing, a posted message is swallowed: it counts as handled but
    // reaches no handler.
    if (event->type() == PostedMessageEvent::EventType()) {
        if (!Device::Instance().IsClosing())
            dialog.Deliver(static_cast<PostedMessageEvent*>(event)->message);
        return true;
    }
    return QWidget::event(event);
}

// ---- CDialog -----------------------------------------------------------------------------------

CDialog::CDialog(int id, CDialog* /*parent*/) : dialogId(id), d(std::make_unique<Private>())
{
    Device::Instance(); // the device and its window exist before the first screen
    auto* window = DeviceWindow::Instance();
    // An id without a template still gives a screen, with no caption, scroll bars or controls.
    const res::DialogTemplate* layout = res::FindDialog(id);
    const bool hScroll = layout && (layout->styles & res::dialogStyle::HScroll);
    const bool vScroll = layout && (layout->styles & res::dialogStyle::VScroll);
    screen = new ScreenWidget(*this, window->ClientHost(), hScroll, vScroll);
    menuBar = std::make_unique<CMenuBar>(*this);
    if (layout)
        d->caption =
            QStringView(layout->caption.data(), qsizetype(layout->caption.size())).toString();
    // Comes last because the controls are created inside the screen's client widget.
    CreateFromTemplate();
}

CDialog::~CDialog()
{
    if (running)
        Device::Instance().Pop(this);
    // The controls were created under the screen's client widget, so they go before the screen,
    // whose deletion takes its child widgets with it.
    controls.clear();
    menuBar.reset();
    // The pointer is a QPointer: if the device window has already destroyed the screen, it is null
    // and the delete does nothing.
    delete screen.data(); // its timers and posted messages go with it
}

void CDialog::CreateFromTemplate()
{
    const res::DialogTemplate* layout = res::FindDialog(dialogId);
    if (!layout)
        return;
    QWidget* parent = screen->Client();
    for (const res::ControlTemplate& t : layout->controls) {
        // Both edges are converted, not the size, so controls that touch in dialog units also
        // touch in pixels. QRect's second corner is inclusive, hence the -1: edges at 20 and 100
        // px give pixels 20 to 99, a width of 80.
        const QRect rect(QPoint(res::DluToPx(t.x), res::DluToPx(t.y)),
                         QPoint(res::DluToPx(t.x + t.cx) - 1, res::DluToPx(t.y + t.cy) - 1));
        const QString text = QStringView(t.text.data(), qsizetype(t.text.size())).toString();
        std::unique_ptr<CControl> control;
        switch (t.kind) {
        case res::ControlKind::Edit: {
            auto edit = std::make_unique<CEdit>(*this, t.id, parent, t.styles);
            if (!text.isEmpty())
                edit->SetText(text);
            control = std::move(edit);
            break;
        }
        case res::ControlKind::ListBox:
            control = std::make_unique<CListBox>(*this, t.id, parent, t.styles);
            break;
        case res::ControlKind::Text:
            control = std::make_unique<CStatic>(*this, t.id, parent, text);
            break;
        case res::ControlKind::Bitmap: {
            auto bitmap = std::make_unique<CBitmapCtrl>(*this, t.id, parent, t.styles);
            bitmap->SetGeometry(rect);
            if (t.image != 0)
                bitmap->SetBitmap(t.image);
            control = std::move(bitmap);
            break;
        }
        case res::ControlKind::Tree:
            control = std::make_unique<CTreeCtrl>(*this, t.id, parent, t.styles);
            break;
        }
        // A bitmap control already has its geometry, set above before its image was loaded.
        if (t.kind != res::ControlKind::Bitmap)
            control->SetGeometry(rect);
        control->SetTabStop(t.styles & res::style::TabStop);
        control->Show(!(t.styles & res::style::Hidden));
        control->Enable(!(t.styles & res::style::Disabled));
        // Keeps layout order, which FocusFirstTabStop follows and which decides the match when two
        // controls share a number.
        controls.push_back(std::move(control));
    }
    // The first control of a layout lies on top of the others.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        (*it)->RaiseToTop();
}

int CDialog::DoModal()
{
    Device& device = Device::Instance();
    if (running)
        return -1;
    if (device.IsClosing())
        return IDCANCEL;
    running = true;
    device.Push(this);
    // Runs with the screen already on the stack, so IsInFront can be true in InitScreen and a
    // screen opened from there lies on top of this one.
    const bool focusFirst = InitScreen();
    device.DropInputPanelUnlessOffered(); // the screen's menu bar is made by now
    if (!endRequested && !device.IsClosing()) {
        if (focusFirst)
            FocusFirstTabStop();
        screen->update();
        RunNestedLoop([this] { return endRequested; }, d->loop);
    }
    device.Pop(this);
    running = false;
    // Cleared at the end of a run, not at its start, so that an EndDialog called before DoModal
    // still counts.
    endRequested = false;
    // As the handheld's screen window goes when its run ends, so do its timers and the messages
    // still waiting for it.
    for (auto& [id, timer] : screen->timers)
        timer->stop();
    // Limited to the posted-message type; other Qt events waiting for the widget stay queued.
    QCoreApplication::removePostedEvents(screen.data(), PostedMessageEvent::EventType());
    // When the program is closing, only IDOK survives as an answer: a screen that ended with 7
    // returns IDCANCEL.
    if (device.IsClosing() && result != IDOK)
        result = IDCANCEL;
    const int answer = result;
    // Back to the default, so a later run that ends without EndDialog does not return this run's
    // answer.
    result = IDCANCEL;
    return answer;
}

// Called again before the loop ends, the last value wins. If another screen is running on top,
// DoModal here returns only after that one has finished.
void CDialog::EndDialog(int value)
{
    result = value;
    endRequested = true;
    if (d->loop)
        d->loop->exit(0);
}

bool CDialog::IsInFront() const
{
    return running && Device::Instance().Front() == this;
}

QString CDialog::Caption() const
{
    return d->caption;
}

void CDialog::PaintAhead()
{
    // At the size the display is drawn at, so that the glyphs it caches are the ones used.
    const qreal ratio =
        HostWindow::Instance()->devicePixelRatio() * HostWindow::Instance()->Scale();
    for (QWidget* widget : {static_cast<QWidget*>(screen.data()), menuBar->Widget()}) {
        if (widget->size().isEmpty())
            continue;
        // With a device pixel ratio of 2 and a display scale of 1.5, a 240 x 268 screen is drawn
        // into 720 x 804 pixels. render() includes child widgets, so OnPaint runs here and must
        // cope with being called before DoModal.
        QImage image(widget->size() * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        widget->render(&image);
    }
}

CControl* CDialog::Control(int id) const
{
    for (const auto& control : controls)
        if (control->Id() == id)
            return control.get();
    return nullptr;
}

CListBox* CDialog::ListBox(int id) const
{
    // dynamic_cast turns both a missing control and one of another kind into nullptr; the lookups
    // below work the same way.
    return dynamic_cast<CListBox*>(Control(id));
}
CEdit* CDialog::Edit(int id) const
{
    return dynamic_cast<CEdit*>(Control(id));
}
CStatic* CDialog::Static(int id) const
{
    return dynamic_cast<CStatic*>(Control(id));
}
CBitmapCtrl* CDialog::Bitmap(int id) const
{
    return dynamic_cast<CBitmapCtrl*>(Control(id));
}
CTreeCtrl* CDialog::Tree(int id) const
{
    return dynamic_cast<CTreeCtrl*>(Control(id));
}
CHtmlView* CDialog::HtmlView(int id) const
{
    return dynamic_cast<CHtmlView*>(Control(id));
}

CHtmlView* CDialog::CreateHtmlView(int id, const QRect& clientRect, bool visible)
{
    // Keeps the number unique. Pointers to the earlier control dangle from here on.
    DestroyControl(id);
    auto view = std::make_unique<CHtmlView>(*this, id, screen->Client());
    view->SetGeometry(clientRect);
    view->Show(visible);
    view->RaiseToTop();
    // Taken before the move empties `view`. The screen keeps ownership, so the pointer lasts until
    // DestroyControl or the screen's end.
    CHtmlView* created = view.get();
    controls.push_back(std::move(view));
    return created;
}

void CDialog::DestroyControl(int id)
{
    std::erase_if(controls, [id](const auto& control) { return control->Id() == id; });
}

std::vector<CControl*> CDialog::Controls() const
{
    std::vector<CControl*> list;
    for (const auto& control : controls)
        list.push_back(control.get());
    return list;
}

void CDialog::FocusFirstTabStop()
{
    for (const auto& control : controls) {
        if (control->IsTabStop() && control->IsVisible() && control->IsEnabled()) {
            control->SetFocus();
            return;
        }
    }
    // No tab stop: the focus stays where the screen put it (an HTML view, say), unless it sits
    // on a widget that is no longer shown.
    QWidget* window = DeviceWindow::Instance();
    if (QWidget* focus = window->focusWidget(); !focus || !focus->isVisible())
        window->setFocus(Qt::OtherFocusReason);
}

void CDialog::PostMessage(unsigned id, std::intptr_t wParam, std::intptr_t lParam)
{
    // Qt takes ownership of the event. The pen point is the one at posting time, not at delivery.
    QCoreApplication::postEvent(
        screen.data(), new PostedMessageEvent(Message{id, wParam, lParam, LastPenPoint(), 0}));
}

bool CDialog::SendMessage(unsigned id, std::intptr_t wParam, std::intptr_t lParam)
{
    return Deliver(Message{id, wParam, lParam, LastPenPoint(), 0});
}

bool CDialog::FilterMessage(const Message&)
{
    return false;
}

bool CDialog::Deliver(const Message& msg)
{
    if (FilterMessage(msg))
        return true;
    Dispatch(msg);
    // False means only that the filter let the message through, not that a handler acted on it.
    return false;
}

void CDialog::Dispatch(const Message& msg)
{
    switch (msg.id) {
    case msg::Timer:
        OnTimer(int(msg.wParam));
        break;
    case msg::HScroll:
        OnScroll(ScrollBar::Horizontal, msg.ScrollCode(), msg.ScrollPosition());
        break;
    case msg::VScroll:
        OnScroll(ScrollBar::Vertical, msg.ScrollCode(), msg.ScrollPosition());
        break;
    case msg::SettingChange:
        OnSettingChange();
        break;
    case msg::Close:
        // Unless overridden, OnCancel calls OnOK, so a Close message ends the screen with IDOK.
        OnCancel();
        break;
    case msg::Command:
        // The command is the low 16 bits: 0x10065 arrives as 0x65, that is 101.
        OnCommand(int(msg.wParam & 0xFFFF));
        break;
    case msg::KeyDown:
    case msg::KeyUp:
    case msg::PenDown:
    case msg::PenMove:
    case msg::PenUp:
        break; // input goes to the controls, not here
    default:
        OnMessage(msg);
        break;
    }
}

void CDialog::Notified(const Notification& n)
{
    OnNotify(n);
}

void CDialog::SetTimer(int id, int milliseconds)
{
    // A reference into the map: the first use of an id inserts a null entry, which is filled here,
    // and later calls restart the same timer.
    QTimer*& timer = screen->timers[id];
    if (!timer) {
        timer = new QTimer(screen.data());
        QObject::connect(timer, &QTimer::timeout, screen.data(), [this, id] { RunTimer(id); });
    }
    timer->start(std::max(milliseconds, 0));
}

void CDialog::KillTimer(int id)
{
    // The timer is stopped but kept for the next SetTimer; an unknown id is ignored.
    if (auto it = screen->timers.find(id); it != screen->timers.end())
        it->second->stop();
}

bool CDialog::IsTimerArmed(int id) const
{
    auto it = screen->timers.find(id);
    return it != screen->timers.end() && it->second->isActive();
}

void CDialog::RunTimer(int id)
{
    if (Device::Instance().IsClosing())
        return;
    Deliver(Message{msg::Timer, id, 0, LastPenPoint(), 0});
}

void CDialog::SetScrollInfo(ScrollBar bar, int min, int max, int page, int pos)
{
    ScrollInfo& info = screen->Info(bar);
    info.min = min;
    info.max = std::max(max, min);
    info.page = std::max(page, 0);
    // The range must be larger than one page: 0 to 9 with page 10 holds 10 units, so the bar is
    // disabled.
    info.enabled = info.max > info.min && (info.max - info.min + 1) > info.page;
    // The outer max keeps the clamp bounds in order when the page exceeds the range: 0 to 9 with
    // page 20 gives -10, raised to 0. For 0 to 99 with page 10, a requested 95 becomes 90.
    const int highest = std::max(info.min, info.max - std::max(info.page - 1, 0));
    info.pos = std::clamp(pos, info.min, highest);
    screen->ApplyInfo(bar);
}

void CDialog::SetScrollPos(ScrollBar bar, int pos)
{
    ScrollInfo& info = screen->Info(bar);
    SetScrollInfo(bar, info.min, info.max, info.page, pos);
}

ScrollInfo CDialog::GetScrollInfo(ScrollBar bar) const
{
    return screen->Info(bar);
}

bool CDialog::HasScrollBar(ScrollBar bar) const
{
    return screen->Bar(bar) != nullptr;
}

QRect CDialog::ClientRect() const
{
    return QRect(QPoint(0, 0), screen->Client()->size());
}

QPoint CDialog::ClientToDisplay(QPoint clientPoint) const
{
    // One offset is enough, as the client widget and the screen both sit at (0, 0) of their
    // parents.
    return clientPoint + kClientArea.topLeft();
}

void CDialog::Invalidate()
{
    screen->Client()->update();
}

int CDialog::TrackPopupMenu(int menuId, int popupIndex, QPoint displayPoint)
{
    const int command = RunPopupMenu(menuId, popupIndex, displayPoint);
    // OnCommand has already run when the command is returned, so a caller that also acts on the
    // result would handle it twice. While closing, the command is returned without being run.
    if (command != 0 && !Device::Instance().IsClosing())
        OnCommand(command);
    return command;
}

} // namespace vt
