// Feeds any bytes to the Windows-1252 codec and the two line splitters: every byte reads
// back unchanged, and no line keeps a break it was cut at.
#include "runtime/TextFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = rt::fromCp1252(bytes);
    if (text.size() != bytes.size() || rt::toCp1252(text) != bytes)
        std::abort();

    qsizetype kept = 0;
    for (const QString& line : rt::splitTextLines(text)) {
        if (line.contains(u'\r'))
            std::abort();
        kept += line.size();
    }
    // Only the breaks go: each CR, and the LF right after one.
    if (kept != text.size() - text.count(u'\r') - text.count(QLatin1String("\r\n")))
        std::abort();

    for (const QString& field : rt::splitAtLineBreaks(text))
        if (field.contains(u'\r') || field.contains(u'\n'))
            std::abort();
    return 0;
}
