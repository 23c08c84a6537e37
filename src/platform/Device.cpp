// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "platform/Device.h"

#include "platform/Application.h"
#include "platform/Dialog.h"
#include "platform/MenuBar.h"
#include "platform/PlatformPrivate.h"
#include "platform/System.h"

#include <QStyleFactory>
#include <QToolButton>

#include <algorithm>

namespace vt {

namespace {

std::unique_ptr<Device> theDevice;
} // namespace

// ---- device ------------------------------------------------------------------------------------

Device::Device() : window(new DeviceWindow()), host(std::make_unique<HostWindow>(window))
{
    if (!dynamic_cast<Application*>(QCoreApplication::instance()))
        qWarning("vt::Device: the application object is not a vt::Application; input will not "
                 "reach the screens' pre-filters");
    QObject::connect(window->Caption()->OkButton(), &QToolButton::clicked, window, [this] {
        if (CDialog* front = Front())
            front->PerformOK();
    });
}

Device::~Device() = default;

Device* Device::Existing()
{
    return theDevice.get();
}

Device& Device::Instance()
{
    if (!theDevice) {
        static bool styled = false;
        if (!styled) {
            styled = true;
            if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
                QApplication::setStyle(fusion);
            QApplication::setPalette(DevicePalette());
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
    host->close();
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
    host->hide();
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
    if (!host->isVisible()) {
        host->ChooseFirstSize();
        host->show();
        host->activateWindow();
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
    return QRect(ok->mapTo(window, QPoint(0, 0)), ok->size());
}

// ---- application framework ---------------------------------------------------------------------

CWinApp::CWinApp() = default;
CWinApp::~CWinApp() = default;

int CWinApp::Run(int& argc, char** argv)
{
    Application app(argc, argv);
    StartUp();
    const int code = ShutDown();
    Device::Reset();
    return code;
}

} // namespace vt
