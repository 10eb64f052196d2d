#pragma once
// Windows metafiles, placeable or plain: read once into a list of what they draw (every
// number checked), then drawn once, as they are read, into the one image every screen,
// preview and worksheet shows them by (scaled to its box; printed at up to 300 pixels to the
// inch of the box on paper). Nothing else ever draws a metafile.
//
// What reading and drawing a file may cost is bounded twice over. The limits below bound
// what a file may hold. The work its one drawing takes bounds the rest: the drawing is made at
// kDrawnSide pixels on its longer side whatever the file's own size says, and before anything
// is drawn the work of reading and drawing it is counted (kMaxWork: the pixels its shapes,
// pens, letters and bitmaps cover, the cells their edges pass through, its points, letters,
// records, decoded bitmap pixels and changes of the clipping area). A file that counts more
// is refused, like a damaged one, and is never shown; the count depends on the file alone, so
// a file is shown or refused alike on every machine, busy or not. The limit is more than ten
// times the count of the costliest real drawing kept with the tests, and a file just within
// it takes under a second to read and draw. A shape whose long edges pass through many cells is
// filled a band of rows at a time and one reaching far beyond the picture is cut to it, so
// that its cost is what the count says; a bitmap far larger than the drawing shows it is
// decoded at about the size it is drawn at. The processor time of the thread that reads the
// file is a safety net against work the count misses: a reading that passes kMaxReadTime is
// given up. That time does grow on a busy machine (shared cores and caches), which is why it
// decides nothing a real drawing comes near.
#include <QByteArray>
#include <QSize>

#include <functional>
#include <memory>

class QImage;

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

    // The work reading a file and making its drawing may take, counted before it is drawn:
    // the device pixels its shapes, lines, letters and bitmaps cover, the cells their edges
    // pass through (each row's counted again for each already in it), its points, letters,
    // records, decoded bitmap pixels and changes of the clipping area.
    static constexpr qint64 kMaxWork = 450'000'000;
    // The processor time (nanoseconds) reading a file and making its drawing may take: a
    // safety net against work the count misses.
    static constexpr qint64 kMaxReadTime = 5'000'000'000;
    // The longer side of the one drawing made of a metafile: more than any screen shows it at,
    // and as sharp as paper needs for a worksheet's box at 300 pixels to the inch.
    static constexpr int kDrawnSide = 1024;

    // The data starts as a metafile does: a placeable header, or a plain one (in memory or
    // on disk, of either version).
    static bool recognise(const QByteArray& data);
    // The metafile, or null when it is damaged, beyond a limit or its work; `drawn`
    // (when given) gets its drawing, made as it was read: its own shape, kDrawnSide pixels on
    // its longer side. A line of a pixel at its own size is as many pixels wide there as the
    // drawing is times its own size (up to 8), so that it still shows at that size. Read on a
    // thread of Qt's shared pool: a thread that is not one waits for it.
    static std::shared_ptr<const Metafile> read(const QByteArray& data, QImage* drawn = nullptr);
    // The memory (bytes) reading `data` takes at most beyond the file: its bitmaps decoded at
    // the sizes they decode to (no more than kMaxBitmapPixels in all; one far larger than the
    // drawing shows it decodes at about the size it is drawn at), and its drawing.
    static qint64 readingBytes(const QByteArray& data);
    // The work reading `data` and making its drawing takes (as kMaxWork counts it, the same
    // on every machine; counted no further than just past kMaxWork); -1 when it is refused for
    // anything else (damaged, beyond a limit on what it holds).
    static qint64 work(const QByteArray& data);
    // Tests: the clock reading is timed by, in nanoseconds, called on the thread that reads
    // (none: processorTime()).
    static void setClock(std::function<qint64()> nowNs);
    // The processor time the calling thread has used, in nanoseconds.
    static qint64 processorTime();

    struct Data;   // what a file draws, while it is read and drawn
    explicit Metafile(QSize size) : size_(size) {}
    Metafile(const Metafile&) = delete;
    Metafile& operator=(const Metafile&) = delete;

    // Its own size in pixels, 96 to the inch: a placeable metafile's frame, else its window,
    // else the bounds of what it draws; at most 1024 on its longer side.
    QSize size() const { return size_; }
    // The size of its drawing: its own size stretched or shrunk to kDrawnSide on the longer side.
    static QSize drawnSize(QSize own);

private:
    QSize size_;
};

} // namespace rt
