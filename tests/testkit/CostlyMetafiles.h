#pragma once
// Small metafiles made to be costly to draw, within every limit on what a metafile holds
// (the tests and the benchmarks read the same ones).
#include "testkit/Metafiles.h"

#include <QByteArray>
#include <QSize>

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

} // namespace tk
