// Pictures: reading them from files, and drawing them at the size of the box that shows them.
#include "runtime/Picture.h"

#include "runtime/ApartJobs.h"
#include "runtime/Metafile.h"
#include "runtime/TextFile.h"

#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "runtime/FileExecutor.h"
#include "runtime/FileSteps.h"
#include "runtime/Form.h"
#include "runtime/Jobs.h"

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>
#include <QThread>
#include <QWidget>
#include <QtMath>


#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace rt {

namespace {

// The stamp of a regular file; none for anything else or a file that is not there.
std::optional<FileStamp> stampOf(const QString& path, bool* denied = nullptr) { return stampAfterLinks(path, denied); }

// The file a bitmap read smaller than its file came from.
struct BitmapFile {
    QString path;
    FileStamp stamp;
    QSize full;   // the bitmap's own size
};

// The bitmap of `file` read again for a box of `box` device pixels (kept with the other
// bitmaps read when `keep`); null when the file changed, went or cannot be read. On the
// screen's thread the file is read on the job layer while the windows draw.
QImage readAgain(const BitmapFile& file, QSize box, bool keep);
// The size a bitmap of `full` pixels is read at for a box of `box` pixels.
QSize readSize(QSize full, QSize box);

// A bitmap read again for a bigger box while a window paints it: read off the screen's
// thread, the picture painted as it was read meanwhile.
struct ReadingAgain;
// The bitmap of `file` for `box` as `again` read it, once it is done: kept, and null when it
// could not be read; none while it still reads, or when `again` was for another box, and then a
// read for `box` is started (one at a time per picture) and the windows are painted again once
// it is done. The screen's thread only: it never touches the file.
std::optional<QImage> readAgainWhilePainting(std::shared_ptr<ReadingAgain>& again, const BitmapFile& file, QSize box);
// Whether a read of `again` goes on.
bool stillReading(const std::shared_ptr<ReadingAgain>& again);

// Whether this thread paints a window now (Picture::draw on the screen's thread): a bitmap read
// smaller than its file is then read again off this thread.
thread_local bool t_paintingWindow = false;
// While it lives, this thread paints a window when `p` paints one on the screen's thread.
class PaintingWindow {
public:
    explicit PaintingWindow(const QPainter& p)
        : before_(std::exchange(t_paintingWindow, p.device() && p.device()->devType() == QInternal::Widget && onScreensThread()))
    {
    }
    ~PaintingWindow() { t_paintingWindow = before_; }
    PaintingWindow(const PaintingWindow&) = delete;
    PaintingWindow& operator=(const PaintingWindow&) = delete;

private:
    bool before_;
};

} // namespace

// ---- Picture --------------------------------------------------------------------------------

struct Picture::Shared {
    std::shared_ptr<const Metafile> drawing;
    // Its one drawing (Metafile::read), which every size it is shown or printed at is made from.
    QImage drawn;
    // The drawing at its own size (the picture's own pixels), for another file of the same bytes.
    QPixmap face;
    // A bitmap read smaller than its file: where to read more of it.
    std::shared_ptr<const BitmapFile> file;
    // The bitmap the scaled copies were made from; a changed bitmap drops them.
    qint64 sourceKey = 0;
    std::vector<std::pair<QSize, QImage>> scaled;
    // The bitmap read again for a window that paints it bigger.
    std::shared_ptr<ReadingAgain> again;
};

namespace {
constexpr size_t kScaledKept = 4;

// `from` at exactly `size`. Shrinking more than twice over averages the pixels each result
// pixel covers; a smaller change is bilinear, which reaches every source pixel at that scale.
QImage shrunkOrEnlarged(const QImage& from, QSize size)
{
    if (from.size() == size)
        return from;
    QImage image = from.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (image.size() != size)
        image = image.copy(QRect(QPoint(0, 0), size));
    return image;
}
} // namespace

Picture::Shared& Picture::shared() const
{
    if (!shared_)
        shared_ = std::make_shared<Shared>();
    return *shared_;
}

bool Picture::isDrawing() const { return shared_ && shared_->drawing; }

QSize Picture::fileSize() const
{
    if (isDrawing())
        return shared_->drawn.size();
    return shared_ && shared_->file ? shared_->file->full : size();
}

QImage Picture::reread(QSize box, bool keep) const
{
    if (!shared_ || !shared_->file || box.isEmpty())
        return {};
    const QSize more = readSize(shared_->file->full, box);
    if (more.width() <= width() && more.height() <= height())
        return {};
    // A window never waits for the file while it paints: the picture is painted as it is, and
    // again once the file is read.
    if (t_paintingWindow)
        return readAgainWhilePainting(shared_->again, *shared_->file, box).value_or(QImage());
    return readAgain(*shared_->file, box, keep);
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
        image = shrunkOrEnlarged(s.drawn, size);
    } else if (size == QPixmap::size()) {
        image = toImage();
    } else {
        // A bitmap read for a smaller box is read again at the size it is now needed.
        QImage from = reread(size, true);
        if (from.isNull() && stillReading(s.again))
            return shrunkOrEnlarged(toImage(), size);   // for now: not kept
        if (from.isNull())
            from = toImage();
        image = shrunkOrEnlarged(from, size);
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
    // The box in the device's own pixels: the painter's transform takes a high-density
    // screen's ratio in (it has more pixels than its coordinates say).
    const QTransform t = p.combinedTransform();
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
        // What is left is the device's ratio alone: undone, a unit is a device pixel.
        p.setWorldTransform(p.combinedTransform().inverted());
        const PaintingWindow painting(p);
        p.drawImage(pixels, scaledTo(pixels.size()));
        p.restore();
        return;
    }
    if (isDrawing()) {
        // Its drawing, which the printer scales (a worksheet's box at 300 pixels to the inch
        // is no bigger).
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, shared_->drawn);
        p.restore();
        return;
    }
    // On paper (or turned) a bitmap read for a smaller box goes as its file has it, up to the
    // size it takes there.
    const QRectF d = t.mapRect(target);
    const PaintingWindow painting(p);
    const QImage again = reread(QSize(qCeil(d.width()), qCeil(d.height())), false);
    if (!again.isNull())
        p.drawImage(target, again);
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
    if (lookAfterLinks(path).kind != PathLook::File)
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

