// Pictures: reading them from files, and drawing them at the size of the box that shows them.
#include "runtime/Picture.h"

#include "runtime/Metafile.h"
#include "runtime/TextFile.h"

#include "runtime/Errors.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>

#include <sys/stat.h>

#include <utility>
#include <vector>

namespace rt {

// ---- Picture --------------------------------------------------------------------------------

struct Picture::Shared {
    std::shared_ptr<const Metafile> drawing;
    // The bitmap the scaled copies were made from; a changed bitmap drops them.
    qint64 sourceKey = 0;
    std::vector<std::pair<QSize, QImage>> scaled;
};

namespace {
constexpr size_t kScaledKept = 4;
} // namespace

Picture::Shared& Picture::shared() const
{
    if (!shared_)
        shared_ = std::make_shared<Shared>();
    return *shared_;
}

bool Picture::isDrawing() const { return shared_ && shared_->drawing; }

Picture Picture::fromDrawing(std::shared_ptr<const Metafile> drawing)
{
    if (!drawing || drawing->size().isEmpty())
        return {};
    QImage image(drawing->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        drawing->draw(p, QRectF(image.rect()));
    }
    Picture picture = fromImage(image);
    picture.shared().drawing = std::move(drawing);
    return picture;
}

QImage Picture::scaledTo(QSize size) const
{
    if (isNull() || size.isEmpty())
        return {};
    Shared& s = shared();
    if (s.sourceKey != cacheKey()) {
        s.scaled.clear();
        s.sourceKey = cacheKey();
    }
    for (const auto& [at, image] : s.scaled)
        if (at == size)
            return image;
    QImage image;
    if (s.drawing) {
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        s.drawing->draw(p, QRectF(image.rect()));
    } else if (size == QPixmap::size()) {
        image = toImage();
    } else {
        // Shrinking more than twice over averages the pixels each result pixel covers; a
        // smaller change is bilinear, which reaches every source pixel at that scale.
        image = toImage().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (image.size() != size)
            image = image.copy(QRect(QPoint(0, 0), size));
    }
    if (s.scaled.size() >= kScaledKept)
        s.scaled.erase(s.scaled.begin());
    s.scaled.emplace_back(size, image);
    return image;
}

void Picture::draw(QPainter& p, const QRectF& target) const
{
    if (isNull() || target.isEmpty())
        return;
    // The box in the device's own pixels (a high-density screen has more than its
    // coordinates say).
    const qreal ratio = p.device() ? p.device()->devicePixelRatio() : 1.0;
    const QTransform t = p.combinedTransform() * QTransform::fromScale(ratio, ratio);
    const bool raster = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster;
    if (raster && t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0) {
        const QRectF d = t.mapRect(target);
        const QRect pixels(QPoint(qRound(d.left()), qRound(d.top())),
                           QPoint(qRound(d.right()) - 1, qRound(d.bottom()) - 1));
        if (pixels.isEmpty())
            return;
        p.save();
        p.setViewTransformEnabled(false);
        p.resetTransform();
        p.drawImage(QRectF(QPointF(pixels.topLeft()) / ratio, QSizeF(pixels.size()) / ratio), scaledTo(pixels.size()));
        p.restore();
        return;
    }
    if (isDrawing())
        shared_->drawing->draw(p, target);
    else
        p.drawPixmap(target, *this, QRectF(rect()));
}

// ---- Reading files --------------------------------------------------------------------------

namespace {

// No picture this program shows comes near this; a bigger file is refused unread.
constexpr qint64 kLargestFile = 64 * 1024 * 1024;

[[noreturn]] void notFound() { throw RuntimeError(err::FileNotFound, QStringLiteral("File not found")); }
[[noreturn]] void unreadable() { throw RuntimeError(err::UnexpectedError, QStringLiteral("Unexpected error")); }

// The whole of a regular file. Anything else (a folder, a FIFO, a device, a socket) is
// never opened: it is looked at first, and read (without waiting, checked again on the open
// file) only when it is a regular file.
QByteArray readRegularFile(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        notFound();
    try {
        return readFileBytes(path, kLargestFile);
    } catch (const RefusedFile& e) {
        if (e.why() == RefusedFile::NotRegular)
            notFound();
        unreadable();
    } catch (const RuntimeError&) {
        unreadable();
    }
}

} // namespace

Picture LoadPicture(const QString& path, QSize largest)
{
    if (path.isEmpty())
        return Picture();
    if (path.startsWith(QLatin1Char(':'))) {
        Picture p(path);
        if (p.isNull())
            unreadable();
        return p;
    }
    const QByteArray data = readRegularFile(path);
    if (Metafile::recognise(data)) {
        Picture p = Picture::fromDrawing(Metafile::read(data));
        if (p.isNull())
            unreadable();
        return p;
    }
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // Vector pictures are metafiles only: an SVG file may name other files to draw.
    if (reader.format().startsWith("svg"))
        unreadable();
    const QSize full = reader.size();
    if (largest.isValid() && !largest.isEmpty() && full.isValid() &&
        (full.width() > largest.width() || full.height() > largest.height()))
        reader.setScaledSize(largest);
    const QImage image = reader.read();
    if (image.isNull())
        unreadable();
    return Picture::fromImage(image);
}

Picture LoadPicture(const QString& path) { return LoadPicture(path, QSize()); }

} // namespace rt
