// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "platform/System.h"

#include "platform/Paint.h"
#include "platform/PlatformPrivate.h"
#include "res/Resources.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTimer>

#include <cstdlib>
#include <map>

namespace vt {

QString LoadString(int id)
{
    return res::LoadString(id);
}

namespace {

// Decodes with the handler of `format` alone. Left to guess, the reader loads every image-format
// plugin to ask it about the file, although BMP and PNG are decoded by Qt itself.
void DecodeAs(QImageReader& reader, const QByteArray& format)
{
    reader.setFormat(format);
    reader.setAutoDetectImageFormat(false);
}

// "png", "bmp" or "ico": the resource's file name suffix.
QByteArray SuffixFormat(const QString& path)
{
    return path.section(u'.', -1).toLatin1();
}

} // namespace

QImage LoadBitmap(int id)
{
    // Screens load their bitmaps while painting: decode each resource once.
    static std::map<int, QImage> cache;
    if (auto it = cache.find(id); it != cache.end())
        return it->second;
    QImage image;
    if (const QString path = res::ImagePath(id); !path.isEmpty()) {
        QImageReader reader(path);
        DecodeAs(reader, SuffixFormat(path));
        image = reader.read();
    }
    cache.emplace(id, image);
    return image;
}

QImage ReadPngResource(const QString& path)
{
    QImageReader reader(path);
    DecodeAs(reader, "png");
    return reader.read();
}

QIcon SharedIcon(const QImage& image)
{
    static std::map<qint64, QIcon> icons;
    if (image.isNull())
        return {};
    if (auto it = icons.find(image.cacheKey()); it != icons.end())
        return it->second;
    constexpr std::size_t kMostIcons = 64;
    if (icons.size() >= kMostIcons)
        icons.clear();
    return icons.emplace(image.cacheKey(), QIcon(QPixmap::fromImage(image))).first->second;
}

QImage LoadIcon(int id)
{
    // Each screen asks for its icons again: decode each resource once, so that the same picture
    // (and its SharedIcon) serves them all.
    static std::map<int, QImage> cache;
    if (auto it = cache.find(id); it != cache.end())
        return it->second;
    const QString path = res::ImagePath(id);
    if (path.isEmpty())
        return cache.emplace(id, QImage()).first->second;
    QImageReader reader(path);
    DecodeAs(reader, SuffixFormat(path));
    // An .ico file may hold several sizes: take the one closest to 16 x 16 first, it is what the
    // lists and the tree show.
    QImage best;
    do {
        const QImage image = reader.read();
        if (image.isNull())
            break;
        if (best.isNull() || std::abs(image.width() - 16) < std::abs(best.width() - 16))
            best = image;
    } while (reader.jumpToNextImage());
    return cache.emplace(id, best).first->second;
}

// ---- wait cursor -------------------------------------------------------------------------------

namespace {
int waitDepth = 0;
bool waitShapeSet = false; // the override cursor is in place

void SetWaitShapeWhileWaiting()
{
    if (waitDepth > 0 && !waitShapeSet &&
        qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waitShapeSet = true;
    }
}
} // namespace

void BeginWaitCursor()
{
    if (waitDepth++ == 0 && QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), &SetWaitShapeWhileWaiting);
}

void EndWaitCursor()
{
    if (waitDepth == 0)
        return;
    if (--waitDepth == 0 && waitShapeSet) {
        QApplication::restoreOverrideCursor();
        waitShapeSet = false;
    }
}

bool IsWaitCursorShown()
{
    return waitDepth > 0;
}

// ---- clipboard ---------------------------------------------------------------------------------

namespace clipboard {

namespace {
const QString kNarrowFormat = QStringLiteral("text/plain;charset=windows-1252");

// Other programs search and compare composed text and expect the platform's line breaks; the
// program's own texts break lines with CR LF. Blanks at the end of a line are dropped: the HTML
// view turns the line break that ends a record's source into a space no one sees.
QString ForOtherPrograms(const QString& text)
{
    QString shared = text.normalized(QString::NormalizationForm_C);
    shared.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    static const QRegularExpression lineEndBlanks(QStringLiteral("[ \\t]+(?=\n|$)"));
    shared.remove(lineEndBlanks);
    return shared;
}

QByteArray ForOtherPrograms(const QByteArray& bytes)
{
    QByteArray shared;
    shared.reserve(bytes.size());
    qsizetype blanks = 0; // blanks seen and not yet written
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == ' ' || c == '\t') {
            ++blanks;
            continue;
        }
        const bool lineEnd =
            c == '\n' || (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n');
        if (!lineEnd)
            shared.append(bytes.sliced(i - blanks, blanks));
        blanks = 0;
        if (c == '\r' && lineEnd)
            continue; // CR LF: the LF follows
        shared.append(c);
    }
    return shared;
}

QString FromOtherPrograms(const QString& text)
{
    QString own = text;
    own.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    own.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return own;
}

} // namespace

