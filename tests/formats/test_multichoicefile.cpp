// The Multi-Choice exercise file: its lines, its three layouts (blank lines after them and
// blanks after a mark as a text editor leaves them), the two index bases of the
// shared exercise state and the copying of its media.
#include "formats/MultiChoiceFile.h"
#include "runtime/TextFile.h"
#include "shell/ExerciseState.h"
#include "shell/RORozoModule.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "testkit/TestKit.h"

namespace {

using Layout = MultiChoiceQuiz::Layout;
// Media folder handed to every parse. A picture path built from it is this prefix followed by the
// picture's name.
const QString kMultichoicefileMedia = QStringLiteral("/m/");

// Questions are numbered from 1. Each has a right answer (response "Yes!", mark "True") and a
// wrong one (empty response, mark "False"); answer fields are text, response, mark.
MultiChoiceQuiz quizOf(int questions)
{
    MultiChoiceQuiz quiz;
    quiz.title = "Quiz";
    quiz.instructions = "Choose.";
    for (int q = 1; q <= questions; ++q) {
        MultiChoiceQuiz::Question question;
        question.text = QStringLiteral("Question %1").arg(q);
        question.answers = {{QStringLiteral("right %1").arg(q), "Yes!", "True"},
                            {QStringLiteral("wrong %1").arg(q), "", "False"}};
        quiz.questions.push_back(question);
    }
    return quiz;
}

TEST(MultiChoiceFileTest, AQuizOfOneQuestionWithTwoAnswersIsFifteenLines)
{
    MultiChoiceQuiz quiz = quizOf(1);
    quiz.questions[0].text = "typed on\r\ntwo lines";
    const QStringList lines = MultiChoiceFile::lines(quiz);
    // 15 lines: title, instructions, question count, question text, answer count, and three lines
    // (text, response, mark) for each of two answers. Then come three media lines and the
    // language.
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines[2], " 1 ");
    EXPECT_EQ(lines[3], "typed on two lines");
    EXPECT_EQ(lines[4], " 2 ");
    EXPECT_EQ(lines[6], "Yes!");
    EXPECT_EQ(lines[7], "True");
    EXPECT_EQ(lines[9], "") << "an empty response is an empty line";
    EXPECT_EQ(lines[10], "False");
    // The three media lines are the quiz sound, then the question's sound and picture. With two
    // questions, as in the next test, there are five.
    EXPECT_EQ(lines.mid(11, 3), QStringList({"", "", ""})) << "no media";
    EXPECT_EQ(lines[14], " 0 ");
}

TEST(MultiChoiceFileTest, TheLayoutIsToldByWhatFollowsTheQuestions)
{
    // Q1 has one answer with an empty response. Q2's last mark carries trailing blanks, which the
    // read must drop to give "True".
    const QByteArray body = "Quiz\r\nChoose.\r\n 2 \r\n"
                            "Q1\r\n 1 \r\na\r\n\r\nTrue\r\n"
                            "Q2\r\n 2 \r\nb\r\nno\r\nFalse\r\nc\r\nyes\r\nTrue \t\r\n";
    struct Case {
        const char* what;
        QByteArray tail;
        Layout layout;
        int language;
        QString quizSound, picture2;
    } cases[] = {
        {"questions only", "", Layout::QuestionsOnly, 0, "", ""},
        {"questions only and blank lines", "\r\n  \r\n", Layout::QuestionsOnly, 0, "", ""},
        {"a language line", " 300 \r\n", Layout::LanguageLine, 300, "", ""},
        {"a language line and a blank line", " 300 \r\n\r\n", Layout::LanguageLine, 300, "", ""},
        {"full without a language", "intro.wav\r\n\r\n\r\n\r\npic.png\r\n", Layout::Full, 0, "intro.wav", "pic.png"},
        {"full in French", "\r\n\r\n\r\n\r\npic.png\r\n 600 \r\n", Layout::Full, 600, "", "pic.png"},
        {"full with later lines", "\r\n\r\n\r\n\r\n\r\n 900 \r\nmore\r\n", Layout::Full, 900, "", ""},
        // As older versions wrote it: every media line, no language line.
        {"a quiz sound and empty media lines", "intro.wav\r\n\r\n\r\n\r\n\r\n", Layout::Full, 0, "intro.wav", ""},
        {"the same with blanks after every line", "intro.wav\r\n \r\n\t\r\n  \r\n \r\n", Layout::Full, 0, "intro.wav", ""},
        {"media lines of blanks and a language", "  \r\n \r\n \r\n \r\n \r\n 300 \r\n", Layout::Full, 300, "", ""},
        {"a language line and fewer blank lines than media lines", " 300 \r\n \r\n\r\n\t\r\n", Layout::LanguageLine, 300,
         "", ""},
    };
    // Nothing or only blanks after the questions reads as QuestionsOnly. One line followed by
    // fewer lines than the five media lines reads as LanguageLine. Five media lines read as Full,
    // with the language taken from the next line if one is there.
    for (const Case& c : cases) {
        // Every tail is tried with CRLF line ends and again with every CRLF turned into LF.
        for (const bool lf : {false, true}) {
            QByteArray file = body + c.tail;
            if (lf)
                file.replace("\r\n", "\n");
            const MultiChoiceFile::Read r = MultiChoiceFile::parse(file, kMultichoicefileMedia);
            const MultiChoiceQuiz& quiz = r.fields;
            EXPECT_EQ(quiz.layout, c.layout) << c.what;
            EXPECT_EQ(quiz.languageOffset, c.language) << c.what;
            ASSERT_EQ(quiz.questions.size(), 2u) << c.what;
            EXPECT_EQ(quiz.questions[1].answers[1], (MultiChoiceQuiz::Answer{"c", "yes", "True"})) << c.what;
            EXPECT_EQ(quiz.soundName, c.quizSound) << c.what;
            EXPECT_EQ(quiz.questions[1].pictureName, c.picture2) << c.what;
            EXPECT_TRUE(quiz.questions[0].pictureName.isEmpty()) << c.what;
            EXPECT_TRUE(quiz.questions[0].soundName.isEmpty() && quiz.questions[1].soundName.isEmpty()) << c.what;
            // A blank media line names nothing a program would look for.
            EXPECT_EQ(r.dropped.size(), lf ? size_t(!c.quizSound.isEmpty()) + size_t(!c.picture2.isEmpty()) : 0u) << c.what;
            // A picture path is expected only for a CRLF file that names a picture. With LF ends
            // every named medium is counted in dropped and its path stays empty.
            const QString path = c.picture2.isEmpty() || lf ? QString() : kMultichoicefileMedia + c.picture2;
            EXPECT_EQ(quiz.questions[1].picturePath, path) << c.what;
        }
    }
}

