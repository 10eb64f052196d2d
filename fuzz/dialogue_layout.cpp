// Fuzz target: what the Dialogue file reader reads from any bytes is laid out as the front
// page and the activities show it (the dialogue in a text box, each line and the
// instructions in labels); a field whose layout takes long is a timeout.
#include "formats/DialogueFile.h"
#include "support/ScreenLayout.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DialogueFile::Read read;
    try {
        read = DialogueFile::parse(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)), "/m/");
    } catch (const rt::RuntimeError&) {
        return 0;
    }
    const DialogueExercise& ex = read.fields;
    fuzzsupport::layOutAsScreens((ex.speakerA + ex.speakerB).join(u'\n'));
    for (const QString& text : ex.speakerA + ex.speakerB)
        fuzzsupport::layOutAsScreens(text);
    for (const QString& text : {ex.lineJumbleInstructions, ex.halfLinesInstructions, ex.wordJumbleInstructions,
                                ex.gapDialogueInstructions})
        fuzzsupport::layOutAsScreens(text);
    return 0;
}
