/*
 * Builds Windows metafiles byte by byte for the picture tests. Every record is a 32-bit length in
 * 16-bit words, then a 16-bit function number, then its parameters, all little-endian.
 * metafileRecord makes one record. body closes a list of records with the end record and puts the
 * 9-word header before them, and placeable puts the 22-byte placeable header and its checksum
 * before that. framed sets the window and paints it white before a drawing, and metafileBytes
 * builds each named kind from these pieces.
 */
#include "testkit/Metafiles.h"

#include <QtEndian>

#include <cmath>

#include <initializer_list>

namespace tk {

namespace {

// Keeps the low 16 bits of v, so negative parameters such as the font height -50 go out in two's
// complement.
void put16(QByteArray& out, int v)
{
    char b[2];
    qToLittleEndian<quint16>(quint16(v), b);
    out.append(b, 2);
}
void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian<quint32>(v, b);
    out.append(b, 4);
}

QByteArray record(int function, std::initializer_list<int> words, const QByteArray& raw = {})
{
    return metafileRecord(function, words, raw);
}

// A COLORREF (red in the low byte) as the two words a record holds.
int low(QRgb c) { return qRed(c) | qGreen(c) << 8; }
int high(QRgb c) { return qBlue(c); }

// A solid brush of the colour.
QByteArray brush(int red, int green, int blue)
{
    const QRgb c = qRgb(red, green, blue);
    return record(0x02FC, {0, low(c), high(c), 0});   // CREATEBRUSHINDIRECT, solid
}
QByteArray pen(int style, int width, QRgb c) { return record(0x02FA, {style, width, 0, low(c), high(c)}); }
// Objects take table slots in the order they are created, so framed's brush and pen hold slots 0
// and 1, and a drawing's own objects start at 2.
QByteArray select(int object) { return record(0x012D, {object}); }
QByteArray points(std::initializer_list<int> xy)
{
    QByteArray out;
    for (int v : xy)
        put16(out, v);
    return out;
}

QByteArray body(const QByteArray& records, int objects)
{
    const QByteArray all = records + record(0x0000, {});   // EOF
    quint32 largest = 0;
    // Walks the records by their length words and keeps the largest for the header. The end record
    // alone is 3 words, so an empty drawing makes a file of 9 + 3 = 12 words.
    for (qsizetype at = 0; at + 4 <= all.size();) {
        const quint32 words = qFromLittleEndian<quint32>(all.constData() + at);
        largest = qMax(largest, words);
        at += qsizetype(words) * 2;
    }
    QByteArray header;
    put16(header, 1);        // in memory
    put16(header, 9);        // header words
    put16(header, 0x0300);
    put32(header, quint32(9 + all.size() / 2));
    put16(header, objects);
    put32(header, largest);  // in words
    put16(header, 0);
    return header + all;
}

// Writes the key, a zero handle, the box 0, 0, width, height, the units per inch and a zero
// reserved word, then the XOR of those ten words. At 100 units to an inch, 200 x 100 is 2 x 1
// inches.
QByteArray placeable(int width, int height, int unitsPerInch)
{
    QByteArray h;
    put32(h, 0x9AC6CDD7u);
    for (int w : {0, 0, 0, width, height, unitsPerInch})
        put16(h, w);
    put32(h, 0);
    quint16 sum = 0;
    for (int i = 0; i < h.size(); i += 2)
        sum ^= qFromLittleEndian<quint16>(h.constData() + i);
    put16(h, sum);
    return h;
}

// A window of w x h units (anisotropic when asked), a white frame over all of it, and what
// `inside` draws with `objects` objects of its own (numbered from 2).
QByteArray framed(const QByteArray& inside, int objects, int w = 200, int h = 100, bool anisotropic = false)
{
    // Extents go height first, because the record stores y before x. The white brush takes slot 0
    // and the style-5 pen takes slot 1, so the header counts objects + 2.
    const QByteArray records = (anisotropic ? record(0x0103, {8}) : QByteArray()) +
                               record(0x020B, {0, 0}) + record(0x020C, {h, w}) +   // window origin, extent
                               brush(255, 255, 255) + select(0) +
                               record(0x02FA, {5, 0, 0, 0, 0}) + select(1) +       // no pen
                               record(0x041B, {h, w, 0, 0}) + inside;              // rectangle b, r, t, l
    return body(records, objects + 2);
}

QByteArray redRectangle() { return framed(brush(255, 0, 0) + select(2) + record(0x041B, {100, 100, 0, 0}), 1); }

// Black text of the bytes given, half as tall as the 200 x 100 window, from (10, 20).
QByteArray text(const QByteArray& bytes)
{
    // The record's five words are height -50 (half of the 100-unit window), width, escapement,
    // orientation and weight 700. The raw part zeroes the next eight bytes and then holds the face
    // name, padded to 32 bytes.
    const QByteArray font = QByteArray(8, '\0') + QByteArray("Arial").leftJustified(32, '\0');
    QByteArray string = bytes;
    // Pads the string to whole words while the count word keeps the true length: HELLO is 5 bytes,
    // padded to 6, with a count of 5.
    if (string.size() % 2)
        string.append('\0');
    return record(0x02FB, {-50, 0, 0, 0, 700}, font) + select(2) +   // CREATEFONTINDIRECT
           record(0x0209, {0, 0}) + record(0x0102, {1}) +            // black text, transparent
           record(0x0521, {int(bytes.size())}, string + QByteArray::fromHex("14000a00"));   // TEXTOUT y 20, x 10
}

} // namespace

