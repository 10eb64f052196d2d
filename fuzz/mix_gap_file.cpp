// Fuzz target: the Mix & Gap file reader on any bytes; what it reads is laid out as the
// front page and the editor show it (the whole text in a text box, each word and the
// instructions in labels) and must write a file that reads again as it was read.
#include "formats/MixGapFile.h"
#include "support/ReadsBack.h"
#include "support/ScreenLayout.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MixGapFile::Read read;
    try {
        read = MixGapFile::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), "/m/");
    } catch (const rt::RuntimeError&) {
        return 0;
    }
    const MixGapExercise& ex = read.fields;
    fuzzsupport::layOutAsScreens(ex.words.join(u' '));
    for (const QString& text : ex.words)
        fuzzsupport::layOutAsScreens(text);
    for (const QString& text : {ex.tileInstructions, ex.mixInstructions, ex.gapInstructions})
        fuzzsupport::layOutAsScreens(text);
    for (const MixGapExercise::Gap& gap : ex.gaps)
        fuzzsupport::layOutAsScreens(gap.word);
    const auto parse = [](const QByteArray& bytes) { return MixGapFile::parse(bytes, "/m/").fields; };
    fuzzsupport::exerciseReadsBack<MixGapFile>(read.fields, parse);
    return 0;
}
