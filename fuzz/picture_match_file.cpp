// Feeds any bytes to the Picture Match exercise file reader.
#include "formats/PictureMatchFile.h"
#include "runtime/Errors.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const PictureMatchExercise ex =
            PictureMatchFile::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        if (ex.pictureNames.size() != ex.texts.size() || ex.pictureNames.size() > PictureMatchFile::kMaxItems)
            __builtin_trap();
        for (const QString& name : ex.pictureNames)
            PictureMatchFile::picturePath(QStringLiteral("/media/"), name);
        PictureMatchFile::lines(ex);
    } catch (const rt::RuntimeError&) {
    }
    return 0;
}