QByteArray metafileRecord(int function, std::initializer_list<int> words, const QByteArray& raw)
{
    QByteArray params;
    for (int w : words)
        put16(params, w);
    params += raw;
    QByteArray r;
    // The length in words is 2 for itself, 1 for the function, then the parameters: select(0) is 3
    // + 1 = 4 words, or 8 bytes. raw is counted by halving its size, so it must have an even
    // length.
    put32(r, quint32(3 + params.size() / 2));
    put16(r, function);
    return r + params;
}

QByteArray metafileOf(const QByteArray& records, int objects, bool withPlaceable)
{
    const QByteArray window = record(0x020B, {0, 0}) + record(0x020C, {100, 200});
    return (withPlaceable ? placeable(200, 100, 100) : QByteArray()) + body(window + records, objects);
}

QByteArray metafileOf(const QByteArray& records, int objects, QSize window)
{
    return body(record(0x020B, {0, 0}) + record(0x020C, {window.height(), window.width()}) + records, objects);
}

QByteArray clipArtMetafile(int shapes, int points, int characters)
{
    // The pen stays in slot 0. Each shape's brush is made in slot 1, used by the polygon (0x0324)
    // and then deleted (0x01F0), so the next brush takes slot 1 again and the count stays at 2.
    // The font then takes slot 1 as well.
    QByteArray records = record(0x0102, {1}) + pen(0, 1, qRgb(0, 0, 0)) + select(0);
    for (int k = 0; k < shapes; ++k) {
        // A blob of radius 10-70 units, its centre walking over the window.
        const double cx = (k * 37) % 1024, cy = (k * 53) % 768, radius = 10 + k % 61;
        QByteArray outline;
        for (int i = 0; i < points; ++i) {
            const double a = i * 2 * M_PI / points;
            const double r = radius * (1 + 0.2 * std::sin(5 * a + k));
            put16(outline, int(cx + r * std::cos(a)));
            put16(outline, int(cy + r * std::sin(a)));
        }
        records += brush(k * 40 % 256, k * 7 % 256, k % 256) + select(1) + record(0x0324, {points}, outline) + record(0x01F0, {1});
    }
    const QByteArray font = QByteArray(8, '\0') + QByteArray("Arial").leftJustified(32, '\0');
    records += record(0x02FB, {-14, 0, 0, 0, 400}, font) + select(1);
    // Writes one label per 20 letters, rounded up: 50 letters make labels for k = 0, 1 and 2,
    // which is 60 letters in all.
    for (int k = 0; k * 20 < characters; ++k) {
        QByteArray xy;
        put16(xy, (k * 29) % 740);   // y, then x
        put16(xy, (k * 71) % 900);
        records += record(0x0521, {20}, QByteArray("a label of twenty ch") + xy);
    }
    return metafileOf(records, 2, QSize(1024, 768));
}

QByteArray stretchedBitmap(int x, int y, int w, int h, int width, int height, int bits,
                           const QList<QRgb>& topRowFirst, bool topDown)
{
    // The palette holds the distinct colours in the order they first appear, or a single black
    // when none are given. At 24 and 32 bits there is none.
    QList<QRgb> palette;
    if (bits <= 8)
        for (QRgb c : topRowFirst.isEmpty() ? QList<QRgb>{qRgb(0, 0, 0)} : topRowFirst)
            if (!palette.contains(c))
                palette.append(c);
    QByteArray dib;
    put32(dib, 40);
    put32(dib, quint32(width));
    put32(dib, quint32(topDown ? -height : height));
    put16(dib, 1);
    put16(dib, bits);
    put32(dib, 0);   // no compression
    // Rows are padded to whole 32-bit words, so a one-pixel row takes 4 bytes at every depth from
    // 1 to 32 bits.
    const int stride = (width * bits + 31) / 32 * 4;
    put32(dib, quint32(stride * height));
    put32(dib, 0);
    put32(dib, 0);
    put32(dib, quint32(palette.size()));
    put32(dib, 0);
    for (QRgb c : palette)
        put32(dib, c & 0xFFFFFF);   // blue, green, red, 0
    if (topRowFirst.isEmpty())   // all black
        dib += QByteArray(qsizetype(stride) * height, '\0');
    for (int row = 0; row < height && !topRowFirst.isEmpty(); ++row) {
        const int from = topDown ? row : height - 1 - row;
        QByteArray line(stride, '\0');
        for (int col = 0; col < width; ++col) {
            const QRgb c = topRowFirst.value(from * width + col);
            if (bits <= 8) {
                const int index = int(palette.indexOf(c));
                const int bit = col * bits;
                // Indexes fill each byte from its high bits: at 4 bits, column 0 shifts by 4 and
                // column 1 by 0; at 1 bit, column 0 shifts by 7.
                line[bit / 8] = char(quint8(line[bit / 8]) | (index << (8 - bits - bit % 8)));
            } else {
                char* px = line.data() + col * (bits / 8);
                px[0] = char(qBlue(c));
                px[1] = char(qGreen(c));
                px[2] = char(qRed(c));
            }
        }
        dib += line;
    }
    // STRETCHDIB: raster operation (copy), colours as given, the source and destination boxes.
    return record(0x0F43, {0x0020, 0x00CC, 0, height, width, 0, 0, h, w, y, x}, dib);
}

