// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "html/HtmlPane.h"

#include "data/Text.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/System.h"

#include <QRect>

namespace vt {

CHtmlPane::CHtmlPane(CDialog& owner, int left, int top, int paneWidth, int paneHeight)
    : parent(owner), x(left), y(top), width(paneWidth), height(paneHeight)
{
}

CHtmlPane::~CHtmlPane()
{
    Destroy();
}

void CHtmlPane::Create(bool visible)
{
    view = parent.CreateHtmlView(kViewId, QRect(x, y, width, height), visible);
    if (visible)
        view->SetFocus();
    view->Clear();
}

QString CHtmlPane::Document(const QString& text)
{
    if (text.startsWith(u"<html>"))
        return text;
    return u"<html><body>" % text % u"</body></html>";
}

void CHtmlPane::SetContents(const QString& text)
{
    CHtmlView* v = View();
    if (!v)
        return;
    v->Clear();
    v->SetHtml(Document(text));
}

void CHtmlPane::ScrollPage(bool down)
{
    if (pageToggle == 1) {
        pageToggle = 0;
        return;
    }
    if (CHtmlView* v = View()) {
        if (down)
            v->PageDown();
        else
            v->PageUp();
    }
    pageToggle = 1;
}

void CHtmlPane::ScrollPageUp()
{
    ScrollPage(false);
}
void CHtmlPane::ScrollPageDown()
{
    ScrollPage(true);
}

void CHtmlPane::SelectAll()
{
    if (CHtmlView* v = View())
        v->SelectAll();
}

bool CHtmlPane::CopySelection()
{
    const QString earlier = clipboard::GetText();
    clipboard::Empty();
    // The viewer's copy command: its selection goes onto the clipboard as text.
    if (CHtmlView* v = View()) {
        if (const QString selection = v->SelectedText(); !selection.isEmpty())
            clipboard::SetText(selection, Narrow(selection));
    }
    if (!clipboard::GetText().isEmpty())
        return true;
    if (!earlier.isEmpty())
        clipboard::SetText(earlier, Narrow(earlier));
    return false;
}

void CHtmlPane::Destroy()
{
    if (View())
        parent.DestroyControl(kViewId);
    view = nullptr;
}

CHtmlView* CHtmlPane::View() const
{
    // The host may have replaced or removed the control itself; a stale pointer is never used.
    if (view && parent.HtmlView(kViewId) == view)
        return view;
    return nullptr;
}

} // namespace vt
