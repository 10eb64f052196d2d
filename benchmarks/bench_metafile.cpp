// Pictures: a metafile read for the first time (the converter's run included), one read
// again (from the converted pictures), and a 640 x 480 photograph shrunk into a 97-pixel
// frame by averaging, once per size.
#include "runtime/Controls.h"
#include "runtime/Picture.h"
#include "testkit/Metafiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

void MetafileFirstRead(benchmark::State& state)
{
    QTemporaryDir dir;
    QByteArray wmf = tk::metafileBytes(tk::Metafile::Text);
    // The text colour's record: five words, SETTEXTCOLOR, then the colour.
    const qsizetype colour = wmf.indexOf(QByteArray::fromHex("050000000902")) + 6;
    quint32 n = 0;
    for (auto _ : state) {
        // A colour of its own each time, so that every round converts.
        state.PauseTiming();
        ++n;
        const QByteArray bytes = wmf.replace(colour, 3, QByteArray(reinterpret_cast<const char*>(&n), 3));
        const QString path = write(dir, "shape.wmf", bytes);
        state.ResumeTiming();
        const rt::Picture p = rt::LoadPicture(path);
        if (!p.isDrawing())
            state.SkipWithError("the metafile was not read");
    }
}
BENCHMARK(MetafileFirstRead)->Unit(benchmark::kMillisecond);

void MetafileReadAgain(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = write(dir, "shape.wmf", tk::metafileBytes(tk::Metafile::RedRectangle));
    rt::LoadPicture(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(rt::LoadPicture(path));
}
BENCHMARK(MetafileReadAgain)->Unit(benchmark::kMicrosecond);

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