std::pair<QColor, QColor> bitmapColours(int k)
{
    static const std::pair<QColor, QColor> colours[] = {
        {QColor(255, 0, 0), QColor(255, 255, 255)}, {QColor(0, 128, 0), QColor(255, 255, 0)},
        {QColor(0, 0, 255), QColor(255, 0, 255)},   {QColor(0, 255, 255), QColor(128, 64, 0)},
        {QColor(0, 0, 0), QColor(255, 128, 0)},
    };
    return colours[k];
}

QByteArray metafileBytes(Metafile kind)
{
    switch (kind) {
    case Metafile::RedRectangle:
        return placeable(200, 100, 100) + redRectangle();
    case Metafile::Plain:
        return redRectangle();
    case Metafile::Text:
        return placeable(200, 100, 100) + framed(text("HELLO"), 1);
    case Metafile::Truncated: {
        // The last 30 bytes are the end record (6), the rectangle (14), the brush choice (8) and 2
        // bytes of the red brush. The header still claims the whole length.
        const QByteArray whole = metafileBytes(Metafile::RedRectangle);
        return whole.left(whole.size() - 30);
    }
    case Metafile::Garbage: {
        QByteArray g = placeable(200, 100, 100);
        for (int i = 0; i < 300; ++i)
            g.append(char((i * 97 + 13) % 251));
        return g;
    }
    case Metafile::Filled:
        return placeable(200, 100, 100) +
               framed(record(0x0102, {1}) + brush(255, 0, 0) + select(2) + record(0x041B, {75, 150, 25, 50}), 1);
    case Metafile::Zigzag:
        return placeable(200, 100, 100) +
               framed(brush(0, 0, 0) + select(2) + pen(0, 3, qRgb(255, 0, 0)) + select(3) +
                          record(0x0325, {5}, points({10, 90, 50, 10, 90, 90, 130, 10, 170, 90})), 2);
    case Metafile::Hairlines: {
        QByteArray lines = pen(0, 0, qRgb(0, 0, 0)) + select(2);
        // Draws 19 lines each way, at 100 to 1900. Moves and lines take y then x, so {0, at} to
        // {2000, at} runs down at x = at.
        for (int at = 100; at < 2000; at += 100)
            lines += record(0x0214, {0, at}) + record(0x0213, {2000, at}) +   // down
                     record(0x0214, {at, 0}) + record(0x0213, {at, 2000});    // across
        return placeable(2000, 2000, 1000) + framed(lines, 1, 2000, 2000);
    }
    case Metafile::Circle:
        return placeable(200, 200, 100) +
               framed(brush(0, 0, 255) + select(2) + record(0x0418, {250, 300, 50, 100}), 1, 400, 300, true);
    case Metafile::Accents:
        return placeable(200, 100, 100) + framed(text("caf\xe9 na\xefve"), 1);
    case Metafile::Wide:
        return framed(brush(0, 160, 0) + select(2) + record(0x0418, {250, 300, 50, 100}), 1, 400, 300, true);
    case Metafile::Bitmaps: {
        QByteArray stripes;
        const int bits[] = {1, 4, 8, 24, 32};
        for (int k = 0; k < 5; ++k) {
            const auto [top, bottom] = bitmapColours(k);
            // Stripe k covers x 40k to 40k + 40, and only the 24-bit stripe (k = 3) is stored top
            // first. framed is given 0 objects because a STRETCHDIB creates none.
            stripes += stretchedBitmap(40 * k, 0, 40, 100, 1, 2, bits[k], {top.rgb(), bottom.rgb()}, k == 3);
        }
        return placeable(200, 100, 100) + framed(stripes, 0);
    }
    }
    return {};
}

} // namespace tk
