// Metafiles: clip art read and drawn; a Picture Match screen of sixteen hostile metafiles;
// the busiest metafile within every limit; and a 640 x 480 photograph shrunk into a
// 97-pixel frame by averaging, once per size.
//
// Sixteen hostile metafiles on Click & Match (four each of 300,000 texts, 500,000 saved
// states, 200,000 objects and a 60 MB file), on the 8-core machine under load (load
// average 10-12):
//   with the separate converter given 2.5 s a file: one such file 5.3-11.5 s, and the
//     sixteen converter runs alone took 31 s;
//   with the metafile player reading them one after another, each refused as it is read:
//     2.0 s;
//   tried side by side on the cores, each refusal kept for the exercise: 0.6-1.2 s.
// Clip art of 600 records is read in about 3 ms. The busiest metafile within every limit
// takes 2.2 s to read and draw on its own.
#include "activities/matching/frmNewPicOut.h"
#include "runtime/Controls.h"
#include "runtime/Metafile.h"
#include "runtime/Picture.h"
#include "shell/RORozoModule.h"
#include "testkit/Metafiles.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

QByteArray words(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values) {
        char b[2];
        qToLittleEndian<quint16>(quint16(v), b);
        out.append(b, 2);
    }
    return out;
}

QByteArray colourBrush(int n) { return tk::metafileRecord(0x02FC, {0, (n * 40) & 0xFFFF, (n * 7) & 0xFF, 0}); }

// Clip art as drawing programs write it: 150 filled outlines of 30 points each in their own
// brushes, outlined by a pen, a few labels, and the objects deleted after use.
QByteArray clipArt()
{
    QByteArray records = tk::metafileRecord(0x0102, {1}) + tk::metafileRecord(0x02FA, {0, 1, 0, 0, 0}) +
                         tk::metafileRecord(0x012D, {0});
    for (int k = 0; k < 150; ++k) {
        QByteArray outline;
        for (int i = 0; i < 30; ++i) {
            const double a = i * 2 * M_PI / 30;
            outline += words({int(100 + (20 + k % 60) * std::cos(a + k)), int(50 + (10 + k % 30) * std::sin(a))});
        }
        records += colourBrush(k) + tk::metafileRecord(0x012D, {1}) + tk::metafileRecord(0x0324, {30}, outline) +
                   tk::metafileRecord(0x01F0, {1});
    }
    const QByteArray font = QByteArray(8, '\0') + QByteArray("Arial").leftJustified(32, '\0');
    records += tk::metafileRecord(0x02FB, {-12, 0, 0, 0, 400}, font) + tk::metafileRecord(0x012D, {1});
    for (int k = 0; k < 20; ++k)
        records += tk::metafileRecord(0x0521, {6}, QByteArray("label ") + words({10 + k * 4, 5 + k * 9}));
    return tk::metafileOf(records, 2);
}

void ClipArtRead(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = write(dir, "clipart.wmf", clipArt());
    for (auto _ : state) {
        rt::forgetPictures();   // read afresh each time, not found kept
        if (!rt::LoadPicture(path).isDrawing())
            state.SkipWithError("the metafile was not read");
    }
}
BENCHMARK(ClipArtRead)->Unit(benchmark::kMillisecond);

