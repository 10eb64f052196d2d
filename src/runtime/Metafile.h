#pragma once
// Windows metafiles, placeable or plain: read once into a list of what they draw (every
// number checked), then drawn onto any painter at any size. On a printer the lines, shapes
// and texts stay lines, shapes and texts.
//
// What reading and drawing a file may cost is bounded twice over. The limits below bound
// what a file may hold. Time bounds what drawing it takes: a file is drawn once at its
// largest own size (1024 pixels on its longer side) as it is read, and the processor time of
// the thread that reads it, spent on reading and on that drawing together, is looked at
// between records, between the shapes drawn, between the strips of rows (or tiles of a
// strip) that a costly shape is filled in and between the letters of a text. A file that
// passes kMaxReadTime is refused, like a damaged one, and is never shown. Being processor
// time, it does not grow when the machine is busy with other work. The slowest of the 210
// largest drawings of a clip art collection made into metafiles is read and drawn in 0.1-0.3 s
// of it, busy machine or not; a file refused is given up after about 0.8 s.
#include <QByteArray>
#include <QRectF>
#include <QSize>

#include <functional>
#include <memory>

class QImage;
class QPainter;

namespace rt {

class Metafile {
public:
    // What one metafile may hold: far above any real picture. A file beyond any of these is
    // refused as it is read.
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
    static constexpr int kMaxRecords = 250'000;
    static constexpr int kMaxObjects = 16'384;            // pens, brushes, fonts, ... at once
    static constexpr int kMaxSavedStates = 1'024;         // saved and not yet restored
    static constexpr int kMaxPolygonPoints = 32'767;      // in one polygon or line
    static constexpr int kMaxPoints = 1'000'000;          // in all of them
    static constexpr int kMaxTexts = 20'000;
    static constexpr int kMaxTextCharacters = 100'000;    // in all the texts
    static constexpr int kMaxClips = 4'096;               // changes of the clipping area
    static constexpr int kMaxClipHoles = 16;              // rectangles cut out of it at once
    static constexpr qint64 kMaxBitmapPixels = 4'194'304;    // in all the bitmaps, decoded

    // The processor time (nanoseconds) reading a file and drawing it at its own size may take.
    static constexpr qint64 kMaxReadTime = 700'000'000;

    // The data starts as a metafile does: a placeable header, or a plain one (in memory or
    // on disk, of either version).
    static bool recognise(const QByteArray& data);
    // The metafile, or null when it is damaged, beyond a limit or too slow to draw; `drawn`
    // (when given) gets the drawing at its own size, made as it was read.
    static std::shared_ptr<const Metafile> read(const QByteArray& data, QImage* drawn = nullptr);
    // Tests: the clock reading is timed by, in nanoseconds, called on the thread that reads
    // (none: processorTime()).
    static void setClock(std::function<qint64()> nowNs);
    // The processor time the calling thread has used, in nanoseconds.
    static qint64 processorTime();

    struct Data;
    explicit Metafile(std::unique_ptr<Data> d);
    ~Metafile();
    Metafile(const Metafile&) = delete;
    Metafile& operator=(const Metafile&) = delete;

    // Its own size in pixels, 96 to the inch: a placeable metafile's frame, else its window,
    // else the bounds of what it draws; at most 1024 on its longer side.
    QSize size() const;
    // Draws it over `target` (in the painter's coordinates): its own size stretched to the
    // target, the drawing inside keeping its own shape. The painter's state is kept.
    void draw(QPainter& p, const QRectF& target) const;

private:
    std::unique_ptr<Data> d_;
};

} // namespace rt
