// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// The map viewer: one country's map in picture control 1028, moved in coarse steps with the
// screen's own scroll bars and the four arrow keys. Each bar has the eleven positions 0 … 10;
// position p puts the map p tenths of the way across the part that does not fit into the view.

#include "platform/Platform.h"

#include <QPoint>
#include <QSize>
#include <QString>

namespace vt {

class CMapDlg final : public CDialog
{
public:
    // The view the scroll computations use (pixels): the client area less the two scroll bars.
    static constexpr int kViewWidth = 230;
    static constexpr int kViewHeight = 260;
    // A map smaller than the view on both axes is centred in the whole client area instead.
    static constexpr int kCentreWidth = 240;
    static constexpr int kCentreHeight = 268;
    static constexpr unsigned kLastPosition = 10;

    // `bitmapPath`: the bitmap file to show, loaded when the screen opens. A file that is missing
    // or not a loadable image gives an empty picture with both scroll bars disabled.
    explicit CMapDlg(QString bitmapPath, CDialog* parent = nullptr);

    // Reads the loaded bitmap's size, puts it into control 1028, sets up both scroll bars
    // (range 0 … 10, page = number of views the map spans, position 0) and places the map at
    // the top-left corner, or centred when it is smaller than the view on both axes.
    void SetUpMap();

    // Scroll requests (sb:: codes; `position` is the thumb position of ThumbTrack and
    // ThumbPosition). Other codes do nothing.
    void HandleVScroll(int code, int position);
    void HandleHScroll(int code, int position);

    // Runs for every message in the pre-filter. An arrow key's key-down and key-up both come
    // here; together with the page toggle below they make one press move one page step.
    // Returns true when the message is consumed.
    bool HandleArrowKey(const Message& msg);

    // State, for tests and the screenshot tour.
    bool HasMap() const { return hasMap; }
    QSize MapSize() const { return QSize(width, height); }
    unsigned PositionX() const { return horizontal.position; }
    unsigned PositionY() const { return vertical.position; }
    int PagesX() const { return horizontal.pages; }
    int PagesY() const { return vertical.pages; }
    QPoint MapPlace() const; // top-left corner of control 1028 in client coordinates

protected:
    bool InitScreen() override;
    bool FilterMessage(const Message& msg) override;
    void OnScroll(ScrollBar bar, int code, int position) override;

private:
    // One axis of the map.
    struct Axis
    {
        int excess = 0;        // map size − view size (pixels; negative when it fits)
        float step = 0.0f;     // excess × 0.1: pixels per position (single precision)
        int pages = 0;         // views the map spans: size ÷ view, rounded up
        int amount = 0;        // current offset of the map (pixels)
        unsigned position = 0; // current scroll position, 0 … 10
        int home = 0;          // where SetUpMap placed the map on this axis
    };

    void SetUpAxis(Axis& axis, int size, int viewSize);
    void SetUpBar(ScrollBar bar, const Axis& axis);
    void Move(ScrollBar bar, Axis& axis, unsigned newPosition);
    void PageBack(ScrollBar bar, Axis& axis);
    void PageForward(ScrollBar bar, Axis& axis);
    void HandleScroll(ScrollBar bar, Axis& axis, int code, int position);
    void PlaceMap();

    QString bitmapPath;
    QImage bitmap;
    bool hasMap = false;
    int width = 0;  // W
    int height = 0; // H
    Axis horizontal;
    Axis vertical;
    // Vertical page toggle: both the key-down and the key-up of an Up or Down press post a page
    // request, and only every second one acts. A "seen" flag is set by the page request of its
    // direction and cleared by the arrow keys of the other directions, so the first request
    // after a change of direction re-arms the toggle and always acts.
    bool armed = true;
    bool leftSeen = false;
    bool rightSeen = false;
    bool upSeen = false;
    bool downSeen = false;
};

} // namespace vt