// ---- Bitmaps read at the size they are shown ----------------------------------------------

namespace {

// Forgets which drawings were read from which bytes.
void forgetSameDrawings();

// Counted by the threads that read a screen's pictures side by side too.
std::atomic<int> g_decodes{0};

// A JPEG decodes at an eighth, a quarter or a half of its size at a fraction of the cost of
// the whole; smaller sizes are shrunk from the eighth.
constexpr int kDecoderHalvings = 3;

// Halves `full` `times` times, rounding down, never below one pixel.
QSize halved(QSize full, int times)
{
    return QSize(qMax(1, full.width() >> times), qMax(1, full.height() >> times));
}

// How often `full` can be halved and still fill `box` in both directions.
int halvings(QSize full, QSize box)
{
    if (!box.isValid() || box.isEmpty())
        return 0;
    int times = 0;
    while (times < 30 && halved(full, times + 1) != halved(full, times) &&
           halved(full, times + 1).width() >= box.width() && halved(full, times + 1).height() >= box.height())
        ++times;
    return times;
}

QSize readSize(QSize full, QSize box) { return halved(full, halvings(full, box)); }

// The device pixels of a box `shownAt` pixels big on the screens of this display.
QSize devicePixels(QSize shownAt)
{
    if (!shownAt.isValid() || shownAt.isEmpty())
        return {};
    const qreal ratio = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? qGuiApp->devicePixelRatio() : 1.0;
    return QSize(qCeil(shownAt.width() * ratio), qCeil(shownAt.height() * ratio));
}

struct Decoded {
    QImage image;
    QSize full;   // the bitmap's own size, upright
};

// ---- What decoding a bitmap takes, and how much of it runs at once ----

// The memory the decodes running side by side may hold together (the files read, the
// decoders' own buffers and the images they make). A decode that needs more runs when the
// ones before it are done.
constexpr qint64 kDecodeBytes = 48 * 1024 * 1024;

class DecodeBudget {
public:
    // The budget of a read that may be given up (readPictureAhead): given up, its shares go
    // back at once, and it waits for none again (it throws instead).
    struct Owner {
        bool givenUp = false;              // under mutex()
        std::vector<DecodeBudget*> held;   // under mutex()
    };
    // While it lives, the budgets the calling thread takes belong to `owner`.
    class Owned {
    public:
        explicit Owned(std::shared_ptr<Owner> owner) : before_(std::exchange(currentOwner(), std::move(owner))) {}
        ~Owned() { currentOwner() = std::move(before_); }
        Owned(const Owned&) = delete;
        Owned& operator=(const Owned&) = delete;

    private:
        std::shared_ptr<Owner> before_;
    };
    // Gives back every share `owner` holds, and ends every wait of its for more.
    static void giveUp(Owner& owner)
    {
        {
            std::lock_guard lock(mutex());
            owner.givenUp = true;
            for (DecodeBudget* budget : owner.held)
                budget->uncount();
        }
        cv().notify_all();
    }

    // Holds `bytes` of the budget, waiting until they fit or nothing else is held (or this
    // thread holds a share already: a picture read while the windows draw during another's
    // reading, which cannot go on until this one is done).
    explicit DecodeBudget(qint64 bytes) : owner_(currentOwner())
    {
        std::unique_lock lock(mutex());
        waitUntil(lock, [&] { return held() == 0 || held() + bytes <= kDecodeBytes || heldHere() > 0; });
        order_ = nextOrder()++;
        inFlight().insert(order_);
        held() += bytes;
        bytes_ = bytes;
        ++heldHere();
        if (owner_)
            owner_->held.push_back(this);
    }
    ~DecodeBudget() { release(); }
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    // Holds `more` bytes too, once the file is known: waits until they fit, or until this is
    // the oldest decode still running (which therefore never waits on one that waits on it),
    // or while this thread holds another share below it.
    void grow(qint64 more)
    {
        std::unique_lock lock(mutex());
        waitUntil(lock, [&] {
            return held() + more <= kDecodeBytes || (counted_ && *inFlight().begin() == order_) || heldHere() > 1;
        });
        if (counted_) {
            held() += more;
            bytes_ += more;
        }
    }
    // Gives back what is held, and waits for no budget again: before waiting for another
    // reading, which may be waiting for this one's share.
    void release()
    {
        if (!holding_)
            return;
        holding_ = false;
        {
            std::lock_guard lock(mutex());
            uncount();
            if (owner_)
                owner_->held.erase(std::remove(owner_->held.begin(), owner_->held.end(), this), owner_->held.end());
            --heldHere();
        }
        cv().notify_all();
    }

private:
    static std::mutex& mutex() { static std::mutex m; return m; }
    static std::condition_variable& cv() { static std::condition_variable c; return c; }
    static qint64& held() { static qint64 h = 0; return h; }
    static quint64& nextOrder() { static quint64 n = 0; return n; }
    static std::set<quint64>& inFlight() { static std::set<quint64> s; return s; }
    // The shares the calling thread holds.
    static int& heldHere() { static thread_local int n = 0; return n; }
    static std::shared_ptr<Owner>& currentOwner() { static thread_local std::shared_ptr<Owner> o; return o; }

    // Waits (under `lock`) until `fits`: on the screen's thread in rounds of 50 ms, the windows
    // drawing after each. A read given up waits no longer, and throws.
    template <typename Fits>
    void waitUntil(std::unique_lock<std::mutex>& lock, Fits fits)
    {
        const auto done = [&] { return (owner_ && owner_->givenUp) || fits(); };
        if (!onScreensThread()) {
            cv().wait(lock, done);
        } else {
            detail::waitInRounds([&](int waitMs) { return cv().wait_for(lock, std::chrono::milliseconds(waitMs), done); },
                                 [&] {
                                     lock.unlock();
                                     drawWhileBusy();
                                     lock.lock();
                                     return false;
                                 });
        }
        if (owner_ && owner_->givenUp)
            throw RuntimeError(err::DeviceUnavailable);
    }
    // Takes this share off the budget (under mutex()).
    void uncount()
    {
        if (!counted_)
            return;
        counted_ = false;
        held() -= bytes_;
        inFlight().erase(order_);
    }

