// The longest files the readers accept, every text field at its limit of 32,767 characters
// (as far as the size cap of 16 MiB allows), opened as a user opens them: the player reads the
// file and lays out its front page (or the quiz), an editor's Open reads it and shows it. Each
// must come up within a second. The kinds: 0 Mix & Gap, 1 Multi-Choice, 2 Dialogue, 3 Text
// Match, 4 Picture Match, 5 Sound Match, 6 Pic-Sound (their media missing: the names and texts
// count here). The shapes: 0 every field words and blanks, 1 every field one word, no blank,
// 2 every field words and blanks, the words all different.
// A key in the longest box of each editor must be handled and drawn within a frame (16 ms).
//
// At load average 14 (eight cores), before a one-line box the user is not in took only the
// start of a long text and the C library kept the room a key frees: Open of Multi-Choice
// 3.8-5.7 s, Text Match 2.1-3.7 s, Sound Match 0.7-2.2 s; a key in a one-line box at its limit
// 78-140 ms. After: Open 1.0-1.3 s (reading the file of 16 MiB, as the player does),
// 0.10-0.19 s, 0.06-0.11 s; the other editors 0.02-0.12 s; a key in any one-line box 11-13 ms,
// in the multi-line boxes of Multi-Choice and Dialogue 5-6 ms. A key in the text of Mix & Gap
// (65,535 characters, one paragraph) took 150 ms; 52-73 ms at load 6-8, 22-26 ms once the
// paragraph keeps its layout between keys, and 8-9 ms (quiet) once the 2.3 MB that layout
// takes at each change comes from the heap instead of pages mapped afresh. At load 6-8: Open
// of Multi-Choice 0.25-0.32 s, Text Match 0.07-0.08 s, Sound Match 0.03-0.04 s (before: 1.8 s,
// 1.4 s, 0.8 s); a one-line key 6-11 ms.
#include "editors/match/MatchEditorFrame.h"
#include "editors/text/TextEditorFrame.h"
#include "editors/text/frmDialogueIn.h"
#include "editors/text/frmLongTextIn.h"
#include "editors/text/frmMultiInput.h"
#include "formats/DialogueFile.h"
#include "formats/ExerciseFile.h"
#include "formats/MixGapFile.h"
#include "formats/MultiChoiceFile.h"
#include "formats/PicSoundFile.h"
#include "formats/PictureMatchFile.h"
#include "formats/SoundMatchFile.h"
#include "formats/TextMatchFile.h"
#include "player/ExerciseReaders.h"
#include "runtime/Form.h"
#include "runtime/Seam.h"
#include "shell/RORozoModule.h"
#include "shell/TextFit.h"
#include "testkit/Doubles.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

// Every text field of a file is at its limit, either as words with blanks between them, which
// wrap, or as one word with no blank, which cannot, or as words that all differ.
enum Shape { Words = 0, OneWord = 1, DistinctWords = 2 };
Shape g_shape = Words;
// Each round of a benchmark writes texts of its own, so that nothing laid out in an earlier
// round is known when the file is shown again.
int g_round = 0;

constexpr int kLimit = ExerciseFile::kMaxTextChars;

// A field of `size` characters in the shape chosen: words and blanks, or letters alone.
QString longText(int size, const QString& first)
{
    const QString start = first + QString::number(g_round);
    if (g_shape == OneWord)
        return (QString(start).remove(u' ') + QString(size, u'x')).left(size);
    if (g_shape == DistinctWords) {
        // Words that differ, as in a text a teacher writes.
        QString text = start;
        for (int k = 0; text.size() < size; ++k)
            text += QStringLiteral(" w%1").arg(k * 7919 % 100000);
        return text.left(size);
    }
    QString text = start;
    while (text.size() < size)
        text += QStringLiteral(" and more words");
    return text.left(size);
}

// A word of `size` letters: a Mix & Gap word has no blank in either shape.
QString longWord(int size, int n) { return QString(size, QChar(u'a' + n % 26)); }

QString longName(QChar letter, const char* extension)
{
    return QString(ExerciseFile::kMaxNameChars - 4, letter) + QLatin1String(extension);
}

