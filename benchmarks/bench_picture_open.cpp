// Opening a full Picture Match exercise: sixteen 640 x 480 JPEG pictures read, decoded and
// shown in the editor, which must come up filled well within 200 ms.
#include "formats/PictureMatchFile.h"
#include "editors/match/frmPicMatchIn.h"
#include "runtime/Form.h"
#include "shell/RORozoModule.h"
#include "testkit/Doubles.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A photograph-like picture: gradients and shapes, so the JPEG is of a usual size.
void writePhoto(const QString& path, int seed)
{
    QImage img(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb((x * 255 / 640 + seed * 40) % 256, (y * 255 / 480) ^ (x & 0x3F), (x * y + seed) % 256));
    QPainter p(&img);
    for (int k = 0; k < 20; ++k) {
        p.setBrush(QColor::fromHsv((seed * 37 + k * 17) % 360, 180, 220));
        p.drawEllipse((k * 97 + seed * 13) % 600, (k * 53 + seed * 29) % 440, 40 + k * 5, 30 + k * 3);
    }
    p.end();
    img.save(path, "JPEG", 85);
}

void OpenSixteenPictureExercise(benchmark::State& state)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("full_pics");
    PictureMatchExercise ex;
    ex.instructions = "Match the pictures with the text by clicking on them in any order.";
    for (int i = 0; i < 16; ++i) {
        const QString name = QStringLiteral("photo%1.jpg").arg(i);
        writePhoto(dir.filePath("full_pics/" + name), i);
        ex.pictureNames << name;
        ex.texts << QStringLiteral("picture number %1").arg(i + 1);
    }
    ex.languageOffset = 0;
    const QString file = dir.filePath("full.QXP");
    PictureMatchFile::write(file, ex);

    RORozoModule.DefaultFolder = dir.path();
    rt::F<frmPicMatchIn>().Show();
    for (auto _ : state) {
        if (RORozoModule.ItemCount.toInt() >= 2)
            tk::msgBox().answer(rt::vbNo);   // the question about the exercise opened last time
        tk::fileDialog().answer(file);
        rt::F<frmPicMatchIn>().mnuOpenItem_Click();
        frmPicMatchIn& editor = rt::F<frmPicMatchIn>();
        // Shown means painted: the window is drawn with its pictures.
        benchmark::DoNotOptimize(editor.capture());
        if (!editor.Visible() || editor.Image1(15).Picture().isNull())
            state.SkipWithError("the editor did not come up filled");
    }
    rt::F<frmPicMatchIn>().Unload();
    ResetRORozoModule();
}
BENCHMARK(OpenSixteenPictureExercise)->Unit(benchmark::kMillisecond);

} // namespace
