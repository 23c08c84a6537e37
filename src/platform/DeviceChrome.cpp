// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// The device window's caption bar and its soft input panel.
#include "platform/Paint.h"
#include "platform/PlatformPrivate.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace vt {

// ---- caption bar -------------------------------------------------------------------------------

CaptionBar::CaptionBar(QWidget* parent) : QWidget(parent)
{
    setGeometry(0, 0, kDisplayWidth, kCaptionHeight);
    ok = new QToolButton(this);
    ok->setText(QStringLiteral("ok"));
    ok->setFocusPolicy(Qt::NoFocus);
    ok->setAutoRaise(false);
    ok->setGeometry(kDisplayWidth - 30, 3, 26, 20);
    ok->setStyleSheet(
        QStringLiteral("QToolButton { color: white; background: #1f4fa8; border: 1px solid white; "
                       "border-radius: 9px; font-weight: bold; }"
                       "QToolButton:pressed { background: white; color: #1f4fa8; }"));
}

void CaptionBar::SetTitle(const QString& text)
{
    title = text;
    update();
}

void CaptionBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x1f, 0x4f, 0xa8));
    painter.setPen(Qt::white);
    painter.setFont(MakeFont({16, 700}));
    painter.drawText(QRect(6, 0, kDisplayWidth - 42, kCaptionHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
}

// ---- input panel -------------------------------------------------------------------------------

InputPanelWidget::InputPanelWidget(QWidget* parent) : QWidget(parent)
{
    setGeometry(0, kCaptionHeight + kClientHeight - kInputPanelHeight, kDisplayWidth,
                kInputPanelHeight);
    setFocusPolicy(Qt::NoFocus);
    static const char16_t* const kRows[] = {u"1234567890", u"qwertyuiop", u"asdfghjkl", u"zxcvbnm"};
    const int keyWidth = 24, keyHeight = 20;
    // Four rows of 20 px: digits, then the letter rows (the middle one indented half a key), the
    // last one followed by space and backspace.
    for (int row = 0; row < 4; ++row) {
        const QString letters = QString::fromUtf16(kRows[row]);
        const int x0 = row == 2 ? keyWidth / 2 : 0;
        for (int i = 0; i < letters.size(); ++i)
            keys.push_back({QRect(x0 + i * keyWidth, row * keyHeight, keyWidth, keyHeight),
                            letters.mid(i, 1), false});
    }
    const int spaceLeft = 7 * keyWidth;
    const int backLeft = spaceLeft + 40;
    keys.push_back({QRect(spaceLeft, 3 * keyHeight, 40, keyHeight), QStringLiteral(" "), false});
    keys.push_back(
        {QRect(backLeft, 3 * keyHeight, kDisplayWidth - backLeft, keyHeight), QString(), true});
    hide();
}

void InputPanelWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xd4, 0xd0, 0xc8));
    painter.setFont(MakeFont({13, 400}));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Key& key = keys[i];
        const QRect r = key.rect.adjusted(1, 1, -1, -1);
        painter.fillRect(r, int(i) == pressed ? QColor(Qt::black) : QColor(Qt::white));
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.setPen(int(i) == pressed ? Qt::white : Qt::black);
        const QString label = key.backspace      ? QStringLiteral("\u2190")
                              : key.text == u" " ? QStringLiteral("space")
                                                 : key.text;
        painter.drawText(r, Qt::AlignCenter, label);
    }
}

void InputPanelWidget::mousePressEvent(QMouseEvent* event)
{
    for (const Key& key : keys) {
        if (key.rect.contains(event->position().toPoint())) {
            InsertIntoFocusedEdit(key.text, key.backspace);
            return;
        }
    }
}

} // namespace vt