void ClipArtDrawnAtANewSize(benchmark::State& state)
{
    const auto drawing = rt::Metafile::read(clipArt());
    int n = 0;
    for (auto _ : state) {
        QImage image(97 + n++ % 50, 97, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        drawing->draw(p, QRectF(image.rect()));
    }
}
BENCHMARK(ClipArtDrawnAtANewSize)->Unit(benchmark::kMillisecond);

// The hostile metafiles: 300,000 texts, 500,000 saved states, 200,000 objects, and a file
// of 60 MB (one bitmap of 20 million pixels); each copy of a kind a file of its own.
QByteArray hostile(int kind, int copy)
{
    const QByteArray mark = tk::metafileRecord(0x0201, {copy, 0});   // a background colour
    switch (kind) {
    case 0:
        return tk::metafileOf(mark + tk::metafileRecord(0x0521, {1}, QByteArray("x\0", 2) + words({20, 20})).repeated(300'000), 0);
    case 1:
        return tk::metafileOf(mark + tk::metafileRecord(0x001E, {}).repeated(500'000), 0);
    case 2:
        return tk::metafileOf(mark + tk::metafileRecord(0x02FA, {0, 1, 0, 0, 0}).repeated(200'000), 0);
    default:
        return tk::metafileOf(mark + tk::stretchedBitmap(0, 0, 200, 100, 5000, 4000, 24, {}), 0);
    }
}

void SixteenHostileMetafilesOnAScreen(benchmark::State& state)
{
    QTemporaryDir dir;
    auto& m = RORozoModule;
    m.ItemCount = 16;
    for (auto* items : {&m.FixedItems, &m.JumbledItems, &m.ShuffledItems})
        items->resize(17);
    for (int kind = 0; kind < 4; ++kind) {
        for (int copy = 0; copy < 4; ++copy) {
            const int i = kind * 4 + copy;
            m.PicturePaths[i] = write(dir, QStringLiteral("hostile%1.wmf").arg(i), hostile(kind, copy));
            m.FixedItems[i] = m.JumbledItems[i] = m.ShuffledItems[i] = QStringLiteral("picture %1").arg(i + 1);
        }
    }
    m.CaptionBanner = "Corvandel";
    m.ExerciseFileName = "hostile.QXP";
    for (auto _ : state) {
        frmNewPicOut& f = rt::F<frmNewPicOut>();
        f.Show();
        benchmark::DoNotOptimize(f.capture());
        for (int i = 0; i < 16; ++i)
            if (!f.Image1(i).Picture().isNull())
                state.SkipWithError("a hostile metafile was shown");
        state.PauseTiming();
        f.Unload();
        rt::Forms::flushGraveyard();
        rt::forgetPictures();
        state.ResumeTiming();
    }
    ResetRORozoModule();
}
BENCHMARK(SixteenHostileMetafilesOnAScreen)->Unit(benchmark::kMillisecond);

// The busiest metafile within the limits: 200,000 small shapes, 20,000 texts of 50 letters
// and a million points in lines, read and drawn at its own size, then at a tile's size.
void BusiestMetafileWithinTheLimits(benchmark::State& state)
{
    using M = rt::Metafile;
    QByteArray records;
    for (int i = 0; i < 200'000; ++i)
        records += tk::metafileRecord(i % 2 ? 0x041B : 0x0418, {i / 400 % 100 + 1, i % 200 + 1, i / 400 % 100, i % 200});
    const QByteArray text = QByteArray("fifty letters of a label, fifty letters of a label");
    for (int i = 0; i < M::kMaxTexts; ++i)
        records += tk::metafileRecord(0x0521, {50}, text.left(50) + words({i % 100, i % 180}));
    for (int k = 0; k * M::kMaxPolygonPoints < M::kMaxPoints - M::kMaxPolygonPoints; ++k) {
        QByteArray zigzag;
        for (int i = 0; i < M::kMaxPolygonPoints; ++i)
            zigzag += words({i % 200, (i * 7 + k) % 100});
        records += tk::metafileRecord(0x0325, {M::kMaxPolygonPoints}, zigzag);
    }
    QTemporaryDir dir;
    const QString path = write(dir, "busy.wmf", tk::metafileOf(records, 0));
    for (auto _ : state) {
        rt::forgetPictures();
        const rt::Picture p = rt::LoadPicture(path);
        benchmark::DoNotOptimize(p.scaledTo(QSize(160, 120)));
    }
}
BENCHMARK(BusiestMetafileWithinTheLimits)->Unit(benchmark::kMillisecond);

void PhotographShrunkIntoAFrame(benchmark::State& state)
{
    QImage photo(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, (x ^ y) % 256));
    for (auto _ : state) {
        const rt::Picture p = rt::Picture::fromImage(photo);
        benchmark::DoNotOptimize(p.scaledTo(QSize(97, 97)));
    }
}
BENCHMARK(PhotographShrunkIntoAFrame)->Unit(benchmark::kMicrosecond);

} // namespace
