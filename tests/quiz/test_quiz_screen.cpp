// The quiz screen in practice: its captions by program, the answer rows, feedback and score,
// navigation, fitting, media, Restart, Worksheet, Help and the way back.
#include "QuizFixture.h"

#include "runtime/Seam.h"
#include "runtime/Services.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"
#include "testkit/Captions.h"
#include "testkit/Metafiles.h"
#include "testkit/TextFaults.h"

#include <QAbstractScrollArea>
#include <QFontDatabase>
#include <QFontMetrics>

#include <algorithm>

using namespace rt;
using namespace quiztest;

namespace {

using QuizScreenTest = QuizTest;

QStringList shownAnswers()
{
    QStringList shown;
    for (int k = 0; k < QuizRun::kRows; ++k)
        if (quiz().Label2(k).Visible())
            shown << quiz().Label2(k).Caption();
    return shown;
}

TEST_F(QuizScreenTest, AnUntitledQuizShowsItsFirstQuestionWithDefaultFeedbackKeptInTheState)
{
    std::vector<tk::Question> questions;
    questions.push_back({"Pick d", {"a1", "b1", "c1", "d1"}, 3});
    for (int q = 2; q <= 12; ++q)
        questions.push_back({QString("Question %1").arg(q), {"x", "y"}, 0});
    tk::multiChoice("", questions);
    auto& m = RORozoModule;
    m.AnswerFeedback[0][1] = "Not b.";

    quiz().Show();
    EXPECT_EQ(quiz().Caption(), "Multiple Choice - Corvandel - Untitled Exercise");
    EXPECT_FALSE(quiz().Command8.Visible());
    EXPECT_EQ(quiz().Command2.Caption(), "<<<   Edit");
    EXPECT_EQ(quiz().Label4.Caption(), "Question 1 of 12");
    EXPECT_EQ(quiz().Label1.Caption(), "Pick d");
    EXPECT_EQ(quiz().Label14.Caption(), " Untitled Exercise ");
    EXPECT_EQ(m.AudienceMode, "pupil");
    QStringList shown = shownAnswers();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (QStringList{"a1", "b1", "c1", "d1"}));
    EXPECT_FALSE(quiz().Command1(4).Visible());
    EXPECT_EQ(m.AnswerFeedback[0][3], "Correct !!");
    EXPECT_EQ(m.AnswerFeedback[0][0], "Wrong !!");
    EXPECT_EQ(m.AnswerFeedback[0][1], "Not b.");
    EXPECT_EQ(m.AnswerFeedback[11][1], "Wrong !!");
    tk::saveCapture(quiz(), "quiz_untitled");

    tk::click(quiz().Command2);
    EXPECT_TRUE(editor().shown());
    EXPECT_FALSE(quiz().loaded());
}

TEST_F(QuizScreenTest, TheCaptionAndButtonsFollowTheProgramAndTheTest)
{
    const struct {
        App::Program program;
        QString file;
        int testMode;
        QString caption;
        bool beginTest;
        QString back;
    } cases[] = {
        {App::Program::Create, "Animals.QXM", 0, "Multiple Choice - Corvandel - Animals.QXM", true, "<<<   Edit"},
        {App::Program::Play, "", 0, "Multiple Choice - Corvandel - Untitled Exercise", true, "Close"},
        {App::Program::Create, "Animals.QXM", -1, "Multiple Choice - Animals.QXM - Ann", false, "<<<   Edit"},
    };
    for (const auto& c : cases) {
        tk::reset();
        App::setProgram(c.program);
        animals(c.file);
        RORozoModule.TestMode = c.testMode;
        RORozoModule.PupilName = "Ann";
        quiz().Show();
        EXPECT_EQ(quiz().Caption(), c.caption);
        EXPECT_EQ(quiz().Command8.Visible(), c.beginTest) << c.caption.toStdString();
        EXPECT_EQ(quiz().Command2.Caption(), c.back);
        // A test goes on only from its first question, without navigation or score.
        const bool test = c.testMode == -1;
        for (Control* hidden : std::initializer_list<Control*>{&quiz().Command3, &quiz().Command4, &quiz().Label8,
                                                                &quiz().Label9, &quiz().Label10})
            EXPECT_EQ(hidden->Visible(), !test) << c.caption.toStdString();
    }
}

