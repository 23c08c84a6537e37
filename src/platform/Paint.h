// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// Drawing on a screen's client area inside CDialog::OnPaint. Pixels, client coordinates.

#include "platform/Controls.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <vector>

class QPainter;

namespace vt {

// A text a screen drew, for screen readers.
struct PaintedText
{
    QRect rect;
    QString text;
};

class CPaintDC final
{
public:
    // Texts drawn with DrawText are also added to `drawn` when it is given.
    explicit CPaintDC(QPainter& painter, std::vector<PaintedText>* drawn = nullptr);
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    // Fills [left, right) x [top, bottom) of `rect` (QRect's inclusive right/bottom are used as
    // given: pass QRect(QPoint(l, t), QPoint(r - 1, b - 1)) or QRect(l, t, w, h)).
    void FillRect(const QRect& rect, const QColor& color);
    // A 1-pixel black line from `from` to `to`, the end point not drawn.
    void Line(QPoint from, QPoint to);
    // The default pen and brush: a 1-pixel black frame filled white, covering `rect`.
    void Rectangle(const QRect& rect);
    // Text into `rect`: transparent background, black, left and top aligned, word breaks only at
    // line breaks ("\r\n" or "\n"), not clipped, "&" drawn as is. Font as given (default: the
    // screen's font).
    void DrawText(const QRect& rect, const QString& text, FontSpec font = {});
    // Inverts the pixels of `rect` (drawing it twice restores them).
    void InvertRect(const QRect& rect);

private:
    QPainter& painter;
    std::vector<PaintedText>* drawnTexts;
};

// The font of cell height `font.cellHeight` pixels (ascent + descent) and the given weight, in the
// program's face; cellHeight 0 gives the screen's font.
QFont MakeFont(FontSpec font);
// Loads the font `font` names now, so that its first use on a screen draws without the wait.
void PreloadFont(FontSpec font);

} // namespace vt
