// Fuzz target: what the Multi-Choice file reader reads from any bytes is laid out as the quiz
// and the editor show it (title, instructions, each question, answer and response); a field
// whose layout takes long is a timeout.
#include "formats/MultiChoiceFile.h"
#include "support/ScreenLayout.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MultiChoiceFile::Read read;
    try {
        read = MultiChoiceFile::parse(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)), "/m/");
    } catch (const rt::RuntimeError&) {
        return 0;
    }
    const MultiChoiceQuiz& quiz = read.fields;
    fuzzsupport::layOutAsScreens(quiz.title);
    fuzzsupport::layOutAsScreens(quiz.instructions);
    for (const MultiChoiceQuiz::Question& q : quiz.questions) {
        fuzzsupport::layOutAsScreens(q.text);
        for (const MultiChoiceQuiz::Answer& a : q.answers) {
            fuzzsupport::layOutAsScreens(a.text);
            fuzzsupport::layOutAsScreens(a.feedback);
        }
    }
    return 0;
}
