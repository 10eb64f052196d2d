// Feeds any bytes to the metafile reader, which draws what it accepts as it reads it; the
// drawing must be the picture's own shape at the size every screen shows it from. The time
// limit on reading runs on a clock of fixed steps (support/PictureReading.h).
#include "runtime/Metafile.h"
#include "support/PictureReading.h"

#include <QImage>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::startPictureReading();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QImage drawn;
    const auto drawing = rt::Metafile::read(bytes, &drawn);
    if (!drawing)
        return 0;
    const QSize own = drawing->size();
    if (own.isEmpty() || own.width() > 1024 || own.height() > 1024 || drawn.size() != rt::Metafile::drawnSize(own) ||
        qMax(drawn.width(), drawn.height()) != rt::Metafile::kDrawnSide)
        __builtin_trap();
    return 0;
}