// Lines ended LF CR leave an LF at the end of every line: a mark keeps its meaning and is
// written back as read.
TEST(MultiChoiceFileTest, AMarkFromLinesEndedLfCrKeepsItsMeaning)
{
    const QByteArray file = "Quiz\n\rChoose.\n\r 1 \n\rQ1\n\r 2 \n\ra\n\r\n\rTrue\n\rb\n\r\n\rFalse\n\r"
                            "\n\r\n\r\n\r 300 \n\r";
    const MultiChoiceQuiz quiz = MultiChoiceFile::parse(file, kMultichoicefileMedia).fields;
    ASSERT_EQ(quiz.questions.size(), 1u);
    ASSERT_EQ(quiz.questions[0].answers.size(), 2u);
    EXPECT_EQ(quiz.questions[0].answers[0].correct, "True");
    EXPECT_EQ(quiz.questions[0].answers[1].correct, "False");
    const QStringList lines = MultiChoiceFile::lines(quiz);
    // Write, read and write again: the second writing must equal the first, so marks read from LF
    // CR lines keep their value through a round trip.
    EXPECT_EQ(MultiChoiceFile::lines(MultiChoiceFile::parse(textfmt::exerciseFileBytes(lines), kMultichoicefileMedia).fields), lines);
}

// The older layout's language line may be as long as a media name; the full layout, which every
// write gives, takes 40 characters there. A line within that is written as read, a longer one
// as the language the lookup reads from it, so that the written file opens again.
TEST(MultiChoiceFileTest, EveryLanguageLineReadIsWrittenSoThatTheFileOpensAgain)
{
    // One question with one answer, so the single line appended after it is read in the
    // LanguageLine layout.
    const QByteArray questions = "Quiz\r\nChoose.\r\n 1 \r\nQ1\r\n 1 \r\na\r\n\r\nTrue\r\n";
    const struct {
        QString line;
        QString written;
        int language;
    } cases[] = {
        {"300" + QString(45, u' '), " 300 ", 300},
        {" 600 " + QString(250, u' '), " 600 ", 600},
        {QString(255, u'x'), " 0 ", 0},
        {"300" + QString(37, u' '), "300" + QString(37, u' '), 300},
        {"Welsh", "Welsh", 0},
        {" 900 ", " 900 ", 900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const MultiChoiceFile::Read read = MultiChoiceFile::parse(questions + rt::toCp1252(c.line) + "\r\n", kMultichoicefileMedia);
        ASSERT_EQ(read.fields.layout, Layout::LanguageLine);
        const QStringList lines = MultiChoiceFile::lines(read.fields);
        EXPECT_EQ(lines.back(), c.written);
        // lines() always writes media lines, so the rewritten file reads back as Full.
        // outputLanguage turns the offset read there into the language it stands for.
        const MultiChoiceQuiz again =
            MultiChoiceFile::parse(rt::toCp1252(lines.join("\r\n") + "\r\n"), kMultichoicefileMedia).fields;
        EXPECT_EQ(again.layout, Layout::Full);
        EXPECT_EQ(ExerciseFile::outputLanguage(again.languageOffset), c.language);
        EXPECT_EQ(again.questions, read.fields.questions);
    }
}

TEST(MultiChoiceFileTest, StoringThreeQuestionsAfterFiveEmptiesQuestionsFourAndFive)
{
    RORozoModule_t m;
    MultiChoiceQuiz five = quizOf(5);
    for (int q = 0; q < 5; ++q) {
        five.questions[q].soundName = QStringLiteral("s%1.wav").arg(q + 1);
        five.questions[q].pictureName = QStringLiteral("p%1.png").arg(q + 1);
        five.questions[q].picturePath = kMultichoicefileMedia + five.questions[q].pictureName;
    }
    ExerciseState::store(five, m);
    // Flags are set by hand so the next store can be seen to reset them, both beyond the new
    // question count and within it.
    m.QuestionFlags[4] = -1;
    m.AnswerFlags[1][1] = -1;
    // Texts and answers count from 0, media from 1.
    EXPECT_EQ(m.QuestionTexts[0], "Question 1");
    EXPECT_EQ(m.AnswerTexts[0][1], "wrong 1");
    EXPECT_EQ(m.QuestionSoundNames[1], "s1.wav");
    EXPECT_EQ(m.QuestionPicturePaths[5], kMultichoicefileMedia + "p5.png");
    EXPECT_TRUE(m.QuestionSoundNames[0].isEmpty());

    const MultiChoiceQuiz three = quizOf(3);
    // Storing three questions over five must empty question slots 3 and 4 and their media slots 4
    // and 5.
    ExerciseState::store(three, m);
    EXPECT_EQ(m.QuestionCount, 3);
    for (int q : {3, 4}) {
        EXPECT_TRUE(m.QuestionTexts[q].isEmpty()) << q;
        EXPECT_EQ(m.AnswerCounts[q], 0) << q;
        EXPECT_TRUE(m.AnswerTexts[q][0].isEmpty()) << q;
        EXPECT_TRUE(m.AnswerCorrect[q][0].toString().isEmpty()) << q;
        EXPECT_TRUE(m.QuestionPictureNames[q + 1].isEmpty()) << q;
        EXPECT_TRUE(m.QuestionPicturePaths[q + 1].isEmpty()) << q;
    }
    EXPECT_EQ(m.QuestionFlags[4], 0);
    EXPECT_EQ(m.AnswerFlags[1][1], 0);
    EXPECT_EQ(m.AnswerCounts[2], 2);
    // Rebuilding the quiz from the state gives the lines of the three-question quiz, with nothing
    // of questions four and five.
    EXPECT_EQ(MultiChoiceFile::lines(ExerciseState::multiChoiceOf(m)), MultiChoiceFile::lines(three));
}

TEST(MultiChoiceFileTest, SavingCopiesNamedMediaOnceAndAClashingNameReachesTheFileAsAFreeName)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("x");
    QDir(dir.path()).mkpath("y");
    // Two different pictures share the name a.png, so copying both into one media folder must give
    // one of them a new name.
    tk::writePicture(dir.filePath("x/a.png"), Qt::red);
    tk::writePicture(dir.filePath("y/a.png"), Qt::blue);
    tk::putFileBytes(dir.filePath("x/intro.wav"), "W");
    const QString folder = MultiChoiceFile::mediaFolder(dir.path() + "/", "quiz.QXM");

    MultiChoiceQuiz quiz = quizOf(3);
    quiz.soundName = "intro.wav";
    quiz.soundPath = dir.filePath("x/intro.wav");
    quiz.questions[0].pictureName = "a.png";
    quiz.questions[0].picturePath = dir.filePath("x/a.png");
    quiz.questions[1].pictureName = "a.png";
    quiz.questions[1].picturePath = dir.filePath("y/a.png");
    quiz.questions[2].soundPath = dir.filePath("x/intro.wav");   // no name: not attached
    const QString path = dir.filePath("quiz.QXM");
    MultiChoiceFile::save(path, folder, quiz);

    // Reading back through the same media folder shows which names the saved file holds.
    const MultiChoiceFile::Read back = MultiChoiceFile::read(path, folder);
    EXPECT_EQ(back.fields.soundPath, folder + "intro.wav");
    EXPECT_EQ(back.fields.questions[0].pictureName, "a.png");
    // The second a.png reaches the folder as a_2.png, and its bytes are those of y/a.png.
    EXPECT_EQ(back.fields.questions[1].pictureName, "a_2.png");
    EXPECT_EQ(tk::fileBytes(folder + "a_2.png"), tk::fileBytes(dir.filePath("y/a.png")));
    // save also points the quiz's own path at the copy. This is why the second save below copies
    // nothing.
    EXPECT_EQ(quiz.questions[1].picturePath, folder + "a_2.png");
    EXPECT_TRUE(back.fields.questions[2].soundName.isEmpty());
    // Three files are in the folder: intro.wav, a.png and a_2.png. Question 3's unnamed sound is
    // not copied.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);

    // Saved again from the copies: nothing new is copied and the file stays the same.
    const QByteArray before = tk::fileBytes(path);
    MultiChoiceFile::save(path, folder, quiz);
    EXPECT_EQ(tk::fileBytes(path), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
}

} // namespace
