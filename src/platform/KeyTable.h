// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// The keys with a code of their own (vk::...) and the Qt key each one is, for both directions:
// input translation turns a Qt key into its code, synthetic input and the automation script turn
// a code (or its name) into the Qt key and the text a keyboard sends with it. Letters, digits and
// punctuation are not here (their codes follow from the character).

#include "platform/Message.h"

#include <QtCore/qnamespace.h>

#include <string_view>

namespace vt::keys {

struct NamedKey
{
    int code;
    Qt::Key key;
    char16_t text; // the character the key types; 0 for none
    std::u16string_view name;
};

inline constexpr NamedKey kNamedKeys[] = {
    {vk::Left, Qt::Key_Left, 0, u"Left"},          {vk::Up, Qt::Key_Up, 0, u"Up"},
    {vk::Right, Qt::Key_Right, 0, u"Right"},       {vk::Down, Qt::Key_Down, 0, u"Down"},
    {vk::Enter, Qt::Key_Return, u'\r', u"Enter"},  {vk::Escape, Qt::Key_Escape, 27, u"Escape"},
    {vk::Back, Qt::Key_Backspace, 8, u"Back"},     {vk::Tab, Qt::Key_Tab, u'\t', u"Tab"},
    {vk::Space, Qt::Key_Space, u' ', u"Space"},    {vk::Shift, Qt::Key_Shift, 0, u"Shift"},
    {vk::Control, Qt::Key_Control, 0, u"Control"}, {vk::Menu, Qt::Key_Alt, 0, u"Alt"},
    {vk::PageUp, Qt::Key_PageUp, 0, u"PageUp"},    {vk::PageDown, Qt::Key_PageDown, 0, u"PageDown"},
    {vk::Home, Qt::Key_Home, 0, u"Home"},          {vk::End, Qt::Key_End, 0, u"End"},
    {vk::Delete, Qt::Key_Delete, 0, u"Delete"},
};

// Qt keys that carry the code of a key above: the keypad's Enter, and Tab with Shift.
struct KeyAlias
{
    Qt::Key key;
    int code;
};
inline constexpr KeyAlias kAliases[] = {{Qt::Key_Enter, vk::Enter}, {Qt::Key_Backtab, vk::Tab}};

// The code of Qt key `key` when it is a named key or an alias of one; 0 otherwise.
constexpr int CodeOfQtKey(int key)
{
    for (const NamedKey& named : kNamedKeys)
        if (named.key == key)
            return named.code;
    for (const KeyAlias& alias : kAliases)
        if (alias.key == key)
            return alias.code;
    return 0;
}

// The named key of code `code`; nullptr when the code has no name.
constexpr const NamedKey* NamedKeyOfCode(int code)
{
    for (const NamedKey& named : kNamedKeys)
        if (named.code == code)
            return &named;
    return nullptr;
}

} // namespace vt::keys