TEST_F(QuizScreenTest, PracticeScoresTheFirstRightAnswerAfterTheWrongOnes)
{
    animals();
    quiz().Show();
    EXPECT_EQ(quiz().Label9.Caption(), "0");
    answer(1);
    EXPECT_EQ(quiz().Label5(rowOf(1)).Caption(), "Wrong !!");
    EXPECT_EQ(quiz().Label9.Caption(), "0");
    answer(2);
    answer(0);
    EXPECT_EQ(quiz().Label5(rowOf(0)).Caption(), "Correct !!");
    EXPECT_EQ(quiz().Label9.Caption(), "33");
    answer(0);
    answer(1);
    EXPECT_EQ(quiz().run().attempts(), 3);
    EXPECT_EQ(quiz().Label9.Caption(), "33");
    EXPECT_EQ(quiz().ScorePercent, 33);
}

TEST_F(QuizScreenTest, PreviousAndNextStopAtTheEndsAndShowTheFeedbackOfClickedRows)
{
    animals();
    quiz().Show();
    answer(2);
    tk::click(quiz().Command3);
    EXPECT_EQ(quiz().CurrentQuestion, 1);
    tk::click(quiz().Command4);
    EXPECT_EQ(quiz().Label4.Caption(), "Question 2 of 3");
    EXPECT_EQ(quiz().Label1.Caption(), "Which one flies?");
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(quiz().Label5(k).Caption(), "");
    tk::click(quiz().Command4);
    tk::click(quiz().Command4);
    EXPECT_EQ(quiz().CurrentQuestion, 3);
    tk::click(quiz().Command3);
    tk::click(quiz().Command3);
    EXPECT_EQ(quiz().Label5(rowOf(2)).Caption(), "Wrong !!");
    EXPECT_EQ(quiz().Label5(rowOf(0)).Caption(), "");
}

TEST_F(QuizScreenTest, TextsTooWideShrinkToTheirFloorAndTheTitleFallsBackToTheFileName)
{
    animals();
    auto& m = RORozoModule;
    m.QuizTitle = "";
    m.QuestionTexts[0] = QString(300, u'W');
    m.AnswerTexts[0][0] = QString(200, u'm');
    m.CaptionBanner = QString(300, u'B');
    quiz().Show();
    EXPECT_EQ(quiz().Label1.FontSize(), 6);
    EXPECT_TRUE(quiz().Label1.FontBold());
    EXPECT_EQ(quiz().Label2(rowOf(0)).FontSize(), 6);
    EXPECT_EQ(quiz().Label15(0).FontSize(), 6);
    EXPECT_EQ(quiz().Label15(0).Width(), 11655);
    EXPECT_EQ(quiz().Label14.Caption(), " Animals.QXM ");
    EXPECT_EQ(quiz().Label14.Width(), 5535);

    // A short question keeps 20 points, regular.
    tk::click(quiz().Command4);
    EXPECT_EQ(quiz().Label1.FontSize(), 20);
    EXPECT_FALSE(quiz().Label1.FontBold());
}

// A reading passage of 176 words.
QString readingPassage()
{
    QString passage;
    for (int i = 0; i < 8; ++i)
        passage += "The children walked along the river to the old mill, where the miller showed them how the "
                   "great wheel turned every morning. ";
    return passage.trimmed();
}

// A reading passage of 176 words with three answers: it showed at 6 points in the question's
// own box. It takes the room of the seven answer rows not shown, the answers moving down
// under it, at the largest size at which it shows whole there (12 points here).
TEST_F(QuizScreenTest, AReadingPassageTakesTheLargestSizeAtWhichItFitsTheRoomTheAnswersLeave)
{
    const QString passage = readingPassage();
    ASSERT_EQ(passage.split(u' ').size(), 176);
    tk::multiChoice("Reading", {{passage, {"the mill", "the school", "the river"}, 0}, {"Short?", {"a", "b"}, 0}});
    quiz().Show();
    const Label& q = quiz().Label1;
    const double size = q.FontSize();
    EXPECT_GE(size, 10);
    EXPECT_TRUE(q.FontBold());
    EXPECT_TRUE(textfit::fitsBox(q.Font(), passage, q.Width(), q.Height()));
    // The largest such size: one point more would not fit the room the answers leave.
    EXPECT_FALSE(textfit::fitsBox(font("Arial", size + 1, size + 1 < 15), passage, 8295, 1095 + 7 * 480));
    EXPECT_EQ(q.Width(), 8295);
    EXPECT_GT(q.Height(), 1095);
    EXPECT_LE(q.Top() + q.Height() + 105, quiz().Label2(0).Top());
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(quiz().Label2(k).Top(), quiz().Label2(0).Top() + 480 * k);
        EXPECT_EQ(quiz().Command1(k).Top(), quiz().Label2(k).Top());
        EXPECT_LE(quiz().Label2(k).Top() + 375, 3240 + 480 * 9 + 375);
    }
    answer(1);
    EXPECT_EQ(quiz().Label5(rowOf(1)).Top(), quiz().Label2(rowOf(1)).Top());

    // A short question has its own box and the rows stand where they always do.
    tk::click(quiz().Command4);
    EXPECT_EQ(q.Height(), 1095);
    EXPECT_EQ(quiz().Label2(0).Top(), 3240);
    EXPECT_EQ(quiz().Command1(1).Top(), 3720);
}

