// Windows metafiles: the records are read into a display list in the metafile's device
// space (the first window it sets, one unit to a unit), then played onto a painter.
#include "runtime/Metafile.h"

#include "runtime/ApartJobs.h"
#include "runtime/Jobs.h"
#include "runtime/TextFile.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QtEndian>

#include <cmath>
#include <ctime>
#include <functional>
#include <optional>
#include <queue>
#include <vector>

namespace rt {

namespace {

// ---- What the list holds ------------------------------------------------------------------

enum PenStyle { PsSolid, PsDash, PsDot, PsDashDot, PsDashDotDot, PsNull, PsInsideFrame };

struct Pen {
    int style = PsSolid;
    double width = 0;   // device units; 0 is a line of one pixel at any size
    QRgb colour = qRgb(0, 0, 0);
    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
};

struct Brush {
    enum Kind { None, Solid, Hatch, Pattern } kind = Solid;
    QRgb colour = qRgb(255, 255, 255);
    Qt::BrushStyle hatch = Qt::SolidPattern;
    int image = -1;
};

// How a shape's pixels meet what lies beneath: the drawing modes that mean something on a
// picture (the others draw as a plain copy).
enum Mix : quint8 { Copy, Black, White, Invert, Xor, And, Or };

struct Op {
    enum Kind : quint8 { Line, Polyline, Polygon, Path, Rect, RoundRect, Ellipse, Arc, Pie, Chord, Fill, Pixel, Text, Bitmap };
    Kind kind = Line;
    Mix mix = Copy;
    bool opaque = false;    // the background mode: hatch gaps, dash gaps, text boxes in `back`
    bool winding = false;
    int pen = -1;           // -1: none
    int brush = -1;
    int clip = -1;
    QRgb back = 0;          // a pixel's colour, for Pixel
    int index = 0;          // first point; path, text or bitmap
    int count = 0;          // points
    QRectF rect;            // the shape's box; an arc's ellipse
    QPointF a, b;           // a line's ends; a round rectangle's corner; an arc's start and span
    QRectF bounds;          // all it may touch (without its pen)
};

struct Text {
    int font = 0;
    QPointF origin;         // device units
    double scale = 1;       // device units to a unit of the laid-out font
    double stretch = 1;
    double angle = 0;       // degrees, anticlockwise
    int first = 0, count = 0;
    double baseline = 0, left = 0, width = 0, ascent = 0, descent = 0;   // laid-out units
    QRgb colour = 0;
    bool underline = false, strikeOut = false;
    QRectF box;             // device units
    bool fillBox = false, clipToBox = false;
};

// From a text's laid-out units to the metafile's device units.
QTransform textTransform(const Text& t)
{
    QTransform local;
    local.translate(t.origin.x(), t.origin.y());
    local.rotate(-t.angle);
    local.scale(t.scale * t.stretch, t.scale);
    return local;
}

struct Bitmap {
    int image = 0;
    QRectF source;          // pixels of the image, which is kept the way round it is drawn
};

struct Clip {
    enum Kind { Intersect, Exclude, Offset, Set } kind = Intersect;
    int parent = -1;
    QRectF rect;            // device units; Offset: its top left is the offset
    int holes = 0;          // rectangles excluded, with the parent's
};

constexpr double kFontUnits = 100;   // texts are laid out at this size, then scaled
constexpr int kLargestSide = 1024;   // of a drawing at its own size
constexpr int kMaxDrawnSide = 32767;   // of the part of a bitmap a record draws: the painter's reach

// A face of the runtime's at kFontUnits pixels.
struct FontFace {
    QString family;
    int weight = 400;
    bool italic = false;
    QString key() const
    {
        return family + QLatin1Char('/') + QString::number(weight) + (italic ? QLatin1String("i") : QLatin1String(""));
    }
};

// The face as a font of this thread: a font belongs to the thread that made it, so each
// thread that reads or draws metafiles keeps its own. The main thread's are kept for the
// program's life; another thread's go with it.
QRawFont rawFont(const FontFace& face)
{
    using Fonts = QHash<QString, QRawFont>;
    static Fonts* const mainFonts = new Fonts;
    thread_local Fonts threadFonts;
    Fonts& fonts = onScreensThread() ? *mainFonts : threadFonts;
    const QString key = face.key();
    if (auto it = fonts.constFind(key); it != fonts.cend())
        return *it;
    QFont font(face.family);
    font.setPixelSize(int(kFontUnits));
    font.setWeight(QFont::Weight(face.weight));
    font.setItalic(face.italic);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QRawFont raw = QRawFont::fromFont(font);
    fonts.insert(key, raw);
    return raw;
}

// ---- Time ---------------------------------------------------------------------------------

std::function<qint64()>& clockHook()
{
    static std::function<qint64()> hook;
    return hook;
}

// The time reading a file and making its drawing may still take, a safety net against work
// the count misses. It is looked at every so often: reading the clock costs a little itself.
class Deadline {
public:
    Deadline() : start_(now()) {}
    // True once the time is up; `often`: look at the clock now, else every 32nd time.
    bool passed(bool often = false)
    {
        if (passed_)
            return true;
        if (!often && ++calls_ % 32 != 0)
            return false;
        passed_ = now() - start_ > Metafile::kMaxReadTime;
        return passed_;
    }

private:
    static qint64 now() { return clockHook() ? clockHook()() : Metafile::processorTime(); }
    qint64 start_;
    int calls_ = 0;
    bool passed_ = false;
};

// The extent of points given one by one.
struct Extent {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    void add(QPointF p)
    {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return;
        if (!any) {
            left = right = p.x();
            top = bottom = p.y();
            any = true;
            return;
        }
        left = qMin(left, p.x());
        right = qMax(right, p.x());
        top = qMin(top, p.y());
        bottom = qMax(bottom, p.y());
    }
    void add(const QRectF& r)
    {
        add(r.topLeft());
        add(r.bottomRight());
    }
    QRectF rect() const { return QRectF(QPointF(left, top), QPointF(right, bottom)); }
};

} // namespace

struct Metafile::Data {
    QRectF frame;           // the part of the device space the picture shows
    QSize size;
    std::vector<Op> ops;
    std::vector<QPointF> points;
    std::vector<QPainterPath> paths;
    std::vector<Pen> pens;
    std::vector<Brush> brushes;
    std::vector<QImage> images;
    std::vector<Bitmap> bitmaps;
    std::vector<Text> texts;
    std::vector<quint32> glyphs;
    std::vector<float> glyphX;
    std::vector<FontFace> fonts;
    std::vector<Clip> clips;
    std::vector<QPainterPath> clipPaths;   // made once the frame is known
    double work = 0;        // of reading it (see Metafile::kMaxWork)
};

namespace {

// ---- Reading ------------------------------------------------------------------------------

quint16 u16(const uchar* p) { return qFromLittleEndian<quint16>(p); }
qint16 s16(const uchar* p) { return qFromLittleEndian<qint16>(p); }
quint32 u32(const uchar* p) { return qFromLittleEndian<quint32>(p); }
qint32 s32(const uchar* p) { return qFromLittleEndian<qint32>(p); }

// A record's parameters, word by word; a word past the end reads as 0, and callers ask
// need() before they rely on what they read.
struct Params {
    const uchar* p = nullptr;
    qsizetype words = 0;
    bool need(qsizetype n) const { return words >= n; }
    int s(qsizetype i) const { return i < words ? s16(p + 2 * i) : 0; }
    int u(qsizetype i) const { return i < words ? u16(p + 2 * i) : 0; }
    quint32 u32at(qsizetype i) const { return i + 1 < words ? u32(p + 2 * i) : 0; }
    const uchar* at(qsizetype i) const { return p + 2 * i; }
    qsizetype bytesFrom(qsizetype i) const { return i < words ? (words - i) * 2 : 0; }
};

bool placeableKey(const uchar* p, qsizetype n) { return n >= 22 && u32(p) == 0x9AC6CDD7u; }

bool plainHeader(const uchar* p, qsizetype n)
{
    return n >= 18 && (u16(p) == 1 || u16(p) == 2) && u16(p + 2) == 9 &&
           (u16(p + 4) == 0x0100 || u16(p + 4) == 0x0300);
}

struct LogFont {
    int height = 0, width = 0, escapement = 0, weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    int pitchAndFamily = 0;
    QString face;
};

struct Object {
    enum Kind { Empty, PenObject, BrushObject, FontObject, PaletteObject, RegionObject } kind = Empty;
    int index = 0;   // into the pens, brushes, fonts, palettes or regions
};

enum MapMode { MmText = 1, MmLoMetric, MmHiMetric, MmLoEnglish, MmHiEnglish, MmTwips, MmIsotropic, MmAnisotropic };

// What SaveDC keeps.
struct State {
    int mapMode = MmAnisotropic;
    QPointF windowOrg{0, 0}, windowExt{1, 1}, viewportOrg{0, 0}, viewportExt{1, 1};
    QPointF position;       // logical
    int pen = 0, brush = 0, font = -1, palette = -1, clip = -1;
    QRgb textColour = qRgb(0, 0, 0), backColour = qRgb(255, 255, 255);
    bool opaque = true, winding = false;
    int textAlign = 0, rop2 = 13;
};

// The family a metafile's font is drawn in: one of the runtime's faces, chosen by the name
// or by the kind of face the metafile asks for.
QString familyFor(const LogFont& f)
{
    const QString substitute = QFont::substitute(f.face);
    if (substitute.startsWith(QLatin1String("Liberation")))
        return substitute;
    const QString name = f.face.toLower();
    if (!name.contains(QLatin1String("sans"))) {
        static const char* const mono[] = {"courier", "mono", "console", "consolas", "typewriter"};
        static const char* const serif[] = {"times", "roman", "serif", "georgia", "garamond",
                                            "bookman", "century", "palatino", "cambria"};
        for (const char* s : mono)
            if (name.contains(QLatin1String(s)))
                return QStringLiteral("Liberation Mono");
        for (const char* s : serif)
            if (name.contains(QLatin1String(s)))
                return QStringLiteral("Liberation Serif");
        if ((f.pitchAndFamily & 0xF0) == 0x30 || (f.pitchAndFamily & 3) == 1)
            return QStringLiteral("Liberation Mono");
        if ((f.pitchAndFamily & 0xF0) == 0x10)
            return QStringLiteral("Liberation Serif");
    }
    return QStringLiteral("Liberation Sans");
}

// The raster operations of the bitmap records this player tells apart.
enum : quint32 {
    kSrcCopy = 0x00CC0020, kSrcAnd = 0x008800C6, kSrcPaint = 0x00EE0086, kSrcInvert = 0x00660046,
    kNotSrcCopy = 0x00330008, kPatCopy = 0x00F00021, kPatInvert = 0x005A0049, kDstInvert = 0x00550009,
    kBlackness = 0x00000042, kWhiteness = 0x00FF0062, kDstKeep = 0x00AA0029,
};

// The work of reading a record, of decoding a bitmap's pixel and of making a clipping area,
// for each rectangle cut out of it and each of those it is cut with.
constexpr double kRecordWork = 16;
constexpr double kDecodedPixelWork = 4;
constexpr double kClipWork = 256;

class Parser {
public:
    Parser(Metafile::Data& d, Deadline& deadline) : d_(d), deadline_(deadline) {}
    bool run(const uchar* data, qsizetype size);
    // Its bitmaps are not decoded but counted, adding to `bytes` the memory each would take;
    // the frame and clipping areas are not made.
    void countDecodes(qint64* bytes) { decodes_ = bytes; }

private:
    QPointF scale() const;
    QPointF map(double x, double y) const;
    // The mapping as a transform, for lists of points (given as x, y).
    QTransform mapping() const
    {
        const QPointF k = scale();
        return QTransform(k.x(), 0, 0, k.y(), s_.viewportOrg.x() - s_.windowOrg.x() * k.x(),
                          s_.viewportOrg.y() - s_.windowOrg.y() * k.y());
    }
    // A point given as y, x, as most records give them.
    QPointF mapPoint(const Params& r, qsizetype yAt) const { return map(r.s(yAt + 1), r.s(yAt)); }
    QRectF mapRect(double left, double top, double right, double bottom) const
    {
        return QRectF(map(left, top), map(right, bottom)).normalized();
    }
    // A rectangle given as bottom, right, top, left from word `at`.
    QRectF rectAt(const Params& r, qsizetype at) const { return mapRect(r.s(at + 3), r.s(at + 2), r.s(at + 1), r.s(at)); }
    void setWindowExt(QPointF ext);

    bool addObject(Object o);
    QRgb colour(quint32 ref) const;
    void createPen(const Params& r);
    void createBrush(const Params& r);
    bool createPatternBrush(const Params& r);
    void createFont(const Params& r);
    void createPalette(const Params& r);
    void createRegion(const Params& r);
    bool select(int slot);

