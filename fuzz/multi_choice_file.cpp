// Fuzz target: the Multi-Choice file reader on any bytes; what it reads is laid out as the
// quiz and the editor show it (title, instructions, each question, answer and response) and
// must write a file that reads again.
#include "formats/MultiChoiceFile.h"
#include "runtime/TextFile.h"
#include "support/ScreenLayout.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MultiChoiceFile::Read read;
    try {
        read = MultiChoiceFile::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), "/m/");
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
    try {
        MultiChoiceFile::parse(rt::toCp1252(MultiChoiceFile::lines(read.fields).join("\r\n") + "\r\n"), "/m/");
    } catch (const rt::RuntimeError&) {
        std::abort();
    }
    return 0;
}
