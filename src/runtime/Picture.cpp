// Pictures: reading them from files (metafiles through a separate converter), and drawing
// them at the size of the box that shows them.
#include "runtime/Picture.h"

#include "runtime/TextFile.h"

#include "runtime/Errors.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtEndian>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace rt {

// ---- Picture --------------------------------------------------------------------------------

struct Picture::Shared {
    std::unique_ptr<QSvgRenderer> drawing;
    // The bitmap the scaled copies were made from; a changed bitmap drops them.
    qint64 sourceKey = 0;
    std::vector<std::pair<QSize, QImage>> scaled;
};

namespace {
constexpr size_t kScaledKept = 4;
constexpr int kLargestSide = 1024;   // of a drawing shown at its own size

// A drawing is shown only when it refers to nothing outside itself (no file, no entity).
bool selfContained(const QByteArray& svg)
{
    if (svg.contains("<!ENTITY") || svg.contains("<!entity"))
        return false;
    for (qsizetype at = svg.indexOf("href"); at >= 0; at = svg.indexOf("href", at + 4)) {
        qsizetype v = at + 4;
        while (v < svg.size() && (svg[v] == ' ' || svg[v] == '=' || svg[v] == '"' || svg[v] == '\''))
            ++v;
        if (!svg.mid(v, 5).startsWith("data:"))
            return false;
    }
    return true;
}

QSize clampedNatural(QSize s)
{
    if (s.width() <= 0 || s.height() <= 0)
        return {};
    const int longest = qMax(s.width(), s.height());
    if (longest > kLargestSide)
        s = QSize(qMax(1, s.width() * kLargestSide / longest), qMax(1, s.height() * kLargestSide / longest));
    return s;
}
} // namespace

Picture::Shared& Picture::shared() const
{
    if (!shared_)
        shared_ = std::make_shared<Shared>();
    return *shared_;
}

bool Picture::isDrawing() const { return shared_ && shared_->drawing; }

Picture Picture::fromDrawing(const QByteArray& svg, QSize natural)
{
    if (!selfContained(svg))
        return {};
    auto renderer = std::make_unique<QSvgRenderer>(svg);
    if (!renderer->isValid())
        return {};
    natural = clampedNatural(natural.isValid() ? natural : renderer->defaultSize());
    if (natural.isEmpty())
        return {};
    QImage image(natural, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer->render(&p, QRectF(QPointF(0, 0), QSizeF(natural)));
    }
    Picture picture = fromImage(image);
    picture.shared().drawing = std::move(renderer);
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
        p.setRenderHint(QPainter::Antialiasing);
        s.drawing->render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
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
        shared_->drawing->render(&p, target);
    else
        p.drawPixmap(target, *this, QRectF(rect()));
}

// ---- Reading files --------------------------------------------------------------------------

