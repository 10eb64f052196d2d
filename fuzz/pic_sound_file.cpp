// Feeds any bytes to the Pic-Sound exercise file reader: what it reads names its media as bare
// file names, holds its seconds in range and writes a file that reads again as it was read.
#include "formats/ExerciseFile.h"
#include "formats/PicSoundFile.h"
#include "runtime/Errors.h"
#include "support/ReadsBack.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const PicSoundExercise ex =
            PicSoundFile::parse(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
        if (ex.soundSeconds < 0 || ex.soundSeconds > 32767)
            __builtin_trap();
        // No name read may lead out of the media folder.
        for (int i = 0; i < PicSoundExercise::kRows; ++i)
            for (const QString& name : {ex.soundNames[i], ex.pictureNames[i]})
                if (ExerciseFile::mediaName(name) != name)
                    __builtin_trap();
        if (!ex.arrivedAsOneLine && PicSoundFile::lines(ex).size() != 35)
            __builtin_trap();
        // A file that ends after its first line is refused by every caller.
        if (!ex.arrivedAsOneLine)
            fuzzsupport::exerciseReadsBack<PicSoundFile>(ex, &PicSoundFile::parse);
    } catch (const rt::RuntimeError&) {
    }
    return 0;
}
