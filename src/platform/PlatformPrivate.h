// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// Widgets behind the platform's classes. Not for screens.

#include "platform/Accessible.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/Paint.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGraphicsView>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

class QGraphicsProxyWidget;
class QLabel;
class QScrollBar;
class QTimer;
class QToolButton;

namespace vt {

// Private access to a screen's pre-filter for the input translation.
class DialogAccess
{
public:
    static bool Filter(CDialog& dialog, const Message& msg);
};

// Marks a widget as (part of) control `id` of a screen.
void MarkControlWidget(QWidget* widget, int id);

class CaptionBar final : public QWidget, public AccessibleParts
{
public:
    explicit CaptionBar(QWidget* parent);
    void SetTitle(const QString& title);
    QString Title() const { return title; }
    QToolButton* OkButton() const { return ok; }
    QAccessible::Role AccessibleRole() const override { return QAccessible::TitleBar; }
    QString AccessibleName() const override { return title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title;
    QToolButton* ok;
};

class InputPanelWidget final : public QWidget
{
public:
    explicit InputPanelWidget(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Key
    {
        QRect rect;
        QString text; // empty for backspace
        bool backspace = false;
    };
    std::vector<Key> keys;
    int pressed = -1;
};

class DeviceWindow final : public QWidget
{
public:
    DeviceWindow();
    // The window of Device::Instance().
    static DeviceWindow* Instance() { return Device::Instance().window; }
    CaptionBar* Caption() const { return caption; }
    QWidget* ClientHost() const { return clientHost; }
    QWidget* MenuHost() const { return menuHost; }
    InputPanelWidget* InputPanel() const { return inputPanel; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CaptionBar* caption = nullptr;
    QWidget* clientHost = nullptr;
    QWidget* menuHost = nullptr;
    InputPanelWidget* inputPanel = nullptr;
};

// The desktop's window: it draws the display (the device window) at the largest integer
// enlargement that fits it, centred on the handheld's case colour, and passes input on to it.
// It may be resized, maximised and made full screen (F11); closing it closes the device.
class HostWindow final : public QGraphicsView
{
public:
    explicit HostWindow(DeviceWindow* display); // takes `display` over
    static HostWindow* Instance() { return Device::Instance().host.get(); }

    // The enlargement the display is drawn at: an integer of at least 1, or, only when the
    // window is smaller than the display, the fraction that fits.
    qreal Scale() const { return scale; }
    // The display it draws (null while it is being made or destroyed).
    QWidget* Display() const;
    // Before the first show: the display at the largest integer enlargement that fits nine
    // tenths of the available area of the window's screen (at least 1); the window with its
    // frame never larger than that area.
    void ChooseFirstSize();
    void ToggleFullScreen();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Fit();
    QGraphicsProxyWidget* proxy = nullptr;
    qreal scale = 1;
};

// The palette Qt's controls are drawn with: the handheld's system colours.
QPalette DevicePalette();

// The client area of a screen (where its controls live and OnPaint draws).
// The texts it drew last (a country's name, the "Find" label) are read as its parts.
class ClientArea final : public QWidget, public AccessibleParts
{
public:
    ClientArea(CDialog& dialog, QWidget* parent);

    QAccessible::Role AccessibleRole() const override { return QAccessible::Client; }
    QString AccessibleName() const override { return {}; }
    int PartCount() const override { return int(drawnTexts.size()); }
    QAccessible::Role PartRole() const override { return QAccessible::StaticText; }
    QString PartText(int index) const override { return drawnTexts[std::size_t(index)].text; }
    QRect PartRect(int index) const override { return drawnTexts[std::size_t(index)].rect; }
    bool PartsSelectable() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CDialog& dialog;
    std::vector<PaintedText> drawnTexts;
};

// The whole 240 x 268 area of a screen: client area plus its window scroll bars.
class ScreenWidget final : public QWidget
{
public:
    ScreenWidget(CDialog& dialog, QWidget* parent, bool hScroll, bool vScroll);
    CDialog& Dialog() const { return dialog; }
    ClientArea* Client() const { return client; }
    QScrollBar* Bar(ScrollBar bar) const;
    ScrollInfo& Info(ScrollBar bar) { return bar == ScrollBar::Horizontal ? hInfo : vInfo; }
    void ApplyInfo(ScrollBar bar);
    QPointer<QWidget> lastFocus; // focus to restore when it comes to the front again
    std::map<int, QTimer*> timers;

protected:
    bool event(QEvent* event) override;

private:
    void BarAction(ScrollBar bar, int action);
    CDialog& dialog;
    ClientArea* client;
    QScrollBar* hBar = nullptr;
    QScrollBar* vBar = nullptr;
    ScrollInfo hInfo, vInfo;
};

// A message posted to a screen.
class PostedMessageEvent final : public QEvent
{
public:
    static QEvent::Type EventType();
    explicit PostedMessageEvent(const Message& msg) : QEvent(EventType()), message(msg) {}
    Message message;
};

// The layer over the whole display that message boxes and pop-up menus draw on; it takes every
// tap while shown.
class ModalOverlay : public QWidget
{
public:
    explicit ModalOverlay(QWidget* parent);

    // Shows the overlay on top with the focus on `focus` and waits in a nested loop until Finish
    // or until the device closes; then hides it, deletes it later and gives the focus back to the
    // widget that had it (both for `reason`).
    void Run(QWidget* focus, Qt::FocusReason reason);
    void Finish(int value);
    bool IsDone() const { return done; }
    int Result() const { return result; } // Finish's value; 0 before

private:
    int result = 0;
    bool done = false;
    QEventLoop* loop = nullptr;
};

// Builds a message addressed to a screen from a Qt input event; runs its pre-filter.
bool TranslateInput(QWidget* receiver, QEvent* event);

// True between BeginWaitCursor and its EndWaitCursor (TestAccess).
bool IsWaitCursorShown();

// Display point of the pen at its last pen message.
QPoint LastPenPoint();

// Soft-input-panel character insertion into the focused edit box.
void InsertIntoFocusedEdit(const QString& text, bool backspace);

// Runs a nested event loop until `done` is true or the device closes.
void RunNestedLoop(const std::function<bool()>& done, QEventLoop*& loopSlot);

// Ends every nested loop (the device is closing).
void ExitAllNestedLoops();

// The icon of a picture the screens show again and again (a resource image, a tool button's
// slice of one), made once per program: Qt keeps the scaled pictures it draws from an icon in its
// pixmap cache under that icon's picture, so a fresh icon for each screen would add a new set
// every time until the cache is full. Keyed by the image's cache key; at most 64 are kept (then
// the set starts over), so images made afresh cannot make it grow.
QIcon SharedIcon(const QImage& image);

// A PNG picture of the program's resources, decoded by Qt's own PNG handler (no image-format
// plugin is asked about it); a null image when it is missing or not a PNG.
QImage ReadPngResource(const QString& path);

// Starts decoding the window icon's pictures on a worker thread (not on the offscreen platform),
// for CDialog::SetIcon.
void StartWindowIconDecode();

int RunPopupMenuAbove(int menuId, int popupIndex, QPoint bottomLeft);

// The pop-up menu being shown: its items (command, text) and its rectangle on the display; false
// when none is shown.
bool CurrentPopupMenu(std::vector<std::pair<int, QString>>* items, QRect* displayRect);

} // namespace vt
