// MatchingSheetOfSixteenPhotos: the Matching worksheet of a Picture Match exercise of sixteen phone photos (4000 x 3000
// JPEG) printed to a PDF through the real printer: the time from OK on "Confirm Print?" until
// the file is written, the file's size (pdf_MiB) and the most memory this process ever held
// (peak_MB: run this benchmark on its own for it to mean the sheet). Wanted: within 3 s, a
// PDF of a few MiB, within 120 MB.
//   each photo read whole and embedded whole (3200 pixels to the inch): 30-47 s, a PDF of
//     81 MiB for one page, about 800 MB;
//   each read at the halving of its size that fills its printed size at 300 pixels to the
//     inch, and embedded at that: 1.1 s of CPU (1.4 s at load average 80), a PDF of 0.46 MiB,
//     86 MB at the peak of this process (the photos' own writing included).
//   each photo fitted into its square in its own shape (1800 x 1350 for these): 0.48 s
//     against 0.81 s in turns at load 6, a PDF of 0.37 MiB, 71 MB at the peak.
//
// LargestQuizSheet: the Multi-Choice worksheet of the largest quiz within the limits, 100
// questions of 32,767 characters, each with ten answers of 13,400 characters and no responses
// of its own (16.7 MB), printed whole to a PDF through the real printer: the time from OK on
// "Confirm Print?" until the file is written (wall time) and its size; wide_words:1 the same
// of words of 200 characters, which no line holds at any size. Wanted: within 10 s.
//   each line found by measuring the whole rest of its text: 6 minutes (3 of CPU), with three
//     answers of 16,000 characters;
//   the answers cut at the page's foot (b) to j) of each question never printed): 42-53 s of
//     CPU for some 800 pages;
//   every answer printed whole (3,260 pages, a PDF of 8.4 MiB), lines found from the width
//     per character of the lines before, the C library keeping the memory the PDF writer frees
//     page by page: 12-20 s of wall time at load 23-34 on the eight cores (11-16 s of CPU), of
//     which writing the PDF 9-12 s; wide_words:1, 28 s (24 s of CPU, 9.4 MiB). The PDF
//     writer works on one thread.
//   the PDF written in parts of 64 pages or more, one to a core, and joined: 7.0-11.3 s of
//     wall time at load 14-20, 12.1-14.9 s of CPU on all threads, of which 4.2-6.2 s on the
//     main thread (finding the lines) and some 1.1 s on each of the eight writing threads.
//     The builds and tests of seven other sessions leave this one about a core's share, so
//     its wall time follows the CPU of all threads; on eight free cores it is the main
//     thread's CPU plus one part's, about 5.5 s. wide_words:1, 15-23 s (20-24 s of CPU, of
//     which 10.5-16 s finding the lines on the main thread: a line cut inside a word too
//     wide for it takes about four measures, against two for words that fit).
//   every question and answer broken into lines before the first is laid out, on every core,
//     each thread measuring through a measurer of its own, and a line's end guessed from its
//     characters' own widths (a line cut inside a word: two measures, not four or more):
//     wide_words:0 4.3-8.3 s of wall time at load 10-13 (11.4-13.9 s of CPU, 0.6-1.2 s on the
//     main thread), against 6.4-7.9 s (10.7-11.2 s of CPU, 3.7-3.9 s on the main thread)
//     before, measured in turns at the same load; wide_words:1 3.5-8.6 s (11.8-15 s of CPU,
//     0.5-0.9 s on the main thread) against 14.6-18.3 s (18.9-22.4 s of CPU, 11-15 s on the
//     main thread). The threads measure a little dearer than the main thread did alone. At
//     load 6: wide_words:0 2.8-3.4 s (10.2-11.4 s of CPU) against 4.9-5.4 s, wide_words:1
//     2.8-3.7 s (11.5-12.2 s of CPU) against 11.5-11.6 s (16.1-16.6 s of CPU).
//   the PDF written whole on the main thread, the windows drawing between its pages, with the
//     C library's own memory thresholds (no parts, no joining): pinned to two cores at load
//     23-50, wide_words:0 15.5-23 s of wall time (15.1-21.2 s of CPU, 9.9-15.5 s on the main
//     thread) against 7.9-21.2 s (11.9-16.6 s of CPU) for the parts on threads with the
//     thresholds raised while writing; wide_words:1 29.2-34.2 s (27.5-32.2 s of CPU) against
//     9.4-27.5 s (13.2-19.2 s). With the thresholds raised from outside
//     (GLIBC_TUNABLES=glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=67108864)
//     the one thread takes 15.1 s and 16.1 s of CPU: most of the difference is the heap's top
//     given back to the system and mapped again for each page's buffers of the PDF writer.
//   main_cpu_s is the main thread's CPU during the print; the CPU column is all threads'.
//
// LargestDialogueSheet: each Dialogue worksheet (Line Jumble, Half Lines, Word Jumble, the
// four gap levels) of the largest Dialogue file, seven lines a speaker of 32,767 characters,
// as twenty words (the most a Word Jumble row takes) of 1,637 characters (shape 0) or as one
// word (shape 1), printed to a PDF through the real printer: the time from OK on "Confirm
// Print?" until the file is written. Wanted: within 10 s.
// LargestMixGapSheet: each Mix & Gap worksheet (the three tile grids, Gap-Fill, One in
// Three) of the largest text, 200 words (the most Gap-Fill takes) of 326 characters with 60
// gaps (shape 0) or two words of 32,767 characters, the second a gap (shape 1), the same way.
// Every Dialogue sheet 0.5-1.2 s of wall time at load 4, every Mix & Gap sheet 0.13-0.31 s.
//
// LargestTextMatchSheet: each Text Match worksheet of the largest Text Match file, sixteen
// pairs of 32,767 characters, as words and blanks (shape 0) or as one word without a blank
// (shape 1), printed to a PDF through the real printer: the time from OK on "Confirm Print?"
// until the file is written. Every item is printed whole (Pelmanism cards cut what 6 points
// cannot hold). Jumbled Words takes rows of at most 20 words: the one-word shape only.
// Wanted: within 10 s. Every kind 0.6-2.3 s of wall time at load 15. Written whole on the
// main thread with the C library's own memory thresholds, kind 0 shape 0 takes 2.6-4.0 s
// pinned to two cores at load 31 (1.3-1.4 s in parts on threads with the thresholds raised,
// 1.4 s on one thread with them raised through GLIBC_TUNABLES).
#include "PhotoExercise.h"

