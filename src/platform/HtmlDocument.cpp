// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "platform/HtmlDocument.h"

#include "platform/HtmlNesting.h"
#include "platform/HtmlStyle.h"
#include "platform/HtmlTokenizer.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QTextFrame>
#include <QTextObjectInterface>
#include <QTextTable>

#include <algorithm>
#include <vector>

namespace vt {

namespace {

using namespace Qt::StringLiterals;

// ---- images ------------------------------------------------------------------------------------

// Draws the images of a document. It takes the place of Qt's own handler, which loads an image
// file by the name in the document when the document has no resource of that name.
class CInlineImageHandler final : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) override
    {
        const QPixmap image = ImageOf(doc, format.toImageFormat());
        if (image.isNull())
            return QSizeF(0, 0);
        const QTextImageFormat f = format.toImageFormat();
        const bool hasWidth = f.hasProperty(QTextFormat::ImageWidth) && f.width() > 0;
        const bool hasHeight = f.hasProperty(QTextFormat::ImageHeight) && f.height() > 0;
        QSizeF size(image.size());
        if (hasWidth && hasHeight)
            size = QSizeF(f.width(), f.height());
        else if (hasWidth)
            size = QSizeF(f.width(), f.width() * image.height() / image.width());
        else if (hasHeight)
            size = QSizeF(f.height() * image.width() / image.height(), f.height());
        const qreal side = CHtmlDocument::kMaxImageSide;
        return QSizeF(std::min(size.width(), side), std::min(size.height(), side));
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int,
                    const QTextFormat& format) override
    {
        const QPixmap image = ImageOf(doc, format.toImageFormat());
        if (!image.isNull() && !rect.isEmpty())
            painter->drawPixmap(rect, image, QRectF(image.rect()));
    }

private:
    static QPixmap ImageOf(QTextDocument* doc, const QTextImageFormat& format)
    {
        return doc->resource(QTextDocument::ImageResource, QUrl(format.name())).value<QPixmap>();
    }
};

// The Qt image format for a "data:" URL's media type; null for types the view does not show.
const char* ImageFormatFor(QStringView mediaType)
{
    struct Type
    {
        QLatin1StringView mime;
        const char* format;
    };
    static constexpr Type types[] = {
        {"image/png"_L1, "PNG"},      {"image/gif"_L1, "GIF"}, {"image/jpeg"_L1, "JPEG"},
        {"image/jpg"_L1, "JPEG"},     {"image/bmp"_L1, "BMP"}, {"image/x-bmp"_L1, "BMP"},
        {"image/x-ms-bmp"_L1, "BMP"},
    };
    for (const Type& t : types) {
        if (mediaType.compare(t.mime, Qt::CaseInsensitive) == 0)
            return t.format;
    }
    return nullptr;
}

// ---- the bounding pass
// ---------------------------------------------------------------------------

using html::Attribute;
using html::Token;

bool IsTableTag(QStringView name)
{
    static constexpr QLatin1StringView tags[] = {"table"_L1, "tr"_L1,      "td"_L1,    "th"_L1,
                                                 "thead"_L1, "tbody"_L1,   "tfoot"_L1, "caption"_L1,
                                                 "col"_L1,   "colgroup"_L1};
    return std::any_of(std::begin(tags), std::end(tags),
                       [&](QLatin1StringView t) { return name == t; });
}

// A span value as a number, when it is one written plainly; otherwise 0 (the attribute is then
// left out, and Qt uses 1).
int SpanValue(const Attribute& a)
{
    bool ok = false;
    const int value = a.value.trimmed().toInt(&ok);
    if (!ok || a.bare)
        return 0;
    return std::clamp(value, 1, HtmlBounds::kMaxSpan);
}

struct TableShape
{
    int depth = 0;
    qint64 work = 0;
};

TableShape Measure(const std::vector<Token>& tokens)
{
    TableShape shape;
    int open = 0;
    for (const Token& t : tokens) {
        if (t.kind == Token::Open && t.name == u"table") {
            shape.depth = std::max(shape.depth, ++open);
        } else if (t.kind == Token::Close && t.name == u"table") {
            open = std::max(0, open - 1);
        } else if (t.kind == Token::Open && (t.name == u"td" || t.name == u"th")) {
            qint64 cells = 1;
            for (const Attribute& a : t.attributes) {
                if (a.key == u"colspan" || a.key == u"rowspan")
                    cells *= std::max(1, SpanValue(a));
            }
            const int depth = std::max(open, 1);
            shape.depth = std::max(shape.depth, depth);
            shape.work += cells << std::min(depth - 1, 40);
        }
    }
    return shape;
}

