// Feeds any bytes to the Windows-1252 codec, the two forms of a text file and the two line
// splitters: every byte reads back unchanged in Windows-1252, UTF-8 without the mark is taken
// only for valid UTF-8, the lines of either form are written as a file that reads as the same
// lines, and no line keeps a break it was cut at.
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
    const rt::TextForm form = rt::textFormOf(bytes);
    if (form == rt::TextForm::Cp1252 && text != latin)
        std::abort();
    // UTF-8 without the mark is taken only for bytes that are UTF-8 whole: they read without
    // loss, and hold a character beyond ASCII.
    if (form == rt::TextForm::Utf8 && rt::textStart(bytes) == 0 &&
        (text.toUtf8() != bytes || text.size() == bytes.size()))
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
    // Read, write, read again; a text that fits Windows-1252 is written in it, unless those
    // bytes would read as UTF-8.
    const QByteArray written = rt::textFileBytes(lines);
    if (rt::splitTextLines(rt::fileText(written)) != lines || rt::textFileBytes(rt::splitTextLines(rt::fileText(written))) != written)
        std::abort();
    QByteArray cp1252;
    for (const QString& line : lines)
        cp1252 += rt::toCp1252(line) + "\r\n";
    const bool plain = rt::fitsCp1252(text) && rt::textFormOf(cp1252) == rt::TextForm::Cp1252;
    if (plain != (rt::textFormOf(written) == rt::TextForm::Cp1252) || (plain && written != cp1252))
        std::abort();
    return 0;
}
