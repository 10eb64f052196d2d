// Fuzz target: the player's reading of a Pic-Sound file on any bytes.
#include "player/PicSoundReading.h"
#include "runtime/Errors.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        parsePicSound(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const rt::RuntimeError&) {
    }
    return 0;
}
