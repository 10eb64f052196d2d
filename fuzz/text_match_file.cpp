// Feeds any bytes to the Text Match reader: it gives an exercise of at most 16 pairs or
// throws its run-time error, and nothing else; what it gives writes a file that reads again
// as it was read.
#include "formats/TextMatchFile.h"
#include "runtime/Errors.h"
#include "support/ReadsBack.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const TextMatchExercise ex =
            TextMatchFile::parse(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
        if (ex.fixedItems.size() != ex.jumbledItems.size() || ex.fixedItems.size() > 16)
            std::abort();
        const auto parse = [](const QByteArray& bytes) { return TextMatchFile::parse(bytes); };
        fuzzsupport::exerciseReadsBack<TextMatchFile>(ex, parse);
    } catch (const rt::RuntimeError&) {
    }
    return 0;
}
