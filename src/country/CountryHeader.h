// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Message.h"

#include <QFontMetrics>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

namespace vt {

class CCountryDb;

// The country screen's header: the box with the country's flag and name, and the pen on its two
// arrows (the pressed look while the pen is down on one, the step asked for when it is lifted
// there). The controls belong to the screen; the constants are the screen's (CCountryDlg).
class CCountryHeader final
{
public:
    explicit CCountryHeader(CDialog& screen);
    CCountryHeader(const CCountryHeader&) = delete;
    CCountryHeader& operator=(const CCountryHeader&) = delete;

    void SetDatabase(const CCountryDb* database) { db = database; }

    // The header text: the name, or its first 17 characters and "..." from 18 characters on.
    static QString HeaderText(const QString& name);
    // The same, cut further when it is wider than `room` pixels in `metrics`: as many of the
    // name's first characters as fit with "..." after them, so nothing runs under the arrows.
    static QString HeaderText(const QString& name, const QFontMetrics& metrics, int room);
    // The flag of country `index` from the flags file of the open database (VT<X>Flags.cdb
    // beside VT<X>Data.cdb), scaled down to fit FlagBox when it is larger (its proportions kept);
    // a null image when the database has no flags file or no usable flag for that country.
    QImage FlagImage(int index) const;
    // Where the flag may be drawn, in client coordinates: from its place to kFlagNameGap pixels
    // before the name, down to the last row inside the header box. The sample's flags (up to
    // 42 x 23) fit it as they are.
    QRect FlagBox() const;
    static constexpr int kFlagNameGap = 2;
    // Shows the flag of country `index`; the flags file is read only when the country changed.
    void UpdateFlag(int index);
    // The box and the name; the flag and the arrows are controls drawn on top of it.
    void Draw(CPaintDC& dc, const QString& name) const;

    // The pen went down on `arrow` (kPrevArrow or kNextArrow): the pressed look follows once
    // the posted MsgArrowDown arrives.
    void OnArrowClicked(int arrow);
    // Follows the pen over the arrow it went down on. The arrow to step by when the pen was
    // lifted inside it.
    std::optional<int> OnPenMessage(const Message& m);
    // The pressed look: an inverting highlight; drawn a second time it is removed.
    void DrawPressedLook(int arrow, const QRect& clientRect);

    bool PenOnArrow() const { return penOnArrow; }
    bool ArrowPressed() const { return arrowPressed; }

private:
    bool InsideArrowRect(QPoint displayPoint) const;

    CDialog& screen;
    CBitmapCtrl* flagControl = nullptr;
    const CCountryDb* db = nullptr;
    int shownFlag = -1; // country index whose flag the flag control shows (-1: none yet)

    bool penOnArrow = false;   // the pen went down on an arrow and is not lifted yet
    bool arrowPressed = false; // the pressed look is drawn
    int arrowId = 0;           // kPrevArrow or kNextArrow under the pen
    QRect arrowRect;           // display coordinates, taken at pen-down
    QRect arrowClientRect;     // where the pressed look is drawn
};

} // namespace vt
