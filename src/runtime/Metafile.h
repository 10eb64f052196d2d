#pragma once
// Windows metafiles, placeable or plain: read once into a list of what they draw (every
// number checked), then drawn onto any painter at any size. On a printer the lines, shapes
// and texts stay lines, shapes and texts.
//
// What reading and drawing a file may cost is bounded twice over. The limits below bound
// what a file may hold. The work budget bounds what drawing it takes: when a file is read,
// the work of drawing it at its largest own size (1024 pixels on its longer side) is
// estimated from what it holds, in nanoseconds of an ordinary 8-core machine: 2 us a shape,
// 1 us a letter, 0.5 ns a pixel filled, 20 ns a pixel of a thin line, 10 us a corner of a
// wide line, and for each row of pixels an edge of a filled shape or wide line crosses 50 ns,
// or 7 us where more than 16 edges cross each row (edges thrown about the picture, which the
// painter sorts row by row).
// A file whose drawing would pass kMaxWork (300 ms) is refused as it is read, like a damaged
// one, and is never drawn. Measured on 8,121 real clip art drawings: at most 6,342 shapes,
// 83,000 points (before curves are cut into lines) and 1,070 letters; the largest of these
// made as a metafile (6,400 outlined shapes laid over one another, 1,100 letters) is
// estimated at 144 ms, one of 310,000 points at 31 ms, so the budget is twice the largest
// real drawing. Estimates run below what the drawing takes on a loaded machine by about half;
// a file at the budget is read and drawn in about 0.7 s.
#include <QByteArray>
#include <QRectF>
#include <QSize>

#include <memory>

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

    // The work budget (see above): the estimated cost of each thing drawn, in nanoseconds.
    static constexpr double kShapeWork = 2'000;            // each shape, line, text, bitmap
    static constexpr double kGlyphWork = 1'000;            // each letter
    static constexpr double kPixelWork = 0.5;              // each pixel filled
    static constexpr double kLineWork = 20;                // each pixel of a thin line
    static constexpr double kCrossingWork = 50;            // each row an edge crosses ...
    static constexpr double kTangledCrossingWork = 7'000;  // ... or crosses among many
    static constexpr double kPlainCrossings = 16;          // edges to a row of a plain shape
    static constexpr double kCornerWork = 10'000;          // each corner of a wide line
    static constexpr double kMaxWork = 300e6;

    // The data starts as a metafile does: a placeable header, or a plain one (in memory or
    // on disk, of either version).
    static bool recognise(const QByteArray& data);
    // The metafile, or null when it is damaged or beyond a limit.
    static std::shared_ptr<const Metafile> read(const QByteArray& data);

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
