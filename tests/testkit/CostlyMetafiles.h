#pragma once
// Small metafiles made to be costly to draw, within every limit on what a metafile holds
// (the tests and the benchmarks read the same ones).
#include "testkit/Metafiles.h"

#include <QByteArray>
#include <QSize>
#include <QtEndian>

#include <cmath>
#include <random>

namespace tk {

// 600 texts of "WMWMW" in letters 700 units tall, in a window of 1024 x 768 (11 KB).
inline QByteArray hugeLettersMetafile()
{
    const QByteArray font = QByteArray(8, '\0') + QByteArray("Arial").leftJustified(32, '\0');
    QByteArray records = metafileRecord(0x02FB, {700, 0, 0, 0, 400}, font) + metafileRecord(0x012D, {0});
    for (int i = 0; i < 600; ++i) {
        QByteArray text("WMWMW\0", 6);
        const int y = i * 53 % 300, x = i * 37 % 400;
        text += QByteArray(1, char(y & 0xFF)) + char(y >> 8) + char(x & 0xFF) + char(x >> 8);
        records += metafileRecord(0x0521, {5}, text);
    }
    return metafileOf(records, 1, QSize(1024, 768));
}

// 15 holes cut out of the clipping area, then 4,000 times: the state saved, one more hole
// cut, a small rectangle, the state restored and another small rectangle (224 KB).
inline QByteArray manyHolesMetafile()
{
    QByteArray records;
    for (int i = 0; i < 15; ++i)
        records += metafileRecord(0x0415, {40 + i * 48, 40 + i * 64, 20 + i * 48, 20 + i * 64});   // bottom, right, top, left
    for (int i = 0; i < 4'000; ++i) {
        const int x = i * 7 % 1000, y = i * 13 % 740;
        records += metafileRecord(0x001E, {}) + metafileRecord(0x0415, {y + 20, x + 20, y, x}) +
                   metafileRecord(0x041B, {y + 10, x + 10, y, x}) + metafileRecord(0x0127, {-1}) +
                   metafileRecord(0x041B, {y + 24, x + 24, y + 12, x + 12});
    }
    return metafileOf(records, 0, QSize(1024, 768));
}

// Files crafted to be costly to draw, each within every limit on what a metafile holds, in a
// window of 1024 x 768 units; `ownSize1x1`: the file first sets a window of 1 x 1 (its own
// size: a pixel), then the real one, which the drawing fills. Files of another `copy` differ
// in a background colour only.
enum class Crafted {
    WidePolylines,     // 10 polylines of 32,767 random points, a pen 60 units wide, round joins
    HatchesAndPatterns, // 40,000 rectangles over all of it, a hatch (opaque) and an 8 x 8 pattern in turn
    HugeTurnedTexts,   // 2,000 texts of 50 letters 30,000 units tall, turned, 3,000 units apart
    DashedZigzags,     // 10 thin dashed polylines of 32,767 points across it, opaque
    ArcsOnHugeBoxes,   // 60,000 arcs, chords, pies, round rectangles and ellipses, boxes 8 times as big
    RunLengthBitmap,   // a bitmap of 2048 x 2048 run-length-encoded, 8 runs a row
    MappingChurn,      // 6,000 times: the mapping mode, window and origin changed, then a shape
    ThinSlivers,       // 12,000 polygons a unit wide and 400-1,000 long, every way across it
    StarPolygons,      // 40 stars of 91 points joined every 34th over all of it, a wide pen
};
constexpr Crafted kCrafted[] = {Crafted::WidePolylines, Crafted::HatchesAndPatterns, Crafted::HugeTurnedTexts,
                                Crafted::DashedZigzags, Crafted::ArcsOnHugeBoxes, Crafted::RunLengthBitmap,
                                Crafted::MappingChurn, Crafted::ThinSlivers, Crafted::StarPolygons};
inline const char* craftedName(Crafted kind)
{
    static const char* const names[] = {"wide polylines", "hatches and patterns", "huge turned texts",
                                        "dashed zigzags", "arcs on huge boxes", "run-length bitmap",
                                        "mapping churn", "thin slivers", "star polygons"};
    return names[int(kind)];
}

namespace crafted {
inline QByteArray words(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values) {
        char b[2];
        qToLittleEndian<quint16>(quint16(v), b);
        out.append(b, 2);
    }
    return out;
}
inline QByteArray le32(quint32 v)
{
    char b[4];
    qToLittleEndian<quint32>(v, b);
    return QByteArray(b, 4);
}
// A device-independent bitmap header of `width` x `height`, `bits` per pixel.
inline QByteArray dibHeader(int width, int height, int bits, int compression, int imageBytes, int colours)
{
    return le32(40) + le32(quint32(width)) + le32(quint32(height)) + words({1, bits}) + le32(quint32(compression)) +
           le32(quint32(imageBytes)) + le32(0) + le32(0) + le32(quint32(colours)) + le32(0);
}
} // namespace crafted

