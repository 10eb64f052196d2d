// Feeds any bytes to the metafile reader and draws what it accepts onto small images, one
// of them through a painter that shears, so that no drawing is taken for a plain stretch.
// The time limit on reading runs on a clock of fixed steps (support/PictureReading.h).
#include "runtime/Metafile.h"
#include "support/PictureReading.h"

#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::startPictureReading();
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
