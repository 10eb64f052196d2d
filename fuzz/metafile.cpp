// Feeds any bytes to the metafile reader and draws what it accepts onto small images, one
// of them through a painter that shears, so that no drawing is taken for a plain stretch.
// The time limit on reading runs on a clock that moves on by the same step at each look, so
// that whether an input is refused depends on the input alone, never on the machine's load.
#include "runtime/Metafile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_metafile";
        static char* argv[] = {name, nullptr};
        auto* made = new QGuiApplication(argc, argv);
        rt::Metafile::setClock([] {
            static qint64 now = 0;
            return now += rt::Metafile::kMaxReadTime / 20'000;
        });
        return made;
    }();
    Q_UNUSED(app);
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto drawing = rt::Metafile::read(bytes);
    if (!drawing)
        return 0;
    const QSize own = drawing->size();
    if (own.isEmpty() || own.width() > 1024 || own.height() > 1024)
        __builtin_trap();
    QImage image(37, 23, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        drawing->draw(p, QRectF(0, 0, 37, 23));
        p.setTransform(QTransform(1, 0.3, 0.2, 1, 0, 0));
        drawing->draw(p, QRectF(-5, 2, 50, 9));
    }
    return 0;
}