// Answers of twenty words showed at 7 points in their rows with the lower half of the window
// empty. Their rows grow taller into the room below, down to the design's last row, until they
// stand at 8 points; a long question keeps 8 points too where both can have them; the answers
// of a question stand at one size; where there is no room (ten rows) they keep the design's rows.
// Answers too long for their rows at 8 points take the room of the feedback beside them, up to
// the margin before the buttons down the window's right, then taller rows from the room below;
// each row keeps its letter button and its feedback in that order, none over another.
TEST_F(QuizScreenTest, LongAnswersTakeTheWidthThenTallerRowsBeforeGoingUnderEightPoints)
{
    const QString passage = readingPassage();
    const QStringList longest = tk::longestItems(600);
    struct Case {
        QString question;
        QStringList answers;
        double atLeast;
        double height;   // of each row; 0: taller than the design's 375 twips
    } cases[] = {
        {"Which?", longest.mid(0, 3), 8, 0},
        {"Which?", longest.mid(0, 6), 8, 0},
        {passage, longest.mid(0, 3), 8, 0},
        {"Which?", longest.mid(0, 1) + QStringList{"oui", "non"}, 8, 0},
        {"Which?", longest.mid(0, 10), 8, 0},
        {"Which?", {"oui", "non", "peut-être"}, 16, 375},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question.left(10).toStdString() + " with " + std::to_string(c.answers.size()) + " answers");
        tk::reset();
        tk::multiChoice("Long", {{c.question, c.answers, 0}});
        quiz().Show();
        const Label& q = quiz().Label1;
        EXPECT_GE(q.FontSize(), 8);
        EXPECT_TRUE(textfit::fitsBox(q.Font(), c.question, q.Width(), q.Height()));
        const double size = quiz().Label2(0).FontSize();
        EXPECT_GE(size, c.atLeast);
        // The rows stand four pixels apart at least.
        double below = q.Top() + q.Height() + 60;
        for (int k = 0; k < c.answers.size(); ++k) {
            const Label& answer = quiz().Label2(k);
            EXPECT_EQ(answer.FontSize(), size);
            EXPECT_TRUE(c.answers.contains(answer.Caption()));
            EXPECT_TRUE(textfit::fitsBox(answer.Font(), answer.Caption(), answer.Width(), answer.Height()));
            if (c.height > 0) {
                EXPECT_EQ(answer.Height(), c.height);
            } else {
                EXPECT_GT(answer.Height(), 375);
            }
            EXPECT_GE(answer.Top(), below);
            EXPECT_EQ(quiz().Command1(k).Top(), answer.Top());
            EXPECT_GT(quiz().Command1(k).Left(), answer.Left() + answer.Width());
            EXPECT_GT(quiz().Label5(k).Left(), quiz().Command1(k).Left() + quiz().Command1(k).Width());
            EXPECT_LE(quiz().Label5(k).Left() + quiz().Label5(k).Width(), 10800 - 120);
            below = answer.Top() + answer.Height() + 60;
        }
        EXPECT_LE(below - 60, 3240 + 480 * 9 + 375);
        answer(0);
        const int row = rowOf(0);
        EXPECT_EQ(quiz().Label5(row).Top(), quiz().Label2(row).Top());
        EXPECT_EQ(quiz().Label5(row).Height(), quiz().Label2(row).Height());
        EXPECT_GE(quiz().Label5(row).FontSize(), 8);
        EXPECT_TRUE(tk::textFaults(quiz()).isEmpty()) << tk::textFaults(quiz()).join(u'\n').toStdString();
    }
}

