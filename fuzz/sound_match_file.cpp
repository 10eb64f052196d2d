// Feeds arbitrary bytes to the Sound Match file reader.
#include "formats/SoundMatchFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        SoundMatchFile::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const rt::RuntimeError&) {
    }
    return 0;
}
