// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
//
// Fuzz target: the input is the text of a data record (Windows-1252 bytes, cut at the data
// screen's capacity). It becomes the pane's document, bounded as the HTML view bounds it, and is
// laid out and painted at the pane's size into an image (no window). With VT_FUZZ_CPU_LIMIT_MS
// set (fuzz/run sets 1000), an input whose showing takes more CPU time than that is a finding.
#include "FuzzSupport.h"

#include "data/CountryDb.h"
#include "data/Text.h"
#include "html/HtmlPane.h"
#include "platform/HtmlDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextFrame>
#include <QTextTable>

#include <ctime>

namespace {

int TableDepth(const QTextFrame* frame)
{
    int depth = 0;
    for (const QTextFrame* child : frame->childFrames())
        depth = std::max(depth, TableDepth(child));
    return depth + (qobject_cast<const QTextTable*>(frame) ? 1 : 0);
}

// CPU time of this process in milliseconds.
double CpuMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double CpuLimitMs()
{
    static const double limit = qEnvironmentVariableIntValue("VT_FUZZ_CPU_LIMIT_MS");
    return limit;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vt;
    static int argc = 1;
    static char name[] = "fuzz_html_pane";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;

    const auto bytes = QByteArrayView(reinterpret_cast<const char*>(data),
                                      qsizetype(std::min<std::size_t>(size, kDataTextCapacity)));
    const QString html = CHtmlPane::Document(Widen(bytes));
    const double start = CpuMs();

    // The pass's form is its own fixed point: Qt finds in it exactly the tags it wrote.
    const QString bounded = BoundedHtml(html);
    VT_FUZZ_CHECK(BoundedHtml(bounded) == bounded);

    CHtmlDocument doc;
    doc.setTextWidth(234);
    doc.SetBoundedHtml(html);
    VT_FUZZ_CHECK(TableDepth(doc.rootFrame()) <= HtmlBounds::kMaxTableDepth);
    const QSizeF laidOut = doc.documentLayout()->documentSize();
    VT_FUZZ_CHECK(laidOut.width() >= 0 && laidOut.height() >= 0);

    QImage image(236, 224, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    doc.drawContents(&painter, QRectF(0, 0, 236, 224));
    VT_FUZZ_CHECK(CpuLimitMs() <= 0 || CpuMs() - start <= CpuLimitMs());
    return 0;
}
