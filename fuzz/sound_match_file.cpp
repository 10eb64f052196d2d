// Feeds arbitrary bytes to the Sound Match file reader; what it reads names its clips as
// bare file names of the media folder, holds its numbers in range and writes a file that reads
// again as it was read.
#include "formats/ExerciseFile.h"
#include "formats/SoundMatchFile.h"
#include "support/ReadsBack.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const SoundMatchExercise ex =
            SoundMatchFile::parse(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
        if (ex.arrivedAsOneLine)
            return 0;   // refused: nothing else was read
        const int n = ex.itemCount();
        if (n < 0 || n > 16 || ex.texts.size() != n || ex.soundSeconds < 0 || ex.soundSeconds > 32767)
            __builtin_trap();
        // Every row stands on a clip, and no clip's name leads out of the media folder.
        for (const QString& name : ex.soundNames)
            if (name.isEmpty() || ExerciseFile::mediaName(name) != name)
                __builtin_trap();
        if (SoundMatchFile::lines(ex).size() != 2 * n + 6)
            __builtin_trap();
        fuzzsupport::exerciseReadsBack<SoundMatchFile>(ex, &SoundMatchFile::parse);
    } catch (const rt::RuntimeError&) {
    }
    return 0;
}
