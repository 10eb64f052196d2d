// One path from each exercise file into the exercise state: the player's readers and the
// editors' Open give the same state for every format, and every format reads its language
// line by one rule (kept as read; the string lookup takes 0, 300, 600 or 900, anything else
// English; the editors keep Welsh and turn everything else into English).
#include "testkit/TestKit.h"

#include "editors/match/frmPicMatchIn.h"
#include "editors/match/frmPicSoundIn.h"
#include "editors/match/frmSepSoundIn.h"
#include "editors/match/frmSoundMatchIn.h"
#include "editors/text/frmDialogueIn.h"
#include "editors/text/frmLongTextIn.h"
#include "editors/text/frmMultiInput.h"
#include "formats/ExerciseFile.h"
#include "player/ExerciseReaders.h"
#include "formats/ExerciseTypes.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

#include <algorithm>
#include <functional>

using namespace rt;

namespace {

// An exercise file of each format, cut where its language line stands: `head`, the language
// line, then `tail` (the lines a format keeps after it). Its media lie in `mediaFolder`.
struct Format {
    ExerciseType type;
    QString file;
    QStringList head, tail;
    QString mediaFolder;
    QStringList clips, pictures;
    std::function<void(const QString&)> openInEditor;
};

template <class Editor>
void openInEditor(const QString& path)
{
    Editor& editor = F<Editor>();
    editor.Show();
    tk::fileDialog().answer(path);
    tk::clickMenu(editor.mnuOpenItem);
}

QStringList picSoundHead()
{
    QStringList lines{"Listen and look."};
    for (int i = 0; i < 16; ++i)
        lines << (i < 3 ? QString("s%1.wav").arg(i) : QString()) << (i < 3 ? QString("p%1.png").arg(i) : QString());
    return lines << " 6 ";
}

const std::vector<Format>& formats()
{
    static const std::vector<Format> all = {
        {ExerciseType::TextMatch, "Unit.QXL",
         {" 2 ", "Match them.", "cat", "dog", "chat", "chien", "img", "1", "bell.wav"}, {}, "Unit_sounds",
         {"bell.wav"}, {}, openInEditor<frmSoundMatchIn>},
        {ExerciseType::PictureMatch, "Pets.QXP", {" 2 ", "Name them.", "p1.png", "p2.png", "cat", "dog", "img"}, {},
         "Pets_pics", {}, {"p1.png", "p2.png"}, openInEditor<frmPicMatchIn>},
        {ExerciseType::SoundMatch, "Count.QXS",
         {" 2 ", "Listen.", "c1.wav", "c2.wav", "one", "two", "img", "1", " 4 "}, {}, "Count_sounds",
         {"c1.wav", "c2.wav"}, {}, openInEditor<frmSepSoundIn>},
        {ExerciseType::PicSound, "Look.QSS", picSoundHead(), {}, "Look_files", {"s0.wav", "s1.wav", "s2.wav"},
         {"p0.png", "p1.png", "p2.png"}, openInEditor<frmPicSoundIn>},
        {ExerciseType::MixGap, "Text.QTX",
         {"3", "The", "cat", "sat", "Tiles.", "Mix.", "mix.wav", "1", "\"cat\",2", "Fill the gap."}, {},
         "Text_sounds", {"mix.wav"}, {}, openInEditor<frmLongTextIn>},
        {ExerciseType::Dialogue, "Talk.QXD",
         {" 1 ", " 1 ", "Order.", "Halves.", "Words.", "Gaps.", "Hello.", "Hi there."}, {"talk.wav"},
         "Talk_dialsound", {"talk.wav"}, {}, openInEditor<frmDialogueIn>},
        {ExerciseType::MultiChoice, "Quiz.QXM",
         {"Quiz", "Choose.", " 1 ", "Which?", " 2 ", "this", "Yes!", "True", "that", "No.", "False", "quiz.wav",
          "q1.wav", "q1.png"},
         {}, "Quiz_files", {"quiz.wav", "q1.wav"}, {"q1.png"}, openInEditor<frmMultiInput>},
    };
    return all;
}

QString documentsOneState() { return tk::system().documentsDir; }

// Writes the format's file with `language` as its language line (none when null) and its
// media; returns its path.
QString writeFile(const Format& f, const QString& language)
{
    QStringList lines = f.head;
    if (!language.isNull())
        lines << language << f.tail;
    const QString path = documentsOneState() + f.file;
    tk::putFileBytes(path, toCp1252(lines.join("\r\n") + "\r\n"));
    for (const QString& clip : f.clips)
        tk::writeClip(documentsOneState() + f.mediaFolder + "/" + clip);
    int colour = 0;
    for (const QString& picture : f.pictures)
        tk::writePicture(documentsOneState() + f.mediaFolder + "/" + picture, tk::itemColour(colour++));
    return path;
}

// A fresh program: no forms, a fresh documents folder, the state as each program starts it.
void freshProgram()
{
    tk::reset();
    RORozoModule.LanguageOffset = 0;
    RORozoModule.CaptionBanner = "Corvandel";
    RORozoModule.DefaultFolder = documentsOneState();
}

void openInPlayer(const Format& f, const QString& path)
{
    ASSERT_TRUE(ExerciseReaders::read(f.type, ExerciseToRead::chosen(f.type, path, f.file)));
}

template <class T, size_t N>
QStringList texts(const std::array<T, N>& values)
{
    QStringList out;
    for (const T& v : values)
        out << Variant(v).toString();
    return out;
}

template <class T>
QStringList texts(const QVector<T>& values)
{
    QStringList out;
    for (const T& v : values)
        out << Variant(v).toString();
    return out;
}

// Everything an exercise file puts into the state, of every format, as text.
QStringList exerciseState()
{
    const auto& m = RORozoModule;
    QStringList s{m.ExerciseFileName, m.ExerciseFolder.toString(), m.ExercisePath.toString(),
                  m.ExerciseBaseName.toString(), m.ExerciseImage.toString(), m.LanguageOffset.toString()};
    // Text, Picture and Sound Match.
    s << m.ItemCount.toString() << m.MatchInstructions.toString() << texts(m.FixedItems) << texts(m.JumbledItems)
      << QString::number(m.ShuffledItems.size()) << QString::number(m.JumbledWordsAvailable) << m.TextMatchSoundName
      << m.TextMatchSoundPath << texts(m.PictureNames) << texts(m.PicturePaths) << texts(m.SoundNames)
      << texts(m.SoundPaths) << QString::number(m.SoundSeconds);
    // Pic-Sound.
    s << m.PSInstructions << texts(m.PSSoundNames) << texts(m.PSSoundPaths) << texts(m.PSPictureNames)
      << texts(m.PSPicturePaths);
    // Mix & Gap.
    s << texts(m.TextWords) << QString::number(m.WordCount) << texts(m.WordLengths) << texts(m.GapWords)
      << texts(m.GapPositions) << QString::number(m.GapCount) << m.GapInstructions << m.TileInstructions
      << m.MixInstructions << m.MixGapSoundName << m.MixGapSoundPath;
    // Dialogue.
    s << texts(m.SpeakerALines) << texts(m.SpeakerBLines) << QString::number(m.SpeakerACount)
      << QString::number(m.SpeakerBCount) << m.LineJumbleInstructions << m.HalfLinesInstructions
      << m.WordJumbleInstructions << m.GapDialogueInstructions << m.DialogueSoundName << m.DialogueSoundPath;
    // Multi-Choice: the first questions.
    s << m.QuizTitle.toString() << m.QuizInstructions << QString::number(m.QuestionCount) << m.QuizSoundName
      << m.QuizSoundPath;
    for (int q = 0; q < 3; ++q) {
        s << m.QuestionTexts[q] << QString::number(m.AnswerCounts[q]) << m.QuestionSoundNames[q + 1]
          << m.QuestionSoundPaths[q + 1] << m.QuestionPictureNames[q + 1] << m.QuestionPicturePaths[q + 1];
        // The answers of the question (the editor keeps its empty answer rows marked "False").
        for (int a = 0; a < std::clamp(m.AnswerCounts[q], 0, 10); ++a)
            s << m.AnswerTexts[q][a] << m.AnswerFeedback[q][a] << m.AnswerCorrect[q][a].toString();
    }
    // The documents folder is a fresh one for each program.
    return s.replaceInStrings(documentsOneState(), "<documents>/");
}

using OneStateTest = tk::ScreenTest;

TEST_F(OneStateTest, ThePlayerAndEveryEditorPutAFileIntoTheSameState)
{
    for (const Format& f : formats()) {
        SCOPED_TRACE(f.file.toStdString());
        const QString welsh = " 300 ";   // kept alike by both programs
        freshProgram();
        openInPlayer(f, writeFile(f, welsh));
        const QStringList played = exerciseState();
        freshProgram();
        f.openInEditor(writeFile(f, welsh));
        const QStringList edited = exerciseState();
        ASSERT_EQ(edited.size(), played.size());
        for (qsizetype i = 0; i < played.size(); ++i)
            EXPECT_EQ(edited[i].toStdString(), played[i].toStdString()) << "entry " << i;
    }
}

TEST_F(OneStateTest, EveryFormatReadsItsLanguageLineByOneRule)
{
    const QString none;   // no language line at all
    const struct {
        QString line;
        int played;    // the output language of the player's screens
        int edited;    // the language an editor keeps
    } cases[] = {
        {" 1 ", 0, 0},   {" 150 ", 0, 0}, {" 600 ", 600, 0}, {"Welsh", 0, 0},
        {" 300 ", 300, 300}, {"900", 900, 0}, {" 1E9 ", 0, 0}, {none, 0, 0},
    };
    for (const Format& f : formats()) {
        for (const auto& c : cases) {
            SCOPED_TRACE((f.file + " with " + (c.line.isNull() ? QString("no language line") : '"' + c.line + '"'))
                             .toStdString());
            freshProgram();
            openInPlayer(f, writeFile(f, c.line));
            // Pelmanism's buttons, as any screen takes its texts.
            EXPECT_EQ(LangString(102), LoadResString(102 + c.played));   // "Restart"
            EXPECT_EQ(LangString(106), LoadResString(106 + c.played));   // "Return"
            // The line is kept as read, for a writer to put back.
            EXPECT_EQ(ExerciseFile::languageLineText(RORozoModule.LanguageOffset),
                      c.line.isNull() ? QString(" 0 ") : c.line);

            freshProgram();
            f.openInEditor(writeFile(f, c.line));
            EXPECT_EQ(ExerciseFile::outputLanguage(RORozoModule.LanguageOffset), c.edited);
            EXPECT_EQ(LangString(102), LoadResString(102 + c.edited));
        }
    }
}

} // namespace
