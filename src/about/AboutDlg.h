// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include "platform/Platform.h"

#include <optional>

namespace vt {

// The about box (dialog 473): logo, product and maker names in a bold font, the build line and
// a note on the data source and on support. Built with no parent by the "About Vantorel"
// command of both main screens, run modally, closed with ok.
class CAboutDlg final : public CDialog
{
public:
    // The bold font: 16-pixel cell height, weight 700, the system's default face.
    static constexpr int kBoldHeight = 16;
    static constexpr int kBoldWeight = 700;

    explicit CAboutDlg(CDialog* parent = nullptr);
    ~CAboutDlg() override;

    // The bold font while the box is open; empty before the first opening and after it closed.
    const std::optional<FontSpec>& BoldFont() const { return boldFont; }

protected:
    bool InitScreen() override;

private:
    // Empty until the box opens; released when the box is destroyed.
    std::optional<FontSpec> boldFont;
    // What the bold font is made from: all zero, then height and weight set.
    FontSpec fontDescription{};
};

// Runs the about box modally over the screen in front: the Tool menu's About command.
void RunAboutBox();

} // namespace vt
