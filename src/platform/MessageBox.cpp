// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "platform/MessageBox.h"

#include "platform/Accessible.h"
#include "platform/Colours.h"
#include "platform/Dialog.h"
#include "platform/Paint.h"
#include "platform/PlatformPrivate.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QWheelEvent>
#include <QtMath>

#include <utility>

namespace vt {

namespace {

MessageBoxResponder responder;

constexpr int kBoxWidth = 220;
constexpr int kBoxTitleHeight = 20;
constexpr int kIconSize = 32;

// The box's text: broken at word boundaries, and inside a word only when the word alone is wider
// than the line (a long copied word), so no line runs past the box.
int LayOutText(QTextLayout& layout, const QFont& font, int width)
{
    layout.setFont(font);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return qCeil(y);
}

// A box's button, painted here rather than by the widget style: the style keeps each button's
// picture in Qt's pixmap cache under a key that is new for every button made, so every box would
// add its pictures to the cache until it is full.
class BoxButton final : public QAbstractButton
{
public:
    BoxButton(const QString& text, QWidget* parent) : QAbstractButton(parent)
    {
        setText(text);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect frame = rect().adjusted(0, 0, -1, -1);
        painter.fillRect(rect(), isDown() ? colour::kShadow : colour::kFace);
        painter.setPen(Qt::black);
        painter.drawRect(frame);
        if (hasFocus()) // the button Enter presses
            painter.drawRect(frame.adjusted(1, 1, -1, -1));
        painter.setPen(isDown() ? Qt::white : Qt::black);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
};

class MessageBoxOverlay final : public ModalOverlay, public AccessibleParts
{
public:
    MessageBoxOverlay(QWidget* parent, const MessageBoxRecord& shown)
        : ModalOverlay(parent), record(shown)
    {
        QString text = record.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\n', QChar::LineSeparator);
        layout.setText(text);
        const int textLeft = record.icon == MbIcon::None ? 8 : 8 + kIconSize + 8;
        int textWidth = kBoxWidth - textLeft - 8;
        // The box grows with its text up to the client area's height; beyond that the text
        // scrolls beside a scroll bar and the buttons stay in view below it.
        const int chrome = kTitle + 8 + 8 + kButtonHeight + 8;
        const int room = kClientHeight - chrome;
        textHeight = LayOutText(layout, font(), textWidth);
        if (textHeight > room) {
            scroll = new QScrollBar(Qt::Vertical, this);
            textWidth -= scroll->sizeHint().width() + 2;
            textHeight = LayOutText(layout, font(), textWidth);
        }
        const int iconHeight = record.icon == MbIcon::None ? 0 : kIconSize;
        const int bodyHeight = std::min(std::max(textHeight, iconHeight), room);
        const int height = chrome + bodyHeight;
        box = QRect((kDisplayWidth - kBoxWidth) / 2, kCaptionHeight + (kClientHeight - height) / 2,
                    kBoxWidth, height);
        textRect = QRect(box.left() + textLeft, box.top() + kTitle + 8, textWidth, bodyHeight);
        if (scroll) {
            scroll->setGeometry(textRect.right() + 3, textRect.top(),
                                box.right() - 4 - (textRect.right() + 3), bodyHeight);
            scroll->setRange(0, textHeight - bodyHeight);
            scroll->setPageStep(bodyHeight);
            scroll->setSingleStep(fontMetrics().height());
            scroll->setFocusPolicy(Qt::NoFocus);
            QObject::connect(scroll, &QScrollBar::valueChanged, this, [this] { update(); });
        }
        const bool withCancel = record.buttons == MbButtons::OkCancel;
        const int buttonWidth = 64;
        const int buttonsWidth = withCancel ? 2 * buttonWidth + 8 : buttonWidth;
        int x = box.left() + (kBoxWidth - buttonsWidth) / 2;
        const int y = box.bottom() - 8 - kButtonHeight;
        ok = MakeButton(QStringLiteral("OK"), QRect(x, y, buttonWidth, kButtonHeight), IDOK);
        if (withCancel)
            cancel =
                MakeButton(QStringLiteral("Cancel"),
                           QRect(x + buttonWidth + 8, y, buttonWidth, kButtonHeight), IDCANCEL);
        setFocusPolicy(Qt::StrongFocus);
    }

    MessageBoxRecord record;
    QAbstractButton* ok = nullptr;
    QAbstractButton* cancel = nullptr;

    QAccessible::Role AccessibleRole() const override { return QAccessible::AlertMessage; }
    QString AccessibleName() const override { return record.caption; }
    QString AccessibleDescription() const override { return record.text; }
    // The message, read as a text of its own.
    int PartCount() const override { return 1; }
    QAccessible::Role PartRole() const override { return QAccessible::StaticText; }
    QString PartText(int) const override { return record.text; }
    QRect PartRect(int) const override { return textRect; }
    bool PartsSelectable() const override { return false; }

    MessageBoxGeometry Geometry() const
    {
        return {box, textRect, QRect(ok->pos(), ok->size()), textHeight,
                scroll ? scroll->value() : 0};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(box, Qt::white);
        painter.fillRect(QRect(box.left(), box.top(), box.width(), kTitle), colour::kCaption);
        painter.setPen(Qt::black);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::white);
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.drawText(QRect(box.left() + 6, box.top(), box.width() - 12, kTitle),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, record.caption);
        painter.setFont(font());
        PaintIcon(painter, QRect(box.left() + 8, box.top() + kTitle + 8, kIconSize, kIconSize));
        painter.setPen(Qt::black);
        painter.setClipRect(textRect);
        layout.draw(&painter,
                    QPointF(textRect.left(), textRect.top() - (scroll ? scroll->value() : 0)));
    }

