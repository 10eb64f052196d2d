// Fuzz target: the Mix & Gap file reader on any bytes; what it reads must write a file that
// reads again as it was read.
#include "formats/MixGapFile.h"
#include "support/ReadsBack.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MixGapFile::Read read;
    try {
        read = MixGapFile::parse(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)), "/m/");
    } catch (const rt::RuntimeError&) {
        return 0;
    }
    const auto parse = [](const QByteArray& bytes) { return MixGapFile::parse(bytes, "/m/").fields; };
    fuzzsupport::exerciseReadsBack<MixGapFile>(read.fields, parse);
    return 0;
}