bool SetText(const QString& unicodeText, const QByteArray& windows1252Text)
{
    QClipboard* board = QGuiApplication::clipboard();
    if (!board)
        return false;
    const QString shared = ForOtherPrograms(unicodeText);
    auto* data = new QMimeData();
    // X11's STRING target is made from this text as Latin-1, '?' for what Latin-1 lacks.
    data->setText(shared);
    data->setData(kNarrowFormat, ForOtherPrograms(windows1252Text));
    board->setMimeData(data);
    const QMimeData* now = board->mimeData();
    return now && now->text() == shared;
}

bool SetText(const QString& unicodeText)
{
    QStringEncoder encoder("windows-1252");
    const QByteArray narrow = encoder.encode(unicodeText.normalized(QString::NormalizationForm_C));
    return SetText(unicodeText, narrow);
}

QString GetText()
{
    QClipboard* board = QGuiApplication::clipboard();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    return data && data->hasText() ? FromOtherPrograms(data->text()) : QString();
}

QByteArray GetNarrowText()
{
    QClipboard* board = QGuiApplication::clipboard();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    return data && data->hasFormat(kNarrowFormat) ? data->data(kNarrowFormat) : QByteArray();
}

void Empty()
{
    if (QClipboard* board = QGuiApplication::clipboard())
        board->clear();
}

void KeepSelectionComposed()
{
    QClipboard* board = QGuiApplication::clipboard();
    if (!board || !board->supportsSelection())
        return;
    QObject::connect(board, &QClipboard::selectionChanged, board, [board] {
        if (!board->ownsSelection())
            return;
        const QString text = board->text(QClipboard::Selection);
        const QString shared = ForOtherPrograms(text);
        if (shared != text)
            board->setText(shared, QClipboard::Selection); // changes once: then it is composed
    });
}

} // namespace clipboard

// ---- drawing -----------------------------------------------------------------------------------

QFont MakeFont(FontSpec spec)
{
    // The handheld's 8-point system font has a cell of 13 pixels.
    const int cell = spec.cellHeight > 0 ? spec.cellHeight : 13;
    static std::map<std::pair<int, int>, QFont> cache;
    const auto key = std::pair(cell, spec.weight);
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(spec.weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setHintingPreference(QFont::PreferFullHinting);
    // Largest pixel size whose line height (ascent + descent) fits the cell. The sizes are
    // measured on copies of one loaded face at other sizes: loading the font anew for each size
    // tried would match it with fontconfig every time. The face is loaded at the size that
    // usually wins (the face's line height is about 1.164 times the pixel size), so that load
    // serves.
    font.setPixelSize(std::max(1, int(std::lround(cell / 1.164))));
    QRawFont face = QRawFont::fromFont(font);
    int size = std::max(1, cell);
    for (; size > 1; --size) {
        face.setPixelSize(size);
        if (qRound(face.ascent()) + qRound(face.descent()) <= cell)
            break;
    }
    font.setPixelSize(size);
    cache.emplace(key, font);
    return font;
}

void PreloadFont(FontSpec spec)
{
    // The metrics load the face at the chosen size, which drawing would otherwise do first.
    (void)QFontMetrics(MakeFont(spec)).height();
}

CPaintDC::CPaintDC(QPainter& target, std::vector<PaintedText>* drawn)
    : painter(target), drawnTexts(drawn)
{
}

void CPaintDC::FillRect(const QRect& rect, const QColor& color)
{
    painter.fillRect(rect, color);
}

void CPaintDC::Line(QPoint from, QPoint to)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 0));
    // The end point is not drawn.
    QPoint end = to;
    const int dx = (to.x() > from.x()) - (to.x() < from.x());
    const int dy = (to.y() > from.y()) - (to.y() < from.y());
    if (from != to) {
        end -= QPoint(dx, dy);
        painter.drawLine(from, end);
    }
    painter.restore();
}

void CPaintDC::Rectangle(const QRect& rect)
{
    if (rect.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect, Qt::white);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

void CPaintDC::DrawText(const QRect& rect, const QString& text, FontSpec font)
{
    painter.save();
    painter.setFont(font.cellHeight > 0 ? MakeFont(font) : painter.font());
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::TransparentMode);
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (drawnTexts && !shown.trimmed().isEmpty())
        drawnTexts->push_back({rect, shown});
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextExpandTabs,
                     shown);
    painter.restore();
}

void CPaintDC::InvertRect(const QRect& rect)
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.fillRect(rect, Qt::white);
    painter.restore();
}

} // namespace vt
