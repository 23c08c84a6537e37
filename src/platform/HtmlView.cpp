// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "platform/Controls.h"

#include "platform/HtmlDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBrowser>

namespace vt {

namespace {

class HtmlBrowser final : public QTextBrowser
{
public:
    explicit HtmlBrowser(QWidget* parent) : QTextBrowser(parent)
    {
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        QPalette pal = palette();
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Text, Qt::black);
        setPalette(pal);
        QObject::connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
            // Only anchors inside the document act; nothing outside the program is opened.
            if (url.scheme().isEmpty() && url.path().isEmpty() && url.hasFragment())
                scrollToAnchor(url.fragment());
        });
        // The view's own document would fall back to reading files for resources; this one
        // answers every resource itself. Set up as QTextEdit sets up the document it makes.
        page = new CHtmlDocument(this);
        setDocument(page);
        page->setDefaultFont(font());
        page->documentLayout()->setPaintDevice(viewport());
    }

    CHtmlDocument* Page() const { return page; }

private:
    CHtmlDocument* page = nullptr;
};

HtmlBrowser* Browser(QWidget* widget)
{
    return static_cast<HtmlBrowser*>(widget);
}

} // namespace

CHtmlView::CHtmlView(CDialog& dialog, int controlId, QWidget* parent)
    : CControl(dialog, controlId, ControlKind::Html, new HtmlBrowser(parent))
{
    borderWidth = 1;
}

void CHtmlView::SetHtml(const QString& document)
{
    HtmlBrowser* view = Browser(Widget());
    view->Page()->ForgetImages();
    view->setHtml(BoundedHtml(document));
    view->verticalScrollBar()->setValue(0);
    view->horizontalScrollBar()->setValue(0);
}

void CHtmlView::Clear()
{
    Browser(Widget())->clear();
}
QString CHtmlView::ToPlainText() const
{
    return Browser(Widget())->toPlainText();
}

void CHtmlView::PageUp()
{
    Browser(Widget())->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
}

void CHtmlView::PageDown()
{
    Browser(Widget())->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
}

int CHtmlView::ScrollPosition() const
{
    return Browser(Widget())->verticalScrollBar()->value();
}

void CHtmlView::SelectAll()
{
    Browser(Widget())->selectAll();
}

QString CHtmlView::SelectedText() const
{
    QString text = Browser(Widget())->textCursor().selectedText();
    text.replace(QChar(0x2029), QStringLiteral("\r\n")); // paragraph separator
    text.replace(QChar(0x2028), QStringLiteral("\r\n")); // line separator (<br>)
    text.replace(QChar(0xFDD0), QString());              // frame markers
    text.replace(QChar(0xFDD1), QString());
    text.remove(QChar::ObjectReplacementCharacter); // an image: the copy holds the text only
    return text;
}

void CHtmlView::SelectRange(int start, int length)
{
    HtmlBrowser* view = Browser(Widget());
    QTextCursor cursor(view->document());
    const int end = view->document()->characterCount() - 1;
    cursor.setPosition(std::clamp(start, 0, end));
    cursor.setPosition(std::clamp(start + length, 0, end), QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
}

} // namespace vt