namespace {

// No picture this program shows comes near this; a bigger file is refused unread.
constexpr qint64 kLargestFile = 64 * 1024 * 1024;
constexpr qint64 kLargestDrawing = 16 * 1024 * 1024;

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

// A little-endian word at `at`; callers check the size first.
quint16 word(const QByteArray& d, int at)
{
    return quint16(quint8(d.at(at)) | (quint8(d.at(at + 1)) << 8));
}

bool isPlaceable(const QByteArray& d)
{
    return d.size() >= 22 && word(d, 0) == 0xCDD7u && word(d, 2) == 0x9AC6u;
}

// A placeable metafile's header, or the header a plain one starts with (memory or disk
// metafile, nine words long, version 1 or 3).
bool isMetafile(const QByteArray& d)
{
    if (isPlaceable(d))
        return true;
    return d.size() >= 18 && (word(d, 0) == 1 || word(d, 0) == 2) && word(d, 2) == 9 &&
           (word(d, 4) == 0x0100 || word(d, 4) == 0x0300);
}

// A placeable metafile's own size at 96 pixels to the inch; empty when it has none that
// makes sense (then the drawing's extent is taken).
QSize placeableSize(const QByteArray& d)
{
    if (!isPlaceable(d))
        return {};
    const int w = int(qint16(word(d, 10))) - int(qint16(word(d, 6)));
    const int h = int(qint16(word(d, 12))) - int(qint16(word(d, 8)));
    const int inch = word(d, 14);
    if (w <= 0 || h <= 0 || inch <= 0)
        return {};
    const QSize s(int(qint64(w) * 96 / inch), int(qint64(h) * 96 / inch));
    return s.width() > 0 && s.height() > 0 && s.width() <= 16 * kLargestSide && s.height() <= 16 * kLargestSide
               ? s : QSize();
}

MetafileConverter& converterSetting()
{
    // Looked for in the system's own folders only, not along the user's PATH.
    static MetafileConverter c{
        QStandardPaths::findExecutable(QStringLiteral("wmf2svg"),
                                       {QStringLiteral("/usr/bin"), QStringLiteral("/bin"), QStringLiteral("/usr/local/bin")}),
        2500};
    return c;
}

// The metafile as SVG from the converter, or nothing when it fails, takes too long or says
// too much. The converter reads a copy in a folder of its own, named by an absolute path
// (never taken for an option), with no shell, no environment, and limits on its memory
// and processor time; it may write no file.
QByteArray convertMetafile(const MetafileConverter& c, const QByteArray& wmf)
{
    if (c.program.isEmpty() || !QFileInfo(c.program).isExecutable())
        return {};
    QTemporaryDir work;
    if (!work.isValid())
        return {};
    const QString input = QFileInfo(work.filePath(QStringLiteral("picture.wmf"))).absoluteFilePath();
    {
        QFile f(input);
        if (!f.open(QIODevice::WriteOnly) || f.write(wmf) != wmf.size())
            return {};
    }
    QProcess proc;
    proc.setProgram(c.program);
    proc.setArguments({QStringLiteral("--inline"), input});
    proc.setWorkingDirectory(work.path());
    QProcessEnvironment env;
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    proc.setProcessEnvironment(env);
    proc.setStandardInputFile(QProcess::nullDevice());
    proc.setStandardErrorFile(QProcess::nullDevice());
    const rlim_t cpuSeconds = rlim_t(c.timeLimitMs / 1000 + 1);
    proc.setChildProcessModifier([cpuSeconds] {
        const struct rlimit cpu {cpuSeconds, cpuSeconds};
        const struct rlimit memory {rlim_t(1) << 30, rlim_t(1) << 30};
        const struct rlimit none {0, 0};
        ::setrlimit(RLIMIT_CPU, &cpu);
        ::setrlimit(RLIMIT_AS, &memory);
        ::setrlimit(RLIMIT_FSIZE, &none);
        ::setrlimit(RLIMIT_CORE, &none);
    });
    const QDeadlineTimer deadline(c.timeLimitMs);
    proc.start(QIODevice::ReadOnly);
    QByteArray svg;
    bool ok = proc.waitForStarted(int(qMax<qint64>(1, deadline.remainingTime())));
    while (ok) {
        svg += proc.readAllStandardOutput();
        if (svg.size() > kLargestDrawing || deadline.hasExpired()) {
            ok = false;
        } else if (proc.state() == QProcess::NotRunning) {
            svg += proc.readAllStandardOutput();
            ok = svg.size() <= kLargestDrawing;
            break;
        } else if (!proc.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))) &&
                   proc.state() != QProcess::NotRunning) {
            // Its output closed, it runs on: wait for its end within the limit.
            proc.waitForFinished(int(qMax<qint64>(1, deadline.remainingTime())));
        }
    }
    if (!ok || proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0) {
        if (proc.state() != QProcess::NotRunning) {
            proc.kill();
            proc.waitForFinished(1000);
        }
        return {};
    }
    return svg;
}

// Metafiles converted so far (a failed one as a null picture), by converter and content.
// Never destroyed, so that no picture is freed after the application object at exit.
QHash<QByteArray, Picture>& drawings()
{
    static auto* cache = new QHash<QByteArray, Picture>;
    return *cache;
}

Picture metafilePicture(const QByteArray& wmf)
{
    const MetafileConverter c = converterSetting();
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(c.program.toUtf8());
    h.addData(QByteArray::number(c.timeLimitMs));
    h.addData(wmf);
    const QByteArray key = h.result();
    auto& cache = drawings();
    if (auto it = cache.constFind(key); it != cache.cend())
        return *it;
    const QByteArray svg = convertMetafile(c, wmf);
    Picture picture = svg.isEmpty() ? Picture() : Picture::fromDrawing(svg, placeableSize(wmf));
    if (cache.size() >= 256)
        cache.clear();
    cache.insert(key, picture);
    return picture;
}

} // namespace

MetafileConverter metafileConverter() { return converterSetting(); }
void setMetafileConverter(const MetafileConverter& c) { converterSetting() = c; }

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
    if (isMetafile(data)) {
        Picture p = metafilePicture(data);
        if (p.isNull())
            unreadable();
        return p;
    }
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // Vector pictures come only through the metafile converter: an SVG file may name other
    // files to draw.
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
