// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include <QString>

namespace vt {

class CDialog;
class CHtmlView;

// The program's one way of showing HTML: a view of the platform (CHtmlView) placed on a host
// screen. The pane is a plain object owned by its host; it creates the view in Create and takes it
// away in Destroy or on destruction. Several panes (on different screens) are independent.
// The view never runs scripts, never loads from the network or the file system, and its links
// open nothing outside the program (the platform guarantees this for every HTML view).
class CHtmlPane final
{
public:
    // Control number of the view on its host screen.
    static constexpr int kViewId = 12321;

    // Placements of the two hosts, in pixels of the host's client area.
    static constexpr int kCountryX = 2, kCountryY = 42, kCountryWidth = 236, kCountryHeight = 224;
    static constexpr int kHelpX = 2, kHelpY = 2, kHelpWidth = 236, kHelpHeight = 265;

    // Stores the placement; creates no view.
    CHtmlPane(CDialog& parent, int x, int y, int width, int height);
    ~CHtmlPane();
    CHtmlPane(const CHtmlPane&) = delete;
    CHtmlPane& operator=(const CHtmlPane&) = delete;

    // Creates the view (thin border, above the host's other controls) and empties it; a visible
    // view also gets the focus. A second Create replaces the first view.
    void Create(bool visible = true);
    // Replaces the whole content with Document(text). Does nothing before Create.
    void SetContents(const QString& text);
    // One page up / down, but only on every second call: the toggle is shared by both
    // directions, so of two calls in a row only the first scrolls. The country screen calls it
    // for the key-down and the key-up of one arrow press, which thus pages once.
    void ScrollPageUp();
    void ScrollPageDown();
    // Selects the whole content of the view.
    void SelectAll();
    // Puts the view's selection on the clipboard as text (Unicode and Windows-1252), taking the
    // clipboard's earlier content off first. True when text arrived; otherwise (nothing selected,
    // no view, clipboard not available) the earlier text is put back and the result is false.
    bool CopySelection();
    // Takes the view away; later calls find no view and do nothing.
    void Destroy();

    // The document SetContents shows for `text`: `text` itself when its first six characters
    // are exactly "<html>" (case-sensitive, nothing before it), otherwise `text` wrapped in
    // "<html><body>" and "</body></html>".
    static QString Document(const QString& text);

    // The view, for the host to show and hide it; nullptr before Create and after Destroy.
    CHtmlView* View() const;
    bool PageToggle() const { return pageToggle != 0; }

private:
    void ScrollPage(bool down);

    CDialog& parent;
    CHtmlView* view = nullptr;
    int x;
    int y;
    int width;
    int height;
    int pageToggle = 0;
};

} // namespace vt
