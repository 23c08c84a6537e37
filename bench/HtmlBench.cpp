// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
//
// The HTML pane showing records of hostile shapes, each at most 4500 bytes (the data screen's
// capacity): the view's document replaced, laid out and painted once per iteration. The floor of
// each is an ordinary record of the same size (bold labels, text and line breaks, the form of the
// sample database).

#include "HtmlBench.h"

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/HtmlDocument.h"
#include "platform/TestAccess.h"

#include <QBuffer>
#include <QImage>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace vt::bench {

namespace {

constexpr qsizetype kRecordBytes = 4500;

// `unit` (with "%1" replaced by the repetition's number, when it has one) as often as fits in
// `bytes` together with `head` and `tail`.
QString Fill(const QString& head, const QString& unit, const QString& tail = {},
             qsizetype bytes = kRecordBytes)
{
    QString out = head;
    for (int i = 0;; ++i) {
        const QString next = unit.contains(u"%1") ? unit.arg(i) : unit;
        if (out.size() + next.size() + tail.size() > bytes)
            break;
        out += next;
    }
    return out + tail;
}

QString BigImagePage()
{
    // The largest inline image that fits in a record, as a background of every paragraph.
    for (int side = CHtmlDocument::kMaxImageSide;; side -= 64) {
        QImage image(side, side, QImage::Format_Mono);
        image.fill(0);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG", 0);
        const QString head = u"<style>p { background-image: url(data:image/png;base64," +
                             QString::fromLatin1(png.toBase64()) + u") }</style>";
        if (head.size() < kRecordBytes / 2)
            return Fill(head, QStringLiteral("<p>x</p>"));
    }
}

QString ManyImagesPage()
{
    // Distinct images of the largest size, each compressed to a few hundred bytes.
    QString page;
    for (int i = 0;; ++i) {
        QImage image(CHtmlDocument::kMaxImageSide, CHtmlDocument::kMaxImageSide,
                     QImage::Format_Mono);
        image.fill(0);
        image.setPixel(i % 1024, 0, 1);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG", 0);
        const QString img = u"<img src=\"data:image/png;base64," +
                            QString::fromLatin1(png.toBase64()) + u"\" width=20>";
        if (page.size() + img.size() > kRecordBytes)
            return page;
        page += img;
    }
}

struct Shape
{
    const char* name;
    QString html;
};

std::vector<Shape> Shapes()
{
    const QString td = QStringLiteral("<td>x");
    return {
        {"tables", Fill({}, QStringLiteral("<table><tr><td>"))},
        {"tables_cells", Fill({}, QStringLiteral("<table><tr><td>a<td>"))},
        {"tables_closed", QStringLiteral("<table><tr><td>x").repeated(132) +
                              QStringLiteral("</td></tr></table>").repeated(132)},
        {"tables_3_deep", Fill(QStringLiteral("<table><tr><td><table><tr><td><table>"),
                               QStringLiteral("<tr><td>x<td>y"), QStringLiteral("</table>"))},
        {"lists", Fill({}, QStringLiteral("<ul><li>"))},
        {"lists_items", Fill({}, QStringLiteral("<ol><li>x"))},
        {"spans", Fill({}, QStringLiteral("<span style=\"font-size:12px\">"))},
        {"bold", Fill({}, QStringLiteral("<b>"))},
        {"divs", Fill({}, QStringLiteral("<div>"))},
        {"quotes", Fill({}, QStringLiteral("<blockquote>"))},
        {"mixed", Fill({}, QStringLiteral("<table><tr><td><ul><li><span><blockquote>"))},
        {"colspan", Fill(QStringLiteral("<table><tr>"), QStringLiteral("<td colspan=20480>x"))},
        {"rowspan", Fill(QStringLiteral("<table>"), QStringLiteral("<tr><td rowspan=20480>x"))},
        {"spans_in_bounds", Fill(QStringLiteral("<table><tr>"),
                                 QStringLiteral("<td colspan=32 rowspan=32>x"), {}, 60)},
        // The largest tables shown as tables: 128 cells at the first level, 30 at the third.
        {"table_at_bound",
         QStringLiteral("<table>") +
             QString(QStringLiteral("<tr>") + QStringLiteral("<td>some cell text").repeated(16))
                 .repeated(8) +
             QStringLiteral("</table>")},
        {"nested_at_bound", QStringLiteral("<table><tr><td><table><tr><td><table>") +
                                QString(QStringLiteral("<tr>") +
                                        QString(QStringLiteral("<td>") +
                                                QStringLiteral("words in a cell ").repeated(8))
                                            .repeated(6))
                                    .repeated(5) +
                                QStringLiteral("</table>")},
        {"grid", Fill(QStringLiteral("<table>"), QStringLiteral("<tr>") + td.repeated(30))},
        {"rows", Fill(QStringLiteral("<table>"), QStringLiteral("<tr><td>x"))},
        {"cells", Fill(QStringLiteral("<table><tr>"), td)},
        {"stray_cells", Fill({}, QStringLiteral("<td>x<tr>"))},
        {"font_names", Fill({}, QStringLiteral("<font face=\"f%1\">x</font>"))},
        {"font_sizes", Fill({}, QStringLiteral("<span style=\"font-size:%1px\">x</span>"))},
        // Style: each of the first five kept Qt busy for minutes before style was bounded.
        {"css_line_height",
         Fill(QStringLiteral("<p style=\"line-height:10000000%\">"), QStringLiteral("a<br>"))},
        {"css_margins", Fill({}, QStringLiteral("<p style=\"margin-top:10000000px\">a</p>"))},
        {"css_descendant_rules", QStringLiteral("<style>") +
                                     QStringLiteral("q b{color:red}").repeated(107) +
                                     QStringLiteral("</style>") +
                                     QStringLiteral("<b>").repeated(990) + QStringLiteral("x")},
        {"css_universal_rules",
         Fill(QStringLiteral("<style>") + QStringLiteral("* * i b{color:red}").repeated(60) +
                  QStringLiteral("</style>"),
              QStringLiteral("<i>"), QStringLiteral("<b>x"))},
        {"css_lengths", Fill({}, QStringLiteral("<table height=1e7 cellpadding=1e7 border=1e7><tr>"
                                                "<td width=1e9>x</table>"))},
        {"css_at_bound", Fill(QStringLiteral("<p style=\"font-size:200px;line-height:1000%\">"),
                              QStringLiteral("a<br>"))},
        {"css_simple_rules", Fill(QStringLiteral("<style>"), QStringLiteral("b.c%1{color:red}"),
                                  QStringLiteral("</style>"), 1200) +
                                 Fill({}, QStringLiteral("<b class=c%1>x"), {}, 3300)},
        // One simple rule over the deepest nesting of a record: the sheet is dropped.
        {"css_simple_rule_deep", QStringLiteral("<style>q,b{color:red}</style>") +
                                     QStringLiteral("<b>").repeated(1490) + QStringLiteral("x")},
        // The most nesting a page with a sheet keeps: 16 selectors, 180 levels.
        {"css_nesting_at_bound", Fill(QStringLiteral("<style>"), QStringLiteral("b.c%1{color:red}"),
                                      QStringLiteral("</style>"), 300) +
                                     QStringLiteral("<b class=c1>").repeated(180) +
                                     QStringLiteral("x")},
        {"big_image", BigImagePage()},
        {"many_images", ManyImagesPage()},
    };
}

QString OrdinaryPage(qsizetype bytes)
{
    return Fill(QStringLiteral("Geography:Area<br><br>"),
                QStringLiteral("<b>Item %1:</b> some words of text about it<br>"), {}, bytes);
}

class CPaneScreen final : public CDialog
{
public:
    CPaneScreen() : CDialog(129) {}
};

void Show(benchmark::State& state, const QString& html)
{
    if (html.size() > kRecordBytes) {
        state.SkipWithError("the record is larger than a data screen holds");
        return;
    }
    CPaneScreen screen;
    CHtmlView* view = screen.CreateHtmlView(12321, QRect(2, 42, 236, 224));
    QImage image(236, 224, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view->Clear();
        view->SetHtml(u"<html><body>" + html + u"</body></html>");
        TestAccess::Widget(*view)->render(&image);
    }
    state.counters["bytes"] = double(html.size());
}

} // namespace

void RegisterHtmlBenchmarks(void (*decorate)(benchmark::internal::Benchmark*))
{
    for (const Shape& shape : Shapes()) {
        const std::string name = std::string("html_") + shape.name;
        const QString html = shape.html;
        const QString floor = OrdinaryPage(html.size());
        decorate(benchmark::RegisterBenchmark(
            name.c_str(), [html](benchmark::State& state) { Show(state, html); }));
        decorate(benchmark::RegisterBenchmark(
            (name + ".floor").c_str(), [floor](benchmark::State& state) { Show(state, floor); }));
    }
}

} // namespace vt::bench
