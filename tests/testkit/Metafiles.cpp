#include "testkit/Metafiles.h"

#include <QtEndian>

#include <initializer_list>

namespace tk {

namespace {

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

// A record: its size in words, its function, then its parameters (16-bit words and raw bytes).
QByteArray record(int function, std::initializer_list<int> words, const QByteArray& raw = {})
{
    QByteArray params;
    for (int w : words)
        put16(params, w);
    params += raw;
    QByteArray r;
    put32(r, quint32(3 + params.size() / 2));
    put16(r, function);
    return r + params;
}

// A solid brush of the colour (a COLORREF: red in the low byte).
QByteArray brush(int red, int green, int blue)
{
    const quint32 c = quint32(red) | quint32(green) << 8 | quint32(blue) << 16;
    return record(0x02FC, {0, int(c & 0xFFFF), int(c >> 16), 0});   // CREATEBRUSHINDIRECT, solid
}
QByteArray select(int object) { return record(0x012D, {object}); }

QByteArray body(const QByteArray& records, int objects)
{
    const QByteArray all = records + record(0x0000, {});   // EOF
    quint32 largest = 0;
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

// Window 200 x 100 units, a white frame over all of it, and what `inside` draws.
QByteArray framed(const QByteArray& inside, int objects)
{
    const QByteArray records = record(0x020B, {0, 0}) + record(0x020C, {100, 200}) +   // window origin, extent
                               brush(255, 255, 255) + select(0) +
                               record(0x02FA, {5, 0, 0, 0, 0}) + select(1) +              // no pen
                               record(0x041B, {100, 200, 0, 0}) + inside;                 // rectangle b, r, t, l
    return body(records, objects + 2);
}

QByteArray redRectangle() { return framed(brush(255, 0, 0) + select(2) + record(0x041B, {100, 100, 0, 0}), 1); }

} // namespace

QByteArray metafileBytes(Metafile kind)
{
    switch (kind) {
    case Metafile::RedRectangle:
        return placeable(200, 100, 100) + redRectangle();
    case Metafile::Plain:
        return redRectangle();
    case Metafile::Text: {
        QByteArray font = QByteArray(8, '\0') + QByteArray("Arial").leftJustified(32, '\0');
        const QByteArray inside = record(0x02FB, {-50, 0, 0, 0, 700}, font) + select(2) +   // CREATEFONTINDIRECT
                                  record(0x0209, {0, 0}) + record(0x0102, {1}) +          // black text, transparent
                                  record(0x0521, {5}, QByteArray("HELLO\0", 6) + QByteArray::fromHex("14000a00"));
        return placeable(200, 100, 100) + framed(inside, 1);
    }
    case Metafile::Truncated: {
        const QByteArray whole = metafileBytes(Metafile::RedRectangle);
        return whole.left(whole.size() - 30);
    }
    case Metafile::Garbage: {
        QByteArray g = placeable(200, 100, 100);
        for (int i = 0; i < 300; ++i)
            g.append(char((i * 97 + 13) % 251));
        return g;
    }
    }
    return {};
}

} // namespace tk