    std::shared_ptr<Owner> owner_;
    quint64 order_ = 0;
    qint64 bytes_ = 0;
    bool holding_ = true;   // counted in heldHere() of the thread that made it
    bool counted_ = true;   // its bytes counted in held()
};

// The largest decode since it was last asked, in pixels made by the decoder (tests).
std::atomic<qint64> g_largestDecode{0};

// Tests: run before each decode with the size its header gives, on the thread that decodes it.
std::function<void(QSize)>& decodeHook()
{
    static std::function<void(QSize)> hook;
    return hook;
}

// What the markers of a JPEG say about how it is decoded: a progressive one keeps all its
// coefficients (two bytes each) until its last scan, whatever size it is decoded at.
struct JpegLayout {
    bool progressive = false;
    qint64 coefficientBytes = 0;
};

JpegLayout jpegLayout(const QByteArray& data)
{
    JpegLayout layout;
    const auto byte = [&](qsizetype i) { return i < data.size() ? uchar(data[i]) : 0; };
    qsizetype i = 2;   // after SOI
    while (i + 4 <= data.size()) {
        if (byte(i) != 0xFF)
            break;
        const int marker = byte(i + 1);
        if (marker == 0xFF) {
            ++i;   // fill byte
            continue;
        }
        const int length = byte(i + 2) << 8 | byte(i + 3);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            layout.progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            const qsizetype f = i + 4;
            const qint64 height = byte(f + 1) << 8 | byte(f + 2), width = byte(f + 3) << 8 | byte(f + 4);
            const int components = qMin(int(byte(f + 5)), 4);
            int hMax = 1, vMax = 1;
            for (int c = 0; c < components; ++c) {
                hMax = qMax(hMax, byte(f + 7 + 3 * c) >> 4);
                vMax = qMax(vMax, byte(f + 7 + 3 * c) & 15);
            }
            for (int c = 0; c < components; ++c) {
                const int h = qMax(1, byte(f + 7 + 3 * c) >> 4), v = qMax(1, byte(f + 7 + 3 * c) & 15);
                const qint64 w = (width * h / hMax + 8 * hMax) / 8 * 8, r = (height * v / vMax + 8 * vMax) / 8 * 8;
                layout.coefficientBytes += w * r * 2;
            }
            break;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            i += 2;
            continue;
        }
        if (marker == 0xDA || length < 2)
            break;
        i += 2 + length;
    }
    return layout;
}

// A PNG stored interlaced is decoded whole before it is made smaller.
bool interlacedPng(const QByteArray& data) { return data.size() > 28 && data.startsWith("\x89PNG") && data[28] != 0; }
// A PNG of a colour table: its decoder reads it whole and makes it smaller through a path that
// drops the transparency its table holds, so it is decoded whole and made smaller here.
bool palettePng(const QByteArray& data) { return data.size() > 25 && data.startsWith("\x89PNG") && data[25] == 3; }

// The size of the picture the GIF decoder makes of a GIF's first frame: the screen the file
// gives, whatever the size of the frame, which is the size the reader's header gives (a frame
// of 1 x 1 on a screen of 5000 x 5000). A side of the screen given as 0 reaches to the far
// edge of the first frame, found as the decoder finds it. Empty when no frame is found.
QSize gifCanvas(const QByteArray& data)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype n = data.size();
    const auto u16 = [p](qsizetype i) { return int(p[i]) | int(p[i + 1]) << 8; };
    if (n < 13)
        return {};
    const int screenWidth = u16(6), screenHeight = u16(8);
    qsizetype i = 13;
    if (p[10] & 0x80)   // the colour table
        i += 3 * (2 << (p[10] & 7));
    while (i + 1 < n) {
        if (p[i] == 0x2C) {   // a frame: its left, top, width and height
            if (i + 9 >= n)
                return {};
            return {screenWidth > 0 ? screenWidth : u16(i + 1) + u16(i + 5),
                    screenHeight > 0 ? screenHeight : u16(i + 3) + u16(i + 7)};
        }
        if (p[i] != 0x21)   // nothing but extensions comes before a frame
            return {};
        const uchar label = p[i + 1];
        i += 2;
        // The decoder takes the first block of a control or application extension whole,
        // even one of no bytes; then blocks until one of no bytes.
        if ((label == 0xF9 || label == 0xFF) && i < n)
            i += 1 + p[i];
        for (; i < n && p[i] != 0; i += 1 + p[i]) {
        }
        ++i;
    }
    return {};
}

// `image` turned as its file says it is to be seen.
QImage turned(QImage image, QImageIOHandler::Transformations turn)
{
    if (turn == QImageIOHandler::TransformationNone)
        return image;
    const bool mirror = turn & QImageIOHandler::TransformationMirror, flip = turn & QImageIOHandler::TransformationFlip;
    if (mirror || flip)
        image = std::move(image).mirrored(mirror, flip);
    if (turn & QImageIOHandler::TransformationRotate90)
        image = image.transformed(QTransform().rotate(90));
    return image;
}

