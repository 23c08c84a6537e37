// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// Everything a screen needs of the platform layer.

#include "platform/Controls.h"
#include "platform/Device.h"
#include "platform/Dialog.h"
#include "platform/MenuBar.h"
#include "platform/Message.h"
#include "platform/MessageBox.h"
#include "platform/Paint.h"
#include "platform/System.h"
