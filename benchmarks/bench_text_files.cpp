// Reading the largest Multi-Choice quiz (100 questions of 10 answers) from its bytes, as
// the player does when a pupil opens it, with CR LF and with LF-only line ends.
#include "formats/MultiChoiceFile.h"
#include "runtime/TextFile.h"

#include <benchmark/benchmark.h>

namespace {

// Builds a quiz at the format's limits, kMaxQuestions questions of kMaxAnswers answers each, with
// only the first answer of each marked True, and returns it as the bytes a file would hold.
QByteArray largestQuiz(bool lfOnly)
{
    MultiChoiceQuiz quiz;
    quiz.title = "The largest quiz";
    quiz.instructions = "Click on the answer you think is right, then go on to the next question.";
    for (int q = 1; q <= MultiChoiceFile::kMaxQuestions; ++q) {
        MultiChoiceQuiz::Question question;
        question.text = QStringLiteral("Question %1: which of these words means the same as the one in the picture?").arg(q);
        for (int a = 1; a <= MultiChoiceFile::kMaxAnswers; ++a)
            question.answers.push_back({QStringLiteral("answer %1 of question %2").arg(a).arg(q),
                                        QStringLiteral("Response %1, with a few words of help.").arg(a),
                                        a == 1 ? "True" : "False"});
        question.soundName = QStringLiteral("question%1.wav").arg(q);
        question.pictureName = QStringLiteral("picture%1.png").arg(q);
        quiz.questions.push_back(question);
    }
    quiz.soundName = "intro.wav";
    // Every line, the last included, ends in CR LF before the text is encoded to CP1252, so the
    // LF-only variant below differs from this one only in its line ends.
    QByteArray bytes = rt::toCp1252(MultiChoiceFile::lines(quiz).join("\r\n") + "\r\n");
    if (lfOnly)
        bytes.replace("\r\n", "\n");
    return bytes;
}

void ParseLargestQuiz(benchmark::State& state)
{
    // Arg 0 parses the CR LF bytes and arg 1 the LF-only ones, both built once outside the timed
    // loop.
    const QByteArray bytes = largestQuiz(state.range(0) != 0);
    for (auto _ : state) {
        MultiChoiceFile::Read read = MultiChoiceFile::parse(bytes, QStringLiteral("/home/pupil/quiz_files/"));
        benchmark::DoNotOptimize(read);
    }
    // Throughput counts the whole byte array once per iteration, and the LF-only input is one byte
    // shorter for each line.
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(ParseLargestQuiz)->ArgName("lfOnly")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