// Decodes a bitmap file's content for a box of `box` device pixels (empty: whole), holding
// `budget` (which holds the file's bytes) for what the decoding takes.
Decoded decodeBitmap(const QByteArray& data, QSize box, DecodeBudget& budget)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);   // turned here, after it is made smaller
    const QByteArray format = reader.format();
    // Vector pictures are metafiles only: an SVG file may name other files to draw.
    if (format.startsWith("svg"))
        unreadable();
    // The size its header gives, checked before anything is decoded; a GIF's is the size of
    // the screen its frames are drawn on.
    const QSize stored = format == "gif" ? gifCanvas(data) : reader.size();
    if (!stored.isValid() || stored.isEmpty() || qint64(stored.width()) * stored.height() > kMaxPicturePixels)
        unreadable();
    const bool jpeg = format == "jpeg" || format == "jpg";
    const JpegLayout layout = jpeg ? jpegLayout(data) : JpegLayout{};
    const bool whole =
        !jpeg && (!reader.supportsOption(QImageIOHandler::ScaledSize) || interlacedPng(data) || palettePng(data));
    if ((!jpeg || layout.progressive) && qint64(stored.width()) * stored.height() > kMaxWholeDecodePixels)
        unreadable();
    const QImageIOHandler::Transformations turn = jpeg ? reader.transformation() : QImageIOHandler::TransformationNone;
    const QSize full = turn & QImageIOHandler::TransformationRotate90 ? stored.transposed() : stored;
    const int times = halvings(full, box);
    // A JPEG decodes at down to an eighth of its size; a PNG row by row at any size.
    const int byDecoder = !reader.supportsOption(QImageIOHandler::ScaledSize) ? 0 : jpeg ? qMin(times, kDecoderHalvings) : times;
    const QSize decoded = whole ? stored : halved(stored, byDecoder);
    if (decoded != stored)
        reader.setScaledSize(decoded);
    // Decoded pixels (made whole before they are shrunk), the copies made shrinking and
    // turning them, and a progressive JPEG's coefficients.
    const qint64 pixels = qint64(decoded.width()) * decoded.height();
    budget.grow(pixels * 4 * (whole ? 2 : 1) + qint64(halved(full, times).width()) * halved(full, times).height() * 8 +
                (layout.progressive ? layout.coefficientBytes : qint64(stored.width()) * 64));
    if (decodeHook())
        decodeHook()(stored);
    QImage image = reader.read();
    if (image.isNull())
        unreadable();
    ++g_decodes;
    for (qint64 most = g_largestDecode; pixels > most && !g_largestDecode.compare_exchange_weak(most, pixels);) {
    }
    // A picture of a colour table (a GIF, a palette PNG, a BMP of 256 colours) in true colour,
    // with the transparency its table gives each colour: scaled as it is, the colours of a
    // table lose their transparency.
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
        image.format() == QImage::Format_MonoLSB)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // The rest of the way (all of it for a format that decodes only whole) averages the
    // pixels each pixel of the result covers; then it is turned upright.
    const QSize want = halved(stored, times);
    if (image.size() != want)
        image = image.scaled(want, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return {turned(std::move(image), turn), full};
}

// The bitmaps read for the exercise on show, the one used last at the end.
class KeptBitmaps {
public:
    // Far more than the pictures of one exercise take at the sizes its screens show them.
    static constexpr qint64 kBytes = 32 * 1024 * 1024;
    static constexpr size_t kCount = 256;

    void keepFor(const QString& exercise)
    {
        if (exercise != exercise_)
            clear();
        exercise_ = exercise;
    }

    void clear()
    {
        kept_.clear();
        bytes_ = 0;
        refused_.clear();
        ahead_.clear();
        forgetSameDrawings();
    }

    // A file that is no picture this program reads, as it is now: refused again unread.
    bool refused(const QString& path, const FileStamp& stamp) const
    {
        return std::find(refused_.begin(), refused_.end(), std::make_pair(path, stamp)) != refused_.end();
    }
    void refuse(const QString& path, const FileStamp& stamp)
    {
        if (refused_.size() >= kCount)
            refused_.erase(refused_.begin());
        refused_.emplace_back(path, stamp);
    }

    // The drawings read ahead for the screen about to show them, kept apart from the
    // bitmaps (whatever memory these take) until pictures are read ahead again.
    // Those of the files `still` shown are kept with them.
    void keepAhead(std::vector<std::tuple<QString, FileStamp, Picture>> drawings, const QStringList& still)
    {
        for (auto& kept : ahead_)
            if (still.contains(std::get<0>(kept)))
                drawings.push_back(std::move(kept));
        ahead_ = std::move(drawings);
    }

    // The kept bitmap of the file that fills `box` (the whole one for an empty box) with the
    // fewest pixels, or its drawing read ahead; null when there is none.
    Picture find(const QString& path, const FileStamp& stamp, QSize box)
    {
        for (const auto& [p, s, picture] : ahead_)
            if (p == path && s == stamp)
                return picture;
        auto best = kept_.end();
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (it->path != path || !(it->stamp == stamp))
                continue;
            const QSize need = readSize(it->full, box);
            const QSize has = it->picture.size();
            if (has.width() >= need.width() && has.height() >= need.height() &&
                (best == kept_.end() || qint64(has.width()) * has.height() <
                                            qint64(best->picture.width()) * best->picture.height()))
                best = it;
        }
        if (best == kept_.end())
            return {};
        Kept used = std::move(*best);
        kept_.erase(best);
        kept_.push_back(std::move(used));
        return kept_.back().picture;
    }

    void keep(const QString& path, const FileStamp& stamp, QSize full, const Picture& picture)
    {
        // A drawing holds the image its pixels were made from too.
        const QSize drawn = picture.isDrawing() ? picture.fileSize() : QSize(0, 0);
        const qint64 bytes = (qint64(picture.width()) * picture.height() + qint64(drawn.width()) * drawn.height()) *
                             qMax(1, picture.depth() / 8);
        if (bytes > kBytes / 4)
            return;
        kept_.push_back({path, stamp, full, picture, bytes});
        bytes_ += bytes;
        while (bytes_ > kBytes || kept_.size() > kCount) {
            bytes_ -= kept_.front().bytes;
            kept_.erase(kept_.begin());
        }
    }

private:
    struct Kept {
        QString path;
        FileStamp stamp;
        QSize full;
        Picture picture;
        qint64 bytes;
    };
    QString exercise_;
    std::vector<Kept> kept_;
    qint64 bytes_ = 0;
    std::vector<std::pair<QString, FileStamp>> refused_;
    std::vector<std::tuple<QString, FileStamp, Picture>> ahead_;
};

// Never destroyed, so that no picture is freed after the application object at exit.
KeptBitmaps& keptBitmaps()
{
    static auto* kept = new KeptBitmaps;
    return *kept;
}

} // namespace

