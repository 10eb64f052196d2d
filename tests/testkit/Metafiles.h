#pragma once
// Small Windows metafiles made record by record for the picture tests.
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

#include <initializer_list>
#include <utility>

namespace rt {
class Container;
class Control;
}

namespace tk {

enum class Metafile {
    // Placeable, 2 x 1 inches (192 x 96 pixels): white, its left half a red rectangle.
    RedRectangle,
    // The same drawing without the placeable header.
    Plain,
    // Placeable, 2 x 1 inches: "HELLO" in black capitals half as tall as it, on white.
    Text,
    // RedRectangle cut off in the middle of its records.
    Truncated,
    // The placeable key followed by bytes that mean nothing.
    Garbage,
    // Placeable, 2 x 1 inches: on white, after the background mode is set to transparent, a
    // red rectangle over the middle half of each side (x 50-150, y 25-75 of 200 x 100).
    Filled,
    // Placeable, 2 x 1 inches: on white, with a black brush chosen, a red polyline 3 units
    // wide zigzagging through (10,90) (50,10) (90,90) (130,10) (170,90).
    Zigzag,
    // Placeable, 2 x 2 inches, window 2000 x 2000: on white, black lines of a zero-width pen
    // at every 100 units across and down (19 each way).
    Hairlines,
    // Placeable, 2 x 2 inches, anisotropic window 400 x 300: on white, a blue circle of
    // diameter 200 in the middle of the window.
    Circle,
    // Placeable, 2 x 1 inches: "café naïve" (Windows-1252) in black, half as tall, on white.
    Accents,
    // No placeable header, anisotropic window 400 x 300: on white, a green circle of
    // diameter 200 in its middle.
    Wide,
    // Placeable, 2 x 1 inches: five bitmaps of one column and two rows, drawn as stripes of
    // 40 x 100 units; stripe k is bitmapColours(k) (top, bottom) at 1, 4, 8, 24 and 32 bits.
    Bitmaps,
};
QByteArray metafileBytes(Metafile kind);
// The two colours (top, bottom) of stripe `k` of Metafile::Bitmaps.
std::pair<QColor, QColor> bitmapColours(int k);
// The metafile written at a name under the documents folder of the system double, or at
// an absolute path (as tk::mediaPath).
QString writeMetafile(const QString& nameOrPath, Metafile kind);

// Building blocks for a test's own metafiles: one record (its function, its 16-bit
// parameters, then raw bytes), and a whole metafile of records with room for `objects`
// objects (placeable 2 x 1 inches with a window of 200 x 100 units when `placeable`).
QByteArray metafileRecord(int function, std::initializer_list<int> words, const QByteArray& raw = {});
QByteArray metafileOf(const QByteArray& records, int objects, bool placeable = true);
// A plain metafile (no placeable header) whose window is `window` units at the origin, a
// unit to a pixel.
QByteArray metafileOf(const QByteArray& records, int objects, QSize window);
// Clip art of the kind drawing programs write, in a window of 1024 x 768 units: `shapes`
// filled outlines of `points` points each (small curved shapes laid over one another across
// the window), each in a brush of its own created, chosen and deleted, outlined by a thin
// pen; then labels of 20 letters, `characters` letters in all.
QByteArray clipArtMetafile(int shapes, int points, int characters);
// A record drawing a bitmap of `width` x `height` pixels, `bits` per pixel (1, 4, 8: a
// palette of the colours given; 24, 32: the colours themselves), its rows given top first
// (stored bottom first unless `topDown`; none given: all black), stretched over x, y, w, h.
QByteArray stretchedBitmap(int x, int y, int w, int h, int width, int height, int bits,
                           const QList<QRgb>& topRowFirst, bool topDown = false);

// The colour `on` (the form or frame holding the control) shows at a point of the control,
// given as fractions of its width and height.
QColor colourIn(rt::Container& on, const rt::Control& c, double fx, double fy);
// True when the control shows RedRectangle stretched over it: red on the left, white on
// the right.
bool showsRedRectangle(rt::Container& on, const rt::Control& c);

} // namespace tk
