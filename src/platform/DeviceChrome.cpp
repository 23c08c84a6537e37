// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// The window's chrome: the desktop's window around the display, the display's caption bar, its
// soft input panel and the menu-bar strip of a screen without a menu bar.
#include "platform/Colours.h"
#include "platform/Paint.h"
#include "platform/PlatformPrivate.h"

#include <QCloseEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

#include <algorithm>

namespace vt {

// ---- palette -----------------------------------------------------------------------------------

QPalette DevicePalette()
{
    QPalette pal(Qt::black, colour::kFace);
    pal.setColor(QPalette::Button, colour::kFace);
    pal.setColor(QPalette::Light, Qt::white);
    pal.setColor(QPalette::Midlight, colour::kFaceLight);
    pal.setColor(QPalette::Mid, colour::kFaceMid);
    pal.setColor(QPalette::Dark, colour::kShadow);
    pal.setColor(QPalette::Shadow, colour::kDarkShadow);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::ButtonText, Qt::black);
    pal.setColor(QPalette::Highlight, colour::kSelection);
    pal.setColor(QPalette::HighlightedText, Qt::white);
    return pal;
}

// ---- host window
// ---------------------------------------------------------------------------------

HostWindow::HostWindow(DeviceWindow* display)
{
    setWindowTitle(QStringLiteral("Vantorel"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBackgroundBrush(colour::kCase);
    setAlignment(Qt::AlignCenter);
    auto* scene = new QGraphicsScene(this);
    scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    setScene(scene);
    display->show();
    proxy = scene->addWidget(display);
    // The display keeps the focus where its screens put it; the proxy passes keys on to it.
    proxy->setFocusPolicy(Qt::StrongFocus);
    scene->setSceneRect(0, 0, kDisplayWidth, kDisplayHeight);
    scene->setFocusItem(proxy);
    setMinimumSize(kDisplayWidth / 2, kDisplayHeight / 2);
    resize(kDisplayWidth, kDisplayHeight);
}

QWidget* HostWindow::Display() const
{
    return proxy ? proxy->widget() : nullptr;
}

void HostWindow::ChooseFirstSize()
{
    const QScreen* shown = screen();
    const QRect available = shown ? shown->availableGeometry() : QRect();
    int factor = 1;
    if (!available.isEmpty())
        factor = std::max(1, std::min(available.width() * 9 / 10 / kDisplayWidth,
                                      available.height() * 9 / 10 / kDisplayHeight));
    QSize size(kDisplayWidth * factor, kDisplayHeight * factor);
    // Room for the frame the desktop puts around the window (its title bar and borders), which is
    // known only once the window is shown: on a screen too small for the display at 1, the
    // window stays inside the available area and the display is drawn smaller.
    const QSize frame(16, 64);
    if (!available.isEmpty())
        size = size.boundedTo((available.size() - frame).expandedTo(minimumSize()));
    resize(size);
}

void HostWindow::ToggleFullScreen()
{
    setWindowState(windowState() ^ Qt::WindowFullScreen);
}

void HostWindow::Fit()
{
    const QSize area = viewport()->size();
    const int factor = std::min(area.width() / kDisplayWidth, area.height() / kDisplayHeight);
    scale = factor >= 1 ? qreal(factor)
                        : std::min(qreal(area.width()) / kDisplayWidth,
                                   qreal(area.height()) / kDisplayHeight);
    setTransform(QTransform::fromScale(scale, scale));
}

void HostWindow::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    Fit();
}

void HostWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (Device* device = Device::Existing())
        device->CloseAll();
}

// ---- device window
// ---------------------------------------------------------------------------------

namespace {

// The menu-bar strip of a screen without a menu bar of its own.
class EmptyMenuBar final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), colour::kFace);
        painter.setPen(colour::kShadow);
        painter.drawLine(0, 0, width() - 1, 0);
    }
};

} // namespace

DeviceWindow::DeviceWindow()
{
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
    if (Device* device = Device::Existing())
        device->CloseAll();
}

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
        QStringLiteral("QToolButton { color: white; background: %1; border: 1px solid white; "
                       "border-radius: 9px; font-weight: bold; }"
                       "QToolButton:pressed { background: white; color: %1; }")
            .arg(colour::kCaption.name()));
}

void CaptionBar::SetTitle(const QString& text)
{
    title = text;
    update();
    NotifyNameChanged(this);
}

void CaptionBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), colour::kCaption);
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
    painter.fillRect(rect(), colour::kFace);
    painter.setFont(MakeFont({13, 400}));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Key& key = keys[i];
        const QRect r = key.rect.adjusted(1, 1, -1, -1);
        painter.fillRect(r, int(i) == pressed ? QColor(Qt::black) : QColor(Qt::white));
        painter.setPen(colour::kShadow);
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
