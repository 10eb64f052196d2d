// Fuzz target: what the Mix & Gap file reader reads from any bytes is laid out as the front
// page and the editor show it (the whole text in a text box, each word and the instructions
// in labels); a field whose layout takes long is a timeout.
#include "formats/MixGapFile.h"
#include "support/ScreenLayout.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MixGapFile::Read read;
    try {
        read = MixGapFile::parse(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)), "/m/");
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
    return 0;
}