#include "player/ExerciseReaders.h"
#include "runtime/Form.h"
#include "runtime/Picture.h"
#include "runtime/Printer.h"
#include "runtime/Services.h"
#include "shell/RORozoModule.h"
#include "testkit/Doubles.h"
#include "formats/DialogueFile.h"
#include "formats/MixGapFile.h"
#include "formats/MultiChoiceFile.h"
#include "formats/TextMatchFile.h"
#include "worksheets/frmDialWS.h"
#include "worksheets/frmMChWS.h"
#include "worksheets/frmMagWS.h"
#include "worksheets/frmPicWS.h"
#include "worksheets/frmTextWS.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>

#include <sys/resource.h>

namespace {

// The real printer, printing to `pdf`, for as long as it lives; the test double comes back after.
struct RealPrinterToPdf {
    explicit RealPrinterToPdf(const QString& pdf) : fake(std::move(rt::services().printer))
    {
        qputenv("CORVANDEL_PRINT_PDF", pdf.toUtf8());
        rt::services().printer = rt::makeRealPrinter();
    }
    ~RealPrinterToPdf()
    {
        rt::services().printer = std::move(fake);
        qunsetenv("CORVANDEL_PRINT_PDF");
    }
    std::unique_ptr<rt::PrinterService> fake;
};

// Presses Print with the timing running for the print alone; false when no PDF was written.
bool timedPrint(benchmark::State& state, const QString& pdf, const std::function<void()>& print)
{
    tk::msgBox().answers.push_front({rt::vbOK, QStringLiteral("Printing "), {}});
    QFile::remove(pdf);
    state.ResumeTiming();
    rt::dispatch(print);
    state.PauseTiming();
    const bool written = QFileInfo::exists(pdf);
    state.ResumeTiming();
    return written;
}

// The processor time of the calling thread so far, in seconds.
double mainThreadSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A fresh start as the authoring program, the exercise `file` of `type` read; false when it
// was not.
bool readAfresh(ExerciseType type, const QString& file)
{
    rt::Forms::reset();
    ResetRORozoModule();
    rt::App::setProgram(rt::App::Program::Create);
    bool read = false;
    rt::dispatch([&] { read = ExerciseReaders::read(type, ExerciseToRead::chosen(type, file, QFileInfo(file).fileName())); });
    return read;
}

void MatchingSheetOfSixteenPhotos(benchmark::State& state)
{
    const QString exercise = photos::exercise();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sheet.pdf");
    const RealPrinterToPdf printer(pdf);
    for (auto _ : state) {
        state.PauseTiming();
        rt::Forms::reset();
        rt::forgetPictures();
        ResetRORozoModule();
        rt::App::setProgram(rt::App::Program::Create);
        bool read = false;
        rt::dispatch([&] {
            read = ExerciseReaders::read(ExerciseType::PictureMatch,
                                         ExerciseToRead::chosen(ExerciseType::PictureMatch, exercise, QFileInfo(exercise).fileName()));
        });
        if (!read || RORozoModule.ItemCount != 16) {
            state.SkipWithError("the exercise was not read");
            break;
        }
        frmPicWS& f = rt::F<frmPicWS>();
        f.Show();
        f.Option1_Click(0);   // Matching
        if (!timedPrint(state, pdf, [&] { f.Command1_Click(); }))
            state.SkipWithError("no PDF was written");
    }
    state.counters["pdf_MiB"] = double(QFileInfo(pdf).size()) / (1024 * 1024);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024;
    rt::Forms::reset();
    ResetRORozoModule();
}
BENCHMARK(MatchingSheetOfSixteenPhotos)->Unit(benchmark::kMillisecond)->Iterations(3);

// Words and blanks up to `size` characters, as a teacher's text has them; with `wide`, words
// of 200 characters, wider than a line at any size.
QString words(int size, const QString& start, bool wide = false)
{
    QString text = start;
    const QString more = wide ? QLatin1Char(' ') + QStringLiteral("abcdefghijklmnopqrstuvwxy").repeated(8)
                              : QStringLiteral(" and then some more words of a question");
    while (text.size() < size)
        text += more;
    return text.left(size);
}

void LargestQuizSheet(benchmark::State& state)
{
    const bool wide = state.range(0) == 1;
    QTemporaryDir dir;
    const QString exercise = dir.filePath("largest.QXM");
    {
        MultiChoiceQuiz quiz;
        quiz.title = QStringLiteral("The largest quiz");
        quiz.instructions = QStringLiteral("Choose the right answer.");
        for (int q = 0; q < MultiChoiceFile::kMaxQuestions; ++q) {
            MultiChoiceQuiz::Question question;
            question.text = words(ExerciseFile::kMaxTextChars, QStringLiteral("Question %1").arg(q + 1), wide);
            for (int a = 0; a < MultiChoiceFile::kMaxAnswers; ++a)
                question.answers.push_back({words(13400, QStringLiteral("Answer %1").arg(a + 1), wide), QString(),
                                            a == 0 ? QStringLiteral("True") : QStringLiteral("False")});
            quiz.questions.push_back(question);
        }
        MultiChoiceFile::write(exercise, quiz);
    }
    const QString pdf = dir.filePath("sheet.pdf");
    const RealPrinterToPdf printer(pdf);
    for (auto _ : state) {
        state.PauseTiming();
        if (!readAfresh(ExerciseType::MultiChoice, exercise) ||
            RORozoModule.QuestionCount != MultiChoiceFile::kMaxQuestions) {
            state.SkipWithError("the quiz was not read");
            break;
        }
        frmMChWS& f = rt::F<frmMChWS>();
        f.Show();
        const double before = mainThreadSeconds();
        if (!timedPrint(state, pdf, [&] { f.Command1_Click(); }))
            state.SkipWithError("no PDF was written");
        state.counters["main_cpu_s"] = mainThreadSeconds() - before;
    }
    state.counters["pdf_MiB"] = double(QFileInfo(pdf).size()) / (1024 * 1024);
    rt::Forms::reset();
    ResetRORozoModule();
}
BENCHMARK(LargestQuizSheet)
    ->ArgName("wide_words")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// Prints the worksheet `Form` of kind `kind` of `exercise` (of `type`) to a PDF, timed, once
// the exercise read is as `readAsWanted` wants it (which may set it up further).
template <class Form>
void timedSheet(benchmark::State& state, ExerciseType type, const QString& exercise, int kind,
                const std::function<bool()>& readAsWanted = [] { return true; })
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sheet.pdf");
    const RealPrinterToPdf printer(pdf);
    for (auto _ : state) {
        state.PauseTiming();
        if (!readAfresh(type, exercise) || !readAsWanted()) {
            state.SkipWithError("the exercise was not read");
            break;
        }
        Form& f = rt::F<Form>();
        f.Show();
        f.Option1_Click(kind);
        if (!timedPrint(state, pdf, [&] { f.Command1_Click(); }))
            state.SkipWithError("no PDF was written");
    }
    state.counters["pdf_MiB"] = double(QFileInfo(pdf).size()) / (1024 * 1024);
    rt::Forms::reset();
    ResetRORozoModule();
}

