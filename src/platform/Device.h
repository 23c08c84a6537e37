// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// The device screen: one top-level window standing for the handheld's 240 x 320 display.
//   y 0..25    caption bar: title of the screen in front, "ok" button on the right
//   y 26..293  client area of the screen in front (240 x 268)
//   y 294..319 menu bar of the screen in front
// Only the top screen of the modal stack is visible. Message boxes and pop-up menus are drawn
// inside it. Geometry is always device pixels. On a desktop the display sits in a window of its
// own that may be resized, maximised or made full screen: the display is drawn at the largest
// integer enlargement that fits that window, centred on the handheld's case colour.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QWidget;

namespace vt {

class CDialog;

inline constexpr int kDisplayWidth = 240;
inline constexpr int kDisplayHeight = 320;
inline constexpr int kCaptionHeight = 26;
inline constexpr int kMenuBarHeight = 26;
inline constexpr int kClientHeight = kDisplayHeight - kCaptionHeight - kMenuBarHeight; // 268
inline constexpr QRect kClientArea{0, kCaptionHeight, kDisplayWidth, kClientHeight};
inline constexpr int kInputPanelHeight = 80;

class DeviceWindow;
class HostWindow;

class Device final
{
public:
    // The one device screen, created on first use (a QApplication must exist).
    static Device& Instance();
    // The device screen if it was made, else null (makes nothing).
    static Device* Existing();
    // Destroys the device window if it exists (tests that want a fresh one).
    static void Reset();

    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device();

    // The modal stack, bottom first.
    const std::vector<CDialog*>& Stack() const { return stack; }
    CDialog* Front() const { return stack.empty() ? nullptr : stack.back(); }

    // True once the device window was closed: every modal run has ended or is ending and no new
    // one starts (DoModal and message boxes return IDCANCEL at once).
    bool IsClosing() const { return closing; }
    // Closes the device window as the desktop's close button (and Ctrl+Q) does.
    void Close();

    // The whole display (caption bar, screen in front, menu bar, boxes, pop-up menus) at device
    // resolution, 240 x 320.
    QImage Grab() const;
    bool GrabToFile(const QString& pngPath) const;

    // ---- soft input panel: 240 x 80 at the bottom of the client area ----
    // Only a screen whose menu bar shows the input-panel button has the panel: when a screen
    // without that button comes to the front (or hides its button while in front), the panel
    // goes down, so it never covers a screen that offers no way to close it.
    bool IsInputPanelShown() const;
    // Shows or hides it; a change of state reaches every running screen, the one in front last,
    // as msg::SettingChange (through its pre-filter, then OnSettingChange), so a screen behind
    // finds its layout matching the panel when it comes back to the front.
    void ShowInputPanel(bool show);
    // Takes the panel down unless the screen in front offers its button.
    void DropInputPanelUnlessOffered();

    // The caption bar's "ok" button in display coordinates.
    QRect OkButtonRect() const;

private:
    friend class CDialog;
    friend class DeviceWindow;
    friend class HostWindow;
    Device();
    void Push(CDialog* dialog);
    void Pop(CDialog* dialog);
    void UpdateFront();
    void CloseAll();

    DeviceWindow* window; // owned by the host window, which draws it
    std::unique_ptr<HostWindow> host;
    std::vector<CDialog*> stack;
    bool closing = false;
    bool inputPanelShown = false;
};

// The application framework object: derive from it, override StartUp (run the first screen) and
// ShutDown, and call Run from main().
class CWinApp
{
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Creates the Qt application, calls StartUp and then ShutDown, and returns ShutDown's exit
    // code.
    int Run(int& argc, char** argv);

protected:
    // Returns whether a message loop should follow (the screens of this program run modally from
    // here and answer false).
    virtual bool StartUp() = 0;
    virtual int ShutDown() { return 0; }
};

} // namespace vt
