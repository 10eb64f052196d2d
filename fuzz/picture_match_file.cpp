// Feeds any bytes to the Picture Match exercise file reader: what it reads holds a picture for
// each text and writes a file that reads again as it was read.
#include "formats/PictureMatchFile.h"
#include "runtime/Errors.h"
#include "support/ReadsBack.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const PictureMatchExercise ex =
            PictureMatchFile::parse(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
        if (ex.pictureNames.size() != ex.texts.size() || ex.pictureNames.size() > PictureMatchFile::kMaxItems)
            __builtin_trap();
        for (const QString& name : ex.pictureNames)
            PictureMatchFile::picturePath(QStringLiteral("/media/"), name);
        // A file that ends after its first line is refused by every caller.
        if (!ex.arrivedAsOneLine)
            fuzzsupport::exerciseReadsBack<PictureMatchFile>(ex, &PictureMatchFile::parse);
    } catch (const rt::RuntimeError&) {
    }
    return 0;
}
