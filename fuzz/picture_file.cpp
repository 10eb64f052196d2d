// Feeds any bytes to the picture reader as a file (the kind told from the content, the
// bitmap decoders, the metafile reader), and shows what it reads at a small size. It writes
// each input to a file: give it a TMPDIR in memory (/dev/shm).
#include "runtime/Errors.h"
#include "runtime/Picture.h"
#include "support/PictureReading.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::startPictureReading();
    static QTemporaryDir dir;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = dir.filePath(QStringLiteral("picture"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            __builtin_trap();
    }
    try {
        const rt::Picture p = rt::LoadPicture(path, QSize(64, 64));
        if (p.isNull())
            __builtin_trap();
        p.scaledTo(QSize(13, 7));
    } catch (const rt::RuntimeError& e) {
        if (e.number() != rt::err::UnexpectedError)
            __builtin_trap();
    }
    // Each input is a file of its own, read afresh, as when another exercise is opened.
    rt::forgetPictures();
    return 0;
}