void LargestTextMatchSheet(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const bool oneWord = state.range(1) == 1;
    QTemporaryDir dir;
    const QString exercise = dir.filePath("largest.QXL");
    {
        const auto item = [&](const QString& start) {
            return oneWord ? (QString(start).remove(u' ') + QString(ExerciseFile::kMaxTextChars, u'x'))
                                 .left(ExerciseFile::kMaxTextChars)
                           : words(ExerciseFile::kMaxTextChars, start);
        };
        TextMatchExercise ex;
        ex.instructions = QStringLiteral("Match the items.");
        for (int i = 0; i < 16; ++i) {
            ex.fixedItems << item(QStringLiteral("Item %1").arg(i + 1));
            ex.jumbledItems << item(QStringLiteral("Match %1").arg(i + 1));
        }
        ex.jumbledWordsAvailable = 1;
        ex.languageOffset = 0;
        TextMatchFile::write(exercise, ex);
    }
    timedSheet<frmTextWS>(state, ExerciseType::TextMatch, exercise, kind, [] {
        RORozoModule.ShuffledItems = RORozoModule.JumbledItems;
        return RORozoModule.ItemCount == 16;
    });
}
void LargestDialogueSheet(benchmark::State& state)
{
    const bool oneWord = state.range(1) == 1;
    QTemporaryDir dir;
    const QString exercise = dir.filePath("largest.QXD");
    {
        const auto line = [&](const QString& start) {
            if (oneWord)
                return (QString(start).remove(u' ') + QString(DialogueFile::kMaxLineChars, u'x')).left(DialogueFile::kMaxLineChars);
            QStringList words;
            for (int w = 0; w < 20; ++w)
                words << (start + QString::number(w) + QString(1637, u'y')).left(1637);
            return words.join(u' ');
        };
        DialogueExercise ex;
        for (int l = 0; l < DialogueFile::kMaxLines; ++l) {
            ex.speakerA << line(QStringLiteral("A%1w").arg(l + 1));
            ex.speakerB << line(QStringLiteral("B%1w").arg(l + 1));
        }
        ex.lineJumbleInstructions = ex.halfLinesInstructions = ex.wordJumbleInstructions = ex.gapDialogueInstructions =
            QStringLiteral("Work with the dialogue.");
        DialogueFile::write(exercise, ex);
    }
    timedSheet<frmDialWS>(state, ExerciseType::Dialogue, exercise, int(state.range(0)));
}
BENCHMARK(LargestDialogueSheet)
    ->ArgNames({"kind", "shape"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

void LargestMixGapSheet(benchmark::State& state)
{
    const bool twoWords = state.range(1) == 1;
    QTemporaryDir dir;
    const QString exercise = dir.filePath("largest.QXG");
    {
        MixGapExercise ex;
        if (twoWords) {
            ex.words << QString(MixGapFile::kMaxWordChars, u'x') << QString(MixGapFile::kMaxWordChars, u'z');
            ex.gaps.push_back({ex.words[1], 2});
        } else {
            for (int w = 0; w < 200; ++w)
                ex.words << (QStringLiteral("w%1").arg(w + 1) + QString(326, u'y')).left(326);
            for (int g = 1; g <= MixGapFile::kMaxGaps; ++g)
                ex.gaps.push_back({ex.words[3 * g - 2], 3 * g - 1});
        }
        ex.tileInstructions = ex.mixInstructions = ex.gapInstructions = QStringLiteral("Work with the text.");
        MixGapFile::write(exercise, ex);
    }
    timedSheet<frmMagWS>(state, ExerciseType::MixGap, exercise, int(state.range(0)));
}
// The 3 x 3 and 4 x 4 grids refuse 200 words of 326 characters (a tile would need more cuts
// than it takes), and One in Three a text of two words.
BENCHMARK(LargestMixGapSheet)
    ->ArgNames({"kind", "shape"})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({4, 0})
    ->ArgsProduct({{0, 1, 2, 3}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

BENCHMARK(LargestTextMatchSheet)
    ->ArgNames({"kind", "shape"})
    ->ArgsProduct({{0, 1, 2, 4}, {0, 1}})
    ->Args({3, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace
