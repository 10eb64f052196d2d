// Feeds any bytes to the picture reader as a file (the kind told from the content, the
// bitmap decoders, the metafile reader), and shows what it reads at a small size.
#include "runtime/Errors.h"
#include "runtime/Picture.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_picture_file";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    static QTemporaryDir dir;
    Q_UNUSED(app);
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
    return 0;
}
