// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// The menu bar at the bottom of the display (26 px high), one per screen: drop-down buttons from
// a menu-bar resource (e.g. the "Tool" button of menu bar 145), tool buttons from a tool-bar
// resource, tool tips, and the input-panel button on the far right. Commands go to the screen's
// OnCommand. Only the menu bar of the screen in front is shown.

#include <QKeySequence>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QWidget;

namespace vt {

class CDialog;
class MenuBarWidget;

class CMenuBar final
{
public:
    explicit CMenuBar(CDialog& dialog);
    ~CMenuBar();
    CMenuBar(const CMenuBar&) = delete;
    CMenuBar& operator=(const CMenuBar&) = delete;

    // Creates the (empty) bar. Every operation below fails (false) until it was created.
    bool Create();
    bool IsCreated() const;
    // Adds the drop-down buttons of menu-bar resource `menuBarId` (145: the "Tool" button opening
    // menu 145; 152: "How-To ---" and "Definitions"). False when there is no such resource.
    bool LoadMenuBar(int menuBarId);
    // Adds the buttons of tool-bar resource `toolBarId`, with 16 x 16 images sliced from the
    // bitmap of the same number (no image when it is missing). False when there is no such tool
    // bar.
    bool LoadToolBar(int toolBarId);
    // Removes every button (drop-down and tool buttons); the input-panel button stays.
    void RemoveAllButtons();
    // Tool tips: entry 0 belongs to the first drop-down button, then one entry per tool button in
    // order, separators not counted. Extra entries are ignored; missing ones give no tool tip.
    // A button with a desktop shortcut shows it after its tip: "Help (F1)".
    bool SetToolTips(const QStringList& tips);
    bool Show(bool show = true);

    // The input-panel button of this bar (shown at creation).
    void HideInputPanelButton();
    void ShowInputPanelButton();
    bool IsInputPanelButtonVisible() const;

    // A button as it stands (TestAccess::MenuBarButtons).
    struct ButtonInfo
    {
        int command = 0;   // 0 for a separator
        QString label;     // drop-down buttons
        QString toolTip;   // as the screen set it (the tip shown adds the keys)
        QKeySequence keys; // the desktop shortcut; empty for none
        bool dropDown = false;
        bool hasImage = false;
        QRect displayRect;
    };
    // Presses the button whose desktop shortcut is `keys`, as a tap would (a drop-down menu opens
    // with its first item highlighted); an auto-repeated key (`repeat`) is used up without a
    // press. False when the bar is not shown or no button has them.
    bool PressKeys(const QKeySequence& keys, bool repeat = false);

private:
    friend class Device;
    friend class CDialog;
    friend class TestAccess;

    // For tests and the automation hook (TestAccess): the buttons as they stand, left to right.
    std::vector<ButtonInfo> Buttons() const;
    // Presses the button with `command` as a tap would (a drop-down button opens its menu).
    bool PressButton(int command);
    QRect InputPanelButtonRect() const; // display coordinates

    QWidget* Widget() const;

    CDialog& owner;
    QPointer<MenuBarWidget> widget; // owned by the device window
};

// Shows popup `popupIndex` of menu resource `menuId` with its top-left corner at `displayPoint`
// (moved inside the display when it would not fit) over the screen in front, modally. Returns the
// chosen command, or 0 when the menu was dismissed (tap outside, Escape) or does not exist. The
// caller sends the command where it belongs (CDialog::TrackPopupMenu does it for a screen).
int RunPopupMenu(int menuId, int popupIndex, QPoint displayPoint);

} // namespace vt
