// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "platform/Input.h"

#include "platform/Device.h"
#include "platform/KeyTable.h"
#include "platform/Message.h"
#include "platform/PlatformPrivate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace vt::input {

namespace {

QPointer<QWidget> penWidget; // the widget the pen went down on

struct QtKey
{
    int key;
    QString text;
};

QtKey ToQtKey(int code)
{
    if (const keys::NamedKey* named = keys::NamedKeyOfCode(code))
        return {named->key, named->text ? QString(QChar(named->text)) : QString()};
    if (code >= 'A' && code <= 'Z')
        return {code, QString(QChar(char16_t(code - 'A' + 'a')))};
    if (code >= '0' && code <= '9')
        return {code, QString(QChar(char16_t(code)))};
    return {Qt::Key_unknown, {}};
}

QWidget* KeyTarget()
{
    QWidget* window = DeviceWindow::Instance();
    QWidget* focus = window->focusWidget();
    return focus && focus->isVisible() ? focus : window;
}

void SendKey(QEvent::Type type, const QtKey& key, bool autoRepeat)
{
    Qt::KeyboardModifiers modifiers;
    if (key.text.size() == 1 && key.text.at(0).isUpper())
        modifiers = Qt::ShiftModifier;
    QKeyEvent event(type, key.key, modifiers, key.text, autoRepeat);
    QCoreApplication::sendEvent(KeyTarget(), &event);
}

QWidget* WidgetAt(QPoint displayPoint)
{
    QWidget* window = DeviceWindow::Instance();
    QWidget* child = window->childAt(displayPoint);
    while (child && !child->isEnabled())
        child = child->parentWidget();
    return child ? child : window;
}

void SendMouse(QWidget* target, QEvent::Type type, QPoint displayPoint, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QWidget* window = DeviceWindow::Instance();
    const QPointF local = target->mapFrom(window, displayPoint);
    const QPointF global = window->mapToGlobal(displayPoint);
    QMouseEvent event(type, local, QPointF(displayPoint), global, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

void ProcessEvents(int milliseconds)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (milliseconds <= 0)
        return;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                        int(milliseconds - timer.elapsed()));
}

void KeyDown(int keyCode, bool autoRepeat)
{
    SendKey(QEvent::KeyPress, ToQtKey(keyCode), autoRepeat);
    ProcessEvents();
}

void KeyUp(int keyCode)
{
    SendKey(QEvent::KeyRelease, ToQtKey(keyCode), false);
    ProcessEvents();
}

void Key(int keyCode)
{
    KeyDown(keyCode);
    KeyUp(keyCode);
}

void Type(const QString& text)
{
    for (const QChar ch : text) {
        QtKey key;
        const QChar upper = ch.toUpper();
        if (upper >= u'A' && upper <= u'Z')
            key.key = upper.unicode();
        else if (ch.unicode() >= 0x20 && ch.unicode() < 0x7F)
            key.key = ch.unicode(); // Qt's key values for ASCII punctuation are the characters
        else
            key.key = Qt::Key_unknown;
        key.text = QString(ch);
        SendKey(QEvent::KeyPress, key, false);
        SendKey(QEvent::KeyRelease, key, false);
        ProcessEvents();
    }
}

void Keys(const QString& keys)
{
    const QKeySequence sequence(keys, QKeySequence::PortableText);
    if (sequence.isEmpty() || sequence[0].key() == Qt::Key_unknown)
        return;
    const QKeyCombination combination = sequence[0];
    const int key = combination.key();
    const bool plain = combination.keyboardModifiers() == Qt::NoModifier ||
                       combination.keyboardModifiers() == Qt::ShiftModifier;
    const QString text =
        plain && key >= 0x20 && key < 0x7F ? QString(QChar(char16_t(key))).toLower() : QString();
    QKeyEvent press(QEvent::KeyPress, key, combination.keyboardModifiers(), text);
    QCoreApplication::sendEvent(KeyTarget(), &press);
    ProcessEvents();
    QKeyEvent release(QEvent::KeyRelease, key, combination.keyboardModifiers(), text);
    QCoreApplication::sendEvent(KeyTarget(), &release);
    ProcessEvents();
}

void PenDown(QPoint displayPoint)
{
    QWidget* target = WidgetAt(displayPoint);
    penWidget = target;
    SendMouse(target, QEvent::MouseButtonPress, displayPoint, Qt::LeftButton, Qt::LeftButton);
    ProcessEvents();
}

void PenMove(QPoint displayPoint)
{
    QWidget* target = penWidget ? penWidget.data() : WidgetAt(displayPoint);
    SendMouse(target, QEvent::MouseMove, displayPoint, Qt::NoButton,
              penWidget ? Qt::LeftButton : Qt::NoButton);
    ProcessEvents();
}

void PenUp(QPoint displayPoint)
{
    QWidget* target = penWidget ? penWidget.data() : WidgetAt(displayPoint);
    penWidget = nullptr;
    SendMouse(target, QEvent::MouseButtonRelease, displayPoint, Qt::LeftButton, Qt::NoButton);
    ProcessEvents();
}

void Tap(QPoint displayPoint)
{
    PenDown(displayPoint);
    PenUp(displayPoint);
}

} // namespace vt::input
