// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// The device window's icon: the program's desktop icon at every size it is installed in, decoded
// on a worker thread or when the window system first asks for a size.
#include "platform/Dialog.h"

#include "platform/PlatformPrivate.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <future>
#include <map>
#include <vector>

namespace vt {

namespace {

// A window icon that knows its sizes without decoding its pictures: they come decoded from the
// worker thread, or are decoded when the window system asks for a size (the offscreen platform
// never does). A size is served as an icon made from the files would serve it: from the smallest
// picture at least that large (else the largest), scaled down smoothly.
class DeferredIconEngine final : public QIconEngine
{
public:
    struct Picture
    {
        QString file;
        QSize size;
        QImage image; // decoded already; null: `file` is decoded when a size needs it
    };

    explicit DeferredIconEngine(std::vector<Picture> iconPictures)
        : pictures(std::move(iconPictures))
    {
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const Picture* best = BestMatch(size);
        if (!best)
            return {};
        QPixmap pm =
            QPixmap::fromImage(best->image.isNull() ? ReadPngResource(best->file) : best->image);
        if (pm.width() > size.width() || pm.height() > size.height())
            pm = pm.scaled(pm.size().scaled(size, Qt::KeepAspectRatio), Qt::IgnoreAspectRatio,
                           Qt::SmoothTransformation);
        return pm;
    }

    // The X11 window icon list asks for every available size enlarged by the display's scale;
    // answered with the picture of the size itself, it offers each size once (at a scale of 2,
    // 16 would come out as 32 and 128 as 256 beside the real 32 and 256).
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return pixmap(scale > 1 ? size / scale : size, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap pm = pixmap(rect.size(), mode, state);
        QRect target(QPoint(), pm.size());
        target.moveCenter(rect.center());
        painter->drawPixmap(target, pm);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const Picture* best = BestMatch(size);
        if (!best)
            return {};
        QSize actual = best->size;
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (const Picture& picture : pictures)
                sizes.append(picture.size);
        return sizes;
    }

    QIconEngine* clone() const override { return new DeferredIconEngine(pictures); }

    QString key() const override { return QStringLiteral("DeferredIconEngine"); }

private:
    // Every picture is the normal one; the mode and the state do not choose.
    const Picture* BestMatch(const QSize& size) const
    {
        const auto area = [](const QSize& s) { return qint64(s.width()) * s.height(); };
        const qint64 wanted = area(size);
        const Picture* best = nullptr;
        for (const Picture& picture : pictures) {
            const qint64 a = best ? area(best->size) : 0;
            const qint64 b = area(picture.size);
            // The smaller of two that are both large enough, else the larger.
            const bool bothLarge = std::min(a, b) >= wanted;
            if (!best || (bothLarge ? b < a : b > a))
                best = &picture;
        }
        return best;
    }

    std::vector<Picture> pictures;
};

// The desktop icon's PNG files, one per size. Picked by suffix: a name filter would build a
// regular expression.
QStringList IconFiles()
{
    const QDir dir(QStringLiteral(":/res/art/icon"));
    QStringList files;
    for (const QString& file : dir.entryList(QDir::Files))
        if (file.endsWith(u".png"))
            files.append(dir.filePath(file));
    return files;
}

// The desktop icon's pictures by file, decoded on a worker thread while the device window is
// made; the home screen sets the icon just before its first paint.
std::shared_future<std::map<QString, QImage>> iconDecode;

// The size a PNG file's header gives, read without an image reader (which would look through
// the image-format plugins); invalid when the file is not a PNG.
QSize PngSize(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(24);
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return {};
    const auto field = [&head](int at) {
        return int(qFromBigEndian<quint32>(head.constData() + at) & 0x7fffffffu);
    };
    return {field(16), field(20)};
}

} // namespace

void StartWindowIconDecode()
{
    // The offscreen platform never asks for the window icon's pictures.
    if (iconDecode.valid() || QGuiApplication::platformName() == u"offscreen")
        return;
    iconDecode = std::async(std::launch::async, [] {
                     std::map<QString, QImage> decoded;
                     for (const QString& path : IconFiles())
                         decoded[path] = ReadPngResource(path);
                     return decoded;
                 }).share();
    // The thread reads resources and image handlers: it ends before the application does.
    qAddPostRoutine([] { iconDecode.wait(); });
}

void CDialog::SetIcon(const QImage& icon)
{
    // The desktop picks the size it shows (task bar, switcher, title): the program's desktop icon
    // at every size it is installed in, and `icon` for a size that set lacks.
    std::vector<DeferredIconEngine::Picture> pictures;
    const std::map<QString, QImage> decoded =
        iconDecode.valid() ? iconDecode.get() : std::map<QString, QImage>{};
    for (const QString& path : IconFiles()) {
        const auto found = decoded.find(path);
        const QImage image = found != decoded.end() ? found->second : QImage();
        const QSize size = image.isNull() ? PngSize(path) : image.size();
        if (!size.isEmpty())
            pictures.push_back({path, size, image});
    }
    const bool iconSizeMissing = std::none_of(pictures.begin(), pictures.end(),
                                              [&](const auto& p) { return p.size == icon.size(); });
    if (!icon.isNull() && iconSizeMissing)
        pictures.push_back({QString(), icon.size(), icon});
    HostWindow::Instance()->setWindowIcon(QIcon(new DeferredIconEngine(std::move(pictures))));
}

} // namespace vt
