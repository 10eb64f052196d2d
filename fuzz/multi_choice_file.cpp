// Fuzz target: the Multi-Choice file reader on any bytes; what it reads must write a file that
// reads again as it was read.
#include "formats/MultiChoiceFile.h"
#include "support/ReadsBack.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MultiChoiceFile::Read read;
    try {
        read = MultiChoiceFile::parse(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)), "/m/");
    } catch (const rt::RuntimeError&) {
        return 0;
    }
    const auto parse = [](const QByteArray& bytes) { return MultiChoiceFile::parse(bytes, "/m/").fields; };
    fuzzsupport::exerciseReadsBack<MultiChoiceFile>(read.fields, parse);
    return 0;
}
