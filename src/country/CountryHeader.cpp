// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "country/CountryHeader.h"

#include "country/CountryDlg.h"
#include "data/CountryDb.h"
#include "data/DataFiles.h"
#include "data/MapDb.h"
#include "platform/Bitmap.h"
#include "platform/Paint.h"
#include "res/Ids.h"

namespace vt {

CCountryHeader::CCountryHeader(CDialog& dialog)
    : screen(dialog), flagControl(dialog.Bitmap(id::ctl::Flag))
{
}

QString CCountryHeader::HeaderText(const QString& name)
{
    if (name.size() <= CCountryDlg::kNameMaxChars)
        return name;
    return name.left(CCountryDlg::kNameMaxChars) + QStringLiteral("...");
}

QString CCountryHeader::HeaderText(const QString& name, const QFontMetrics& metrics, int room)
{
    const QString text = HeaderText(name);
    if (metrics.horizontalAdvance(text) <= room)
        return text;
    const QString dots = QStringLiteral("...");
    qsizetype keep = std::min<qsizetype>(name.size(), CCountryDlg::kNameMaxChars);
    QString shown;
    do {
        shown = name.left(keep--).trimmed() + dots;
    } while (keep > 0 && metrics.horizontalAdvance(shown) > room);
    return shown;
}

QImage CCountryHeader::FlagImage(int index) const
{
    if (!db || index < 0 || index >= db->CountryCount())
        return {};
    const QString flags = CompanionFile(db->Locate(), DbFile::Flags);
    if (flags.isEmpty())
        return {};
    const std::optional<QByteArray> bitmap = CMapDb::ReadFlag(flags, index + 1, db->CountryCount());
    const QImage flag = bitmap ? DecodeBitmap(*bitmap, CCountryDlg::kLargestFlag) : QImage();
    const QSize box = FlagBox().size();
    if (flag.isNull() || box.isEmpty() ||
        (flag.width() <= box.width() && flag.height() <= box.height()))
        return flag;
    return flag.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QRect CCountryHeader::FlagBox() const
{
    // From the flag's place to kFlagNameGap pixels before the name, down to the last row inside
    // the header box's frame.
    const CStatic* label = screen.Static(id::ctl::CountryName);
    if (!flagControl || !label)
        return {};
    return QRect(flagControl->RectInParent().topLeft(),
                 QPoint(label->RectInParent().left() - kFlagNameGap - 1,
                        CCountryDlg::kHeaderBox.bottom() - 1));
}

void CCountryHeader::UpdateFlag(int index)
{
    // Painting calls this every time: the flags file is read only when the country changed.
    if (!flagControl || index == shownFlag)
        return;
    shownFlag = index;
    flagControl->SetImage(FlagImage(index));
}

void CCountryHeader::Draw(CPaintDC& dc, const QString& name) const
{
    // The box lies beneath the flag and the arrows, which are drawn on top of it.
    dc.Rectangle(CCountryDlg::kHeaderBox);
    const CStatic* label = screen.Static(id::ctl::CountryName);
    if (!label)
        return;
    const QRect rect = label->RectInParent();
    // The room ends a pixel before the left arrow, which is drawn over whatever runs under it.
    const CControl* arrow = screen.Control(id::ctl::PrevArrow);
    const int end = arrow ? arrow->RectInParent().left() - 1 : rect.left() + rect.width();
    const FontSpec font{CCountryDlg::kNameFontHeight};
    dc.DrawText(rect, HeaderText(name, QFontMetrics(MakeFont(font)), end - rect.left()), font);
}

bool CCountryHeader::InsideArrowRect(QPoint p) const
{
    // All four edges belong to the rectangle: the right and bottom edges are the first column
    // and row past the arrow.
    return p.x() >= arrowRect.left() && p.x() <= arrowRect.left() + arrowRect.width() &&
           p.y() >= arrowRect.top() && p.y() <= arrowRect.top() + arrowRect.height();
}

void CCountryHeader::DrawPressedLook(int arrow, const QRect& clientRect)
{
    if (CControl* control = screen.Control(arrow))
        control->InvertRect(clientRect);
}

void CCountryHeader::OnArrowClicked(int arrow)
{
    if (penOnArrow)
        return;
    const CControl* control = screen.Control(arrow);
    if (!control)
        return;
    penOnArrow = true;
    arrowRect = control->WindowRect();
    arrowClientRect = control->ClientRect();
    arrowId = arrow;
    screen.PostMessage(CCountryDlg::MsgArrowDown, 0, 0);
}

std::optional<int> CCountryHeader::OnPenMessage(const Message& m)
{
    std::optional<int> step;
    switch (m.id) {
    case CCountryDlg::MsgArrowDown:
        if (penOnArrow) {
            DrawPressedLook(arrowId, arrowClientRect);
            arrowPressed = true;
        } else {
            arrowPressed = false;
        }
        break;
    case msg::PenMove:
        if (penOnArrow) {
            const bool inside = InsideArrowRect(m.pt);
            if (inside && !arrowPressed) {
                DrawPressedLook(arrowId, arrowClientRect);
                arrowPressed = true;
            } else if (!inside && arrowPressed) {
                DrawPressedLook(arrowId, arrowClientRect); // drawn twice: removed
                arrowPressed = false;
            }
        }
        break;
    case msg::PenUp:
        if (arrowPressed)
            DrawPressedLook(arrowId, arrowClientRect);
        if (penOnArrow && InsideArrowRect(m.pt))
            step = arrowId;
        arrowPressed = false;
        penOnArrow = false;
        break;
    default:
        break;
    }
    return step;
}

} // namespace vt