bool WithinBounds(const TableShape& shape)
{
    return shape.depth <= HtmlBounds::kMaxTableDepth && shape.work <= HtmlBounds::kMaxTableWork;
}

void WriteAttributes(QString& out, const Token& t)
{
    for (const Attribute& a : t.attributes) {
        if (a.key == u"colspan" || a.key == u"rowspan") {
            if (const int span = SpanValue(a))
                out += u' ' + a.key + u"=\"" + QString::number(span) + u'"';
            continue;
        }
        QString value = a.value;
        if (a.key == u"style" && !a.bare) {
            value = BoundedDeclarations(a.value);
            if (value.isEmpty())
                continue; // Qt drops an empty attribute
        } else if (IsLengthAttribute(a.key) && !a.bare) {
            const std::optional<QString> length = BoundedLengthAttribute(a.value);
            if (!length)
                continue;
            value = *length;
        }
        out += u' ' + a.key;
        if (!a.bare)
            out += u"=\"" + value + u'"';
    }
}

// `sheets` false writes every style sheet empty.
QString Write(const QString& html, const std::vector<Token>& tokens, bool flatten, bool sheets)
{
    QString out;
    out.reserve(html.size() + html.size() / 8);
    // The text after <style> up to the next tag is the style sheet Qt reads (comments inside
    // it add nothing); it is written bounded.
    bool inSheet = false;
    QString sheet;
    int selectorsLeft = sheets ? StyleBounds::kMaxSheetSelectors : 0;
    for (const Token& t : tokens) {
        if (inSheet) {
            if (t.kind == Token::Text) {
                sheet += QStringView(html).sliced(t.from, t.to - t.from);
                continue;
            }
            if (t.kind == Token::Declaration)
                continue;
            out += BoundedStyleSheet(sheet, selectorsLeft);
            sheet.clear();
            inSheet = false;
            // A tag that is not written would let the text after it join the sheet.
            if (t.name.isEmpty() || (flatten && IsTableTag(t.name)))
                out += u"</style>";
        }
        switch (t.kind) {
        case Token::Text:
            out += QStringView(html).sliced(t.from, t.to - t.from);
            break;
        case Token::Declaration:
            out += u"<!>"; // Qt also drops the white space after it
            break;
        case Token::Close:
            if (t.name.isEmpty() || (flatten && IsTableTag(t.name)))
                break;
            out += u"</" + t.name + u'>';
            break;
        case Token::Open:
            if (t.name.isEmpty())
                break;
            if (flatten && IsTableTag(t.name)) {
                if (t.name == u"td" || t.name == u"th")
                    out += u' ';
                else if (t.name == u"tr")
                    out += u"<br>";
                break;
            }
            out += u'<' + t.name;
            WriteAttributes(out, t);
            out += t.selfClosed ? u" />"_s : u">"_s;
            inSheet = t.name == u"style" && !t.selfClosed;
            break;
        }
    }
    if (inSheet)
        out += BoundedStyleSheet(sheet, selectorsLeft);
    return out;
}

bool HasTableTags(const std::vector<Token>& tokens)
{
    return std::any_of(tokens.begin(), tokens.end(), [](const Token& t) {
        return (t.kind == Token::Open || t.kind == Token::Close) && IsTableTag(t.name);
    });
}