namespace {

// What tells a metafile's bytes from any other's without keeping them: their length and a
// strong hash of them.
struct SameBytes {
    qsizetype size = 0;
    QByteArray hash;
    explicit SameBytes(const QByteArray& data)
        : size(data.size()), hash(QCryptographicHash::hash(data, QCryptographicHash::Blake2b_256)) {}
    bool operator==(const SameBytes&) const = default;
};

} // namespace

struct PictureReading {
    // A drawing with the image Metafile::read made of it; its own pixels are that image at
    // its own size.
    static Picture drawing(std::shared_ptr<const Metafile> drawing, const QImage& drawn)
    {
        if (!drawing || drawing->size().isEmpty() || drawn.size() != Metafile::drawnSize(drawing->size()))
            return {};
        Picture picture(QPixmap::fromImage(shrunkOrEnlarged(drawn, drawing->size())));
        Picture::Shared& s = picture.shared();
        s.drawing = std::move(drawing);
        // At its own size the drawing is the picture's own pixels, held once.
        s.drawn = picture.size() == drawn.size() ? picture.toImage() : drawn;
        s.face = picture;
        return picture;
    }
    // `picture` (a drawing) keeps `inBox` as its image for a box of `box` pixels (none: no
    // box, or the box is its own size).
    static void drawnFor(Picture& picture, QSize box, const QImage& inBox)
    {
        if (picture.isNull() || inBox.isNull())
            return;
        Picture::Shared& s = picture.shared();
        if (s.sourceKey != picture.cacheKey()) {
            s.scaled.clear();
            s.sourceKey = picture.cacheKey();
        }
        if (std::any_of(s.scaled.begin(), s.scaled.end(), [&](const auto& kept) { return kept.first == box; }))
            return;
        if (s.scaled.size() >= kScaledKept)
            s.scaled.erase(s.scaled.begin());
        s.scaled.emplace_back(box, inBox);
    }

    // Files of the same bytes share one drawing, read once and drawn once at each size: the
    // drawings read, by their file's bytes, while a picture of one is kept or shown, until
    // pictures are forgotten.
    struct Same {
        SameBytes bytes;
        std::weak_ptr<Picture::Shared> shared;
    };
    static std::mutex& sameMutex()
    {
        static std::mutex m;
        return m;
    }
    static std::vector<Same>& same()
    {
        static auto* kept = new std::vector<Same>;
        return *kept;
    }
    // The drawing read from `bytes` that a picture still holds, with the image made of it;
    // none when there is none. Any thread.
    static std::pair<std::shared_ptr<const Metafile>, QImage> sameDrawing(const SameBytes& bytes)
    {
        std::lock_guard lock(sameMutex());
        for (const Same& s : same())
            if (s.bytes == bytes)
                if (const auto shared = s.shared.lock())
                    return {shared->drawing, shared->drawn};
        return {};
    }
    // The picture of `drawing` (or of the drawing read from `bytes`) still kept or shown; null
    // when there is none.
    static Picture samePicture(const std::function<bool(const Same&, const Picture::Shared&)>& match)
    {
        std::lock_guard lock(sameMutex());
        for (const Same& s : same()) {
            const auto shared = s.shared.lock();
            if (shared && match(s, *shared)) {
                Picture picture(shared->face);
                picture.shared_ = shared;
                return picture;
            }
        }
        return {};
    }
    static Picture samePicture(const Metafile* drawing)
    {
        return samePicture([&](const Same&, const Picture::Shared& s) { return s.drawing.get() == drawing; });
    }
    static Picture samePicture(const SameBytes& bytes)
    {
        return samePicture([&](const Same& s, const Picture::Shared&) { return s.bytes == bytes; });
    }
    // `picture` is the drawing read from `bytes`.
    static void keepSame(const SameBytes& bytes, const Picture& picture)
    {
        std::lock_guard lock(sameMutex());
        auto& kept = same();
        kept.erase(std::remove_if(kept.begin(), kept.end(), [](const Same& s) { return s.shared.expired(); }), kept.end());
        kept.push_back({bytes, picture.shared_});
    }
    static void forgetSame()
    {
        std::lock_guard lock(sameMutex());
        same().clear();
    }

    // A decoded bitmap as a picture that remembers its file when it was read smaller.
    static Picture bitmap(const QString& path, const FileStamp& stamp, const Decoded& d)
    {
        Picture picture = Picture::fromImage(d.image);
        if (d.image.size() != d.full)
            picture.shared().file = std::make_shared<const BitmapFile>(BitmapFile{path, stamp, d.full});
        return picture;
    }
};

