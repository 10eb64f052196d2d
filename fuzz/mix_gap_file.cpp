// Fuzz target: the Mix & Gap file reader on any bytes; what it reads must write a file
// that reads again.
#include "formats/MixGapFile.h"
#include "runtime/TextFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MixGapFile::Read read;
    try {
        read = MixGapFile::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), "/m/");
    } catch (const rt::RuntimeError&) {
        return 0;
    }
    try {
        MixGapFile::parse(rt::toCp1252(MixGapFile::lines(read.fields).join("\r\n") + "\r\n"), "/m/");
    } catch (const rt::RuntimeError&) {
        std::abort();
    }
    return 0;
}
