// Fuzz target: the player's command line on any text.
#include "player/CommandLine.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CommandLineFile f =
        CommandLine::parse(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (f.type) {
        (void)f.mediaFolder();
        (void)f.nameAfterReading();
    }
    return 0;
}