inline QByteArray craftedMetafile(Crafted kind, bool ownSize1x1, int copy = 0)
{
    using crafted::words;
    std::mt19937 random(74);
    std::uniform_int_distribution<int> x(0, 1023), y(0, 767);
    QByteArray records = metafileRecord(0x0201, {copy & 0xFFFF, 0});
    int objects = 2;
    switch (kind) {
    case Crafted::WidePolylines:
        records += metafileRecord(0x02FA, {0, 60, 0, 0, 0}) + metafileRecord(0x012D, {0});
        for (int k = 0; k < 10; ++k) {
            QByteArray points;
            for (int i = 0; i < 32'767; ++i)
                points += words({x(random), y(random)});
            records += metafileRecord(0x0325, {32'767}, points);
        }
        break;
    case Crafted::HatchesAndPatterns: {
        QByteArray pattern = crafted::dibHeader(8, 8, 24, 0, 8 * 24, 0);
        for (int i = 0; i < 64; ++i)
            pattern += QByteArray(1, char(i * 4)) + char(255 - i * 4) + char(i % 2 ? 255 : 0);
        records += metafileRecord(0x0102, {2}) + metafileRecord(0x0201, {0x00FF, 0x00FF}) +
                   metafileRecord(0x02FC, {2, 0x00FF, 0, 5}) + metafileRecord(0x0142, {5, 0}, pattern);
        for (int i = 0; i < 40'000; ++i)
            records += metafileRecord(0x012D, {i % 2}) + metafileRecord(0x041B, {768, 1024, 0, 0});
        break;
    }
    case Crafted::HugeTurnedTexts: {
        const QByteArray font = QByteArray(8, '\0') + QByteArray("Arial").leftJustified(32, '\0');
        records += metafileRecord(0x02FB, {30'000, 0, 450, 450, 400}, font) + metafileRecord(0x012D, {0});
        QByteArray spacing;
        for (int i = 0; i < 50; ++i)
            spacing += words({3'000});
        const QByteArray text = QByteArray("Fifty letters of a label, fifty letters of a label").left(50);
        for (int i = 0; i < 2'000; ++i)
            records += metafileRecord(0x0A32, {y(random), x(random), 50, 0}, text + spacing);
        break;
    }
    case Crafted::DashedZigzags:
        records += metafileRecord(0x0102, {2}) + metafileRecord(0x02FA, {1, 0, 0, 0, 0}) + metafileRecord(0x012D, {0});
        for (int k = 0; k < 10; ++k) {
            QByteArray points;
            for (int i = 0; i < 32'767; ++i)
                points += words({i % 2 ? 1023 : 0, (i / 2 + k * 7) % 768});
            records += metafileRecord(0x0325, {32'767}, points);
        }
        break;
    case Crafted::ArcsOnHugeBoxes: {
        objects = 0;
        records += metafileRecord(0x0412, {1, 8, 1, 8});   // the viewport 8 times as big each way
        std::uniform_int_distribution<int> side(200, 1000);
        static const int functions[] = {0x0817, 0x0830, 0x081A, 0x061C, 0x0418};
        for (int i = 0; i < 60'000; ++i) {
            const int left = x(random) / 8 - 500, top = y(random) / 8 - 400;
            const int right = left + side(random), bottom = top + side(random);
            const int f = functions[i % 5];
            if (f == 0x061C)
                records += metafileRecord(f, {40, 60, bottom, right, top, left});
            else if (f == 0x0418)
                records += metafileRecord(f, {bottom, right, top, left});
            else
                records += metafileRecord(f, {y(random), x(random), y(random), x(random), bottom, right, top, left});
        }
        break;
    }
    case Crafted::RunLengthBitmap: {
        objects = 0;
        QByteArray pixels;
        for (int row = 0; row < 2048; ++row) {
            for (int run = 0; run < 8; ++run)
                pixels += QByteArray(1, char(255)) + char((row + run) % 4) + QByteArray(1, char(1)) + char((row + run + 1) % 4);
            pixels += QByteArray(2, '\0');   // end of the row
        }
        pixels += QByteArray(1, '\0') + char(1);   // end of the bitmap
        QByteArray dib = crafted::dibHeader(2048, 2048, 8, 1, int(pixels.size()), 4);
        for (const QRgb c : {qRgb(200, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 200), qRgb(240, 240, 240)})
            dib += QByteArray(1, char(qBlue(c))) + char(qGreen(c)) + char(qRed(c)) + '\0';
        // STRETCHDIB over the window: rop, colour use, source h, w, y, x, destination h, w, y, x.
        records += metafileRecord(0x0F43, {0x0020, 0x00CC, 0, 2048, 2048, 0, 0, 768, 1024, 0, 0}, dib + pixels);
        break;
    }
    case Crafted::MappingChurn: {
        objects = 0;
        static const int functions[] = {0x041B, 0x0418, 0x061C};
        for (int i = 0; i < 6'000; ++i) {
            const int mode = i % 3 == 0 ? 8 : i % 3 == 1 ? 7 : 1 + i % 6;
            records += metafileRecord(0x0103, {mode}) + metafileRecord(0x020C, {1 + i % 97, 1 + i % 89}) +
                       metafileRecord(0x020B, {i % 13 - 6, i % 11 - 5});
            const int f = functions[i % 3];
            records += f == 0x061C ? metafileRecord(f, {20, 30, 700, 1000, 0, 0}) : metafileRecord(f, {700, 1000, 0, 0});
        }
        break;
    }
    case Crafted::ThinSlivers: {
        for (int i = 0; i < 12'000; ++i) {
            const double a = i * 0.7, length = 400 + i % 600;
            const int x0 = x(random), y0 = y(random);
            const int x1 = int(x0 + length * std::cos(a)), y1 = int(y0 + length * std::sin(a));
            records += metafileRecord(0x0324, {4}, words({x0, y0, x1, y1, x1 + 1, y1 + 1, x0 + 1, y0 + 1}));
        }
        break;
    }
    case Crafted::StarPolygons: {
        records += metafileRecord(0x02FA, {0x2000, 9, 0, 0, 0}) + metafileRecord(0x012D, {0});
        for (int k = 0; k < 40; ++k) {
            QByteArray outline;
            for (int i = 0; i <= 91; ++i) {
                const double a = 2 * M_PI * double(i * 34 % 91) / 91 + k;
                outline += words({int(512 + (300 + k * 5) * std::cos(a)), int(384 + (300 + k * 5) * std::sin(a))});
            }
            records += metafileRecord(0x0324, {92}, outline);
        }
        break;
    }
    }
    if (ownSize1x1)
        return metafileOf(metafileRecord(0x020C, {768, 1024}) + records, objects, QSize(1, 1));
    return metafileOf(records, objects, QSize(1024, 768));
}

// A star as a drawing program writes one (a placeable metafile of 4500 x 4500 units at 1,200
// to the inch): the `points` corners of a circle joined every `step`-th, closed on the first,
// filled yellow in one polygon set and outlined by a black pen `pen` units wide, mitred (the
// star of 91 points joining every 34th is 654 bytes).
inline QByteArray starMetafile(int points = 91, int step = 34, int pen = 25, bool filled = true)
{
    using crafted::words;
    QByteArray header = crafted::le32(0x9AC6CDD7u) + words({0, 0, 0, 4500, 4500, 1200}) + crafted::le32(0);
    quint16 sum = 0;
    for (qsizetype i = 0; i < header.size(); i += 2)
        sum ^= qFromLittleEndian<quint16>(header.constData() + i);
    header += words({sum});
    QByteArray outline;
    for (int i = 0; i <= points; ++i) {
        const double a = 2 * M_PI * double(i * step % points) / points - M_PI / 2;
        outline += words({int(std::lround(2250 + 2100 * std::cos(a))), int(std::lround(2250 + 2100 * std::sin(a)))});
    }
    const QByteArray records =
        metafileRecord(0x0103, {8}) + metafileRecord(0x020B, {0, 0}) + metafileRecord(0x020C, {4500, 4500}) +
        metafileRecord(0x0106, {1}) + metafileRecord(0x02FA, {pen < 0 ? 5 : 0x2000, qMax(pen, 0), 0, 0, 0}) + metafileRecord(0x012D, {0}) +
        metafileRecord(0x02FC, {filled ? 0 : 1, 0xFFFF, 0x0000, 0}) + metafileRecord(0x012D, {1}) +
        metafileRecord(0x0538, {1, points + 1}, outline) + metafileRecord(0x01F0, {1}) + metafileRecord(0x01F0, {0});
    // The plain header after the placeable one (metafileOf gives a window of its own first).
    QByteArray body = metafileOf(records, 2, QSize(4500, 4500));
    return header + body;
}

} // namespace tk
