// Fuzz target: the Dialogue file reader on any bytes; what it reads must write a file
// that reads again.
#include "formats/DialogueFile.h"
#include "runtime/TextFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DialogueFile::Read read;
    try {
        read = DialogueFile::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), "/m/");
    } catch (const rt::RuntimeError&) {
        return 0;
    }
    try {
        DialogueFile::parse(rt::toCp1252(DialogueFile::lines(read.fields).join("\r\n") + "\r\n"), "/m/");
    } catch (const rt::RuntimeError&) {
        std::abort();
    }
    return 0;
}