// The design's answers keep the design's row: answer, letter, feedback.
TEST_F(QuizScreenTest, ShortAnswersKeepTheDesignsRow)
{
    tk::multiChoice("Short", {{"Which?", {"oui", "non"}, 0}});
    quiz().Show();
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(quiz().Label2(k).Width(), 5055);
        EXPECT_EQ(quiz().Command1(k).Left(), 5520);
        EXPECT_EQ(quiz().Label5(k).Left(), 6000);
        EXPECT_EQ(quiz().Label5(k).Width(), 4335);
    }
}

// The access page is as wide as its title in the title bar's font, with the room the bar keeps
// for its icon and buttons, its controls keeping their places in the middle of it.
TEST_F(QuizScreenTest, TheAccessPageIsAsWideAsItsTitleInEveryLanguage)
{
    for (int language : {0, 300, 600, 900}) {
        SCOPED_TRACE(language);
        tk::reset();
        App::setProgram(App::Program::Play);
        animals();
        RORozoModule.LanguageOffset = language;
        quiz().Show();
        tk::click(quiz().Command8);
        Form& page = Forms::get("frmMultiPass");
        ASSERT_TRUE(page.Visible());
        QWidget* window = Seam::window(page);
        QWidget* surface = Seam::surface(page);
        const QFontMetrics fm(QFontDatabase::systemFont(QFontDatabase::TitleFont));
        EXPECT_GE(window->width(), fm.horizontalAdvance(page.Caption()) + 32 + 3 * 46 + 16);
        EXPECT_EQ(surface->width(), qRound(3405 / kTwipsPerPixel));
        EXPECT_NEAR(surface->x(), (window->width() - surface->width()) / 2, 1);
        EXPECT_EQ(page.ScaleWidth(), 3405);
        page.Unload();
    }
}

TEST_F(QuizScreenTest, SoundsAndPicturesShowForTheQuestionsThatHaveThemAndABrokenPictureIsLeftOut)
{
    animals();
    auto& m = RORozoModule;
    m.QuizSoundName = "quiz.wav";
    m.QuizSoundPath = tk::writeClip("quiz.wav");
    m.QuestionSoundNames[1] = "q1.wav";
    m.QuestionSoundPaths[1] = tk::writeClip("q1.wav");
    m.QuestionPictureNames[1] = "q1.png";
    m.QuestionPicturePaths[1] = tk::writePicture("q1.png", Qt::red);
    m.QuestionPictureNames[2] = "broken.png";
    m.QuestionPicturePaths[2] = tk::mediaPath("broken.png");
    tk::putFileBytes(m.QuestionPicturePaths[2], "not a picture");
    quiz().Show();
    EXPECT_EQ(quiz().Label15(1).Width(), 9255);
    EXPECT_TRUE(quiz().MediaPlayer1.Visible());
    EXPECT_TRUE(quiz().MediaPlayer2.Visible());
    EXPECT_EQ(quiz().Text2.Width(), 3615);
    EXPECT_TRUE(quiz().Image1.Visible());
    EXPECT_FALSE(quiz().MediaPlayer1.playing());

    // The broken picture is named once while the quiz is up, however often its question shows.
    tk::msgBox().answer(vbOK, "broken.png cannot be shown: it is not a picture that can be shown.");
    tk::click(quiz().Command4);
    EXPECT_FALSE(quiz().MediaPlayer2.Visible());
    EXPECT_EQ(quiz().Text2.Width(), 6015);
    EXPECT_FALSE(quiz().Image1.Visible());
    EXPECT_TRUE(quiz().Image1.Picture().isNull());
    tk::click(quiz().Command3);
    tk::click(quiz().Command4);
    EXPECT_EQ(tk::msgBox().history.size(), 1u);
}

TEST_F(QuizScreenTest, AMetafileQuestionPictureFillsItsBoxAndADamagedOneIsLeftOut)
{
    animals();
    auto& m = RORozoModule;
    m.QuestionPictureNames[1] = "shape.wmf";
    m.QuestionPicturePaths[1] = tk::writeMetafile("shape.wmf", tk::Metafile::RedRectangle);
    m.QuestionPictureNames[2] = "broken.wmf";
    m.QuestionPicturePaths[2] = tk::writeMetafile("broken.wmf", tk::Metafile::Truncated);
    quiz().Show();
    ASSERT_TRUE(quiz().Image1.Visible());
    EXPECT_TRUE(tk::showsRedRectangle(quiz(), quiz().Image1));
    tk::msgBox().answer(vbOK, "broken.wmf cannot be shown: it is not a picture that can be shown.");
    tk::click(quiz().Command4);
    EXPECT_FALSE(quiz().Image1.Visible());
}

