// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "platform/TestAccess.h"

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/PlatformPrivate.h"

namespace vt {

QWidget* TestAccess::Widget(const CControl& control)
{
    return control.Widget();
}

QWidget* TestAccess::ClientWidget(const CDialog& dialog)
{
    return dialog.screen->Client();
}

QWidget* TestAccess::Window()
{
    return DeviceWindow::Instance();
}

} // namespace vt
