// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// The document behind every HTML view. HTML comes from data files and is outside input: it is
// shown, never trusted. Nothing a document names is ever loaded from the file system or the
// network, and its layout stays bounded whatever its nesting and its style.

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QTextDocument>
#include <QUrl>

namespace vt {

class CHtmlDocument final : public QTextDocument
{
public:
    // Inline images ("data:" URLs) larger than this on either side, or longer than
    // kMaxDataUrlChars, are not shown. The pane is 236 pixels wide.
    static constexpr int kMaxImageSide = 1024;
    static constexpr int kMaxDataUrlChars = 256 * 1024;
    // Pixels decoded for one content at most (a few small images compress to a few bytes each);
    // images past this are not shown.
    static constexpr qint64 kMaxContentPixels = 2 * 1024 * 1024;

    explicit CHtmlDocument(QObject* parent = nullptr);

    // Replaces the content with BoundedHtml(html).
    void SetBoundedHtml(const QString& html);
    // Drops the images decoded for the content so far (call before new content).
    void ForgetImages();

    // The image a "data:" URL holds: PNG, GIF, JPEG or BMP as its media type says, at most
    // kMaxImageSide pixels on each side. A null image for anything else.
    static QImage DecodeDataImage(const QUrl& url);

protected:
    // Answers every resource itself and never falls back to QTextDocument's loader, which would
    // read local files: images only from "data:" URLs, nothing for any other name or kind.
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QHash<QUrl, QPixmap> images; // decoded "data:" images, a null one for a failed one
    qint64 decodedPixels = 0;
};

// Limits on the tables of a document. Qt lays out a table by laying out each cell several
// times to find column widths, so the work doubles with each level of nesting and grows with
// the table's grid (row and column spans widen the grid without adding bytes).
struct HtmlBounds
{
    static constexpr int kMaxTableDepth = 3;
    static constexpr int kMaxSpan = 32;       // colspan and rowspan are clamped to this
    static constexpr int kMaxTableWork = 128; // grid cells, each counted 2^(depth - 1) times
};

// `html` as the view shows it: the same tags, attributes and text Qt's parser would find in it
// (so ordinary pages look exactly the same), with colspan and rowspan clamped to
// HtmlBounds::kMaxSpan and, when the tables are nested deeper than kMaxTableDepth or their
// work exceeds kMaxTableWork, every table flattened: a cell becomes a space, a row a line
// break, and all text stays. Style attributes, <style> sheets and length attributes are
// bounded as HtmlStyle.h says.
QString BoundedHtml(const QString& html);

} // namespace vt
