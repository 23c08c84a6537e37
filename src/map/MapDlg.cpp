// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "map/MapDlg.h"

#include "platform/Bitmap.h"
#include "res/Ids.h"

#include <algorithm>
#include <utility>

namespace vt {

namespace {
constexpr float kStepFactor = 0.1f; // one position is a tenth of the part that does not fit
// A bar whose page covers its whole range (page >= 11 for the range 0 … 10) is disabled. A map
// more than ten views long would then keep its far part out of reach, so the bar is given at
// most this page; the page requests still use the map's real number of views.
constexpr int kLargestBarPage = 10;
} // namespace

CMapDlg::CMapDlg(QString bitmapFile, CDialog* parent)
    : CDialog(id::dlg::Map, parent), bitmapPath(std::move(bitmapFile))
{
}

bool CMapDlg::InitScreen()
{
    bitmap = LoadBitmapFile(bitmapPath);
    hasMap = !bitmap.isNull() && bitmap.width() > 0 && bitmap.height() > 0;
    SetUpMap();
    return true;
}

void CMapDlg::SetUpAxis(Axis& axis, int size, int viewSize)
{
    axis.excess = size - viewSize;
    axis.step = float(axis.excess) * kStepFactor;
    axis.pages = size / viewSize + (size % viewSize > 0 ? 1 : 0);
    axis.amount = 0;
    axis.position = 0;
}

void CMapDlg::SetUpBar(ScrollBar bar, const Axis& axis)
{
    // Only a map longer than the view needs the bar; a bar with maximum 0 is shown disabled.
    const int maximum = hasMap && axis.step > 0.0f ? int(kLastPosition) : 0;
    SetScrollInfo(bar, 0, maximum, std::min(axis.pages, kLargestBarPage), 0);
}

void CMapDlg::SetUpMap()
{
    width = hasMap ? bitmap.width() : 0;
    height = hasMap ? bitmap.height() : 0;
    if (CBitmapCtrl* picture = Bitmap(id::ctl::MapPicture))
        picture->SetImage(hasMap ? bitmap : QImage());

    SetUpAxis(vertical, height, kViewHeight);
    SetUpAxis(horizontal, width, kViewWidth);
    SetUpBar(ScrollBar::Horizontal, horizontal);
    SetUpBar(ScrollBar::Vertical, vertical);

    if (hasMap && horizontal.step < 0.0f && vertical.step < 0.0f) {
        horizontal.amount = (kCentreWidth - width) / 2;
        vertical.amount = (kCentreHeight - height) / 2;
    }
    horizontal.home = horizontal.amount;
    vertical.home = vertical.amount;
    if (CBitmapCtrl* picture = Bitmap(id::ctl::MapPicture))
        picture->MoveTo(QPoint(horizontal.amount, vertical.amount));
}

void CMapDlg::PlaceMap()
{
    // An axis along which the map fits into the view never moves: its page requests still set
    // the position, but the map stays where SetUpMap put it (at the edge or centred) instead
    // of being pushed away by a negative step.
    auto place = [](const Axis& axis) { return axis.step > 0.0f ? -axis.amount : axis.home; };
    if (CBitmapCtrl* picture = Bitmap(id::ctl::MapPicture))
        picture->MoveTo(QPoint(place(horizontal), place(vertical)));
}

QPoint CMapDlg::MapPlace() const
{
    const CBitmapCtrl* picture = Bitmap(id::ctl::MapPicture);
    return picture ? picture->RectInParent().topLeft() : QPoint();
}

void CMapDlg::Move(ScrollBar bar, Axis& axis, unsigned newPosition)
{
    axis.position = newPosition;
    // Single-precision product, truncated toward zero.
    axis.amount = int(float(newPosition) * axis.step);
    PlaceMap();
    SetScrollPos(bar, int(newPosition));
}

void CMapDlg::PageBack(ScrollBar bar, Axis& axis)
{
    if (axis.position == 0)
        return;
    if (axis.pages <= 1) {
        Move(bar, axis, 0);
        return;
    }
    // More than eleven views make the step 0: the page requests then leave the map where it is.
    const unsigned step = kLastPosition / unsigned(axis.pages - 1);
    Move(bar, axis, step > axis.position ? 0 : axis.position - step);
}

void CMapDlg::PageForward(ScrollBar bar, Axis& axis)
{
    if (axis.position == kLastPosition)
        return;
    if (axis.pages <= 1) {
        Move(bar, axis, kLastPosition);
        return;
    }
    const unsigned step = kLastPosition / unsigned(axis.pages - 1);
    Move(bar, axis, std::min(axis.position + step, kLastPosition));
}

void CMapDlg::HandleScroll(ScrollBar bar, Axis& axis, int code, int position)
{
    // Thumb positions come from a bar of range 0 … 10; anything beyond is taken as its end.
    const unsigned thumb = unsigned(std::clamp(position, 0, int(kLastPosition)));
    switch (code) {
    case sb::LineUp:
        if (axis.position != 0)
            Move(bar, axis, axis.position - 1);
        break;
    case sb::LineDown:
        if (axis.position < kLastPosition)
            Move(bar, axis, axis.position + 1);
        break;
    case sb::ThumbTrack:
        Move(bar, axis, thumb);
        break;
    case sb::ThumbPosition:
        // The thumb was released: the bar and the position follow it; the map was already
        // moved by the track requests.
        SetScrollPos(bar, int(thumb));
        axis.position = thumb;
        break;
    default:
        break;
    }
}

void CMapDlg::HandleVScroll(int code, int position)
{
    if (!hasMap)
        return;
    switch (code) {
    case sb::PageUp:
        if (!upSeen)
            armed = true;
        upSeen = true;
        if (!armed) {
            armed = true;
            return;
        }
        armed = false;
        PageBack(ScrollBar::Vertical, vertical);
        break;
    case sb::PageDown:
        if (!downSeen)
            armed = true;
        downSeen = true;
        if (!armed) {
            armed = true;
            return;
        }
        armed = false;
        PageForward(ScrollBar::Vertical, vertical);
        break;
    default:
        HandleScroll(ScrollBar::Vertical, vertical, code, position);
        break;
    }
}

void CMapDlg::HandleHScroll(int code, int position)
{
    if (!hasMap)
        return;
    switch (code) {
    case sb::PageUp:
        leftSeen = true;
        PageBack(ScrollBar::Horizontal, horizontal);
        break;
    case sb::PageDown:
        rightSeen = true;
        PageForward(ScrollBar::Horizontal, horizontal);
        break;
    default:
        HandleScroll(ScrollBar::Horizontal, horizontal, code, position);
        break;
    }
}

bool CMapDlg::HandleArrowKey(const Message& msg)
{
    // Key-down and key-up are the only messages of this screen that carry key codes.
    if (msg.id != msg::KeyDown && msg.id != msg::KeyUp)
        return false;
    switch (msg.wParam) {
    case vk::Left:
        rightSeen = upSeen = downSeen = false;
        // The key-down's page request sets leftSeen; the key-up then finds it and is swallowed.
        if (leftSeen) {
            leftSeen = false;
            return true;
        }
        PostMessage(msg::HScroll, MakeScrollParam(sb::PageUp, 0));
        return false;
    case vk::Right:
        leftSeen = upSeen = downSeen = false;
        if (rightSeen) {
            rightSeen = false;
            return true;
        }
        PostMessage(msg::HScroll, MakeScrollParam(sb::PageDown, 0));
        return false;
    case vk::Up:
        leftSeen = rightSeen = downSeen = false;
        PostMessage(msg::VScroll, MakeScrollParam(sb::PageUp, 0));
        return false;
    case vk::Down:
        leftSeen = rightSeen = upSeen = false;
        PostMessage(msg::VScroll, MakeScrollParam(sb::PageDown, 0));
        return false;
    default:
        return false;
    }
}

bool CMapDlg::FilterMessage(const Message& msg)
{
    return HandleArrowKey(msg);
}

void CMapDlg::OnScroll(ScrollBar bar, int code, int position)
{
    if (bar == ScrollBar::Vertical)
        HandleVScroll(code, position);
    else
        HandleHScroll(code, position);
}

} // namespace vt