    Op op(Op::Kind kind, bool filled) const;
    void add(Op o);
    bool poly(const Params& r, Op::Kind kind);
    bool polyPolygon(const Params& r);
    void arc(const Params& r, Op::Kind kind);
    bool textOut(const Params& r, bool extended);
    bool bitmap(const Params& r, int function);
    void fill(const QRectF& rect, quint32 rop);
    int decodeImage(const uchar* p, qsizetype n, bool paletteIndexes, quint32 rop, bool& refuse, int& reduce);
    int fontFor(const LogFont& f);
    bool clip(Clip c);
    bool record(int function, const Params& r);
    bool finish();

    Metafile::Data& d_;
    Deadline& deadline_;
    State s_;
    std::vector<State> saved_;
    std::vector<Object> table_;
    std::priority_queue<int, std::vector<int>, std::greater<int>> freed_;
    int highWater_ = 0;
    std::vector<LogFont> logFonts_;
    std::vector<std::vector<QRgb>> palettes_;
    std::vector<QRectF> regions_;
    QHash<QString, int> fontIndex_;
    double inch_ = 96;       // device units to the inch
    bool placeable_ = false;
    QSize placeableSize_;
    bool viewportSet_ = false;
    bool windowFrame_ = false;
    Extent drawn_;
    qint64 pixels_ = 0;
    qint64 points_ = 0;
    int texts_ = 0;
    qint64 characters_ = 0;
    qint64* decodes_ = nullptr;
};

// ---- Mapping ------------------------------------------------------------------------------

// Device units to a logical unit, with their signs.
QPointF Parser::scale() const
{
    const double inch = inch_;
    switch (s_.mapMode) {
    case MmText: return {inch / 96, inch / 96};
    case MmLoMetric: return {inch / 254, -inch / 254};
    case MmHiMetric: return {inch / 2540, -inch / 2540};
    case MmLoEnglish: return {inch / 100, -inch / 100};
    case MmHiEnglish: return {inch / 1000, -inch / 1000};
    case MmTwips: return {inch / 1440, -inch / 1440};
    default: break;
    }
    double sx = s_.viewportExt.x() / s_.windowExt.x();
    double sy = s_.viewportExt.y() / s_.windowExt.y();
    if (s_.mapMode == MmIsotropic) {
        const double m = qMin(qAbs(sx), qAbs(sy));
        sx = std::copysign(m, sx);
        sy = std::copysign(m, sy);
    }
    return {sx, sy};
}

QPointF Parser::map(double x, double y) const
{
    const QPointF k = scale();
    return {(x - s_.windowOrg.x()) * k.x() + s_.viewportOrg.x(), (y - s_.windowOrg.y()) * k.y() + s_.viewportOrg.y()};
}

// An extent a mapping can use: neither side nought nor out of all proportion (scaling
// again and again must not reach infinity).
bool sensible(QPointF ext)
{
    auto fine = [](double v) { return qAbs(v) >= 1e-6 && qAbs(v) <= 1e9; };
    return fine(ext.x()) && fine(ext.y());
}

void Parser::setWindowExt(QPointF ext)
{
    if (!sensible(ext))
        return;
    s_.windowExt = ext;
    if (s_.mapMode != MmAnisotropic && s_.mapMode != MmIsotropic)
        return;
    // The first window set is the drawing's frame, one device unit to its unit unless the
    // metafile chose a viewport of its own.
    if (!windowFrame_) {
        windowFrame_ = true;
        if (!viewportSet_)
            s_.viewportExt = QPointF(qAbs(ext.x()), qAbs(ext.y()));
        const QPointF k = scale();
        d_.frame = QRectF(s_.viewportOrg, QSizeF(ext.x() * k.x(), ext.y() * k.y())).normalized();
    }
}

// ---- Objects ------------------------------------------------------------------------------

// Into the lowest free entry of the table, as the system does; false when the table is full.
bool Parser::addObject(Object o)
{
    int slot;
    if (!freed_.empty()) {
        slot = freed_.top();
        freed_.pop();
    } else if (highWater_ < Metafile::kMaxObjects) {
        slot = highWater_++;
        if (slot >= int(table_.size()))
            table_.resize(size_t(slot) + 1);
    } else {
        return false;
    }
    table_[size_t(slot)] = o;
    return true;
}

QRgb Parser::colour(quint32 ref) const
{
    if ((ref >> 24) == 1) {   // an entry of the palette chosen
        if (s_.palette >= 0) {
            const auto& colours = palettes_[size_t(s_.palette)];
            if ((ref & 0xFFFF) < colours.size())
                return colours[ref & 0xFFFF];
        }
        return qRgb(0, 0, 0);
    }
    return qRgb(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

void Parser::createPen(const Params& r)
{
    Pen pen;
    const int style = r.u(0);
    pen.style = style & 0x0F;
    if (pen.style > PsInsideFrame)
        pen.style = PsSolid;
    pen.width = qAbs(r.s(1) * scale().x());
    pen.colour = colour(r.u32at(3));
    if ((style & 0x0F00) == 0x0100)
        pen.cap = Qt::SquareCap;
    else if ((style & 0x0F00) == 0x0200)
        pen.cap = Qt::FlatCap;
    if ((style & 0xF000) == 0x1000)
        pen.join = Qt::BevelJoin;
    else if ((style & 0xF000) == 0x2000)
        pen.join = Qt::MiterJoin;
    d_.pens.push_back(pen);
}

void Parser::createBrush(const Params& r)
{
    Brush b;
    b.colour = colour(r.u32at(1));
    switch (r.u(0)) {
    case 0:
        break;
    case 1:
        b.kind = Brush::None;
        break;
    case 2: {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        const int h = r.u(3);
        if (h < 6) {
            b.kind = Brush::Hatch;
            b.hatch = hatches[h];
        }
        break;
    }
    default:   // a pattern whose bitmap this record cannot carry: grey
        b.colour = qRgb(128, 128, 128);
        break;
    }
    d_.brushes.push_back(b);
}

bool Parser::createPatternBrush(const Params& r)
{
    Brush b;
    b.colour = qRgb(128, 128, 128);
    if (r.u(0) != 3) {   // a device-independent bitmap follows (an old-style one does not count)
        bool refuse = false;
        int whole = 1;   // a brush's tile goes pixel for pixel
        const qint64 before = pixels_;
        b.image = decodeImage(r.at(2), r.bytesFrom(2), r.u(1) == 1, kSrcCopy, refuse, whole);
        if (decodes_)
            *decodes_ += (pixels_ - before) * 4;   // made colours too
        if (refuse)
            return false;
        if (b.image >= 0) {
            b.kind = Brush::Pattern;
            QImage& pattern = d_.images[size_t(b.image)];   // a brush's tile goes in colours
            pattern = pattern.convertToFormat(QImage::Format_RGB32);
        }
    }
    d_.brushes.push_back(b);
    return true;
}

void Parser::createFont(const Params& r)
{
    LogFont f;
    f.height = r.s(0);
    f.width = r.s(1);
    f.escapement = r.s(2);
    f.weight = r.s(4);
    const uchar* b = r.at(5);
    const qsizetype n = r.bytesFrom(5);
    if (n >= 8) {
        f.italic = b[0];
        f.underline = b[1];
        f.strikeOut = b[2];
        f.pitchAndFamily = b[7];
    }
    QByteArray face;
    for (qsizetype i = 8; i < n && i < 8 + 32 && b[i]; ++i)
        face.append(char(b[i]));
    f.face = fromCp1252(face);
    logFonts_.push_back(f);
}

void Parser::createPalette(const Params& r)
{
    std::vector<QRgb> colours;
    const int n = r.u(1);
    for (int i = 0; i < n && r.need(2 + 2 * qsizetype(i) + 2); ++i) {
        const uchar* e = r.at(2 + 2 * qsizetype(i));
        colours.push_back(qRgb(e[0], e[1], e[2]));
    }
    palettes_.push_back(std::move(colours));
}

void Parser::createRegion(const Params& r)
{
    // Only its bounding box counts: a region stands for a clipping rectangle.
    regions_.push_back(r.need(11) ? mapRect(r.s(7), r.s(8), r.s(9), r.s(10)) : QRectF());
}

bool Parser::select(int slot)
{
    if (slot < 0 || slot >= int(table_.size()))
        return true;
    const Object& o = table_[size_t(slot)];
    switch (o.kind) {
    case Object::PenObject: s_.pen = o.index; break;
    case Object::BrushObject: s_.brush = o.index; break;
    case Object::FontObject: s_.font = o.index; break;
    case Object::RegionObject: {
        Clip c;
        c.kind = Clip::Set;
        c.rect = regions_[size_t(o.index)];
        return clip(c);
    }
    default: break;
    }
    return true;
}

// ---- Drawing ------------------------------------------------------------------------------

Op Parser::op(Op::Kind kind, bool filled) const
{
    Op o;
    o.kind = kind;
    o.pen = s_.pen;
    o.brush = filled ? s_.brush : -1;
    o.clip = s_.clip;
    o.opaque = s_.opaque;
    o.back = s_.backColour;
    o.winding = s_.winding;
    switch (s_.rop2) {
    case 1: o.mix = Black; break;
    case 16: o.mix = White; break;
    case 6: o.mix = Invert; break;
    case 7: o.mix = Xor; break;
    case 9: o.mix = And; break;
    case 15: o.mix = Or; break;
    default: break;
    }
    return o;
}

void Parser::add(Op o)
{
    if (s_.rop2 == 11)   // draws nothing
        return;
    if (o.pen >= 0 && d_.pens[size_t(o.pen)].style == PsNull)
        o.pen = -1;
    if (o.brush >= 0 && d_.brushes[size_t(o.brush)].kind == Brush::None)
        o.brush = -1;
    if (o.pen >= 0 && d_.pens[size_t(o.pen)].style == PsInsideFrame &&
        (o.kind == Op::Rect || o.kind == Op::RoundRect || o.kind == Op::Ellipse)) {
        const double half = qMin(d_.pens[size_t(o.pen)].width, qMin(o.rect.width(), o.rect.height())) / 2;
        o.rect.adjust(half, half, -half, -half);
    }
    drawn_.add(o.bounds);
    d_.ops.push_back(o);
}

bool Parser::poly(const Params& r, Op::Kind kind)
{
    const int n = r.u(0);
    if (n > Metafile::kMaxPolygonPoints)
        return false;
    if (n == 0 || !r.need(1 + 2 * qsizetype(n)))
        return true;
    if ((points_ += n) > Metafile::kMaxPoints)
        return false;
    Op o = op(kind, kind == Op::Polygon);
    o.index = int(d_.points.size());
    o.count = n;
    const QTransform m = mapping();
    Extent e;
    for (int i = 0; i < n; ++i) {
        d_.points.push_back(m.map(QPointF(r.s(1 + 2 * i), r.s(2 + 2 * i))));
        e.add(d_.points.back());
    }
    o.bounds = e.rect();
    add(o);
    return true;
}

bool Parser::polyPolygon(const Params& r)
{
    const int polygons = r.u(0);
    if (!r.need(1 + qsizetype(polygons)))
        return true;
    qint64 total = 0;
    for (int i = 0; i < polygons; ++i) {
        const int n = r.u(1 + i);
        if (n > Metafile::kMaxPolygonPoints)
            return false;
        total += n;
    }
    if ((points_ += total) > Metafile::kMaxPoints)
        return false;
    if (total == 0 || !r.need(1 + polygons + 2 * total))
        return true;
    QPainterPath path;
    path.setFillRule(s_.winding ? Qt::WindingFill : Qt::OddEvenFill);
    Extent e;
    qsizetype at = 1 + polygons;
    const QTransform m = mapping();
    for (int i = 0; i < polygons; ++i) {
        const int n = r.u(1 + i);
        QPolygonF polygon;
        polygon.reserve(n);
        for (int k = 0; k < n; ++k, at += 2) {
            polygon.append(m.map(QPointF(r.s(at), r.s(at + 1))));
            e.add(polygon.back());
        }
        if (n > 0) {
            path.addPolygon(polygon);
            path.closeSubpath();
        }
    }
    Op o = op(Op::Path, true);
    o.index = int(d_.paths.size());
    o.bounds = e.rect();
    d_.paths.push_back(path);
    add(o);
    return true;
}

// The angle of a point seen from an ellipse's centre, measured as the ellipse's own angle.
double angleOn(const QRectF& ellipse, QPointF p)
{
    const QPointF c = ellipse.center();
    const double a = std::atan2(-(p.y() - c.y()) / ellipse.height(), (p.x() - c.x()) / ellipse.width());
    return a * 180 / M_PI;
}

void Parser::arc(const Params& r, Op::Kind kind)
{
    if (!r.need(8))
        return;
    Op o = op(kind, kind != Op::Arc);
    o.rect = rectAt(r, 4);
    if (o.rect.width() <= 0 || o.rect.height() <= 0)
        return;
    const QPointF end = mapPoint(r, 0), start = mapPoint(r, 2);
    // Anticlockwise from the start to the end, all round when they meet.
    const double from = angleOn(o.rect, start);
    double span = angleOn(o.rect, end) - from;
    if (span <= 0)
        span += 360;
    o.a = QPointF(from, span);
    o.bounds = o.rect;
    add(o);
}

int Parser::fontFor(const LogFont& f)
{
    FontFace face;
    face.family = familyFor(f);
    face.weight = qBound(1, (f.weight <= 0 ? 400 : f.weight) / 100, 9) * 100;
    face.italic = f.italic;
    const QString key = face.key();
    if (auto it = fontIndex_.constFind(key); it != fontIndex_.cend())
        return *it;
    d_.fonts.push_back(face);
    const int index = int(d_.fonts.size()) - 1;
    fontIndex_.insert(key, index);
    return index;
}

bool Parser::textOut(const Params& r, bool extended)
{
    int count, options = 0;
    qsizetype stringAt;
    QPointF at;
    QRectF box;
    if (extended) {
        if (!r.need(4))
            return true;
        at = QPointF(r.s(1), r.s(0));
        count = r.s(2);
        options = r.u(3);
        stringAt = 4;
        if (options & 0x0006) {   // clipped or opaque: a rectangle comes first
            if (!r.need(8))
                return true;
            box = mapRect(r.s(4), r.s(5), r.s(6), r.s(7));
            stringAt = 8;
        }
    } else {
        count = r.s(0);
        stringAt = 1;
        if (count < 0 || !r.need(1 + (count + 1) / 2 + 2))
            return true;
        at = QPointF(r.s(stringAt + (count + 1) / 2 + 1), r.s(stringAt + (count + 1) / 2));
    }
    if (count < 0 || r.bytesFrom(stringAt) < count)
        return true;
    if (++texts_ > Metafile::kMaxTexts || (characters_ += count) > Metafile::kMaxTextCharacters)
        return false;

    const QPointF k = scale();
    const bool updatePosition = s_.textAlign & 1;
    const QPointF origin = map(updatePosition ? s_.position.x() : at.x(), updatePosition ? s_.position.y() : at.y());
    if (box.isValid() && (options & 0x0002)) {   // the rectangle filled, text or not
        Op fillBox = op(Op::Fill, false);
        fillBox.rect = box;
        fillBox.bounds = box;
        fillBox.back = s_.backColour;
        fillBox.index = -1;
        add(fillBox);
    }
    if (count == 0)
        return true;

    const LogFont f = s_.font >= 0 ? logFonts_[size_t(s_.font)] : LogFont{};
    const int fontIndex = fontFor(f);
    const QRawFont raw = rawFont(d_.fonts[size_t(fontIndex)]);
    if (!raw.isValid())
        return true;
    Text t;
    t.font = fontIndex;
    t.origin = origin;
    t.ascent = raw.ascent();
    t.descent = raw.descent();
    // A negative height is the letters' own size, a positive one that of their cell.
    const double height = qAbs(k.y()) * (f.height == 0 ? 12.0 : qAbs(double(f.height)));
    const double em = f.height > 0 ? height * kFontUnits / qMax(1.0, t.ascent + t.descent) : height;
    t.scale = em / kFontUnits;
    if (t.scale <= 0 || !std::isfinite(t.scale))
        return true;
    if (f.width != 0 && raw.averageCharWidth() > 0)
        t.stretch = qBound(0.05, qAbs(f.width * k.x()) / (raw.averageCharWidth() * t.scale), 20.0);
    t.angle = f.escapement / 10.0;
    t.colour = s_.textColour;
    t.underline = f.underline;
    t.strikeOut = f.strikeOut;
    t.box = box;
    t.clipToBox = box.isValid() && (options & 0x0004);

    const QString string = fromCp1252(QByteArray(reinterpret_cast<const char*>(r.at(stringAt)), count));
    const QList<quint32> glyphs = raw.glyphIndexesForString(string);
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    // Character spacing given by the metafile, in logical units.
    const qsizetype dxAt = stringAt + (count + 1) / 2;
    const bool spaced = extended && glyphs.size() == count && r.need(dxAt + count);
    t.first = int(d_.glyphs.size());
    double x = 0;
    for (qsizetype i = 0; i < glyphs.size() && i < string.size(); ++i) {
        if (string.at(i) != QChar(0)) {
            d_.glyphs.push_back(glyphs[i]);
            d_.glyphX.push_back(float(x));
        }
        x += spaced ? qAbs(r.s(dxAt + i) * k.x()) / (t.scale * t.stretch) : advances.value(i).x();
    }
    t.count = int(d_.glyphs.size()) - t.first;
    t.width = x;
    const int horizontal = s_.textAlign & 6, vertical = s_.textAlign & 24;
    t.left = horizontal == 6 ? -x / 2 : horizontal == 2 ? -x : 0;
    t.baseline = vertical == 24 ? 0 : vertical == 8 ? -t.descent : t.ascent;
    if (updatePosition)
        s_.position += QPointF(x * t.scale * t.stretch / k.x(), 0);

    Op o = op(Op::Text, false);
    o.index = int(d_.texts.size());
    o.pen = -1;
    o.bounds = textTransform(t).mapRect(QRectF(t.left, t.baseline - t.ascent, t.width, t.ascent + t.descent));
    d_.texts.push_back(t);
    add(o);
    return true;
}

// A device-independent bitmap (header, colours, pixels) as an image of its own pixels, top
// row first, made ready for the raster operation; -1 when it cannot be read (the record is
// left out). `refuse`: it goes beyond the limit of pixels. `reduce`: each square of that many
// pixels a side is decoded as one, their average (a bitmap of colours drawn as it is only;
// the others set it to 1).
int Parser::decodeImage(const uchar* p, qsizetype n, bool paletteIndexes, quint32 rop, bool& refuse, int& reduce)
{
    if (n < 12)
        return -1;
    const quint32 headerSize = u32(p);
    qint64 width, height;
    int bits, compression = 0;
    quint32 used = 0;
    int entrySize = 4;
    if (headerSize == 12) {
        width = u16(p + 4);
        height = s16(p + 6);
        bits = u16(p + 10);
        entrySize = 3;
    } else if (headerSize >= 40 && headerSize <= n) {
        width = s32(p + 4);
        height = s32(p + 8);
        bits = u16(p + 14);
        compression = int(u32(p + 16));
        used = u32(p + 32);
    } else {
        return -1;
    }
    const bool topDown = height < 0;
    height = qAbs(height);
    if (width <= 0 || height <= 0)
        return -1;
    if (width * height > Metafile::kMaxBitmapPixels - pixels_) {
        refuse = true;
        return -1;
    }
    const bool rle = (compression == 1 && bits == 8) || (compression == 2 && bits == 4);
    if (!(compression == 0 || compression == 3 || rle) || !(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32))
        return -1;
    if (rle && topDown)
        return -1;

    qsizetype at = qsizetype(headerSize);
    quint32 masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bits == 32)
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    if (compression == 3) {
        if (bits != 16 && bits != 32)
            return -1;
        const qsizetype from = headerSize >= 52 ? 40 : at;
        if (from + 12 > n)
            return -1;
        for (int i = 0; i < 3; ++i)
            masks[i] = u32(p + from + 4 * i);
        if (headerSize < 52)
            at += 12;
    }
    // The colour table: entries of their own, or indexes into the palette chosen.
    const qint64 entries = bits <= 8 ? (used ? qMin<qint64>(used, 1 << bits) : 1 << bits) : qMin<qint64>(used, 1 << 16);
    const int tableEntry = paletteIndexes ? 2 : entrySize;
    if (at + entries * tableEntry > n)
        return -1;
    std::vector<QRgb> table(size_t(1) << (bits <= 8 ? bits : 0), qRgb(0, 0, 0));
    for (qint64 i = 0; i < entries && bits <= 8; ++i) {
        const uchar* e = p + at + i * tableEntry;
        if (paletteIndexes) {
            const int index = u16(e);
            table[size_t(i)] = s_.palette >= 0 && size_t(index) < palettes_[size_t(s_.palette)].size()
                                   ? palettes_[size_t(s_.palette)][size_t(index)] : qRgb(index, index, index);
        } else {
            table[size_t(i)] = qRgb(e[2], e[1], e[0]);
        }
    }
    at += entries * tableEntry;
    const uchar* pixels = p + at;
    const qsizetype available = n - at;

    // A bitmap of a palette drawn as it is keeps its palette's indexes, a byte a pixel.
    const bool indexed = bits <= 8 && rop == kSrcCopy;
    // A bitmap of 32 bits a pixel may give each pixel's transparency in its fourth byte.
    const bool fourthByte = bits == 32 && !rle && (masks[0] | masks[1] | masks[2]) <= 0xFFFFFFu;
    if (indexed || rle || rop != kSrcCopy)
        reduce = 1;
    const qint64 outWidth = (width + reduce - 1) / reduce, outHeight = (height + reduce - 1) / reduce;
    if (decodes_) {
        pixels_ += width * height;
        *decodes_ += outWidth * outHeight * (indexed ? 1 : 4);
        return -1;
    }
    QImage image(int(outWidth), int(outHeight), indexed ? QImage::Format_Indexed8 : fourthByte ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return -1;
    if (indexed)
        image.setColorTable(QList<QRgb>(table.begin(), table.end()));
    auto row = [&](qint64 y) { return reinterpret_cast<QRgb*>(image.scanLine(int(topDown ? y : height - 1 - y))); };
    auto indexRow = [&](qint64 y) { return image.scanLine(int(topDown ? y : height - 1 - y)); };
    if (rle) {
        // Runs and literal groups of palette indexes, bottom row first; what they leave out
        // is the first colour.
        if (indexed)
            image.fill(0);
        else
            image.fill(table[0]);
        qint64 x = 0, y = 0;
        qsizetype i = 0;
        auto put = [&](int index) {
            if (x < width && y < height) {
                if (indexed)
                    indexRow(y)[x] = uchar(size_t(index) % table.size());
                else
                    row(y)[x] = table[size_t(index) % table.size()];
            }
            ++x;
        };
        while (i + 1 < available && y < height) {
            const int count = pixels[i], value = pixels[i + 1];
            i += 2;
            if (count > 0) {
                const qint64 seen = qBound(qint64(0), width - x, qint64(count));   // past the row: lost
                for (int k = 0; k < seen; ++k)
                    put(bits == 8 ? value : (k % 2 ? value & 15 : value >> 4));
                x += count - seen;
            } else if (value == 0) {
                x = 0;
                ++y;
            } else if (value == 1) {
                break;
            } else if (value == 2) {
                if (i + 1 >= available)
                    break;
                x += pixels[i];
                y += pixels[i + 1];
                i += 2;
            } else {
                const qsizetype bytes = bits == 8 ? value : (value + 1) / 2;
                if (i + bytes > available)
                    break;
                for (int k = 0; k < value; ++k)
                    put(bits == 8 ? pixels[i + k] : (k % 2 ? pixels[i + k / 2] & 15 : pixels[i + k / 2] >> 4));
                i += (bytes + 1) / 2 * 2;
            }
        }
    } else {
        const qint64 stride = (width * bits + 31) / 32 * 4;
        if (stride * height > available)
            return -1;
        // Each colour's bits, shifted down and scaled to 0-255.
        int shifts[3] = {0, 0, 0};
        quint32 tops[3] = {0, 0, 0};
        for (int c = 0; c < 3; ++c) {
            while (masks[c] && !((masks[c] >> shifts[c]) & 1))
                ++shifts[c];
            tops[c] = masks[c] >> shifts[c];
        }
        quint32 transparency = 0;
        auto channel = [&](quint32 v, int c) {
            return tops[c] ? int(qint64((v & masks[c]) >> shifts[c]) * 255 / tops[c]) : 0;
        };
        for (qint64 y = 0; y < height && indexed; ++y) {
            const uchar* src = pixels + y * stride;
            uchar* out = indexRow(y);
            for (qint64 x = 0; x < width; ++x)
                out[x] = bits == 8 ? src[x] : bits == 4 ? (src[x >> 1] >> (x & 1 ? 0 : 4)) & 15 : (src[x >> 3] >> (7 - (x & 7))) & 1;
        }
        std::vector<QRgb> line(reduce > 1 ? size_t(width) : 0);
        std::vector<quint32> sums(reduce > 1 ? size_t(outWidth) * 4 : 0);
        for (qint64 y = 0; y < height && !indexed; ++y) {
            const uchar* src = pixels + y * stride;
            QRgb* out = reduce > 1 ? line.data() : row(y);
            switch (bits) {
            case 1:
                for (qint64 x = 0; x < width; ++x)
                    out[x] = table[(src[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                for (qint64 x = 0; x < width; ++x)
                    out[x] = table[(src[x >> 1] >> (x & 1 ? 0 : 4)) & 15];
                break;
            case 8:
                for (qint64 x = 0; x < width; ++x)
                    out[x] = table[src[x]];
                break;
            case 24:
                for (qint64 x = 0; x < width; ++x)
                    out[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
                break;
            default:
                for (qint64 x = 0; x < width; ++x) {
                    const quint32 v = bits == 16 ? u16(src + 2 * x) : u32(src + 4 * x);
                    out[x] = qRgba(channel(v, 0), channel(v, 1), channel(v, 2), fourthByte ? int(v >> 24) : 255);
                    transparency |= fourthByte ? v >> 24 : 0;
                }
                break;
            }
            if (reduce <= 1)
                continue;
            for (qint64 x = 0; x < width; ++x) {
                quint32* sum = &sums[size_t(x / reduce) * 4];
                sum[0] += quint32(qRed(line[size_t(x)]));
                sum[1] += quint32(qGreen(line[size_t(x)]));
                sum[2] += quint32(qBlue(line[size_t(x)]));
                sum[3] += quint32(qAlpha(line[size_t(x)]));
            }
            if ((y + 1) % reduce != 0 && y + 1 != height)
                continue;
            const qint64 rows = y % reduce + 1;
            QRgb* averaged = reinterpret_cast<QRgb*>(image.scanLine(int(topDown ? y / reduce : outHeight - 1 - y / reduce)));
            for (qint64 x = 0; x < outWidth; ++x) {
                quint32* sum = &sums[size_t(x) * 4];
                const quint32 count = quint32(rows * qMin<qint64>(reduce, width - x * reduce));
                averaged[x] = qRgba(int(sum[0] / count), int(sum[1] / count), int(sum[2] / count), int(sum[3] / count));
                sum[0] = sum[1] = sum[2] = sum[3] = 0;
            }
        }
        // Transparency drawn as the program that wrote it shows it; a fourth byte of nought
        // everywhere is an opaque bitmap, as older programs write it.
        if (fourthByte && transparency) {
            image.convertTo(QImage::Format_ARGB32_Premultiplied);
        } else if (fourthByte) {
            for (int y = 0; y < image.height(); ++y) {
                QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    line[x] |= 0xFF000000u;
            }
            image.reinterpretAsFormat(QImage::Format_RGB32);
        }
    }
    pixels_ += width * height;
    d_.work += double(width * height) * kDecodedPixelWork;

    // What the raster operation keeps: AND leaves what lies under white, OR what lies under
    // black; the other pixels are drawn.
    if (rop == kSrcAnd || rop == kSrcPaint || rop == kNotSrcCopy) {
        if (rop == kNotSrcCopy) {
            image.invertPixels();
        } else {
            image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QRgb key = rop == kSrcAnd ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            for (int y = 0; y < image.height(); ++y) {
                QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    if (line[x] == key)
                        line[x] = 0;
            }
        }
    }
    d_.images.push_back(image);
    return int(d_.images.size()) - 1;
}

void Parser::fill(const QRectF& rect, quint32 rop)
{
    if (rop == kDstKeep || rect.isEmpty())
        return;
    Op o = op(Op::Fill, true);
    o.pen = -1;
    o.rect = rect;
    o.bounds = rect;
    o.mix = Copy;
    o.index = 0;
    switch (rop) {
    case kBlackness: o.mix = Black; break;
    case kWhiteness: o.mix = White; break;
    case kDstInvert: o.mix = Invert; break;
    case kPatInvert: o.mix = Xor; break;
    default: break;
    }
    if (o.brush < 0 && o.mix == Copy)
        return;
    add(o);
}

// StretchDIBits, DIBStretchBlt and DIBBitBlt, and the bitmap records without a bitmap (a
// fill); false when the bitmap goes beyond the limit of pixels.
bool Parser::bitmap(const Params& r, int function)
{
    const quint32 rop = r.u32at(0);
    // Without a bitmap: the raster operation, the source, a spare word, the destination.
    if (r.words == (function >> 8) && (function == 0x0940 || function == 0x0B41 || function == 0x0922 || function == 0x0B23)) {
        const qsizetype n = r.words;
        const int w = r.s(n - 3), h = r.s(n - 4);
        fill(mapRect(r.s(n - 1), r.s(n - 2), r.s(n - 1) + w, r.s(n - 2) + h), rop);
        return true;
    }
    if (function == 0x0922 || function == 0x0B23)   // an old device-dependent bitmap
        return true;
    int srcH, srcW, srcY, srcX, dstH, dstW, dstY, dstX;
    qsizetype dibAt;
    bool paletteIndexes = false;
    if (function == 0x0F43) {   // STRETCHDIB
        if (!r.need(11))
            return true;
        paletteIndexes = r.u(2) == 1;
        srcH = r.s(3), srcW = r.s(4), srcY = r.s(5), srcX = r.s(6);
        dstH = r.s(7), dstW = r.s(8), dstY = r.s(9), dstX = r.s(10);
        dibAt = 11;
    } else if (function == 0x0B41) {   // DIBSTRETCHBLT
        if (!r.need(10))
            return true;
        srcH = r.s(2), srcW = r.s(3), srcY = r.s(4), srcX = r.s(5);
        dstH = r.s(6), dstW = r.s(7), dstY = r.s(8), dstX = r.s(9);
        dibAt = 10;
    } else {   // DIBBITBLT
        if (!r.need(8))
            return true;
        srcY = r.s(2), srcX = r.s(3);
        dstH = srcH = r.s(4);
        dstW = srcW = r.s(5);
        dstY = r.s(6), dstX = r.s(7);
        dibAt = 8;
    }
    if (rop == kDstKeep)
        return true;
    if (rop == kBlackness || rop == kWhiteness || rop == kDstInvert || rop == kPatCopy || rop == kPatInvert) {
        fill(mapRect(dstX, dstY, dstX + dstW, dstY + dstH), rop);
        return true;
    }
    // A bitmap far larger than the drawing shows it is decoded at about the size it is drawn
    // at (no less), once its frame, and so the drawing's pixels, are known.
    int reduce = 1;
    if (placeable_ || windowFrame_) {
        const double unit = Metafile::kDrawnSide / qMax(d_.frame.width(), d_.frame.height());   // at most, in pixels
        const QPointF a = map(dstX, dstY), b = map(dstX + dstW, dstY + dstH);
        const double across = qAbs(b.x() - a.x()) * unit, down = qAbs(b.y() - a.y()) * unit;
        if (across >= 1 && down >= 1 && std::isfinite(unit))
            reduce = int(qBound(1.0, std::floor(qMin(qAbs(srcW) / across, qAbs(srcH) / down)), 64.0));
    }
    bool refuse = false;
    const int image = decodeImage(r.at(dibAt), r.bytesFrom(dibAt), paletteIndexes, rop, refuse, reduce);
    if (refuse)
        return false;
    if (image < 0)
        return true;
    const QImage& img = d_.images[size_t(image)];
    // StretchDIBits counts a bottom-up bitmap's rows from its foot.
    const bool core = u32(r.at(dibAt)) == 12;
    const double height = core ? qAbs(s16(r.at(dibAt) + 6)) : qAbs(double(s32(r.at(dibAt) + 8)));
    const bool fromFoot = function == 0x0F43 && !core && s32(r.at(dibAt) + 8) > 0;
    QRectF source(srcX, fromFoot ? height - srcY - srcH : srcY, srcW, srcH);
    source = QRectF(source.topLeft() / reduce, source.size() / reduce);
    const bool flipX = source.width() < 0, flipY = source.height() < 0;
    source = source.normalized() & QRectF(img.rect());
    if (source.isEmpty())
        return true;
    // Only the part drawn is kept. A bitmap may be far wider or taller than its part (a row
    // of 250,000 pixels), and the painter's arithmetic overflows on a bitmap past 32,767
    // pixels when the drawing is turned or sheared; the part is at most 32,768 pixels each way
    // (its size is a 16-bit number) and is kept to 32,767.
    // The part is kept the way round it is drawn: the painter's stretching of a mirrored image
    // reads and writes outside it at some sizes (a flipped row drawn under a pixel high).
    const QRect part = source.toRect() & QRect(source.toRect().topLeft(), QSize(kMaxDrawnSide, kMaxDrawnSide));
    const QPointF a = map(dstX, dstY), b = map(dstX + dstW, dstY + dstH);
    const bool mirrorX = (b.x() < a.x()) != flipX, mirrorY = (b.y() < a.y()) != flipY;
    if (part != img.rect() || mirrorX || mirrorY)   // a bitmap drawn whole, as it is, is not copied
        d_.images[size_t(image)] = img.copy(part).mirrored(mirrorX, mirrorY);
    source = QRectF(QPointF(0, 0), part.size());
    Bitmap bm;
    bm.image = image;
    bm.source = source;
    Op o = op(Op::Bitmap, false);
    o.pen = -1;
    o.mix = rop == kSrcInvert ? Xor : Copy;
    o.rect = QRectF(a, b).normalized();
    o.bounds = o.rect;
    o.index = int(d_.bitmaps.size());
    if (o.rect.isEmpty())
        return true;
    d_.bitmaps.push_back(bm);
    add(o);
    return true;
}

bool Parser::clip(Clip c)
{
    if (int(d_.clips.size()) >= Metafile::kMaxClips)
        return false;
    c.parent = c.kind == Clip::Set ? -1 : s_.clip;
    if (c.kind == Clip::Set && !c.rect.isValid()) {
        s_.clip = -1;
        return true;
    }
    c.holes = (c.parent >= 0 ? d_.clips[size_t(c.parent)].holes : 0) + (c.kind == Clip::Exclude);
    if (c.holes > Metafile::kMaxClipHoles)
        return false;
    d_.clips.push_back(c);
    s_.clip = int(d_.clips.size()) - 1;
    return true;
}

// One record; false when the metafile is to be refused.
bool Parser::record(int function, const Params& r)
{
    switch (function) {
    // ---- State ----
    case 0x001E:   // SAVEDC
        if (int(saved_.size()) >= Metafile::kMaxSavedStates)
            return false;
        saved_.push_back(s_);
        break;
    case 0x0127: {   // RESTOREDC
        const int n = r.s(0);
        const qsizetype depth = qsizetype(saved_.size());
        const qsizetype to = n < 0 ? depth + n : n - 1;   // the entry restored
        if (n != 0 && to >= 0 && to < depth) {
            s_ = saved_[size_t(to)];
            saved_.resize(size_t(to));
        }
        break;
    }
    case 0x0102: s_.opaque = r.u(0) != 1; break;                       // SETBKMODE
    case 0x0201: s_.backColour = colour(r.u32at(0)); break;            // SETBKCOLOR
    case 0x0209: s_.textColour = colour(r.u32at(0)); break;            // SETTEXTCOLOR
    case 0x012E: s_.textAlign = r.u(0); break;                         // SETTEXTALIGN
    case 0x0106: s_.winding = r.u(0) == 2; break;                      // SETPOLYFILLMODE
    case 0x0104: s_.rop2 = r.u(0); break;                              // SETROP2
    case 0x0103:                                                       // SETMAPMODE
        if (r.u(0) >= MmText && r.u(0) <= MmAnisotropic)
            s_.mapMode = r.u(0);
        break;
    case 0x020B: s_.windowOrg = QPointF(r.s(1), r.s(0)); break;        // SETWINDOWORG
    case 0x020C: setWindowExt(QPointF(r.s(1), r.s(0))); break;         // SETWINDOWEXT
    case 0x020F: s_.windowOrg += QPointF(r.s(1), r.s(0)); break;       // OFFSETWINDOWORG
    case 0x0410:                                                       // SCALEWINDOWEXT
        if (r.s(0) && r.s(2))
            setWindowExt(QPointF(s_.windowExt.x() * r.s(3) / r.s(2), s_.windowExt.y() * r.s(1) / r.s(0)));
        break;
    case 0x020D: s_.viewportOrg = QPointF(r.s(1), r.s(0)); break;      // SETVIEWPORTORG
    case 0x0211: s_.viewportOrg += QPointF(r.s(1), r.s(0)); break;     // OFFSETVIEWPORTORG
    case 0x020E:                                                       // SETVIEWPORTEXT
        if (r.s(0) && r.s(1)) {
            s_.viewportExt = QPointF(r.s(1), r.s(0));
            viewportSet_ = true;
        }
        break;
    case 0x0412: {                                                     // SCALEVIEWPORTEXT
        const QPointF ext = r.s(0) && r.s(2) ? QPointF(s_.viewportExt.x() * r.s(3) / r.s(2), s_.viewportExt.y() * r.s(1) / r.s(0))
                                             : QPointF();
        if (sensible(ext))
            s_.viewportExt = ext;
        break;
    }
    case 0x0214: s_.position = QPointF(r.s(1), r.s(0)); break;         // MOVETO

    // ---- Objects ----
    case 0x02FA:   // CREATEPENINDIRECT
        createPen(r);
        return addObject({Object::PenObject, int(d_.pens.size()) - 1});
    case 0x02FC:   // CREATEBRUSHINDIRECT
        createBrush(r);
        return addObject({Object::BrushObject, int(d_.brushes.size()) - 1});
    case 0x0142:   // DIBCREATEPATTERNBRUSH
        return createPatternBrush(r) && addObject({Object::BrushObject, int(d_.brushes.size()) - 1});
    case 0x01F9:   // CREATEPATTERNBRUSH (an old bitmap): grey
        d_.brushes.push_back(Brush{Brush::Solid, qRgb(128, 128, 128), Qt::SolidPattern, -1});
        return addObject({Object::BrushObject, int(d_.brushes.size()) - 1});
    case 0x02FB:   // CREATEFONTINDIRECT
        createFont(r);
        return addObject({Object::FontObject, int(logFonts_.size()) - 1});
    case 0x00F7:   // CREATEPALETTE
        createPalette(r);
        return addObject({Object::PaletteObject, int(palettes_.size()) - 1});
    case 0x06FF:   // CREATEREGION
        createRegion(r);
        return addObject({Object::RegionObject, int(regions_.size()) - 1});
    case 0x012D:   // SELECTOBJECT
        return select(r.u(0));
    case 0x0234: {   // SELECTPALETTE
        const int slot = r.u(0);
        if (slot < int(table_.size()) && table_[size_t(slot)].kind == Object::PaletteObject)
            s_.palette = table_[size_t(slot)].index;
        break;
    }
    case 0x01F0: {   // DELETEOBJECT
        const int slot = r.u(0);
        if (slot < int(table_.size()) && table_[size_t(slot)].kind != Object::Empty) {
            table_[size_t(slot)] = Object{};
            freed_.push(slot);
        }
        break;
    }

    // ---- Clipping ----
    case 0x0416:   // INTERSECTCLIPRECT
    case 0x0415:   // EXCLUDECLIPRECT
        if (r.need(4)) {
            Clip c;
            c.kind = function == 0x0416 ? Clip::Intersect : Clip::Exclude;
            c.rect = rectAt(r, 0);
            return clip(c);
        }
        break;
    case 0x0220: {   // OFFSETCLIPRGN
        if (s_.clip < 0)
            break;
        Clip c;
        c.kind = Clip::Offset;
        const QPointF k = scale();
        c.rect = QRectF(QPointF(r.s(1) * k.x(), r.s(0) * k.y()), QSizeF(0, 0));
        return clip(c);
    }
    case 0x012C: {   // SELECTCLIPREGION
        const int slot = r.u(0);
        Clip c;
        c.kind = Clip::Set;
        if (slot < int(table_.size()) && table_[size_t(slot)].kind == Object::RegionObject)
            c.rect = regions_[size_t(table_[size_t(slot)].index)];
        return clip(c);
    }

    // ---- Lines and shapes ----
    case 0x0213: {   // LINETO
        Op o = op(Op::Line, false);
        o.a = map(s_.position.x(), s_.position.y());
        s_.position = QPointF(r.s(1), r.s(0));
        o.b = map(s_.position.x(), s_.position.y());
        o.bounds = QRectF(o.a, o.b).normalized();
        add(o);
        break;
    }
    case 0x0325: return poly(r, Op::Polyline);   // POLYLINE
    case 0x0324: return poly(r, Op::Polygon);    // POLYGON
    case 0x0538: return polyPolygon(r);          // POLYPOLYGON
    case 0x041B:                                 // RECTANGLE
    case 0x0418:                                 // ELLIPSE
        if (r.need(4)) {
            Op o = op(function == 0x041B ? Op::Rect : Op::Ellipse, true);
            o.rect = rectAt(r, 0);
            o.bounds = o.rect;
            add(o);
        }
        break;
    case 0x061C:   // ROUNDRECT
        if (r.need(6)) {
            Op o = op(Op::RoundRect, true);
            o.rect = rectAt(r, 2);
            const QPointF k = scale();
            o.a = QPointF(qAbs(r.s(1) * k.x()) / 2, qAbs(r.s(0) * k.y()) / 2);
            o.bounds = o.rect;
            add(o);
        }
        break;
    case 0x0817: arc(r, Op::Arc); break;     // ARC
    case 0x081A: arc(r, Op::Pie); break;     // PIE
    case 0x0830: arc(r, Op::Chord); break;   // CHORD
    case 0x041F:                             // SETPIXEL
        if (r.need(4)) {
            Op o = op(Op::Pixel, false);
            o.pen = -1;
            o.back = colour(r.u32at(0));
            o.a = mapPoint(r, 2);
            o.bounds = QRectF(o.a, QSizeF(0, 0));
            add(o);
        }
        break;
    case 0x061D:   // PATBLT
        if (r.need(6))
            fill(mapRect(r.s(5), r.s(4), r.s(5) + r.s(3), r.s(4) + r.s(2)), r.u32at(0));
        break;

    // ---- Text and bitmaps ----
    case 0x0521: return textOut(r, false);   // TEXTOUT
    case 0x0A32: return textOut(r, true);    // EXTTEXTOUT
    case 0x0F43:                             // STRETCHDIB
    case 0x0B41:                             // DIBSTRETCHBLT
    case 0x0940:                             // DIBBITBLT
    case 0x0922:                             // BITBLT
    case 0x0B23:                             // STRETCHBLT
        return bitmap(r, function);

    default:   // escapes, palettes' animation, regions' painting, ...: nothing to draw
        break;
    }
    return true;
}

bool Parser::run(const uchar* data, qsizetype size)
{
    qsizetype at = 0;
    if (placeableKey(data, size)) {
        placeable_ = true;
        const int left = s16(data + 6), top = s16(data + 8), right = s16(data + 10), bottom = s16(data + 12);
        const int inch = u16(data + 14);
        const int w = right - left, h = bottom - top;
        if (w > 0 && h > 0 && inch > 0) {
            const QSize pixels(int(qint64(w) * 96 / inch), int(qint64(h) * 96 / inch));
            if (pixels.width() > 0 && pixels.height() > 0 && pixels.width() <= 16 * kLargestSide &&
                pixels.height() <= 16 * kLargestSide)
                placeableSize_ = pixels;
            // Until the metafile sets a window, its frame is the window, a unit to a unit.
            inch_ = inch;
            s_.windowOrg = QPointF(left, top);
            s_.windowExt = QPointF(w, h);
            s_.viewportExt = QPointF(w, h);
            d_.frame = QRectF(0, 0, w, h);
        }
        at = 22;
    }
    if (!plainHeader(data + at, size - at))
        return false;
    const int objects = u16(data + at + 10);
    if (objects > Metafile::kMaxObjects)
        return false;
    table_.resize(size_t(objects));
    at += 18;

    d_.pens.push_back(Pen{});        // the pen and brush a metafile starts with
    d_.brushes.push_back(Brush{});
    int records = 0;
    while (at < size) {
        if (size - at < 6)
            return false;
        const quint32 words = u32(data + at);
        const int function = u16(data + at + 4);
        if (words < 3 || words > quint64(size - at) / 2)
            return false;
        if (function == 0)
            break;
        if (++records > Metafile::kMaxRecords)
            return false;
        d_.work += kRecordWork;
        if (!record(function, Params{data + at + 6, qsizetype(words) - 3}) || deadline_.passed())
            return false;
        at += qsizetype(words) * 2;
    }
    return decodes_ ? true : finish();
}

// The frame and size, and the clipping paths within the frame.
bool Parser::finish()
{
    QRectF frame = d_.frame;
    if (!windowFrame_ && !placeable_)
        frame = drawn_.any ? drawn_.rect() : QRectF();
    if (!drawn_.any && frame.isEmpty())
        return false;
    if (!(frame.width() > 0) && !(frame.height() > 0))
        return false;
    // A line's frame gets some breadth.
    const double least = qMax(frame.width(), frame.height()) / 100;
    if (frame.width() < least)
        frame.adjust(-least / 2, 0, least / 2, 0);
    if (frame.height() < least)
        frame.adjust(0, -least / 2, 0, least / 2);
    if (!std::isfinite(frame.width()) || !std::isfinite(frame.height()))
        return false;
    d_.frame = frame;
    QSizeF size = placeableSize_.isValid() ? QSizeF(placeableSize_) : frame.size() * (96.0 / inch_);
    const double longest = qMax(size.width(), size.height());
    if (longest > kLargestSide)
        size *= kLargestSide / longest;
    d_.size = QSize(qMax(1, qRound(size.width())), qMax(1, qRound(size.height())));

    // What may be seen of the device space: the frame, and beyond it where the picture's
    // own shape is wider or taller than the frame.
    const double s = qMin(d_.size.width() / frame.width(), d_.size.height() / frame.height());
    const QRectF seen = QRectF(frame.center() - QPointF(d_.size.width(), d_.size.height()) / (2 * s),
                               QSizeF(d_.size.width(), d_.size.height()) / s).adjusted(-1, -1, 1, 1);
    QPainterPath everything;
    everything.addRect(seen);
    d_.clipPaths.reserve(d_.clips.size());
    for (const Clip& c : d_.clips) {
        d_.work += kClipWork * (1 + c.holes) * (1 + c.holes);
        if (deadline_.passed(true))
            return false;
        const QPainterPath& parent = c.parent >= 0 ? d_.clipPaths[size_t(c.parent)] : everything;
        QPainterPath rect;
        rect.addRect(c.rect);
        switch (c.kind) {
        case Clip::Set:
        case Clip::Intersect:
            d_.clipPaths.push_back(parent.intersects(c.rect) ? parent.intersected(rect) : QPainterPath());
            break;
        case Clip::Exclude:
            d_.clipPaths.push_back(parent.intersects(c.rect) ? parent.subtracted(rect) : parent);
            break;
        case Clip::Offset:
            d_.clipPaths.push_back(parent.translated(c.rect.topLeft()));
            break;
        }
    }
    return true;
}

// ---- Playing --------------------------------------------------------------------------------

// Letter `i` of the text may reach `picture` (none: any picture), its laid-out units taken to
// device pixels by `toDevice`: a letter reaches no further than a font size each way from its
// cell.
bool letterShows(const Metafile::Data& d, const Text& t, int i, const QTransform& toDevice, const QRectF& picture)
{
    const double x = t.left + d.glyphX[size_t(t.first + i)];
    const QRectF cell(x - kFontUnits, t.baseline - t.ascent - kFontUnits, 3 * kFontUnits, t.ascent + t.descent + 2 * kFontUnits);
    return picture.isEmpty() || toDevice.mapRect(cell).intersects(picture);
}

class Player {
public:
    // `deadline`: the drawing stops when it passes (play() gives false). `hairline`: the
    // device pixels of a line of a pixel.
    Player(const Metafile::Data& d, QPainter& p, bool raster, double pixels, double hairline, Deadline& deadline)
        : d_(d), p_(p), raster_(raster), pixels_(pixels), hairline_(hairline), deadline_(deadline) {}
    // The work of drawing the list over `seen` (see work()), counted up to just past `most`.
    double count(const QRectF& seen, double most) const;
    bool play(const QRectF& seen);

private:
    // The pen draws a line of a pixel (narrower than one and a half).
    bool thin(const Pen& pen) const { return pen.width * pixels_ < 1.5 * hairline_; }
    // The painter traces the pen's line pixel by pixel (a line of at most a device pixel);
    // any other line is filled as the outline around it.
    bool traced(const Pen& pen) const { return thin(pen) && hairline_ <= 1; }
    QPen pen(int index, QRgb over, bool useOver) const;
    QBrush brush(int index) const;
    void lines(const Op& o, const QPointF* points, int count, const QRectF& seen);
    void layers(const Op& o, bool filled, const std::function<void(const QPen&, const QBrush&)>& layer) const;
    void shape(const Op& o, const std::function<void(QPainter&)>& draw);
    bool costly(const Op& o) const;
    bool beyond(const Op& o) const;
    bool bands(const Op& o) const;
    QPainterPath pathOf(const Op& o) const;
    void banded(const Op& o);
    void fillBands(const QList<QPolygonF>& polygons, Qt::FillRule rule, const QBrush& fill);
    void fillBand(const QList<QPolygonF>& polygons, int top, int bottom, Qt::FillRule rule);
    void draw(const Op& o);
    void text(const Op& o);
    void bitmap(const Op& o);
    void setClip(int clip);
    // The work of drawing an op, and of a line's segment a-b cut to the picture.
    double work(const Op& o, const QRectF& near) const;
    double lineWork(const Op& o, QPointF a, QPointF b) const;
    double edgeWork(const Op& o, const QRectF& near) const;
    bool late(bool often = false) { return deadline_.passed(often); }

    const Metafile::Data& d_;
    QPainter& p_;
    bool raster_;
    double pixels_;   // device pixels to a device unit of the metafile
    double hairline_;
    Deadline& deadline_;
    int clip_ = -1;
};

// A shape covering this many device pixels of the picture looks at the clock before it is
// drawn; smaller ones every so often.
constexpr double kLookedAtPixels = 65'536;
// The work a run of a long line may hold (device pixels its pen covers, counted along its
// segments, twice over for a dashed pen), and the segments it may hold.
constexpr double kRunWork = 500'000;
constexpr int kRunSegments = 64;
// The painter's filling with smoothed edges keeps the cells its edges pass through in a pool
// of a few hundred; a shape of more goes over all its edges again for each band of rows that
// fits in it, so its cost grows as the square of its cells. A shape whose edges pass through
// more cells than this is cut into bands of device rows, each filled on its own.
constexpr double kBandCells = 1'500;
// An edge through more cells than this is long: the painter goes over it whole for each of
// its bands of rows.
constexpr double kLongEdge = 48;
// The work of one cell of a shape's edges, and of a change of the clipping area for each
// device row it spans and each rectangle in it.
constexpr double kCellWork = 8;
// The work of making a shape anew as polygons cut into bands.
constexpr double kBandedWork = 100'000;
constexpr double kClipRowWork = 32;

// The segment a-b cut to `r`; false when it misses it.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = qMax(t0, t);
        else
            t1 = qMin(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF from = a;
    if (t1 < 1)
        b = from + QPointF(dx, dy) * t1;
    if (t0 > 0)
        a = from + QPointF(dx, dy) * t0;
    return true;
}

// The part of a closed polygon on one side of a line x = at or y = at (`vertical`: of x),
// `below`: the side of smaller values. Every point on that side is inside the part as often
// as it was inside the polygon, so a fill of either rule is the same there.
QPolygonF cutPolygon(const QPolygonF& in, double at, bool vertical, bool below)
{
    QPolygonF out;
    const qsizetype n = in.size();
    if (n < 2)
        return out;
    const auto value = [&](QPointF p) { return vertical ? p.x() : p.y(); };
    const auto inside = [&](QPointF p) { return below ? value(p) <= at : value(p) >= at; };
    out.reserve(n + 4);
    QPointF a = in[n - 1];
    bool aIn = inside(a);
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF b = in[i];
        const bool bIn = inside(b);
        if (aIn != bIn) {
            const double t = (at - value(a)) / (value(b) - value(a));
            const QPointF cut = a + (b - a) * t;
            out.append(vertical ? QPointF(at, cut.y()) : QPointF(cut.x(), at));
        }
        if (bIn)
            out.append(b);
        a = b;
        aIn = bIn;
    }
    return out.size() >= 3 ? out : QPolygonF();
}

// The cells a closed polygon's edges pass through (device pixels).
double cellsOf(const QPolygonF& polygon)
{
    double cells = 0;
    for (qsizetype i = 0, n = polygon.size(); i < n; ++i) {
        const QPointF d = polygon[i] - polygon[(i + n - 1) % n];
        cells += qAbs(d.x()) + qAbs(d.y());
    }
    return cells;
}

double Player::lineWork(const Op& o, QPointF a, QPointF b) const
{
    // The pixels the pen covers along the segment; a line the painter traces pixel by pixel
    // costs twice as much a pixel, ten times when it is dashed.
    const Pen& pen = d_.pens[size_t(o.pen)];
    const double width = thin(pen) ? hairline_ : pen.width * pixels_;   // device pixels
    const double dashed = !traced(pen) ? 1 : pen.style != PsSolid && pen.style != PsInsideFrame ? 10 : 2;
    return (QLineF(a, b).length() * pixels_ + width) * qMax(1.0, width) * dashed;
}

// The work of the cells a shape's edges (and the outline around a line that is filled) pass
// through within the picture, each row's cells counted again for each cell already in it
// (the painter keeps a row's cells in order, found one by one).
double Player::edgeWork(const Op& o, const QRectF& near) const
{
    if (o.kind != Op::Polyline && o.kind != Op::Polygon && o.kind != Op::Path)
        return 0;
    const Pen* pen = o.pen >= 0 && d_.pens[size_t(o.pen)].style != PsNull ? &d_.pens[size_t(o.pen)] : nullptr;
    const bool outlined = pen && !traced(*pen);
    const bool filled = o.kind != Op::Polyline && o.brush >= 0;
    if (!outlined && !filled)
        return 0;
    // The outline around a line runs along both its sides.
    const double sides = (filled ? 1 : 0) + (outlined ? 2 : 0);
    const double reach = (outlined ? (thin(*pen) ? hairline_ : pen->width * pixels_) / 2 : 0) + 1;   // device pixels
    const QRectF view = near.adjusted(-reach / pixels_, -reach / pixels_, reach / pixels_, reach / pixels_);
    const QRectF rowsOf = o.bounds.adjusted(-reach / pixels_, -reach / pixels_, reach / pixels_, reach / pixels_) & view;
    if (rowsOf.isEmpty())
        return 0;
    const double top = rowsOf.top();
    const int rows = qBound(1, int(std::ceil(rowsOf.height() * pixels_)) + 1, int(std::ceil(view.height() * pixels_)) + 1);
    std::vector<double> inRow(size_t(rows) + 1, 0.0);   // cells per row, as differences
    double cells = 0;
    const auto edge = [&](QPointF a, QPointF b) {
        if (!clipSegment(a, b, view))
            return;
        const double dx = qAbs(b.x() - a.x()) * pixels_, dy = qAbs(b.y() - a.y()) * pixels_;
        cells += (dx + dy + 1) * sides;
        const int from = int(qBound(0.0, std::floor((qMin(a.y(), b.y()) - top) * pixels_ - reach), double(rows - 1)));
        const int to = int(qBound(0.0, std::floor((qMax(a.y(), b.y()) - top) * pixels_ + reach), double(rows - 1)));
        const double perRow = (dx / qMax(1.0, dy) + 1) * sides;
        inRow[size_t(from)] += perRow;
        inRow[size_t(to) + 1] -= perRow;
    };
    if (o.kind == Op::Path) {
        const QPainterPath& path = d_.paths[size_t(o.index)];
        for (int i = 1; i < path.elementCount(); ++i)
            if (!path.elementAt(i).isMoveTo())
                edge(path.elementAt(i - 1), path.elementAt(i));
    } else {
        const QPointF* points = d_.points.data() + o.index;
        for (int i = 1; i < o.count; ++i)
            edge(points[i - 1], points[i]);
        if (o.kind == Op::Polygon && o.count > 2)
            edge(points[o.count - 1], points[0]);
    }
    // A row's cells are no more than the pixels the shape spans across it.
    const double width = qMin(near.width(), o.bounds.width() + 2 * reach / pixels_) * pixels_ + 2;
    double work = cells * kCellWork, c = 0;
    for (int y = 0; y < rows; ++y) {
        c += inRow[size_t(y)];
        const double here = qMax(0.0, c);
        work += here * qMin(here, width) / 4;
    }
    return work;
}

// In device pixels: those its fill covers in the picture, those its pen covers along its
// outline, the cells of its edges, and a few for it, each of its points and each of its
// letters.
double Player::work(const Op& o, const QRectF& near) const
{
    const Pen* pen = o.pen >= 0 && d_.pens[size_t(o.pen)].style != PsNull ? &d_.pens[size_t(o.pen)] : nullptr;
    const double reach = (pen ? pen->width : 0) + hairline_ / pixels_;
    const QRectF covered = o.bounds.adjusted(-reach, -reach, reach, reach) & near;
    if (covered.isEmpty())
        return 1 + (o.kind == Op::Polyline || o.kind == Op::Polygon ? o.count : 0);
    const double w = covered.width() * pixels_, h = covered.height() * pixels_;
    const bool filled = o.kind == Op::Fill || o.kind == Op::Bitmap || o.kind == Op::Pixel ||
                        (o.brush >= 0 && d_.brushes[size_t(o.brush)].kind != Brush::None);
    // A hatch or pattern costs more a pixel than a colour, and a hatch in the opaque mode is
    // filled twice.
    const Brush* b = o.brush >= 0 ? &d_.brushes[size_t(o.brush)] : nullptr;
    // A pattern not drawn pixel for pixel is scaled at every pixel.
    const double patternPixel = qMin(d_.frame.width() / d_.size.width(), d_.frame.height() / d_.size.height()) * pixels_;
    const double pattern = qAbs(patternPixel - 1) < 0.01 ? 4 : 16;
    const double perPixel = !b || o.kind == Op::Bitmap ? 1 : b->kind == Brush::Pattern ? pattern : b->kind == Brush::Hatch ? (o.opaque ? 3 : 2) : 1;
    double work = 64 + (filled ? w * h * perPixel : 0) + edgeWork(o, near);
    const auto outline = [&](const QPointF* points, int count, bool closed) {
        if (!pen || count < 2)
            return;
        const double penReach = (thin(*pen) ? hairline_ / pixels_ : pen->width) + 2 * hairline_ / pixels_;
        const QRectF view = near.adjusted(-penReach, -penReach, penReach, penReach);
        for (int i = 1; i < count + int(closed); ++i) {
            QPointF a = points[i - 1], b = points[i % count];
            if (clipSegment(a, b, view))
                work += lineWork(o, a, b);
        }
    };
    switch (o.kind) {
    case Op::Line: {
        const QPointF ends[] = {o.a, o.b};
        outline(ends, 2, false);
        break;
    }
    case Op::Polyline:
    case Op::Polygon:
        work += 16.0 * o.count;
        outline(d_.points.data() + o.index, o.count, o.kind == Op::Polygon);
        break;
    case Op::Text: {
        // The letters that reach the picture (text() leaves the others out).
        const Text& t = d_.texts[size_t(o.index)];
        const double letter = t.scale * (t.ascent + t.descent) * pixels_;
        const QTransform toDevice = textTransform(t) * p_.deviceTransform();
        const QRectF picture = p_.device() ? QRectF(0, 0, p_.device()->width(), p_.device()->height()) : QRectF();
        int shown = 0;
        for (int i = 0; i < t.count; ++i)
            shown += letterShows(d_, t, i, toDevice, picture);
        work += shown * (256 + 4 * qMin(w * h, letter * letter));
        break;
    }
    case Op::Path:
        work += 16.0 * d_.paths[size_t(o.index)].elementCount();
        [[fallthrough]];
    default:
        if (pen)
            work += 2 * (w + h) * qMax(1.0, thin(*pen) ? hairline_ : pen->width * pixels_);
        break;
    }
    // A shape cut into bands is made anew as polygons first; one reaching far beyond the
    // picture is cut to it from all its curves and edges.
    if (bands(o))
        work = (beyond(o) ? work * 3 : work) + kBandedWork;
    return work;
}

double Player::count(const QRectF& seen, double most) const
{
    const double margin = 2 * hairline_ / pixels_;
    const QRectF near = seen.adjusted(-margin, -margin, margin, margin);
    double all = 0;
    int clip = -1;
    for (const Op& o : d_.ops) {
        all += work(o, near);
        // A change of the clipping area: the painter makes the area anew, row by row.
        if (o.clip != clip && o.clip >= 0) {
            const Clip& c = d_.clips[size_t(o.clip)];
            all += (near.height() * pixels_) * (1 + c.holes) * kClipRowWork;
        }
        clip = o.clip;
        if (all > most)
            break;
    }
    return all;
}

// A line or polyline traced by the painter: one that would be long to draw whole (many
// points, or long in a dashed pen) is cut to the picture and drawn a run of segments at a
// time, looking at the clock between runs; each run after the first starts with the last
// segment of the one before, so that the join there is drawn too. A line filled as its
// outline is drawn as a shape.
void Player::lines(const Op& o, const QPointF* points, int count, const QRectF& seen)
{
    const auto whole = [&] { shape(o, [&](QPainter& q) { q.drawPolyline(points, count); }); };
    if (count < 2 || o.pen < 0) {
        whole();
        return;
    }
    const Pen& pen = d_.pens[size_t(o.pen)];
    if (!traced(pen)) {
        whole();
        return;
    }
    const double reach = hairline_ / pixels_ + 2 * hairline_ / pixels_;
    const QRectF view = seen.adjusted(-reach, -reach, reach, reach);
    const auto workOf = [&](QPointF a, QPointF b) { return lineWork(o, a, b); };
    double all = 0;
    for (int i = 1; i < count && all <= kRunWork; ++i) {
        QPointF a = points[i - 1], b = points[i];
        if (clipSegment(a, b, view))
            all += workOf(a, b);
    }
    if (count <= kRunSegments && all <= kRunWork) {
        whole();
        return;
    }
    const bool again = o.mix == Copy || o.mix == Black || o.mix == White;   // a segment drawn twice looks the same
    std::vector<QPointF> run;
    double work = 0;
    const auto draw = [&] {
        if (run.size() >= 2)
            shape(o, [&](QPainter& q) { q.drawPolyline(run.data(), int(run.size())); });
        run.clear();
        work = 0;
    };
    for (int i = 1; i < count; ++i) {
        QPointF a = points[i - 1], b = points[i];
        bool drawn = false;
        if (!clipSegment(a, b, view)) {
            drawn = run.size() >= 2;
            draw();
        } else {
            if (!run.empty() && run.back() != a) {
                drawn = run.size() >= 2;
                draw();
            }
            if (run.empty())
                run.push_back(a);
            run.push_back(b);
            work += workOf(a, b);
            if (work >= kRunWork || int(run.size()) > kRunSegments) {
                draw();
                drawn = true;
                if (again)
                    run = {a, b};
            }
        }
        if (late(drawn))
            return;
    }
    draw();
}

QPen Player::pen(int index, QRgb over, bool useOver) const
{
    if (index < 0)
        return Qt::NoPen;
    const Pen& pen = d_.pens[size_t(index)];
    QPen q(QColor(useOver ? over : pen.colour));
    // At least a pixel wide, as the system draws every line; dashes on such lines only.
    if (thin(pen)) {
        q.setWidthF(hairline_ > 1 ? hairline_ : 0);
        q.setCosmetic(true);
        static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine,
                                              Qt::NoPen, Qt::SolidLine};
        q.setStyle(styles[pen.style]);
        q.setCapStyle(Qt::FlatCap);
    } else {
        q.setWidthF(pen.width);
        q.setCapStyle(pen.cap);
        q.setJoinStyle(pen.join);
    }
    return q;
}

QBrush Player::brush(int index) const
{
    if (index < 0)
        return Qt::NoBrush;
    const Brush& b = d_.brushes[size_t(index)];
    switch (b.kind) {
    case Brush::None: return Qt::NoBrush;
    case Brush::Solid: return QColor(b.colour);
    case Brush::Hatch: return QBrush(QColor(b.colour), b.hatch);
    case Brush::Pattern: {
        // A pattern's pixels are the picture's pixels at its own size.
        QBrush brush(d_.images[size_t(b.image)]);
        const double k = qMin(d_.frame.width() / d_.size.width(), d_.frame.height() / d_.size.height());
        brush.setTransform(QTransform::fromScale(k, k));
        return brush;
    }
    }
    return Qt::NoBrush;
}

// The op's pen and brush, each given to `layer` as shape() and banded() draw them: in the
// opaque background mode first the gaps of a hatch or a dashed line in the background
// colour, then the pen and brush themselves. `filled`: the op has a brush.
void Player::layers(const Op& o, bool filled, const std::function<void(const QPen&, const QBrush&)>& layer) const
{
    const bool hatch = filled && o.brush >= 0 && d_.brushes[size_t(o.brush)].kind == Brush::Hatch;
    const QPen line = pen(o.pen, o.mix == Black ? qRgb(0, 0, 0) : qRgb(255, 255, 255), o.mix == Black || o.mix == White);
    QBrush fill = filled ? brush(o.brush) : QBrush();
    if (o.mix == Black || o.mix == White)
        fill = fill.style() == Qt::NoBrush ? fill : QBrush(o.mix == Black ? Qt::black : Qt::white);
    if (o.opaque && o.mix == Copy) {
        const bool dashed = line.style() != Qt::SolidLine && line.style() != Qt::NoPen;
        if (hatch || dashed) {
            QPen gaps = line;
            gaps.setStyle(dashed ? Qt::SolidLine : Qt::NoPen);
            gaps.setColor(QColor(o.back));
            layer(gaps, hatch ? QBrush(QColor(o.back)) : QBrush());
        }
    }
    layer(line, fill);
}

// A shape drawn by `draw` with the op's pen and brush.
void Player::shape(const Op& o, const std::function<void(QPainter&)>& draw)
{
    layers(o, true, [&](const QPen& line, const QBrush& fill) {
        p_.setPen(line);
        p_.setBrush(fill);
        draw(p_);
    });
}

// The shape's long edges (and the outline around its line, when that is filled) pass
// through more cells than the painter fills cheaply in one go.
bool Player::costly(const Op& o) const
{
    const QTransform m = p_.deviceTransform();
    const double scale = std::sqrt(qAbs(m.determinant()));
    // Short edges are gone over again only in the bands they reach.
    const auto longEdge = [](double cells) { return cells > kLongEdge ? cells : 0.0; };
    double cells = 0;
    const auto add = [&](const QPointF* points, int count, bool closed) {
        for (int i = 1; i < count + int(closed) && cells <= kBandCells; ++i) {
            const QPointF d = points[i % count] - points[i - 1];
            cells += longEdge((qAbs(d.x()) + qAbs(d.y())) * scale);
        }
    };
    if (o.kind == Op::Path) {
        const QPainterPath& path = d_.paths[size_t(o.index)];
        for (int i = 1; i < path.elementCount() && cells <= kBandCells; ++i)
            if (!path.elementAt(i).isMoveTo())
                cells += longEdge((qAbs(path.elementAt(i).x - path.elementAt(i - 1).x) + qAbs(path.elementAt(i).y - path.elementAt(i - 1).y)) * scale);
    } else if (o.kind == Op::Line) {
        const QPointF ends[] = {o.a, o.b};
        add(ends, 2, false);
    } else {
        add(d_.points.data() + o.index, o.count, o.kind == Op::Polygon);
    }
    return cells > kBandCells;
}

// The op's shape as a path, in the metafile's device units.
QPainterPath Player::pathOf(const Op& o) const
{
    QPainterPath path;
    switch (o.kind) {
    case Op::Path: return d_.paths[size_t(o.index)];
    case Op::Line:
        path.moveTo(o.a);
        path.lineTo(o.b);
        break;
    case Op::Polyline:
    case Op::Polygon:
        path.addPolygon(QPolygonF(QList<QPointF>(d_.points.begin() + o.index, d_.points.begin() + o.index + o.count)));
        if (o.kind == Op::Polygon)
            path.closeSubpath();
        break;
    case Op::Rect: path.addRect(o.rect); break;
    case Op::RoundRect: path.addRoundedRect(o.rect, o.a.x(), o.a.y()); break;
    case Op::Ellipse: path.addEllipse(o.rect); break;
    case Op::Arc:
    case Op::Pie:
    case Op::Chord:
        if (o.kind == Op::Pie)
            path.moveTo(o.rect.center());
        else
            path.arcMoveTo(o.rect, o.a.x());
        path.arcTo(o.rect, o.a.x(), o.a.y());
        if (o.kind != Op::Arc)
            path.closeSubpath();
        break;
    default: break;
    }
    return path;
}

// The op reaches far beyond the picture: the painter would go along all of its edges, seen
// or not.
bool Player::beyond(const Op& o) const
{
    const QPaintDevice* device = p_.device();
    if (!device)
        return false;
    const double reach = o.pen >= 0 ? d_.pens[size_t(o.pen)].width : 0;
    const QRectF picture(0, 0, device->width(), device->height());
    const QRectF around = picture.adjusted(-picture.width(), -picture.height(), picture.width(), picture.height());
    return !around.contains(p_.deviceTransform().mapRect(o.bounds.adjusted(-reach, -reach, reach, reach)));
}

// The op is drawn by banded(): a costly shape, or one far beyond the picture, or such a line
// in a pen the painter does not trace.
bool Player::bands(const Op& o) const
{
    switch (o.kind) {
    case Op::Line:
    case Op::Polyline:
        return o.pen >= 0 && !traced(d_.pens[size_t(o.pen)]) && (costly(o) || beyond(o));
    case Op::Polygon:
    case Op::Path:
        return costly(o) || beyond(o);
    case Op::Rect:
    case Op::RoundRect:
    case Op::Ellipse:
    case Op::Arc:
    case Op::Pie:
    case Op::Chord:
        return beyond(o);
    default:
        return false;
    }
}

// A costly shape, line or polyline drawn as shape() draws it, filled a band of device rows at
// a time: its fill and the outline around its line (made here), each cut to the picture and
// then into bands that each pass through few cells, filled one by one.
void Player::banded(const Op& o)
{
    const QTransform m = p_.deviceTransform();
    const QPainterPath path = pathOf(o);
    const Qt::FillRule rule = o.kind == Op::Path ? path.fillRule() : o.winding ? Qt::WindingFill : Qt::OddEvenFill;
    const bool filled = o.kind != Op::Line && o.kind != Op::Polyline && o.kind != Op::Arc;
    const auto layer = [&](const QPen& line, const QBrush& fill) {
        if (filled && fill.style() != Qt::NoBrush) {
            QBrush inDevice = fill;
            inDevice.setTransform(fill.transform() * m);
            fillBands(m.map(path).toSubpathPolygons(), rule, inDevice);
        }
        if (line.style() == Qt::NoPen || late())
            return;
        QPainterPathStroker stroker(line);
        stroker.setWidth(line.widthF());
        // A cosmetic pen's width is in device pixels.
        const QPainterPath outline = line.isCosmetic() ? stroker.createStroke(m.map(path)) : m.map(stroker.createStroke(path));
        fillBands(outline.toSubpathPolygons(), Qt::WindingFill, QBrush(line.color()));
    };
    layers(o, filled, layer);
}

// Fills the polygons (device pixels) by `rule` with `fill`, cut to the picture and then into
// bands of whole rows.
void Player::fillBands(const QList<QPolygonF>& polygons, Qt::FillRule rule, const QBrush& fill)
{
    const QPaintDevice* device = p_.device();
    if (!device)
        return;
    const double width = device->width(), height = device->height();
    QList<QPolygonF> cut;
    QRectF box;
    for (QPolygonF polygon : polygons) {
        polygon = cutPolygon(polygon, -2, true, false);
        polygon = cutPolygon(polygon, width + 2, true, true);
        polygon = cutPolygon(polygon, 0, false, false);
        polygon = cutPolygon(polygon, height, false, true);
        if (!polygon.isEmpty()) {
            box |= polygon.boundingRect();
            cut.append(std::move(polygon));
        }
    }
    if (cut.isEmpty())
        return;
    p_.save();
    p_.resetTransform();
    p_.setPen(Qt::NoPen);
    p_.setBrush(fill);
    fillBand(cut, qMax(0, int(std::floor(box.top()))), qMin(int(height), int(std::ceil(box.bottom()))), rule);
    p_.restore();
}

void Player::fillBand(const QList<QPolygonF>& polygons, int top, int bottom, Qt::FillRule rule)
{
    double cells = 0;
    for (const QPolygonF& polygon : polygons)
        cells += cellsOf(polygon);
    if (cells <= kBandCells || bottom - top <= 2) {
        if (late(true))
            return;
        QPainterPath path;
        path.setFillRule(rule);
        for (const QPolygonF& polygon : polygons)
            path.addPolygon(polygon);
        p_.drawPath(path);
        return;
    }
    const int middle = top + (bottom - top) / 2;
    for (const bool upper : {true, false}) {
        QList<QPolygonF> half;
        for (const QPolygonF& polygon : polygons)
            if (QPolygonF part = cutPolygon(polygon, middle, false, upper); !part.isEmpty())
                half.append(std::move(part));
        if (!half.isEmpty())
            fillBand(half, upper ? top : middle, upper ? middle : bottom, rule);
    }
}

void Player::text(const Op& o)
{
    const Text& t = d_.texts[size_t(o.index)];
    p_.save();
    if (t.clipToBox)
        p_.setClipRect(t.box, Qt::IntersectClip);
    p_.setTransform(textTransform(t), true);
    if (o.opaque)
        p_.fillRect(QRectF(t.left, t.baseline - t.ascent, t.width, t.ascent + t.descent), QColor(o.back));
    if (t.count > 0) {
        // The letters go a few at a time (a large one is filled as a shape), those
        // that cannot reach the picture left out; the lines under and through the text are
        // drawn with the last of them, along all of it.
        constexpr int step = 4;
        const QRawFont font = rawFont(d_.fonts[size_t(t.font)]);
        p_.setPen(QColor(t.colour));
        const QTransform toDevice = p_.combinedTransform();
        const QRectF picture = p_.device() ? QRectF(0, 0, p_.device()->width(), p_.device()->height()) : QRectF();
        const auto shows = [&](int i) { return letterShows(d_, t, i, toDevice, picture); };
        for (int from = 0; from < t.count && !late(true);) {
            QList<quint32> glyphs;
            QList<QPointF> positions;
            for (; from < t.count && glyphs.size() < step; ++from) {
                if (!shows(from))
                    continue;
                glyphs.append(d_.glyphs[size_t(t.first + from)]);
                positions.append(QPointF(t.left + d_.glyphX[size_t(t.first + from)], t.baseline));
            }
            if (glyphs.isEmpty())
                break;
            QGlyphRun run;
            run.setRawFont(font);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            p_.drawGlyphRun(QPointF(0, 0), run);
        }
        // Drawn a few letters at a time, the text gets its lines once, along all of it.
        if (t.underline || t.strikeOut) {
            const double thickness = qMax(1.0, font.lineThickness());
            if (t.underline)
                p_.fillRect(QRectF(t.left, t.baseline + font.underlinePosition() - thickness / 2, t.width, thickness), QColor(t.colour));
            if (t.strikeOut)
                p_.fillRect(QRectF(t.left, t.baseline - font.ascent() / 3 - thickness / 2, t.width, thickness), QColor(t.colour));
        }
    }
    p_.restore();
}

void Player::bitmap(const Op& o)
{
    const Bitmap& b = d_.bitmaps[size_t(o.index)];
    if (o.mix == Xor && !raster_)
        return;
    p_.save();
    if (o.mix == Xor)
        p_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // On paper its pixels go as they are: a lossy copy would blend a small bitmap's colours.
    if (!raster_)
        p_.setRenderHint(QPainter::LosslessImageRendering);
    // Smoothed when it is shrunk; enlarged, its pixels stay sharp, as the system draws them.
    p_.setRenderHint(QPainter::SmoothPixmapTransform, o.rect.width() * pixels_ < b.source.width());
    p_.drawImage(o.rect, d_.images[size_t(b.image)], b.source);
    p_.restore();
}

void Player::setClip(int clip)
{
    if (clip == clip_)
        return;
    if (clip_ >= 0)
        p_.restore();
    clip_ = clip;
    if (clip_ >= 0) {
        p_.save();
        p_.setClipPath(d_.clipPaths[size_t(clip_)], Qt::IntersectClip);
    }
}

bool Player::play(const QRectF& seen)
{
    // A line of a pixel reaches half a pixel beyond its shape.
    const double margin = 2 * hairline_ / pixels_;
    const QRectF near = seen.adjusted(-margin, -margin, margin, margin);
    for (const Op& o : d_.ops) {
        const double reach = (o.pen >= 0 ? d_.pens[size_t(o.pen)].width : 0) + hairline_ / pixels_;
        const QRectF reached = o.bounds.adjusted(-reach, -reach, reach, reach);
        // A shape over many pixels (or of many points) looks at the time before it is drawn.
        const QRectF covered = reached & near;
        const double pixels = covered.width() * covered.height() * pixels_ * pixels_;
        if (late(o.count > kRunSegments || !(pixels < kLookedAtPixels)))
            break;
        if (!reached.intersects(near))
            continue;
        if (o.mix != Copy && o.mix != Black && o.mix != White && !raster_ && o.kind != Op::Bitmap)
            continue;   // a drawing mode of the screen only
        setClip(o.clip);
        const bool composed = raster_ && (o.mix == Invert || o.mix == Xor || o.mix == And || o.mix == Or) && o.kind != Op::Bitmap;
        if (composed) {
            static const QPainter::CompositionMode modes[] = {
                QPainter::CompositionMode_SourceOver, QPainter::CompositionMode_SourceOver, QPainter::CompositionMode_SourceOver,
                QPainter::RasterOp_NotDestination,    QPainter::RasterOp_SourceXorDestination,
                QPainter::RasterOp_SourceAndDestination, QPainter::RasterOp_SourceOrDestination};
            p_.setCompositionMode(modes[o.mix]);
        }
        const bool listed = o.kind == Op::Polyline || o.kind == Op::Polygon;
        const QPointF* points = listed ? d_.points.data() + o.index : nullptr;
        if (bands(o)) {
            banded(o);
        } else {
            switch (o.kind) {
            case Op::Line: {
                const QPointF ends[] = {o.a, o.b};
                lines(o, ends, 2, near);
                break;
            }
            case Op::Polyline:
                lines(o, points, o.count, near);
                break;
            case Op::Polygon:
                shape(o, [&](QPainter& q) { q.drawPolygon(points, o.count, o.winding ? Qt::WindingFill : Qt::OddEvenFill); });
                break;
            case Op::Path:
                shape(o, [&](QPainter& q) { q.drawPath(d_.paths[size_t(o.index)]); });
                break;
            case Op::Rect:
                shape(o, [&](QPainter& q) { q.drawRect(o.rect); });
                break;
            case Op::RoundRect:
                shape(o, [&](QPainter& q) { q.drawRoundedRect(o.rect, o.a.x(), o.a.y()); });
                break;
            case Op::Ellipse:
                shape(o, [&](QPainter& q) { q.drawEllipse(o.rect); });
                break;
            case Op::Arc:
            case Op::Pie:
            case Op::Chord: {
                const QPainterPath path = pathOf(o);
                shape(o, [&](QPainter& q) { q.drawPath(path); });
                break;
            }
            default:
                draw(o);
                break;
            }
        }
        if (composed)
            p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    setClip(-1);
    return !late(true);
}

// Fills, pixels, texts and bitmaps.
void Player::draw(const Op& o)
{
    switch (o.kind) {
    case Op::Fill: {
        QBrush fill = o.index < 0 ? QBrush(QColor(o.back)) : brush(o.brush);
        if (o.mix == Black || o.mix == White)
            fill = QBrush(o.mix == Black ? Qt::black : Qt::white);
        else if (o.mix == Invert)
            fill = QBrush(Qt::white);
        p_.fillRect(o.rect, fill);
        break;
    }
    case Op::Pixel:
        p_.fillRect(QRectF(o.a, QSizeF(hairline_, hairline_) / pixels_), QColor(o.back));
        break;
    case Op::Text:
        text(o);
        break;
    case Op::Bitmap:
        bitmap(o);
        break;
    default:
        break;
    }
}

} // namespace

// ---- Metafile -------------------------------------------------------------------------------

bool Metafile::recognise(const QByteArray& data)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    return placeableKey(p, data.size()) || plainHeader(p, data.size());
}

namespace {

// Draws the list over `target`, a line of a pixel `hairline` device pixels wide; false when
// the work of reading and drawing it (added to `work`) passes Metafile::kMaxWork, when
// nothing is drawn, or when `deadline` passed before it was all drawn. `countOnly`: counts
// the work, drawing nothing.
bool drawList(const Metafile::Data& d, QPainter& p, const QRectF& target, double hairline, Deadline& deadline,
              double& work, bool countOnly = false)
{
    if (target.isEmpty() || d.frame.isEmpty())
        return true;
    // The frame in the middle of the picture's own size, keeping its shape; that size
    // stretched over the target.
    const double w = d.size.width(), h = d.size.height();
    const double s = qMin(w / d.frame.width(), h / d.frame.height());
    QTransform toTarget;
    toTarget.translate(target.x(), target.y());
    toTarget.scale(target.width() / w, target.height() / h);
    toTarget.translate((w - d.frame.width() * s) / 2, (h - d.frame.height() * s) / 2);
    toTarget.scale(s, s);
    toTarget.translate(-d.frame.x(), -d.frame.y());

    p.save();
    p.setClipRect(target, Qt::IntersectClip);
    p.setTransform(toTarget, true);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The device's own pixels to a unit (a high-density screen's ratio included).
    const QTransform device = p.combinedTransform();
    const double pixels = std::sqrt(qAbs(device.determinant()));
    const bool raster = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster;
    bool drawn = true;
    if (pixels > 0 && std::isfinite(pixels)) {
        Player player(d, p, raster, pixels, hairline, deadline);
        const QRectF seen = toTarget.inverted().mapRect(target);
        work += player.count(seen, double(Metafile::kMaxWork) - work);
        drawn = work <= double(Metafile::kMaxWork) && (countOnly || player.play(seen));
    }
    p.restore();
    return drawn;
}

// Reads and draws the file on the calling thread; `work` (when given) gets the work counted
// and nothing is drawn.
std::shared_ptr<const Metafile> readHere(const QByteArray& data, QImage* drawn, double* work = nullptr)
{
    if (data.size() > Metafile::kMaxFileBytes || !Metafile::recognise(data))
        return {};
    Deadline deadline;
    auto d = std::make_unique<Metafile::Data>();
    if (!Parser(*d, deadline).run(reinterpret_cast<const uchar*>(data.constData()), data.size()))
        return {};
    // Drawn once, in the work and time left, at the size every screen and sheet shows it from.
    QImage image(Metafile::drawnSize(d->size), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    const double hairline = qBound(1.0, double(qMax(image.width(), image.height())) / qMax(d->size.width(), d->size.height()), 8.0);
    double counted = d->work;
    {
        QPainter p(&image);
        const bool done = drawList(*d, p, QRectF(image.rect()), hairline, deadline, counted, work);
        if (work)
            *work = counted;
        if (!done)
            return {};
    }
    if (drawn)
        *drawn = std::move(image);
    return std::make_shared<const Metafile>(d->size);
}

} // namespace

// Read and drawn on a thread of Qt's shared pool. The painter spreads a large fill, and the
// scaling or converting of a large image, over the threads of that pool unless it runs on
// one of them itself: elsewhere that work would go on threads whose processor time the
// deadline does not see, and wait behind every other file being read.
std::shared_ptr<const Metafile> Metafile::read(const QByteArray& data, QImage* drawn)
{
    std::shared_ptr<const Metafile> read;
    runOnPool([&] { read = readHere(data, drawn); });
    return read;
}

QSize Metafile::drawnSize(QSize own)
{
    if (own.isEmpty())
        return {};
    const double k = double(kDrawnSide) / qMax(own.width(), own.height());
    return QSize(qBound(1, qRound(own.width() * k), kDrawnSide), qBound(1, qRound(own.height() * k), kDrawnSide));
}

qint64 Metafile::readingBytes(const QByteArray& data)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype size = data.size();
    qint64 pixels = 0, bytes = 0;
    qsizetype at = placeableKey(p, size) ? 22 : 0, bitmapsEnd = 0;
    if (plainHeader(p + at, size - at)) {
        at += 18;
        // The records that carry a bitmap, and where its header starts among their words.
        while (at + 6 <= size && pixels < kMaxBitmapPixels) {
            const quint32 words = u32(p + at);
            const int function = u16(p + at + 4);
            if (words < 3 || words > quint64(size - at) / 2 || function == 0)
                break;
            const int header = function == 0x0F43 ? 11 : function == 0x0B41 ? 10 : function == 0x0940 ? 8 : function == 0x0142 ? 2 : -1;
            const qsizetype dib = at + 6 + 2 * qsizetype(header);
            if (header >= 0 && dib + 12 <= at + qsizetype(words) * 2) {
                bitmapsEnd = at + qsizetype(words) * 2;
                const bool core = u32(p + dib) == 12;
                const qint64 w = core ? u16(p + dib + 4) : s32(p + dib + 4), h = core ? s16(p + dib + 6) : s32(p + dib + 8);
                const qsizetype bitsAt = dib + (core ? 10 : 14);
                const int bits = bitsAt + 2 <= at + qsizetype(words) * 2 ? u16(p + bitsAt) : 32;
                // A bitmap of a palette drawn as it is keeps a byte a pixel (decodeImage).
                const int perPixel = bits <= 8 && function != 0x0142 && u32(p + at + 6) == kSrcCopy ? 1 : 4;
                if (w > 0 && h != 0) {
                    const qint64 n = qMin<qint64>(w * qAbs(h), kMaxBitmapPixels - qMin(pixels, kMaxBitmapPixels));
                    pixels += n;
                    bytes += n * perPixel;
                }
            }
            at += qsizetype(words) * 2;
        }
    }
    // A bitmap larger than the drawing may decode at about the size it is drawn at: what its
    // records decode to, counted by reading the records up to the last bitmap's (on the pool,
    // as the reading itself runs).
    const qint64 drawing = qint64(kDrawnSide) * kDrawnSide * 4;
    if (bytes > drawing) {
        runOnPool([&] {
            Deadline deadline;
            Metafile::Data d;
            qint64 decoded = 0;
            Parser parser(d, deadline);
            parser.countDecodes(&decoded);
            if (parser.run(p, bitmapsEnd))
                bytes = decoded;
        });
    }
    // Each bitmap decoded, and the part of it drawn copied; the drawing.
    return bytes * 2 + drawing;
}

qint64 Metafile::work(const QByteArray& data)
{
    double counted = -1;
    const bool read = readHere(data, nullptr, &counted) != nullptr;
    return read || counted > double(kMaxWork) ? qint64(std::min(counted, 1e18)) : -1;
}

void Metafile::setClock(std::function<qint64()> nowNs) { clockHook() = std::move(nowNs); }

qint64 Metafile::processorTime()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}


} // namespace rt