void writeLongestMixGap(const QString& path)
{
    // The text at its limit: 250 words that fill it, or two words at their own limit.
    MixGapExercise ex;
    const int words = g_shape == OneWord ? 2 : MixGapFile::kMaxWords;
    const int size = g_shape == OneWord ? kLimit : (MixGapFile::kMaxTextChars + 1) / words - 1;
    for (int i = 0; i < words; ++i)
        ex.words << longWord(size, i);
    ex.tileInstructions = longText(kLimit, "Tiles");
    ex.mixInstructions = longText(kLimit, "Mix");
    for (int k = 0; k < std::min(words, MixGapFile::kMaxGaps); k += 4)
        ex.gaps.push_back({ex.words[k], k + 1});
    ex.gapInstructions = longText(kLimit, "Gaps");
    MixGapFile::write(path, ex);
}

void writeLongestQuiz(const QString& path)
{
    // The first question and all its answers at the limit, then as many questions as the size
    // cap holds with a question of 32,767 characters and two answers.
    MultiChoiceQuiz quiz;
    quiz.title = longText(kLimit, "Title");
    quiz.instructions = longText(kLimit, "Instructions");
    qint64 bytes = 2 * (kLimit + 2);
    for (int q = 0; q < MultiChoiceFile::kMaxQuestions; ++q) {
        MultiChoiceQuiz::Question question;
        question.text = longText(kLimit, QStringLiteral("Question %1").arg(q + 1));
        const int answers = q == 0 ? MultiChoiceFile::kMaxAnswers : 2;
        for (int a = 0; a < answers; ++a)
            question.answers.push_back({longText(kLimit, QStringLiteral("Answer %1").arg(a)),
                                        longText(kLimit, "Response"), a == 0 ? "True" : "False"});
        bytes += qint64(1 + 2 * answers) * (kLimit + 2) + 64;
        if (bytes > textfmt::kMaxFileBytes - 4096)
            break;
        quiz.questions.push_back(question);
    }
    MultiChoiceFile::write(path, quiz);
}

void writeLongestDialogue(const QString& path)
{
    DialogueExercise ex;
    for (int i = 0; i < DialogueFile::kMaxLines; ++i) {
        ex.speakerA << longText(kLimit, QStringLiteral("A%1").arg(i));
        ex.speakerB << longText(kLimit, QStringLiteral("B%1").arg(i));
    }
    ex.lineJumbleInstructions = ex.halfLinesInstructions = ex.wordJumbleInstructions = ex.gapDialogueInstructions =
        longText(kLimit, "Order");
    DialogueFile::write(path, ex);
}

void writeLongestTextMatch(const QString& path)
{
    TextMatchExercise ex;
    ex.instructions = longText(kLimit, "Match");
    for (int i = 0; i < 16; ++i) {
        ex.fixedItems << longText(kLimit, QStringLiteral("Item %1").arg(i));
        ex.jumbledItems << longText(kLimit, QStringLiteral("Match %1").arg(i));
    }
    ex.exerciseImage = QString(kLimit, u'i');
    ex.languageOffset = 0;
    TextMatchFile::write(path, ex);
}

void writeLongestPictureMatch(const QString& path)
{
    PictureMatchExercise ex;
    ex.instructions = longText(kLimit, "Match");
    for (int i = 0; i < PictureMatchFile::kMaxItems; ++i) {
        ex.pictureNames << longName(QChar(u'a' + i), ".png");
        ex.texts << longText(kLimit, QStringLiteral("Text %1").arg(i));
    }
    ex.exerciseImage = QString(kLimit, u'i');
    ex.languageOffset = 0;
    PictureMatchFile::write(path, ex);
}

void writeLongestSoundMatch(const QString& path)
{
    SoundMatchExercise ex;
    ex.instructions = longText(kLimit, "Listen");
    for (int i = 0; i < 16; ++i) {
        ex.soundNames << longName(QChar(u'a' + i), ".wav");
        ex.texts << longText(kLimit, QStringLiteral("Text %1").arg(i));
    }
    ex.exerciseImage = QString(kLimit, u'i');
    ex.soundSeconds = 60;
    ex.languageOffset = 0;
    SoundMatchFile::write(path, ex);
}