namespace {

void forgetSameDrawings() { PictureReading::forgetSame(); }

// The bitmap of `file` decoded again for `box`; none when the file changed, went or cannot be
// read (a failure of its own, memory running out). Reads the file: never on the screen's thread.
std::optional<Decoded> decodeAgain(const BitmapFile& file, QSize box)
{
    try {
        DecodeBudget budget(file.stamp.size);
        const QByteArray data = readRegularFile(file.path);
        if (stampOf(file.path) != file.stamp)
            return std::nullopt;
        Decoded d = decodeBitmap(data, box, budget);
        if (d.full != file.full)
            return std::nullopt;
        return d;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QImage readAgain(const BitmapFile& file, QSize box, bool keep)
{
    try {
        if (const Picture kept = keptBitmaps().find(file.path, file.stamp, box); !kept.isNull())
            return kept.toImage();
        std::optional<Decoded> d;
        if (onScreensThread()) {
            // Given up, the read gives its share of the budget back at once.
            const auto owner = std::make_shared<DecodeBudget::Owner>();
            const auto read = std::make_shared<std::optional<Decoded>>();
            if (!runOnFiles(file.path, [owner, read, file, box] {
                    const DecodeBudget::Owned owned(owner);
                    *read = decodeAgain(file, box);
                })) {
                DecodeBudget::giveUp(*owner);
                return {};
            }
            d = std::move(*read);
        } else {
            d = decodeAgain(file, box);
        }
        if (!d)
            return {};
        if (keep)
            keptBitmaps().keep(file.path, file.stamp, d->full, PictureReading::bitmap(file.path, file.stamp, *d));
        return d->image;
    } catch (const std::exception&) {
        // Not read again (a failure of its own, memory running out): drawn as it was read.
        return {};
    }
}

struct ReadingAgain {
    QSize box;
    std::mutex mutex;
    bool done = false;             // under mutex
    std::optional<Decoded> read;   // under mutex: what was read, once done
    bool kept = false;             // screen's thread: what was read is kept
};

// Every window painted again (posted to the screen's thread from any thread).
void paintWindowsAgain()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [] {
            for (QWidget* window : QApplication::topLevelWidgets())
                window->update();
        },
        Qt::QueuedConnection);
}

std::optional<QImage> readAgainWhilePainting(std::shared_ptr<ReadingAgain>& again, const BitmapFile& file, QSize box)
{
    if (const Picture kept = keptBitmaps().find(file.path, file.stamp, box); !kept.isNull())
        return kept.toImage();
    if (again) {
        std::lock_guard lock(again->mutex);
        if (!again->done)
            return std::nullopt;   // one read at a time: the next box once it is done
        if (again->box == box) {
            if (!again->read)
                return QImage();   // not read again: painted as it was read
            if (!again->kept) {
                again->kept = true;
                keptBitmaps().keep(file.path, file.stamp, again->read->full,
                                   PictureReading::bitmap(file.path, file.stamp, *again->read));
            }
            return again->read->image;
        }
    }
    again = std::make_shared<ReadingAgain>();
    again->box = box;
    startOnFiles(file.path, [again, file, box] {
        std::optional<Decoded> read = decodeAgain(file, box);
        {
            std::lock_guard lock(again->mutex);
            again->read = std::move(read);
            again->done = true;
        }
        paintWindowsAgain();
    });
    return std::nullopt;
}

bool stillReading(const std::shared_ptr<ReadingAgain>& again)
{
    if (!again)
        return false;
    std::lock_guard lock(again->mutex);
    return !again->done;
}

} // namespace

// ---- Reading the pictures of a screen side by side -----------------------------------------

namespace {

// The metafiles of a screen, read once for all its files of the same bytes (or not at all
// when a picture of them is still kept or shown), and drawn once at each box's size.
class SameReads {
public:
    struct Read {
        std::shared_ptr<const Metafile> drawing;
        QImage drawn;   // its drawing, made as it was read
    };
    struct Pending {
        SameBytes bytes;
        std::shared_future<Read> read;
    };

    // The drawing of the metafile `data` and the image made of it: one read before, one
    // another thread is reading (waited for, with `budget` and `data` given back first), or
    // read here (holding `budget` for what it decodes and draws).
    Read read(QByteArray& data, DecodeBudget& budget)
    {
        const SameBytes bytes(data);
        std::promise<Read> promise;
        std::shared_future<Read> other;
        {
            std::lock_guard lock(mutex_);
            if (auto [kept, drawn] = PictureReading::sameDrawing(bytes); kept)
                return {kept, drawn};
            const auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.bytes == bytes; });
            if (it != pending_.end())
                other = it->read;
            else
                pending_.push_back({bytes, promise.get_future().share()});
        }
        if (other.valid()) {
            data = QByteArray();
            budget.release();
            return other.get();
        }
        try {
            budget.grow(Metafile::readingBytes(data));
            Read r;
            r.drawing = Metafile::read(data, &r.drawn);
            promise.set_value(r);
            return r;
        } catch (...) {
            promise.set_exception(std::current_exception());
            throw;
        }
    }
    // Whether `drawing` is still to be drawn for a box of `box` pixels (and is now taken).
    bool drawsFor(const Metafile* drawing, QSize box)
    {
        std::lock_guard lock(mutex_);
        return boxes_.emplace(drawing, box.width(), box.height()).second;
    }
    // The reads made or being made now.
    std::vector<Pending> readsNow()
    {
        std::lock_guard lock(mutex_);
        return pending_;
    }

private:
    std::mutex mutex_;
    std::vector<Pending> pending_;
    std::set<std::tuple<const Metafile*, int, int>> boxes_;
};

// One file of a screen read away from the window system: a bitmap decoded, or a metafile
// tried. A file that cannot be read is refused when the screen asks for it.
struct ReadAhead {
    QString path;
    QSize box;
    FileStamp stamp;
    std::optional<FileStamp> after;   // its stamp once read: another means it changed meanwhile
    int error = 0;   // the error reading it gave; 0 when it was read
    bool metafile = false;
    Decoded bitmap;
    std::shared_ptr<const Metafile> drawing;
    QImage inBox;   // the drawing at the box's size, made by the first file of it in that box

    void read(SameReads& same)
    {
        try {
            DecodeBudget budget(stamp.size);
            QByteArray data = readRegularFile(path);
            if (Metafile::recognise(data)) {
                // Read and drawn here, and its drawing scaled to the box, off the screen's
                // thread (a drawing keeps no font of the thread that read it).
                metafile = true;
                const SameReads::Read read = same.read(data, budget);
                drawing = read.drawing;
                if (!drawing || drawing->size().isEmpty())
                    unreadable();
                if (!box.isEmpty() && box != drawing->size() && same.drawsFor(drawing.get(), box))
                    inBox = shrunkOrEnlarged(read.drawn, box);
            } else {
                bitmap = decodeBitmap(data, box, budget);
            }
        } catch (const RuntimeError& e) {
            error = e.number();
        } catch (const std::exception&) {
            // Anything else going wrong here (memory running out, a decoder's own failure)
            // refuses this picture only: nothing on this thread ends the program.
            error = err::UnexpectedError;
        }
        after = stampOf(path);
    }
};

// The stamps of `paths`, looked at on the executor while the windows draw (they may lie on
// shares that stall), each on its own share: a share that does not answer within the safety
// net, or whose wait the user ended, leaves its files not reached, the others' stamps found.
struct Stamps {
    std::vector<std::optional<FileStamp>> stamps;
    std::vector<bool> reached;
    std::vector<bool> denied;   // no stamp: a folder on the way refused this account
};