    void wheelEvent(QWheelEvent* event) override
    {
        if (scroll)
            QCoreApplication::sendEvent(scroll, event);
    }

    // The buttons keep the focus; the keys that scroll the text are taken before they see them.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && ScrollByKey(*static_cast<QKeyEvent*>(event)))
            return true;
        return ModalOverlay::eventFilter(watched, event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (ScrollByKey(*event))
            return;
        if (event->key() == Qt::Key_Escape)
            Finish(cancel ? IDCANCEL : IDOK);
        else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            Finish(cancel && cancel->hasFocus() ? IDCANCEL : IDOK);
        else
            ModalOverlay::keyPressEvent(event);
    }

private:
    static constexpr int kTitle = kBoxTitleHeight;

    // Up, Down, Page Up, Page Down, Home and End scroll a text that scrolls; false otherwise.
    bool ScrollByKey(const QKeyEvent& key)
    {
        static constexpr std::pair<int, QAbstractSlider::SliderAction> kScrollKeys[] = {
            {Qt::Key_Up, QAbstractSlider::SliderSingleStepSub},
            {Qt::Key_Down, QAbstractSlider::SliderSingleStepAdd},
            {Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub},
            {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
            {Qt::Key_Home, QAbstractSlider::SliderToMinimum},
            {Qt::Key_End, QAbstractSlider::SliderToMaximum}};
        if (!scroll)
            return false;
        for (const auto& [code, action] : kScrollKeys) {
            if (key.key() == code) {
                scroll->triggerAction(action);
                return true;
            }
        }
        return false;
    }

    QAbstractButton* MakeButton(const QString& text, const QRect& rect, int button)
    {
        auto* b = new BoxButton(text, this);
        b->installEventFilter(this);
        b->setGeometry(rect);
        QObject::connect(b, &QAbstractButton::clicked, this, [this, button] { Finish(button); });
        return b;
    }

    void PaintIcon(QPainter& painter, const QRect& r) const
    {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        QFont glyph = MakeFont({24, 700});
        painter.setFont(glyph);
        switch (record.icon) {
        case MbIcon::None:
            break;
        case MbIcon::Exclamation: {
            const QPolygon triangle({QPoint(r.center().x(), r.top() + 1),
                                     QPoint(r.right(), r.bottom()), QPoint(r.left(), r.bottom())});
            painter.setBrush(colour::kWarning);
            painter.setPen(Qt::black);
            painter.drawPolygon(triangle);
            painter.drawText(r.adjusted(0, 6, 0, 0), Qt::AlignCenter, QStringLiteral("!"));
            break;
        }
        case MbIcon::Information:
            painter.setBrush(Qt::white);
            painter.setPen(QPen(colour::kCaption, 2));
            painter.drawEllipse(r.adjusted(1, 1, -1, -1));
            painter.setPen(colour::kCaption);
            painter.drawText(r, Qt::AlignCenter, QStringLiteral("i"));
            break;
        case MbIcon::Stop:
            painter.setBrush(colour::kStop);
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(r.adjusted(1, 1, -1, -1));
            painter.setPen(QPen(Qt::white, 3));
            painter.drawLine(r.left() + 10, r.top() + 10, r.right() - 10, r.bottom() - 10);
            painter.drawLine(r.right() - 10, r.top() + 10, r.left() + 10, r.bottom() - 10);
            break;
        }
        painter.restore();
    }

    static constexpr int kButtonHeight = 22;

    QTextLayout layout;
    int textHeight = 0;           // pixels the whole text needs at the text's width
    QScrollBar* scroll = nullptr; // only when the text needs more than the box can give
    QRect box;
    QRect textRect;
};

QPointer<MessageBoxOverlay> currentBox;

} // namespace

int MessageBox(const QString& text, const QString& caption, MbButtons buttons, MbIcon icon)
{
    const MessageBoxRecord record{text, caption, buttons, icon};
    if (responder)
        return responder(record);
    Device& device = Device::Instance();
    if (device.IsClosing())
        return IDCANCEL;
    QWidget* window = DeviceWindow::Instance();
    if (!window->isVisible())
        window->show();
    QPointer<MessageBoxOverlay> outer = currentBox;
    auto* overlay = new MessageBoxOverlay(window, record);
    currentBox = overlay;
    overlay->Run(overlay->ok, Qt::OtherFocusReason);
    currentBox = outer;
    return overlay->IsDone() ? overlay->Result() : IDCANCEL;
}

void SetMessageBoxResponder(MessageBoxResponder newResponder)
{
    responder = std::move(newResponder);
}

bool CurrentMessageBox(MessageBoxRecord* record)
{
    if (!currentBox || currentBox->IsDone())
        return false;
    if (record)
        *record = currentBox->record;
    return true;
}

bool CurrentMessageBoxGeometry(MessageBoxGeometry* geometry)
{
    if (!currentBox || currentBox->IsDone())
        return false;
    if (geometry)
        *geometry = currentBox->Geometry();
    return true;
}

bool AnswerCurrentMessageBox(int button)
{
    if (!currentBox || currentBox->IsDone())
        return false;
    if (button == IDCANCEL && !currentBox->cancel)
        button = IDOK;
    currentBox->Finish(button);
    return true;
}

} // namespace vt