// A document that is parsed, never laid out (no layout is ever asked for, so Qt makes none) and
// never loads a resource: for looking at the tables Qt builds before anything is laid out.
class CParseOnlyDocument final : public QTextDocument
{
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// The tables Qt actually built: its parser makes tables of stray cells and rows too, which the
// token count above may place differently.
TableShape MeasureDocument(const QTextDocument& doc)
{
    TableShape shape;
    struct Frame
    {
        QTextFrame* frame;
        int depth;
    };
    std::vector<Frame> stack{{doc.rootFrame(), 0}};
    while (!stack.empty()) {
        const Frame f = stack.back();
        stack.pop_back();
        int depth = f.depth;
        if (const auto* table = qobject_cast<QTextTable*>(f.frame)) {
            depth += 1;
            shape.depth = std::max(shape.depth, depth);
            shape.work += qint64(table->rows()) * table->columns() << std::min(depth - 1, 40);
        }
        for (QTextFrame* child : f.frame->childFrames())
            stack.push_back({child, depth});
    }
    return shape;
}

// Written as Write writes it, with the style sheets kept only while Qt's matching of them over
// the nesting of what is written stays within HtmlNesting::kMaxSheetSteps. Measured on the
// output, so that bounding the output again decides the same.
QString WriteBounded(const QString& html, const std::vector<Token>& tokens, bool flatten)
{
    QString out = Write(html, tokens, flatten, true);
    // Tag names are written in lower case: a page without "<style" has no sheet to weigh.
    if (out.contains(u"<style") && NestingSteps(html::Tokenize(out)) > HtmlNesting::kMaxSheetSteps)
        out = Write(html, tokens, flatten, false);
    return out;
}

} // namespace

// ---- CHtmlDocument
// -------------------------------------------------------------------------------

CHtmlDocument::CHtmlDocument(QObject* parent) : QTextDocument(parent)
{
    documentLayout()->registerHandler(QTextFormat::ImageObject, new CInlineImageHandler(this));
}

void CHtmlDocument::SetBoundedHtml(const QString& html)
{
    ForgetImages();
    setHtml(BoundedHtml(html));
}

void CHtmlDocument::ForgetImages()
{
    images.clear();
    decodedPixels = 0;
}

QVariant CHtmlDocument::loadResource(int type, const QUrl& name)
{
    if (type != ImageResource || name.scheme().compare(u"data"_s, Qt::CaseInsensitive) != 0)
        return {};
    const auto known = images.constFind(name);
    if (known != images.constEnd())
        return *known;
    // A failed decode is remembered too, so a broken image is not decoded again on every paint.
    // A pixmap, because Qt converts an image to one each time a paragraph uses it as background.
    QPixmap image;
    if (decodedPixels < kMaxContentPixels) {
        const QImage decoded = DecodeDataImage(name);
        decodedPixels += qint64(decoded.width()) * decoded.height();
        if (decodedPixels <= kMaxContentPixels)
            image = QPixmap::fromImage(decoded);
    }
    images.insert(name, image);
    return image;
}

QImage CHtmlDocument::DecodeDataImage(const QUrl& url)
{
    if (url.scheme().compare(u"data"_s, Qt::CaseInsensitive) != 0)
        return {};
    const QString path = url.path(QUrl::FullyEncoded);
    if (path.size() > kMaxDataUrlChars)
        return {};
    const qsizetype comma = path.indexOf(u',');
    if (comma < 0)
        return {};
    const QStringView header = QStringView(path).first(comma);
    const QList<QStringView> parts = header.split(u';');
    const char* format = ImageFormatFor(parts.value(0).trimmed());
    const bool base64 = parts.size() > 1 && parts.last().trimmed() == u"base64";
    if (!format || !base64)
        return {};
    const QByteArray encoded =
        QByteArray::fromPercentEncoding(QStringView(path).sliced(comma + 1).toLatin1());
    const auto decoded =
        QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    QByteArray bytes = *decoded;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > kMaxImageSide ||
        size.height() > kMaxImageSide)
        return {};
    QImage image;
    if (!reader.read(&image) || image.width() > kMaxImageSide || image.height() > kMaxImageSide)
        return {};
    return image;
}

QString BoundedHtml(const QString& html)
{
    const std::vector<Token> tokens = html::Tokenize(html);
    if (!WithinBounds(Measure(tokens)))
        return WriteBounded(html, tokens, true);
    QString out = WriteBounded(html, tokens, false);
    if (HasTableTags(tokens)) {
        CParseOnlyDocument scratch;
        scratch.setHtml(out);
        if (!WithinBounds(MeasureDocument(scratch)))
            return WriteBounded(html, tokens, true);
    }
    return out;
}

} // namespace vt

#include "HtmlDocument.moc"
