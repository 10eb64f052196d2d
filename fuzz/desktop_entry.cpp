// Feeds any bytes to the reader of the program a desktop entry starts: whatever it reads, the
// registration's own writer puts back into an entry that reads as the same program (through
// env when its name holds a '%').
#include "runtime/Installed.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray entry = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString program = rt::desktopEntryProgram(entry);
    if (!program.isEmpty() &&
        rt::desktopEntryProgram("[Desktop Entry]\nExec=" + rt::execStart(program).toUtf8() + " %f\n") !=
            program)
        std::abort();
    return 0;
}