void writeLongestPicSound(const QString& path)
{
    PicSoundExercise ex;
    ex.instructions = longText(kLimit, "Look");
    for (int i = 0; i < PicSoundExercise::kRows; ++i) {
        ex.soundNames[size_t(i)] = longName(QChar(u'a' + i), ".wav");
        ex.pictureNames[size_t(i)] = longName(QChar(u'a' + i), ".png");
    }
    ex.soundSeconds = 60;
    ex.languageOffset = 0;
    PicSoundFile::write(path, ex);
}

template <class Frame>
void openIn(rt::Form& editor)
{
    static_cast<Frame&>(editor).mnuOpenItem_Click();
}

struct Kind {
    void (*write)(const QString&);
    const char* file;
    ExerciseType type;
    const char* editor;
    void (*open)(rt::Form&);
};
const Kind kKinds[] = {
    {writeLongestMixGap, "longest.QTX", ExerciseType::MixGap, "frmLongTextIn", openIn<TextEditorFrame>},
    {writeLongestQuiz, "longest.QXM", ExerciseType::MultiChoice, "frmMultiInput", openIn<TextEditorFrame>},
    {writeLongestDialogue, "longest.QXD", ExerciseType::Dialogue, "frmDialogueIn", openIn<TextEditorFrame>},
    {writeLongestTextMatch, "longest.QXL", ExerciseType::TextMatch, "frmSoundMatchIn", openIn<MatchEditorFrame>},
    {writeLongestPictureMatch, "longest.QXP", ExerciseType::PictureMatch, "frmPicMatchIn", openIn<MatchEditorFrame>},
    {writeLongestSoundMatch, "longest.QXS", ExerciseType::SoundMatch, "frmSepSoundIn", openIn<MatchEditorFrame>},
    {writeLongestPicSound, "longest.QSS", ExerciseType::PicSound, "frmPicSoundIn", openIn<MatchEditorFrame>},
};

void closeAll()
{
    rt::Forms::reset();
    tk::msgBox().answers.clear();
    tk::msgBox().history.clear();
}

// The player: the reader, then the front page (the quiz for Multi-Choice) laid out and drawn.
void PlayerShowsLongestFile(benchmark::State& state)
{
    const Kind& kind = kKinds[state.range(0)];
    g_shape = Shape(state.range(1));
    QTemporaryDir dir;
    const QString path = dir.filePath(kind.file);
    kind.write(path);
    rt::App::setProgram(rt::App::Program::Play);
    const QString window = QString::fromLatin1(exerciseType(kind.type).window);
    // The characters the fits lay out, counted alike on every machine.
    const qsizetype laidOut = textfit::laidOutCharacters();
    for (auto _ : state) {
        ExerciseReaders::read(kind.type, ExerciseToRead::chosen(kind.type, path, kind.file));
        rt::Form& front = rt::Forms::get(window);
        front.Load();
        benchmark::DoNotOptimize(front.capture());
        const bool shown = front.Visible();
        state.PauseTiming();
        closeAll();
        ++g_round;
        kind.write(path);
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the front page did not come up");
            break;
        }
    }
    state.counters["laid_out"] =
        benchmark::Counter(double(textfit::laidOutCharacters() - laidOut), benchmark::Counter::kAvgIterations);
    rt::App::setProgram(rt::App::Program::Create);
}
BENCHMARK(PlayerShowsLongestFile)
    ->ArgNames({"kind", "shape"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, 6, 1), {Words, OneWord, DistinctWords}})
    ->Unit(benchmark::kMillisecond);