Stamps stampsOnFiles(const QStringList& paths)
{
    Stamps out;
    out.stamps.resize(size_t(paths.size()));
    out.reached.assign(size_t(paths.size()), true);
    out.denied.assign(size_t(paths.size()), false);
    const auto got = std::make_shared<std::vector<std::optional<FileStamp>>>(size_t(paths.size()));
    const auto denied = std::make_shared<std::vector<char>>(size_t(paths.size()), char(0));
    std::vector<FileLook> looks;
    std::vector<size_t> which;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (paths[i].isEmpty())
            continue;
        looks.push_back({paths[i], [got, denied, i, path = paths[i]] {
                             bool refused = false;
                             (*got)[size_t(i)] = stampOf(path, &refused);
                             (*denied)[size_t(i)] = refused ? 1 : 0;
                         }});
        which.push_back(size_t(i));
    }
    if (looks.empty())
        return out;
    const std::vector<FileWait> waits = waitOnEach(std::move(looks));
    for (size_t k = 0; k < which.size(); ++k) {
        if (waits[k] == FileWait::Done) {
            out.stamps[which[k]] = (*got)[which[k]];
            out.denied[which[k]] = (*denied)[which[k]] != 0;
        } else
            out.reached[which[k]] = false;
    }
    return out;
}

[[noreturn]] void outOfReach() { throw RuntimeError(err::DeviceUnavailable, QStringLiteral("Device unavailable")); }

} // namespace

namespace {

// The files of `pictures` not read yet: each once, for its box in device pixels.
std::vector<ReadAhead> toReadAhead(const std::vector<std::pair<QString, QSize>>& pictures,
                                   const std::vector<std::optional<FileStamp>>& stamps)
{
    std::vector<ReadAhead> reads;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const QString& path = pictures[i].first;
        if (path.isEmpty() || path.startsWith(QLatin1Char(':')))
            continue;
        const QSize box = devicePixels(pictures[i].second);
        const std::optional<FileStamp>& stamp = stamps[i];
        if (!stamp || keptBitmaps().refused(path, *stamp) || !keptBitmaps().find(path, *stamp, box).isNull())
            continue;
        if (std::any_of(reads.begin(), reads.end(), [&](const ReadAhead& r) { return r.path == path && r.box == box; }))
            continue;
        ReadAhead& r = reads.emplace_back();
        r.path = path;
        r.box = box;
        r.stamp = *stamp;
    }
    return reads;
}

// Keeps what was read ahead of `pictures` (`reads`, their drawings read by `same`), as a read
// of the screen's own would.
void keepReadAhead(std::vector<ReadAhead>& reads, const std::vector<bool>& done, SameReads& same,
                   const std::vector<std::pair<QString, QSize>>& pictures)
{
    // One picture for each drawing read; the files of its bytes show it. A read given up may
    // still be making one: it is not waited for.
    std::vector<Picture> made;
    for (const SameReads::Pending& p : same.readsNow()) {
        if (p.read.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            continue;
        try {
            const SameReads::Read& read = p.read.get();
            Picture picture = PictureReading::drawing(read.drawing, read.drawn);
            if (!picture.isNull()) {
                PictureReading::keepSame(p.bytes, picture);
                made.push_back(std::move(picture));
            }
        } catch (const std::exception&) {
            // Refused with the files that hold it.
        }
    }
    std::vector<std::tuple<QString, FileStamp, Picture>> drawings;
    for (size_t i = 0; i < reads.size(); ++i) {
        if (!done[i])
            continue;   // still read by a thread of its share: not touched here
        ReadAhead& r = reads[i];
        if (r.after != r.stamp)
            continue;
        if (r.error == err::UnexpectedError) {
            keptBitmaps().refuse(r.path, r.stamp);
        } else if (r.error == 0 && r.metafile) {
            Picture picture = PictureReading::samePicture(r.drawing.get());
            if (picture.isNull())
                continue;   // read again when the screen asks for it
            PictureReading::drawnFor(picture, r.box, r.inBox);
            drawings.emplace_back(r.path, r.stamp, std::move(picture));
        } else if (r.error == 0)
            keptBitmaps().keep(r.path, r.stamp, r.bitmap.full, PictureReading::bitmap(r.path, r.stamp, r.bitmap));
    }
    QStringList shown;
    for (const auto& picture : pictures)
        shown << picture.first;
    keptBitmaps().keepAhead(std::move(drawings), shown);
}

} // namespace

namespace {

// The files of `pictures` to look at (a resource or no path is none).
QStringList filesOf(const std::vector<std::pair<QString, QSize>>& pictures)
{
    QStringList paths;
    for (const auto& picture : pictures)
        paths << (picture.first.startsWith(QLatin1Char(':')) ? QString() : picture.first);
    return paths;
}

// What reads the pictures of a screen owns: it runs on when the wait is given up.
struct Reading {
    std::vector<ReadAhead> reads;
    SameReads same;
};

// Reads `one->reads` side by side on the executor, each on the lane of its own share, while
// the windows draw: whether each was read (false: its share did not answer within the safety
// net, or the user ended the wait, and the read goes on alone).
std::vector<bool> readOnFiles(const std::shared_ptr<Reading>& one)
{
    // Given up, a read gives its share of the budget back at once, and stops at its next.
    std::vector<std::shared_ptr<DecodeBudget::Owner>> owners;
    std::vector<FileLook> looks;
    for (size_t i = 0; i < one->reads.size(); ++i) {
        const auto owner = std::make_shared<DecodeBudget::Owner>();
        owners.push_back(owner);
        looks.push_back({one->reads[i].path, [one, owner, i] {
                             const DecodeBudget::Owned owned(owner);
                             one->reads[i].read(one->same);
                         }});
    }
    const std::vector<FileWait> waits = waitOnEach(std::move(looks));
    std::vector<bool> done;
    for (size_t i = 0; i < waits.size(); ++i) {
        done.push_back(waits[i] == FileWait::Done);
        if (!done.back())
            DecodeBudget::giveUp(*owners[i]);
    }
    return done;
}

} // namespace

