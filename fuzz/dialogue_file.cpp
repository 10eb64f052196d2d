// Fuzz target: the Dialogue file reader on any bytes; what it reads must write a file that
// reads again as it was read.
#include "formats/DialogueFile.h"
#include "support/ReadsBack.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DialogueFile::Read read;
    try {
        read = DialogueFile::parse(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)), "/m/");
    } catch (const rt::RuntimeError&) {
        return 0;
    }
    const auto parse = [](const QByteArray& bytes) { return DialogueFile::parse(bytes, "/m/").fields; };
    fuzzsupport::exerciseReadsBack<DialogueFile>(read.fields, parse);
    return 0;
}