TEST_F(QuizScreenTest, RestartHelpAndWorksheetKeepThePupilInTheQuiz)
{
    animals();
    quiz().Show();
    answer(1);
    RORozoModule.TestMode = -1;
    tk::click(quiz().Command6);
    EXPECT_EQ(RORozoModule.TestMode, 0);
    EXPECT_EQ(quiz().run().attempts(), 0);
    EXPECT_EQ(quiz().Label5(rowOf(1)).Caption(), "");
    EXPECT_TRUE(quiz().Visible());

    tk::msgBox().answer(vbOK, "Look at the question or prompt in the white box");
    tk::click(quiz().HelpPic);
    EXPECT_EQ(lastTitle(), "Instructions");

    tk::StandIn worksheet("frmMChWS", {.showsItself = true});
    RORozoModule.AudienceMode = "teacher";
    tk::click(quiz().Command7);
    EXPECT_TRUE(worksheet.shown());
    EXPECT_FALSE(quiz().Visible());
    EXPECT_EQ(RORozoModule.AudienceMode, "pupil");
}

TEST_F(QuizScreenTest, ATestLeftThroughEditCannotBeSkippedThroughWhenTheQuizOpensAgain)
{
    animals();
    RORozoModule.TestMode = -1;
    RORozoModule.PupilName = "Ann";
    quiz().Show();
    tk::click(quiz().Command2);
    EXPECT_TRUE(editor().shown());
    EXPECT_EQ(RORozoModule.TestMode, -1);

    quiz().Show();
    EXPECT_FALSE(quiz().Command4.Visible());
    EXPECT_FALSE(quiz().Label9.Visible());
    EXPECT_EQ(quiz().Caption(), "Multiple Choice - Animals.QXM - Ann");
}

} // namespace

// The ink the box's text puts below its text area when the box is drawn taller: a line the box
// cuts off or hides below its edge shows there.
int inkBelowTheBox(TextBox& box)
{
    auto* edit = qobject_cast<QAbstractScrollArea*>(Seam::widget(box));
    if (!edit)
        return -1;
    const int below = edit->viewport()->geometry().bottom() + 1;
    const QSize shown = edit->size();
    edit->resize(shown.width(), shown.height() + 200);
    QImage drawn(edit->size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    edit->render(&drawn);
    const QRect area = edit->viewport()->geometry();
    edit->resize(shown);
    int ink = 0;
    for (int y = below; y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += qGray(drawn.pixel(x, y)) < 160 ? 1 : 0;
    return ink;
}

TEST_F(QuizScreenTest, TheHowToBoxShowsEveryLineWholeBesideAQuestionsClipInEveryLanguageAndInTheTest)
{
    for (const bool test : {false, true})
        for (const int language : {0, 300, 600, 900}) {
            SCOPED_TRACE(testing::Message() << "language " << language << (test ? ", recorded test" : ""));
            tk::reset();
            animals();
            auto& m = RORozoModule;
            m.LanguageOffset = language;
            for (int q : {1, 2, 3}) {
                m.QuestionSoundNames[q] = "q.wav";
                m.QuestionSoundPaths[q] = tk::writeClip("q.wav");
            }
            if (test) {
                m.TestMode = -1;
                m.PupilName = QStringLiteral("Ann");
            }
            quiz().Show();
            TextBox& howTo = quiz().Text2;
            EXPECT_EQ(howTo.Text(), LangString(287));
            EXPECT_EQ(howTo.Width(), 3615);
            EXPECT_EQ(howTo.ScrollBars(), 0);
            EXPECT_EQ(inkBelowTheBox(howTo), 0);
            // Between the banner and the black rule, clear of the question's clip.
            EXPECT_GE(howTo.Top(), quiz().Label15(1).Top() + quiz().Label15(1).Height());
            EXPECT_LE(howTo.Top() + howTo.Height(), quiz().Line1.Y1());
            EXPECT_GE(howTo.FontSize(), 6);
            tk::saveCapture(quiz(), QStringLiteral("quiz_howto_%1_%2").arg(language).arg(test));
            // The next question keeps it whole.
            if (test)
                answer(0);
            else
                tk::click(quiz().Command4);
            EXPECT_EQ(inkBelowTheBox(howTo), 0);
        }
}
