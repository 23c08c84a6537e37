// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// CDialog: the base of every screen. Built from a dialog resource (src/res), shown in the device
// screen (Device.h) while it runs modally. See docs/platform.md for a guide.

#include "platform/Controls.h"
#include "platform/MenuBar.h"
#include "platform/Message.h"
#include "platform/Paint.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>

#include <memory>

class QWidget;

namespace vt {

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

class ScreenWidget;

// Notifications of controls to their screen.
enum class Notify
{
    SelChange,        // list box: selection changed by the user
    SetFocus,         // list box, edit box, tree: got the focus
    Change,           // edit box: text changed
    Clicked,          // static bitmap with the notify style: pen down on it
    TreeSelChanged,   // tree: current item changed
    TreeClick,        // tree: tap on an item
    TreeItemExpanded, // tree: the user expanded or collapsed `item`
    TreeReturn,       // tree: Enter or Space on its current item `item` (none: there is none)
};

struct Notification
{
    int control = 0;
    Notify code = Notify::SelChange;
    TreeItem item;         // TreeSelChanged: the new current item; TreeItemExpanded: the item
    bool expanded = false; // TreeItemExpanded: true when it was expanded, false when collapsed
};

// State of one of a screen's window scroll bars.
struct ScrollInfo
{
    int min = 0;
    int max = 0;
    int page = 0;
    int pos = 0;
    bool enabled = false;
};

class CDialog
{
public:
    // `parent` is accepted for the handheld's vocabulary; every screen is shown in the device
    // screen on top of the screens already running, whatever its parent.
    explicit CDialog(int id, CDialog* parent = nullptr);
    virtual ~CDialog();
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    int DialogId() const { return dialogId; }

    // ---- modal run ----
    // Pushes the screen on the device's stack, runs InitScreen, then a nested event loop until
    // EndDialog; pops the screen, stops its timers, drops the messages still posted to it and
    // returns the result. Returns IDCANCEL at once when the
    // program is ending (the device window was closed); -1 when the screen is running already.
    int DoModal();
    // Ends the modal run with `result` once the current handler returns. Before DoModal (e.g. from
    // InitScreen) it makes DoModal return `result` right after InitScreen.
    void EndDialog(int result);
    bool IsRunning() const { return running; }
    bool IsInFront() const; // running and the top of the device's stack

    // ---- caption ----
    QString Caption() const;
    // The device window's icon while this screen runs.
    void SetIcon(const QImage& icon);
    // Draws the screen and its menu bar, not yet shown, once into an image that is thrown away,
    // so that their first paint on the display finds the glyphs and scaled pictures it needs.
    void PaintAhead();

    // ---- controls by number (nullptr when there is no such control or it is of another kind) ----
    CControl* Control(int id) const;
    CListBox* ListBox(int id) const;
    CEdit* Edit(int id) const;
    CStatic* Static(int id) const;
    CBitmapCtrl* Bitmap(int id) const;
    CTreeCtrl* Tree(int id) const;
    CHtmlView* HtmlView(int id) const;
    // Creates an HTML view with control number `id` at `clientRect` (pixels), visible unless
    // `visible` is false, thin border, above the other controls. Replaces an earlier control with
    // the same number.
    CHtmlView* CreateHtmlView(int id, const QRect& clientRect, bool visible = true);
    void DestroyControl(int id);
    // The controls in creation order (z-order from bottom to top before any RaiseToTop).
    std::vector<CControl*> Controls() const;
    // Focus to the first visible, enabled tab-stop control in layout order; with none, the focus
    // stays where it is.
    void FocusFirstTabStop();

    // ---- messages and timers ----
    // Queues a message behind every message already waiting. It reaches FilterMessage and, when
    // not consumed: msg::HScroll / VScroll -> OnScroll, msg::Timer -> OnTimer, msg::SettingChange
    // -> OnSettingChange, msg::Close -> OnCancel, msg::Command -> OnCommand, anything else (e.g.
    // msg::App + n) -> OnMessage.
    void PostMessage(unsigned id, std::intptr_t wParam = 0, std::intptr_t lParam = 0);
    // Handles a message at once: FilterMessage, then the same dispatch as PostMessage. Returns
    // true when the pre-filter consumed it.
    bool SendMessage(unsigned id, std::intptr_t wParam = 0, std::intptr_t lParam = 0);
    // Arms timer `id` with a period (ms); arming it again replaces the period and restarts it.
    // Each tick is a msg::Timer message (wParam = id) through FilterMessage, then OnTimer(id).
    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);

