// The longest files the readers accept, every field at its limit, opened as a user opens
// them: the player reads the file and lays out its front page (or the quiz), an editor's Open
// reads it and shows it. Each must come up well within a second. The kinds: 0 Mix & Gap,
// 1 Multi-Choice, 2 Dialogue, 3 Text Match, 4 Picture Match, 5 Sound Match, 6 Pic-Sound (their
// media missing: the names and texts count here).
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
#include "shell/RORozoModule.h"
#include "testkit/Doubles.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A text of `size` characters made of words and blanks, so that it can wrap.
QString longText(int size, const QString& start)
{
    QString text = start;
    while (text.size() < size)
        text += QStringLiteral(" and more words");
    return text.left(size);
}

// Words that the file keeps whole, of `size` letters each.
QString longWord(int size, int n) { return QString(size, QChar(u'a' + n % 26)); }

void writeLongestMixGap(const QString& path)
{
    MixGapExercise ex;
    for (int i = 0; i < MixGapFile::kMaxWords; ++i)
        ex.words << longWord(MixGapFile::kMaxWordChars, i);
    ex.tileInstructions = longText(MixGapFile::kMaxInstructionChars, "Tiles");
    ex.mixInstructions = longText(MixGapFile::kMaxInstructionChars, "Mix");
    for (int k = 1; k <= MixGapFile::kMaxGaps; ++k)
        ex.gaps.push_back({ex.words[3 * k], 3 * k + 1});
    ex.gapInstructions = longText(MixGapFile::kMaxInstructionChars, "Gaps");
    MixGapFile::write(path, ex);
}

void writeLongestQuiz(const QString& path)
{
    MultiChoiceQuiz quiz;
    quiz.title = longText(MultiChoiceFile::kMaxTitleChars, "Title");
    quiz.instructions = longText(MultiChoiceFile::kMaxTextChars, "Instructions");
    for (int q = 0; q < MultiChoiceFile::kMaxQuestions; ++q) {
        MultiChoiceQuiz::Question question;
        question.text = longText(MultiChoiceFile::kMaxTextChars, QStringLiteral("Question %1").arg(q + 1));
        for (int a = 0; a < MultiChoiceFile::kMaxAnswers; ++a)
            question.answers.push_back({longWord(MultiChoiceFile::kMaxAnswerChars, a),
                                        longText(MultiChoiceFile::kMaxTextChars, "Response"),
                                        a == 0 ? "True" : "False"});
        quiz.questions.push_back(question);
    }
    MultiChoiceFile::write(path, quiz);
}

void writeLongestDialogue(const QString& path)
{
    DialogueExercise ex;
    for (int i = 0; i < DialogueFile::kMaxLines; ++i) {
        ex.speakerA << longText(DialogueFile::kMaxLineChars, QStringLiteral("A%1").arg(i));
        ex.speakerB << longWord(DialogueFile::kMaxLineChars, i);
    }
    ex.lineJumbleInstructions = ex.halfLinesInstructions = ex.wordJumbleInstructions = ex.gapDialogueInstructions =
        longText(DialogueFile::kMaxInstructionChars, "Order");
    DialogueFile::write(path, ex);
}

void writeLongestTextMatch(const QString& path)
{
    TextMatchExercise ex;
    ex.instructions = longText(TextMatchFile::kMaxInstructionChars, "Match");
    for (int i = 0; i < 16; ++i) {
        ex.fixedItems << longText(TextMatchFile::kMaxItemChars, QStringLiteral("Item %1").arg(i));
        ex.jumbledItems << longWord(TextMatchFile::kMaxItemChars, i);
    }
    ex.languageOffset = 0;
    TextMatchFile::write(path, ex);
}

void writeLongestPictureMatch(const QString& path)
{
    PictureMatchExercise ex;
    ex.instructions = longText(PictureMatchFile::kMaxInstructionChars, "Match");
    for (int i = 0; i < PictureMatchFile::kMaxItems; ++i) {
        ex.pictureNames << QString(ExerciseFile::kMaxNameChars - 4, QChar(u'a' + i)) + ".png";
        ex.texts << longWord(PictureMatchFile::kMaxTextChars, i);
    }
    ex.exerciseImage = QString(PictureMatchFile::kMaxImageChars, u'i');
    ex.languageOffset = 0;
    PictureMatchFile::write(path, ex);
}

void writeLongestSoundMatch(const QString& path)
{
    SoundMatchExercise ex;
    ex.instructions = longText(SoundMatchFile::kMaxInstructionChars, "Listen");
    for (int i = 0; i < 16; ++i) {
        ex.soundNames << QString(ExerciseFile::kMaxNameChars - 4, QChar(u'a' + i)) + ".wav";
        ex.texts << longWord(SoundMatchFile::kMaxTextChars, i);
    }
    ex.exerciseImage = QString(SoundMatchFile::kMaxImageChars, u'i');
    ex.soundSeconds = 60;
    ex.languageOffset = 0;
    SoundMatchFile::write(path, ex);
}

void writeLongestPicSound(const QString& path)
{
    PicSoundExercise ex;
    ex.instructions = longText(PicSoundFile::kMaxInstructionChars, "Look");
    for (int i = 0; i < PicSoundExercise::kRows; ++i) {
        ex.soundNames[size_t(i)] = QString(ExerciseFile::kMaxNameChars - 4, QChar(u'a' + i)) + ".wav";
        ex.pictureNames[size_t(i)] = QString(ExerciseFile::kMaxNameChars - 4, QChar(u'a' + i)) + ".png";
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
    QTemporaryDir dir;
    const QString path = dir.filePath(kind.file);
    kind.write(path);
    rt::App::setProgram(rt::App::Program::Play);
    const QString window = QString::fromLatin1(exerciseType(kind.type).window);
    for (auto _ : state) {
        ExerciseReaders::read(kind.type, ExerciseToRead::chosen(kind.type, path, kind.file));
        rt::Form& front = rt::Forms::get(window);
        front.Load();
        benchmark::DoNotOptimize(front.capture());
        if (!front.Visible())
            state.SkipWithError("the front page did not come up");
        state.PauseTiming();
        closeAll();
        state.ResumeTiming();
    }
    rt::App::setProgram(rt::App::Program::Create);
}
BENCHMARK(PlayerShowsLongestFile)->ArgName("kind")->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// An editor's Open: the file chosen in its dialog, read, put on screen and drawn.
void EditorOpensLongestFile(benchmark::State& state)
{
    const Kind& kind = kKinds[state.range(0)];
    QTemporaryDir dir;
    const QString path = dir.filePath(kind.file);
    kind.write(path);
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
        if (RORozoModule.ExerciseFileName != kind.file)
            state.SkipWithError("the editor did not open the file");
        state.PauseTiming();
        closeAll();
        ResetRORozoModule();
        RORozoModule.DefaultFolder = dir.path();
        state.ResumeTiming();
    }
}
BENCHMARK(EditorOpensLongestFile)->ArgName("kind")->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

} // namespace
