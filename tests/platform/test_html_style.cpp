// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// The style of a page as the HTML view passes it to Qt: ordinary style unchanged, style whose
// layout work has no limit bounded before Qt parses it.

#include "platform/HtmlDocument.h"
#include "platform/HtmlStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace vt::test {
using namespace Qt::StringLiterals;

namespace {

QString Parsed(const QString& html)
{
    CHtmlDocument doc;
    doc.setHtml(html);
    return doc.toHtml();
}

QString Repeat(const QString& unit, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += unit.contains(u"%1") ? unit.arg(i) : unit;
    return out;
}

QStringList Words(const QString& text)
{
    return text.split(QRegularExpression(u"[\\s\\x{2028}\\x{2029}\\x{fdd0}\\x{fdd1}]+"_s),
                      Qt::SkipEmptyParts);
}

// The text of every <style> block of `html`.
QStringList Sheets(const QString& html)
{
    QStringList sheets;
    static const QRegularExpression sheet(u"<style>([^<]*)"_s);
    for (auto it = sheet.globalMatch(html); it.hasNext();)
        sheets.append(it.next().captured(1));
    return sheets;
}

TEST(BoundedStyle, OrdinaryStyleIsReadByQtAsBefore)
{
    const QString pages[] = {
        u"<p style=\"margin-left:20px; line-height:150%; font-size:12pt\">a</p>"_s,
        u"<p style=\"font: bold 12px/14px 'Deja Vu', sans-serif; color: #336699\">b</p>"_s,
        u"<span style=\"background-color: rgb(10, 20, 30); text-decoration: underline\">c</span>"_s,
        u"<p style=\"text-indent:-2em; padding: 4px 8px; border: 1px solid red\">d</p>"_s,
        u"<p style=\"white-space:pre; -qt-block-indent:2; font-weight:700 !important\">e</p>"_s,
        u"<ul style=\"list-style-type:square; margin-top:0px\"><li>f</li></ul>"_s,
        u"<style>.note { color: #333 } h1, p.x { font-weight: bold } #top {margin:3px}</style>"
        u"<h1>g</h1><p class=\"x note\" id=top>h</p>"_s,
        u"<style>/* comment */ b { font-style: italic; /* inside */ }</style><b>i</b>"_s,
        // Elements that hold no content add no depth: a long page keeps its sheet.
        u"<style>b{font-weight:bold}</style>"_s + Repeat(u"a<br>"_s, 900) + u"<b>x</b>"_s,
        u"<style>i{color:red}</style>"_s + Repeat(u"<p><b><i>a</i></b></p>"_s, 200),
        u"<table width=\"100%\" border=1 cellpadding=3 cellspacing=\"0\"><tr>"
        u"<td width=40%>j</td><td width=\"120\">k</td></tr></table><hr width=50%>"_s,
    };
    for (const QString& page : pages) {
        SCOPED_TRACE(page.toStdString());
        const QString bounded = BoundedHtml(page);
        EXPECT_EQ(Parsed(bounded).toStdString(), Parsed(page).toStdString());
        EXPECT_EQ(BoundedHtml(bounded), bounded);
    }
}

// Each of these kept Qt in its layout (or its style matching) for minutes: a document taller
// than Qt's fixed-point pixels can count, or descendant selectors over deep nesting. Bounded,
// each is laid out at the pane's width into a document of sane height and keeps its text.
TEST(BoundedStyle, StyleWithUnboundedWorkIsBoundedBeforeQtSeesIt)
{
    struct Case
    {
        const char* name;
        QString html;
        QString kept;    // the bounded form holds this
        QString dropped; // and not this (when given)
    };
    const Case cases[] = {
        {"percent line height", u"<p style=\"line-height:10000000%\">"_s + Repeat(u"a<br>"_s, 10),
         u"line-height:1000%"_s, u"10000000"_s},
        {"line height in pixels",
         u"<p style=\"line-height:99999999px\">"_s + Repeat(u"a<br>"_s, 10),
         u"line-height:1000px"_s, u"99999999"_s},
        {"huge margins", Repeat(u"<p style=\"margin-top:10000000px\">a</p>"_s, 10),
         u"margin-top:1000px"_s, u"10000000"_s},
        {"a number hidden in an entity", u"<p style=\"margin-top:1&#48;000000px\">a</p>"_s,
         u"margin-top:1000px"_s, u"&#48;"_s},
        {"huge font and indent",
         u"<p style=\"font-size:10000000px; -qt-block-indent:99999\">a b c</p>"_s,
         u"font-size:200px;-qt-block-indent:10"_s, u"99999"_s},
        {"huge lengths in attributes",
         u"<table height=1e7 cellpadding=1e7 cellspacing=\"-1e9\" border=1e7><tr>"
         u"<td width=1e9>a</table><hr width=\"99999%\">"_s,
         u"<table height=\"1000\" cellpadding=\"1000\" cellspacing=\"-1000\" border=\"1000\">"_s,
         u"1e"_s},
        {"descendant rules over deep nesting",
         u"<style>"_s + Repeat(u"q b{color:red}"_s, 107) + u"</style>"_s + Repeat(u"<b>"_s, 990) +
             u"a"_s,
         u"<style></style>"_s, u"q b"_s},
        {"a simple rule over deep nesting",
         u"<style>q,b{color:red}</style>"_s + Repeat(u"<b>"_s, 984) + u"a"_s, u"<style></style>"_s,
         u"color"_s},
        {"deep nesting behind end tags of elements never opened",
         u"<style>b{color:red}</style>"_s + Repeat(u"<div></i>"_s, 490) + u"a"_s,
         u"<style></style>"_s, u"color"_s},
        // Measured on what Qt reads: here the sheet's own end tag, written where the dropped tag
        // was, leaves the <b> open around the <i>.
        {"deep nesting once a dropped tag ends the sheet",
         u"<style>b{color:red}</x}>"_s + Repeat(u"<b>"_s, 150) + u"</style>"_s +
             Repeat(u"<i>"_s, 60) + u"a"_s,
         u"<style></style>"_s, u"color"_s},
        {"universal, child and sibling rules",
         u"<style>* b{color:red} *{color:red} q>b{color:red} q+b{x:y} q~b{color:red} "
         u"b[x]{color:red} b:hover{color:red}</style>"_s +
             Repeat(u"<q><b>"_s, 300) + u"a"_s,
         u"<style></style>"_s, u"color"_s},
        {"at-rules",
         u"<style>@media screen { b {color:red} } @import url(x.css); b {color:green}"
         u"</style><b>a</b>"_s,
         u"<style>b{color:green}</style>"_s, u"@"_s},
        {"too many selectors", u"<style>"_s + Repeat(u"b.c%1{color:red}"_s, 100) + u"</style>a"_s,
         u"b.c15{color:red}"_s, u"b.c16"_s},
        {"a sheet cut by a tag Qt would not see",
         u"<style>p{color:red}<\"x\">q b{color:red}"_s + Repeat(u"<b>"_s, 50) + u"<p>a"_s,
         u"<style>p{color:red}</style>"_s, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString bounded = BoundedHtml(c.html);
        // Checked on the text first: Qt never reads the unbounded form.
        ASSERT_TRUE(bounded.contains(c.kept)) << bounded.left(600).toStdString();
        if (!c.dropped.isEmpty()) {
            ASSERT_FALSE(bounded.contains(c.dropped)) << bounded.left(600).toStdString();
        }
        // Simple selectors only: element names, classes and ids.
        static const QRegularExpression simple(u"^[A-Za-z0-9.#_,-]*$"_s);
        for (const QString& sheet : Sheets(bounded)) {
            for (const QString& rule : sheet.split(u'}', Qt::SkipEmptyParts))
                EXPECT_TRUE(simple.match(rule.section(u'{', 0, 0)).hasMatch())
                    << rule.toStdString();
        }
        EXPECT_EQ(BoundedHtml(bounded), bounded);

        CHtmlDocument doc;
        doc.setTextWidth(234);
        doc.SetBoundedHtml(c.html);
        const QSizeF size = doc.documentLayout()->documentSize();
        EXPECT_GT(size.height(), 0);
        EXPECT_LT(size.height(), 200000);
        EXPECT_LT(size.width(), 200000);
        EXPECT_TRUE(Words(doc.toPlainText()).contains(u"a"_s)) << doc.toPlainText().toStdString();
    }
}

TEST(BoundedStyle, SheetsKeepSimpleSelectorsUpToTheLimit)
{
    int left = StyleBounds::kMaxSheetSelectors;
    EXPECT_EQ(BoundedStyleSheet(u"p, q b, .a, #b, h1.c#d, *, p > q { color : red ; x-y: 1 }", left),
              u"p,.a,#b,h1.c#d{color:red}"_s);
    EXPECT_EQ(left, StyleBounds::kMaxSheetSelectors - 4);
    left = 1;
    EXPECT_EQ(BoundedStyleSheet(u"a{color:red} b{color:blue}", left), u"a{color:red}"_s);
    EXPECT_EQ(left, 0);
}

TEST(BoundedStyle, DeclarationsKeepPlainValuesOnly)
{
    const struct
    {
        const char16_t* css;
        const char16_t* bounded;
    } cases[] = {
        {u"color:red", u"color:red"},
        {u"COLOR : Red ; margin: 1PX  2px", u"color:Red;margin:1px 2px"},
        {u"font-family: \"Deja Vu\", serif", u"font-family:'Deja Vu', serif"},
        {u"font-family: &quot;Deja Vu&quot;", u"font-family:'Deja Vu'"},
        {u"background-image: url( 'data:image/png;base64,iVBO+/=' )",
         u"background-image:url(data:image/png;base64,iVBO+/=)"},
        {u"margin: 1e5px", u""},      // not a number Qt and this pass read alike
        {u"margin: 5.px", u""},       //
        {u"margin: 10000000cm", u""}, // a unit Qt does not know
        {u"line-height: 1.5", u"line-height:1.5"},
        {u"line-height: 5000", u"line-height:1000"},
        {u"margin-left: -99999em", u"margin-left:-60em"},
        {u"font-size: 1000pt", u"font-size:150pt"},
        {u"color: expression(alert(1))", u""},
        {u"color: red}q b{color:blue", u""},
        {u"-qt-table-type: frame; -qt-fg-texture-cachekey: 1", u""},
        {u"color: red; color: \\72 ed", u"color:red"},
        {u"width: calc(1px + 2px)", u""},
        {u"color: rgb(1, 2, 3) !important", u"color:rgb(1, 2, 3) !important"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.css).toStdString());
        const QString bounded = BoundedDeclarations(QString::fromUtf16(c.css));
        EXPECT_EQ(bounded, QString::fromUtf16(c.bounded));
        EXPECT_EQ(BoundedDeclarations(bounded), bounded);
    }
}

} // namespace
} // namespace vt::test