void readPicturesAhead(const std::vector<std::pair<QString, QSize>>& pictures)
{
    if (pictures.size() < 2)
        return;   // nothing to gain: the screen reads it itself
    const Stamps stamps = stampsOnFiles(filesOf(pictures));
    const auto one = std::make_shared<Reading>();
    one->reads = toReadAhead(pictures, stamps.stamps);
    if (one->reads.size() < 2)
        return;
    // The biggest files first, so that the longest decodes do not start last.
    std::stable_sort(one->reads.begin(), one->reads.end(),
                     [](const ReadAhead& a, const ReadAhead& b) { return a.stamp.size > b.stamp.size; });
    slowLoadStep();
    const std::vector<bool> done = readOnFiles(one);
    keepReadAhead(one->reads, done, one->same, pictures);
}

namespace {

// LoadPicture on the screen's thread makes no look at the file there: the file's stamp, its
// reading and decoding run on the job layer (runOnFiles) while the windows draw, for the file
// may lie on a share that stalls; a file that does not come within the safety net is error 68
// (Device unavailable). The picture is made and kept here.
Picture loadOnFiles(const QString& path, QSize shownAt)
{
    const QSize box = devicePixels(shownAt);
    const Stamps stamps = stampsOnFiles({path});
    if (!stamps.reached.front())
        outOfReach();
    const std::optional<FileStamp> stamp = stamps.stamps.front();
    if (!stamp && stamps.denied.front())
        throw RuntimeError(err::PermissionDenied, QStringLiteral("Permission denied"));
    if (!stamp)
        notFound();
    if (keptBitmaps().refused(path, *stamp))
        unreadable();
    if (Picture kept = keptBitmaps().find(path, *stamp, box); !kept.isNull())
        return kept;
    slowLoadStep();
    const auto one = std::make_shared<Reading>();
    ReadAhead& r = one->reads.emplace_back();
    r.path = path;
    r.box = box;
    r.stamp = *stamp;
    if (!readOnFiles(one).front())
        outOfReach();
    // A file changed while it was read is neither kept nor refused.
    const bool same = r.after == r.stamp;
    if (r.error == err::FileNotFound)
        notFound();
    if (r.error != 0 && r.error != err::UnexpectedError)
        throw RuntimeError(r.error);
    Picture picture;
    if (r.error == 0 && r.metafile) {
        picture = PictureReading::samePicture(r.drawing.get());
        for (const SameReads::Pending& p : one->same.readsNow()) {
            if (!picture.isNull())
                break;
            const SameReads::Read& read = p.read.get();
            picture = PictureReading::drawing(read.drawing, read.drawn);
            if (!picture.isNull())
                PictureReading::keepSame(p.bytes, picture);
        }
        if (!picture.isNull()) {
            PictureReading::drawnFor(picture, box, r.inBox);
            if (same)
                keptBitmaps().keep(path, *stamp, picture.size(), picture);
            return picture;
        }
    } else if (r.error == 0) {
        if (!same)
            return Picture::fromImage(r.bitmap.image);
        picture = PictureReading::bitmap(path, *stamp, r.bitmap);
        keptBitmaps().keep(path, *stamp, r.bitmap.full, picture);
        return picture;
    }
    // No picture this program reads.
    if (same)
        keptBitmaps().refuse(path, *stamp);
    unreadable();
}

} // namespace

bool readPictureAhead(const QString& path, QSize shownAt)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char(':')))
        return true;
    try {
        loadOnFiles(path, shownAt);
    } catch (const RuntimeError& e) {
        return e.number() != err::DeviceUnavailable;
    }
    return true;
}

// Metafiles of the same bytes (however many files hold them) are one picture, read once and
// drawn once at each size, while a picture of it is kept or shown.
void keepPicturesFor(const QString& exercise) { keptBitmaps().keepFor(exercise); }
void forgetPictures() { keptBitmaps().clear(); }
int bitmapDecodes() { return g_decodes; }
qint64 largestBitmapDecode() { return g_largestDecode.exchange(0); }
void setBeforeDecode(std::function<void(QSize)> hook) { decodeHook() = std::move(hook); }

Picture LoadPicture(const QString& path, QSize shownAt)
{
    if (path.isEmpty())
        return Picture();
    if (path.startsWith(QLatin1Char(':'))) {
        Picture p(path);
        if (p.isNull())
            unreadable();
        return p;
    }
    if (onScreensThread())
        return loadOnFiles(path, shownAt);
    const QSize box = devicePixels(shownAt);
    const std::optional<FileStamp> stamp = stampOf(path);
    if (stamp) {
        if (keptBitmaps().refused(path, *stamp))
            unreadable();
        if (Picture kept = keptBitmaps().find(path, *stamp, box); !kept.isNull())
            return kept;
    }
    slowLoadStep();
    DecodeBudget budget(stamp ? stamp->size : 0);
    const QByteArray data = readRegularFile(path);
    // A file that is no picture is refused unread while it stays as it is.
    const auto refuse = [&] {
        if (stamp && stampOf(path) == stamp)
            keptBitmaps().refuse(path, *stamp);
        unreadable();
    };
    if (Metafile::recognise(data)) {
        // Files of the same bytes are one drawing, read once.
        const SameBytes bytes(data);
        Picture p = PictureReading::samePicture(bytes);
        if (p.isNull()) {
            budget.grow(Metafile::readingBytes(data));
            QImage drawn;
            std::shared_ptr<const Metafile> drawing = Metafile::read(data, &drawn);
            p = PictureReading::drawing(std::move(drawing), drawn);
            if (p.isNull())
                refuse();
            PictureReading::keepSame(bytes, p);
        }
        if (stamp && stampOf(path) == stamp)
            keptBitmaps().keep(path, *stamp, p.size(), p);
        return p;
    }
    Decoded d;
    try {
        d = decodeBitmap(data, box, budget);
    } catch (const std::exception&) {
        // A decoder's failure of any kind (memory running out too) refuses the picture.
        refuse();
    }
    // A file changed while it was read is neither kept nor read again.
    if (!stamp || stampOf(path) != stamp)
        return Picture::fromImage(d.image);
    const Picture picture = PictureReading::bitmap(path, *stamp, d);
    keptBitmaps().keep(path, *stamp, d.full, picture);
    return picture;
}

Picture LoadPicture(const QString& path) { return LoadPicture(path, QSize()); }

} // namespace rt