// An editor's Open: the file chosen in its dialog, read, put on screen and drawn.
void EditorOpensLongestFile(benchmark::State& state)
{
    const Kind& kind = kKinds[state.range(0)];
    g_shape = Shape(state.range(1));
    QTemporaryDir dir;
    const QString path = dir.filePath(kind.file);
    kind.write(path);
    // Whatever an earlier benchmark left in the state, the editor opens with nothing to save.
    ResetRORozoModule();
    RORozoModule.DefaultFolder = dir.path();
    for (auto _ : state) {
        state.PauseTiming();
        rt::Form& editor = rt::Forms::get(QString::fromLatin1(kind.editor));
        editor.Show();
        tk::fileDialog().answer(path);
        state.ResumeTiming();
        kind.open(editor);
        rt::Form& shown = rt::Forms::get(QString::fromLatin1(kind.editor));
        benchmark::DoNotOptimize(shown.capture());
        const bool opened = RORozoModule.ExerciseFileName == kind.file;
        state.PauseTiming();
        closeAll();
        ResetRORozoModule();
        RORozoModule.DefaultFolder = dir.path();
        state.ResumeTiming();
        if (!opened) {
            state.SkipWithError("the editor did not open the file");
            break;
        }
    }
}
BENCHMARK(EditorOpensLongestFile)
    ->ArgNames({"kind", "shape"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, 6, 1), {Words, OneWord, DistinctWords}})
    ->Unit(benchmark::kMillisecond);

// The editor's box of the given kind (0 one-line, 1 multi-line) that holds the longest text,
// among those shown; null when the editor has none.
QWidget* longestBox(rt::Form& editor, int multiLine)
{
    QWidget* longest = nullptr;
    qsizetype most = -1;
    const QWidget* window = rt::Seam::window(editor);
    if (!window)
        return nullptr;
    const auto consider = [&](QWidget* box, qsizetype size) {
        if (box->isVisible() && box->isEnabled() && size > most) {
            most = size;
            longest = box;
        }
    };
    if (multiLine) {
        for (QPlainTextEdit* box : window->findChildren<QPlainTextEdit*>())
            if (!box->isReadOnly())
                consider(box, box->document()->characterCount());
    } else {
        for (QLineEdit* box : window->findChildren<QLineEdit*>())
            if (!box->isReadOnly())
                consider(box, box->text().size());
    }
    return longest;
}

void sendKey(QWidget* box, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString());
    QApplication::sendEvent(box, &release);
}

// A key in the longest box of an editor that has opened its longest file: the box full, its
// caret at the end, a letter rubbed out and typed again in turn (the box back at its limit
// after every second key), each handled and drawn as the program would before the next.
void KeyInLongestField(benchmark::State& state)
{
    const Kind& kind = kKinds[state.range(0)];
    const int multiLine = int(state.range(1));
    g_shape = Words;
    QTemporaryDir dir;
    const QString path = dir.filePath(kind.file);
    kind.write(path);
    ResetRORozoModule();
    RORozoModule.DefaultFolder = dir.path();
    rt::Form& editor = rt::Forms::get(QString::fromLatin1(kind.editor));
    editor.Show();
    tk::fileDialog().answer(path);
    kind.open(editor);
    QWidget* box = longestBox(rt::Forms::get(QString::fromLatin1(kind.editor)), multiLine);
    if (!box) {
        state.SkipWithError("the editor has no such box");
        closeAll();
        return;
    }
    box->setFocus();
    sendKey(box, Qt::Key_End, QString());
    QCoreApplication::processEvents();
    const auto length = [box]() -> qsizetype {
        if (auto* line = qobject_cast<QLineEdit*>(box))
            return line->text().size();
        return qobject_cast<QPlainTextEdit*>(box)->document()->characterCount() - 1;
    };
    const qsizetype full = length();
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            sendKey(box, Qt::Key_A, QStringLiteral("a"));
        else
            sendKey(box, Qt::Key_Backspace, QStringLiteral("\b"));
        typed = !typed;
        box->repaint();
        QCoreApplication::processEvents();
        // Each key has changed the text.
        if (length() != (typed ? full - 1 : full)) {
            state.SkipWithError("a key did not reach the box");
            break;
        }
    }
    state.counters["characters"] = double(full);
    closeAll();
    ResetRORozoModule();
}
BENCHMARK(KeyInLongestField)
    ->ArgNames({"kind", "multiline"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, 6, 1), {0}})
    ->Args({0, 1})->Args({1, 1})->Args({2, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