    // ---- window scroll bars (only for dialogs with the scroll-bar window styles) ----
    // Sets range, page and position in one call, redrawing; a bar whose range does not need
    // scrolling (max - min + 1 <= page or max <= min) is shown disabled, not hidden. The thumb
    // can reach at most max - page + 1 (max when page is 0). The position is clamped to that.
    void SetScrollInfo(ScrollBar bar, int min, int max, int page, int pos);
    void SetScrollPos(ScrollBar bar, int pos); // clamped like SetScrollInfo
    ScrollInfo GetScrollInfo(ScrollBar bar) const;

    // ---- geometry (pixels) ----
    QRect ClientRect() const; // (0, 0, w, h): 240 x 268 less the window scroll bars
    void Invalidate();        // repaint the client area (OnPaint) soon

    // ---- menu bar, pop-up menus ----
    CMenuBar& MenuBar() { return *menuBar; }
    // Pop-up menu (RunPopupMenu); the chosen command goes to OnCommand. Returns the command, 0
    // when none was chosen.
    int TrackPopupMenu(int menuId, int popupIndex, QPoint displayPoint);

    // Runs the OK command (as the caption's "ok" button does) / the cancel command (Escape).
    void PerformOK() { OnOK(); }
    void PerformCancel() { OnCancel(); }
    void PerformCommand(int id) { OnCommand(id); }

protected:
    // Dialog initialisation: the controls exist, the screen is about to be shown. Return true to
    // let the platform give the focus to the first visible, enabled tab-stop control.
    virtual bool InitScreen() { return true; }
    // Sees every message for this screen and its controls before it is dispatched; true consumes
    // it (it never reaches the control). The platform's own pre-filter consumes nothing.
    virtual bool FilterMessage(const Message& msg);
    virtual void OnOK() { EndDialog(IDOK); }
    // Escape. A screen without cancel handling of its own treats it as its OK command.
    virtual void OnCancel() { OnOK(); }
    virtual void OnCommand(int /*id*/) {}
    virtual void OnNotify(const Notification& /*n*/) {}
    virtual void OnTimer(int /*id*/) {}
    // Paints on the client area, which has been filled white; the controls are drawn on top.
    virtual void OnPaint(CPaintDC& /*dc*/) {}
    // The input panel was shown or hidden while this screen was in front.
    virtual void OnSettingChange() {}
    // A scroll request of a window scroll bar (user action or posted): code sb::..., position for
    // ThumbPosition / ThumbTrack.
    virtual void OnScroll(ScrollBar /*bar*/, int /*code*/, int /*position*/) {}
    // A posted or sent message other than scroll requests that the pre-filter did not consume.
    virtual void OnMessage(const Message& /*msg*/) {}

private:
    friend class ScreenWidget;
    friend class ClientArea;
    friend class Device;
    friend class CControl;
    friend class CListBox;
    friend class CEdit;
    friend class CBitmapCtrl;
    friend class CTreeCtrl;
    friend class DialogAccess;
    friend class TestAccess;

    // For tests (TestAccess).
    bool IsEnding() const { return running && endRequested; } // EndDialog called, loop not left yet
    bool IsTimerArmed(int id) const;
    bool HasScrollBar(ScrollBar bar) const;
    QPoint ClientToDisplay(QPoint clientPoint) const;

    void CreateFromTemplate();
    bool Deliver(const Message& msg); // pre-filter, then dispatch; true when consumed
    void Dispatch(const Message& msg);
    void Notified(const Notification& n);
    void RunTimer(int id);

    int dialogId;
    bool running = false;
    bool endRequested = false;
    int result = IDCANCEL;
    int modalDepth = 0;
    QPointer<ScreenWidget> screen; // owned by the device window
    std::unique_ptr<CMenuBar> menuBar;
    std::vector<std::unique_ptr<CControl>> controls; // creation order
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vt
