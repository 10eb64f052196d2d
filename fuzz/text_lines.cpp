// Feeds any bytes to the Windows-1252 codec, the two forms of a text file and the two line
// splitters: every byte reads back unchanged in Windows-1252, the lines of either form are
// written as a file that reads as the same lines, and no line keeps a break it was cut at.
#include "runtime/TextFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString latin = rt::fromCp1252(bytes);
    if (latin.size() != bytes.size() || rt::toCp1252(latin) != bytes)
        std::abort();

    const QString text = rt::fileText(bytes);
    if (rt::textFormOf(bytes) == rt::TextForm::Cp1252 && text != latin)
        std::abort();
    qsizetype kept = 0;
    const QStringList lines = rt::splitTextLines(text);
    for (const QString& line : lines) {
        if (line.contains(u'\r'))
            std::abort();
        kept += line.size();
    }
    // Only the breaks go: each CR, and the LF right after one.
    if (kept != text.size() - text.count(u'\r') - text.count(QLatin1String("\r\n")))
        std::abort();
    // Read, write, read again; a text that fits Windows-1252 is written in it.
    const QByteArray written = rt::textFileBytes(lines);
    if (rt::splitTextLines(rt::fileText(written)) != lines)
        std::abort();
    if (rt::fitsCp1252(text) && !text.startsWith(QStringView(u"\u00EF\u00BB\u00BF")) &&
        rt::textFormOf(written) != rt::TextForm::Cp1252)
        std::abort();

    for (const QString& field : rt::splitAtLineBreaks(text))
        if (field.contains(u'\r') || field.contains(u'\n'))
            std::abort();
    return 0;
}
