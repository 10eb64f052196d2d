// The Multi-Choice editor and its two pickers: the question on screen and the moves
// between questions, what is counted and saved, the launchers, New and Open, and the
// picture and sound pickers storing into the question on screen.
#include "editors/match/EditorFixture.h"
#include "formats/MultiChoiceFile.h"
#include "editors/text/QuizQuestions.h"
#include "editors/text/frmMChPicIn.h"
#include "editors/text/frmMChSoundIn.h"
#include "editors/text/frmMultiInput.h"
#include "quiz/ResultsFolder.h"
#include "runtime/FileAccess.h"
#include "runtime/TextFile.h"
#include "testkit/Accounts.h"
#include "shell/StringTable.h"
#include "shell/frmCVCreateStart.h"
#include "shell/InstructionLimit.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <sys/stat.h>

using namespace rt;

namespace {

// Caption of an editor that holds no file. New brings it back, as a later test checks.
const QString kFrmmultiinputUntitled = "Multiple Choice Quiz - Edit/Create Exercise - Untitled";

// One question as a test types it. The text goes to Text1, answer a to Text2(0) and so on, and
// each index in marked ticks the matching Check1 box.
struct Typed {
    QString text;
    QStringList answers;   // a, b, ...; an empty one leaves its box empty
    QList<int> marked;     // the answers checked
};

class MultiEditorTest : public EditorTest<frmMultiInput> {
protected:
    // Sets every one of the kAnswers answer boxes, not only those listed. QStringList::value
    // returns an empty string past the list's end, so a short list clears boxes left over from an
    // earlier question. Every box whose index is not in marked is unticked.
    void type(const Typed& q)
    {
        frmMultiInput& e = editor();
        e.Text1.setText(q.text);
        for (int a = 0; a < frmMultiInput::kAnswers; ++a) {
            e.Text2(a).setText(q.answers.value(a));
            e.Check1(a).setValue(q.marked.contains(a) ? vbChecked : vbUnchecked);
        }
    }
    // Types the question and moves on with Next Question.
    void add(const Typed& q)
    {
        type(q);
        tk::click(editor().Command1);
    }
    // The dialog's answer is queued before the menu click because the dialog is asked for during
    // the click. openFile and every message-box answer in these tests keep the same order.
    void saveAs(const QString& file)
    {
        tk::fileDialog().answer(file);
        tk::clickMenu(editor().mnuSaveAsItem);
    }
    void openFile(const QString& file)
    {
        tk::fileDialog().answer(file);
        tk::clickMenu(editor().mnuOpenItem);
    }
    // Writes a 40 by 30 BMP at the given path under the test folder, making its parent folders
    // first, and returns the full path. A failed write is reported, but the path is still
    // returned.
    QString picture(const QString& relative)
    {
        const QString p = path(relative);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        EXPECT_TRUE(img.save(p, "BMP"));
        return p;
    }
    template <class Chooser>
    void pick(Chooser& c, const QString& name)
    {
        for (int i = 0; i < c.File1.ListCount(); ++i)
            if (c.File1.List(i) == name) {
                tk::selectItem(c.File1, i);
                return;
            }
        ADD_FAILURE() << "no file " << name.toStdString();
    }
    // Title of the latest message box; an empty optional means the box used the program's own
    // title. Call it only after a box has been shown, since back() on an empty history is not
    // valid.
    std::optional<QString> lastTitle() const { return tk::msgBox().history.back().title; }
};

TEST_F(MultiEditorTest, ItLoadsOnAnEmptyFirstQuestionWithItsMenus)
{
    // The editor is reached through the create-start screen's Label5, so its first load is checked
    // as a user meets it.
    F<frmCVCreateStart>().Show();
    tk::click(F<frmCVCreateStart>().Label5);
    frmMultiInput& e = editor();
    ASSERT_TRUE(e.Visible());
    EXPECT_EQ(e.Caption(), kFrmmultiinputUntitled);
    EXPECT_EQ(e.Label2.Caption(), "1");
    EXPECT_EQ(e.Text3.Text(), LangString(241));
    EXPECT_EQ(e.Label10.Caption(), "None");
    // Collects the captions of the visible top-level menus in order, so a hidden menu drops out
    // and a moved one fails the comparison.
    QStringList bar;
    for (Menu* m : e.menus())
        if (m->Visible())
            bar << m->Caption();
    EXPECT_EQ(bar, QStringList({"File", "View Exercise", "View Test Scores", "HELP", "Accents+", "Sounds",
                                "[Output Language = English]", "Worksheet"}));
    EXPECT_EQ(e.mnuWholeQuiz.Caption() + "|" + e.mnuThisQ.Caption(), "Whole Quiz|Sound For This Question");
    EXPECT_EQ(e.mnuThisQAddEditSoundItem.Caption(), "Add/Edit Sound File");
    EXPECT_FALSE(e.mnuItalianItem.Visible());
    // Fills a question only so that the saved screenshot shows an editor in use.
    type({"What colour is the sky on a clear day?", {"Blue", "Green", "Red"}, {0}});
    tk::saveCapture(e, "multichoice_editor");
}

TEST_F(MultiEditorTest, NextQuestionRefusesWithATitleAndNoText)
{
    // Each refused question with the title its box must carry. Only the answers before the first
    // empty box count: with a, b, empty and d ticked on d, the range named is a to b. With only a
    // counted before a gap, the title is the one for a single answer.
    const struct {
        Typed q;
        QString title;
    } cases[] = {
        {{"", {"a"}, {0}}, "You haven't entered a question"},
        {{"Q", {"", "b"}, {1}}, "You haven't entered any answers"},
        {{"Q", {"a", "", "c"}, {2}}, "You haven't made your answer correct"},
        {{"Q", {"a", "b", "c"}, {}}, "You haven't checked any of answers a to c"},
        {{"Q", {"a", "b", "", "d"}, {3}}, "You haven't checked any of answers a to b"},
    };
    shown();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        type(c.q);
        // The OK is queued before the click that raises the box. The prompt must be empty, with
        // the whole reason in the title, and the question number stays 1.
        tk::msgBox().answer(vbOK);
        tk::click(editor().Command1);
        EXPECT_EQ(tk::msgBox().history.back().prompt, "");
        EXPECT_EQ(lastTitle(), std::optional<QString>(c.title));
        EXPECT_EQ(editor().Label2.Caption(), "1");
    }
    // Once a question is accepted, the editor moves to question 2 with its answer boxes emptied
    // and unticked.
    add({"Q", {"a", "b"}, {0, 1}});   // every answer marked is fine
    EXPECT_EQ(editor().Label2.Caption(), "2");
    EXPECT_TRUE(editor().Text2(0).Text().isEmpty());
    EXPECT_EQ(editor().Check1(0).Value(), vbUnchecked);
}

TEST_F(MultiEditorTest, QuestionOneHundredIsRefusedByNextButSavedAndCounted)
{
    shown();
    // 99 accepted questions bring the editor to question 100.
    for (int q = 1; q < 100; ++q)
        add({QString("Q%1").arg(q), {"yes", "no"}, {0}});
    ASSERT_EQ(editor().Label2.Caption(), "100");
    type({"Q100", {"yes"}, {0}});
    tk::msgBox().answer(vbOK);
    // Next is refused on question 100, yet the save below writes it, because the question on
    // screen is stored without Next.
    tk::click(editor().Command1);
    EXPECT_EQ(lastTitle(), std::optional<QString>("No more than 100 questions permitted"));
    saveAs(path("full.QXM"));
    const MultiChoiceQuiz saved = MultiChoiceFile::read(path("full.QXM"), QString()).fields;
    ASSERT_EQ(saved.questions.size(), 100u);
    EXPECT_EQ(saved.questions[99].text, "Q100");
}

TEST_F(MultiEditorTest, OnlyTheLeadingValidQuestionsAndTheirLeadingAnswersAreSavedAfterTheTeacherIsTold)
{
    shown();
    // An unmarked question 1 saves nothing, whatever follows: the save names it and says why.
    const QString rule = "A question needs its text, answers from a on with no empty one between them, and a "
                         "ticked answer; the quiz ends at the first question that lacks them.";
    type({"unmarked", {"a", "b"}, {}});
    tk::msgBox().answer(vbYes, "Question 1 will not be saved. " + rule);
    tk::msgBox().answer(vbOK, "Nothing can be saved yet. " + rule);
    // Yes to the first box leads on to the OK-only box. With nothing that can be written, the save
    // stops before any file dialog is requested.
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_TRUE(tk::fileDialog().requests.empty());
    // New offers a save of it too, and No to the question about it goes back to the editor.
    tk::msgBox().answer(vbYes, "Do you want to save changes to untitled ?");
    // No to the warning abandons New, so the typed question is still on screen.
    tk::msgBox().answer(vbNo, "Question 1 will not be saved. " + rule);
    tk::clickMenu(editor().mnuNewItem);
    EXPECT_EQ(editor().Text1.Text(), "unmarked");

    // Answer d sits past an empty box, so the save drops it. The line break in the text is stored
    // as a space, giving "First line".
    type({"First\r\nline", {"a", "b", "", "d"}, {0, 3}});
    tk::click(editor().Command1);
    add({"Second", {"x", "y"}, {1}});
    type({"Third", {"p", "q"}, {}});   // no mark: it ends the quiz
    tk::click(editor().Command2);      // stored as it stands on the way back
    // Next from question 2 shows Third again, which shows that Previous stored it even though it
    // was unmarked.
    add({"Second", {"x", "y"}, {1}});
    EXPECT_EQ(editor().Text1.Text(), "Third");
    // One warning lists both losses: question 3, which ends the quiz, and answer d of question 1.
    tk::msgBox().answer(vbYes, "Question 3 and answer d of question 1 will not be saved. " + rule);
    saveAs(path("some.QXM"));
    const MultiChoiceQuiz saved = MultiChoiceFile::read(path("some.QXM"), QString()).fields;
    ASSERT_EQ(saved.questions.size(), 2u);
    EXPECT_EQ(saved.questions[0].text, "First line");
    ASSERT_EQ(saved.questions[0].answers.size(), 2u);
    // Answer b was not ticked, so it is written as False. The title is empty because Text5 was
    // never filled.
    EXPECT_EQ(saved.questions[0].answers[1].correct, "False");
    EXPECT_EQ(saved.title, "");
    EXPECT_EQ(editor().Caption(), "Multiple Choice Quiz - Edit/Create Exercise - some.QXM");
}

TEST_F(MultiEditorTest, TheLaunchersNeedAValidFirstQuestionAndTheScoresASavedQuiz)
{
    tk::StandIn quiz("frmMultiOutput");
    tk::StandIn sheet("frmMChWS");
    shown();
    tk::click(editor().Command4);   // question 1 empty: nothing at all
    EXPECT_EQ(quiz.loads(), 0);
    // The worksheet refuses an empty question 1 with an OK box, and no worksheet form loads.
    tk::msgBox().answer(vbOK, "You need to input at least one question and answer in order to print a worksheet.");
    tk::clickMenu(editor().mnuWorksheet);
    EXPECT_FALSE(lastTitle().has_value());   // the program's own title
    EXPECT_EQ(sheet.loads(), 0);
    // Viewing scores needs a saved file, so before any save a box explains why there are none.
    tk::msgBox().answer(vbOK, "No test scores exist for this exercise\ras it has not yet been saved.");
    tk::clickMenu(editor().mnuViewTests);
    EXPECT_EQ(lastTitle(), std::optional<QString>("No Test Data Exists."));

    type({"Q", {"a"}, {0}});
    editor().Text5.setText("My quiz");
    // With a valid question 1, the test launcher hides the editor, shows the quiz and hands it the
    // count of valid questions and the title from Text5.
    tk::clickMenu(editor().mnuTestItem);
    EXPECT_TRUE(quiz.shown());
    EXPECT_FALSE(editor().Visible());
    EXPECT_EQ(RORozoModule.QuestionCount, 1);
    EXPECT_EQ(RORozoModule.QuizTitle.toString(), "My quiz");

    editor().Show();
    // The worksheet sets the audience back to teacher, whatever it was before.
    RORozoModule.AudienceMode = "pupil";
    tk::clickMenu(editor().mnuWorksheet);
    EXPECT_TRUE(sheet.shown());
    EXPECT_EQ(RORozoModule.AudienceMode.toString(), "teacher");

    // A results page that cannot load leaves the editor in view.
    tk::StandIn reader("frmTestResultReader", {.failsLoad = true});
    // The quiz is saved first so that scores can be viewed. The reader form is loaded once and
    // fails, and the editor stays shown.
    editor().Show();
    saveAs(path("scored.QXM"));
    tk::clickMenu(editor().mnuViewTests);
    EXPECT_EQ(reader.loads(), 1);
    EXPECT_TRUE(editor().Visible());
}

TEST_F(MultiEditorTest, NewKeepsTheLanguageAndResetsTheTestState)
{
    shown();
    // Choosing Welsh output switches the instructions box to the Welsh default.
    tk::clickMenu(editor().mnuWelshItem);
    EXPECT_EQ(editor().Text3.Text(), "Darllenwch y cwestiwn a dewiswch yr ateb cywir.");
    add({"Q", {"a"}, {0}});
    RORozoModule.TestMode = -1;
    RORozoModule.PupilName = "Ann";
    RORozoModule.AudienceMode = "pupil";
    // Cancel at the save question abandons New, so the editor stays on question 2.
    tk::msgBox().answer(vbCancel, "Do you want to save changes to untitled ?");
    tk::clickMenu(editor().mnuNewItem);
    EXPECT_EQ(editor().Label2.Caption(), "2");

    // No skips the save and lets New run. The result is an empty question 1 and the untitled
    // caption, with Welsh still chosen and its default instructions. The test mode, pupil name and
    // audience are reset.
    tk::msgBox().answer(vbNo, "untitled");
    tk::clickMenu(editor().mnuNewItem);
    frmMultiInput& e = editor();
    EXPECT_TRUE(e.Visible());
    EXPECT_EQ(e.Caption(), kFrmmultiinputUntitled);
    EXPECT_EQ(e.Label2.Caption(), "1");
    EXPECT_TRUE(e.Text1.Text().isEmpty());
    EXPECT_EQ(e.mnuLang.Caption(), "[Output Language = Welsh]");
    EXPECT_EQ(e.Text3.Text(), LangString(541, 0));
    EXPECT_EQ(RORozoModule.TestMode, 0);
    EXPECT_TRUE(RORozoModule.PupilName.toString().isEmpty());
    EXPECT_EQ(RORozoModule.AudienceMode.toString(), "teacher");
}

TEST_F(MultiEditorTest, AQuestionPictureNamedInWelshIsSavedUnderItsPlainNameAndReopensWithIt)
{
    const QString welsh = QString::fromUtf8("c\u0175n.bmp");   // w circumflex
    picture("pics/" + welsh);
    shown();
    type({"Which animal?", {"ci", "cath"}, {0}});
    // The picker lists files from MediaFolder, so the picture's folder is set before Label13 opens
    // it.
    RORozoModule.MediaFolder = path("pics");
    tk::click(editor().Label13);
    pick(F<frmMChPicIn>(), welsh);
    tk::click(F<frmMChPicIn>().Command1);
    // OK asks whether to store the file under its name without the accent, showing the old name
    // and then the new one. Yes makes the saved name cwn.bmp and copies the picture into the
    // quiz_files folder beside quiz.QXM.
    tk::msgBox().answer(vbYes, welsh + "  as  cwn.bmp");
    saveAs(path("quiz.QXM"));
    EXPECT_EQ(MultiChoiceFile::read(path("quiz.QXM"), QString()).fields.questions.at(0).pictureName, "cwn.bmp");
    // Picture paths are indexed by question number from 1, and after the save this one points at
    // the copy.
    EXPECT_EQ(RORozoModule.QuestionPicturePaths[1], path("quiz_files/cwn.bmp"));
    openFile(path("quiz.QXM"));
    EXPECT_FALSE(editor().Image1.Picture().isNull());
}

TEST_F(MultiEditorTest, SaveAsElsewhereCopiesTheQuestionPictureAndATruncatedFileOpensNothing)
{
    const QString pic = picture("pics/tree.bmp");
    shown();
    type({"Which tree?", {"Oak", "Ash"}, {0}});
    RORozoModule.MediaFolder = path("pics");
    tk::click(editor().Label13);
    frmMChPicIn& c = F<frmMChPicIn>();
    // The picker's caption names the question on screen.
    EXPECT_EQ(c.Caption(), "Multi-Choice Picture Input - Question 1");
    pick(c, "tree.bmp");
    tk::click(c.Command1);
    EXPECT_FALSE(editor().Image1.Picture().isNull());
    EXPECT_EQ(RORozoModule.QuestionPicturePaths[1], pic);

    QDir().mkpath(path("other"));
    // Saving under other/quiz adds .QXM and keeps only the file name in ExerciseFileName. It also
    // copies the picture to other/quiz_files and points question 1 at the copy.
    saveAs(path("other/quiz"));   // the extension is added
    EXPECT_EQ(RORozoModule.ExerciseFileName, "quiz.QXM");
    EXPECT_TRUE(QFile::exists(path("other/quiz_files/tree.bmp")));
    EXPECT_EQ(RORozoModule.QuestionPicturePaths[1], path("other/quiz_files/tree.bmp"));

    // The copy is cut just before the second answer's text, so the file ends mid-question. The
    // failed open reports it and leaves the quiz, its file name and its picture path as they were.
    QByteArray bytes = tk::fileBytes(path("other/quiz.QXM"));
    tk::putFileBytes(path("cut.QXM"), bytes.left(bytes.indexOf("Ash")));
    tk::msgBox().answer(vbOK, "cut.QXM could not be opened.");
    openFile(path("cut.QXM"));
    EXPECT_EQ(RORozoModule.ExerciseFileName, "quiz.QXM");
    EXPECT_EQ(editor().Text1.Text(), "Which tree?");
    EXPECT_EQ(RORozoModule.QuestionPicturePaths[1], path("other/quiz_files/tree.bmp"));

    // Reopening shows question 1 with its picture.
    openFile(path("other/quiz.QXM"));
    EXPECT_EQ(editor().Caption(), "Multiple Choice Quiz - Edit/Create Exercise - quiz.QXM");
    EXPECT_EQ(editor().Text2(1).Text(), "Ash");
    EXPECT_EQ(editor().Check1(0).Value(), vbChecked);
    EXPECT_FALSE(editor().Image1.Picture().isNull());
}

TEST_F(MultiEditorTest, AMissingMediumIsReportedAndTheQuizWrittenWhole)
{
    shown();
    add({"One", {"a"}, {0}});
    type({"Two", {"b"}, {0}});
    // Question 1's sound names a file that does not exist, and question 2's picture has a name but
    // no path.
    RORozoModule.QuestionSoundNames[1] = "gone.wav";
    RORozoModule.QuestionSoundPaths[1] = path("gone.wav");
    RORozoModule.QuestionPictureNames[2] = "lost.bmp";   // a name without a path is not copied
    // The missing sound is reported in a box, yet both questions are written and the picture keeps
    // its name.
    tk::msgBox().answer(vbOK, "gone.wav could not be found");
    saveAs(path("two.QXM"));
    const MultiChoiceQuiz saved = MultiChoiceFile::read(path("two.QXM"), QString()).fields;
    ASSERT_EQ(saved.questions.size(), 2u);
    EXPECT_EQ(saved.questions[1].pictureName, "lost.bmp");
}

TEST_F(MultiEditorTest, ThePickersStoreTheChosenFileIntoTheQuestionOnScreen)
{
    // writeClip puts a small clip at each path. Only bell's path is kept, to compare with the
    // stored sound.
    const QString bell = tk::writeClip(path("clips/bell.wav"), "BELL");
    tk::writeClip(path("clips/more/horn.wav"), "HORN");
    shown();
    add({"One", {"a"}, {0}});
    add({"Two", {"a"}, {0}});
    ASSERT_EQ(editor().Label2.Caption(), "3");

    // An empty drive and the clips folder make up the remembered place, which the Cancel below
    // must leave untouched.
    RORozoModule.MediaDrive.clear();
    RORozoModule.MediaFolder = path("clips");
    tk::clickMenu(editor().mnuWhAddEditSoundItem);
    frmMChSoundIn& s = F<frmMChSoundIn>();
    EXPECT_EQ(s.Caption(), "Multi-Choice Sound Input - Whole Quiz");
    tk::click(s.Command2);   // Cancel keeps the remembered place
    EXPECT_EQ(RORozoModule.MediaFolder, path("clips"));
    EXPECT_TRUE(RORozoModule.MediaDrive.isEmpty());
    EXPECT_TRUE(RORozoModule.QuizSoundName.isEmpty());

    // Click, change folder without a click, OK: the name is that of the path.
    tk::clickMenu(editor().mnuThisQAddEditSoundItem);
    EXPECT_EQ(F<frmMChSoundIn>().Caption(), "Multi-Choice Sound Input - Question 3");
    // A clip is selected, then the folder list moves to clips/more without a new selection. OK
    // stores the selected clip's path and name, but remembers the folder the list shows.
    pick(F<frmMChSoundIn>(), "bell.wav");
    F<frmMChSoundIn>().Dir1.setPath(path("clips/more"));
    tk::click(F<frmMChSoundIn>().Command1);
    EXPECT_EQ(RORozoModule.QuestionSoundPaths[3], bell);
    EXPECT_EQ(RORozoModule.QuestionSoundNames[3], "bell.wav");
    EXPECT_EQ(RORozoModule.MediaFolder, path("clips/more"));
    EXPECT_EQ(editor().Label11.Caption(), "bell.wav");

    // Opened again it stands on the clip's own folder; moving to question 2 while it is
    // open sends its Delete there.
    tk::clickMenu(editor().mnuThisQAddEditSoundItem);
    // Reopened, the picker stands on the folder holding question 3's clip rather than the
    // remembered folder, with the clip's name in Label2.
    EXPECT_EQ(F<frmMChSoundIn>().Dir1.Path(), path("clips"));
    EXPECT_EQ(F<frmMChSoundIn>().Label2.Caption(), "bell.wav");
    // Previous moves the editor to question 2, which has no sound. The Delete pressed after it
    // therefore acts on question 2, and question 3 keeps bell.wav.
    tk::click(editor().Command2);
    EXPECT_EQ(editor().Label11.Caption(), "None");
    tk::click(F<frmMChSoundIn>().Command3);
    EXPECT_EQ(RORozoModule.QuestionSoundNames[3], "bell.wav");

    // A drive that is not ready.
    tk::click(editor().Label13);
    frmMChPicIn& p = F<frmMChPicIn>();
    EXPECT_EQ(p.Caption(), "Multi-Choice Picture Input - Question 2");
    // Selecting a drive entry that names a missing folder raises a box titled Please Try Again.
    // Cancel then closes the picker.
    p.Drive1.AddItem(path("no-such-drive"));
    tk::msgBox().answer(vbOK, "Device not available");
    tk::selectItem(p.Drive1, p.Drive1.ListCount() - 1);
    ASSERT_FALSE(tk::msgBox().history.empty());
    EXPECT_EQ(lastTitle(), std::optional<QString>("Please Try Again"));
    tk::click(p.Command2);
}

TEST_F(MultiEditorTest, ItsBoxesTakeNoMoreThanTheFileReadsSoASavedQuizOpensAgain)
{
    shown();
    // Every box gets 40000 characters, more than any limit. Each saved field is cut to the most
    // the file reader takes, so the quiz reads back whole.
    editor().Text5.setText(QString(40000, u't'));
    editor().Text3.setText(QString(40000, u'i'));
    type({QString(40000, u'q'), {QString(40000, u'a'), QString(40000, u'b')}, {0}});
    // Text4(1) holds the feedback for answer b, which is read back as that answer's feedback.
    editor().Text4(1).setText(QString(40000, u'r'));
    saveAs(path("long.QXM"));
    const MultiChoiceQuiz read = MultiChoiceFile::read(path("long.QXM"), QString()).fields;
    EXPECT_EQ(read.title, QString(MultiChoiceFile::kMaxTitleChars, u't'));
    // The instructions, as many as the quiz shows whole.
    EXPECT_EQ(read.instructions, QString(instructionlimit::kQuizChars, u'i'));
    ASSERT_EQ(read.questions.size(), 1u);
    EXPECT_EQ(read.questions[0].text, QString(MultiChoiceFile::kMaxTextChars, u'q'));
    ASSERT_EQ(read.questions[0].answers.size(), 2u);
    EXPECT_EQ(read.questions[0].answers[1].text, QString(MultiChoiceFile::kMaxAnswerChars, u'b'));
    EXPECT_EQ(read.questions[0].answers[1].feedback, QString(MultiChoiceFile::kMaxTextChars, u'r'));
}

// A quiz of the older layout whose language line is padded past what the full layout takes:
// the editor opens it, saves it in the full layout and opens the saved file again, in Welsh.
TEST_F(MultiEditorTest, AQuizWithAPaddedLanguageLineIsSavedSoThatItOpensAgain)
{
    // One question with two answers, each written as text, feedback and True or False, matching
    // the 1 and 2 lines. The language line comes last, padded with 45 spaces.
    const QStringList lines{"Quiz", "Choose.", " 1 ", "Which?", " 2 ", "this", "Yes!", "True", "that", "", "False",
                            "300" + QString(45, u' ')};
    tk::putFileBytes(path("padded.QXM"), toCp1252(lines.join("\r\n") + "\r\n"));
    shown();
    openFile(path("padded.QXM"));
    EXPECT_EQ(editor().mnuLang.Caption(), "[Output Language = Welsh]");
    // Save writes in place under the opened name and drops the padding. The file ends with the
    // language value spaced like the other numbers.
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_EQ(tk::fileBytes(path("padded.QXM")).right(9), "\r\n 300 \r\n");

    tk::clickMenu(editor().mnuNewItem);
    openFile(path("padded.QXM"));
    // No box may appear on reopening. The streamed prompt is only evaluated when the check fails,
    // that is, when the history is not empty.
    EXPECT_TRUE(tk::msgBox().history.empty()) << tk::msgBox().history.back().prompt.toStdString();
    EXPECT_EQ(editor().Caption(), "Multiple Choice Quiz - Edit/Create Exercise - padded.QXM");
    EXPECT_EQ(editor().Text1.Text(), "Which?");
    EXPECT_EQ(editor().Text2(1).Text(), "that");
    EXPECT_EQ(editor().mnuLang.Caption(), "[Output Language = Welsh]");
}

TEST_F(MultiEditorTest, AnLfOnlyQuizNamesEachMediumItDrops)
{
    // Both media are named but absent, and every line ends with LF alone. Each missing medium gets
    // its own OK box, exactly two, and the open still takes the file.
    const QStringList lines{"Quiz", "Choose.", " 1 ", "Which?", " 1 ", "this", "", "True", "intro.wav", "", "q.bmp", " 0 "};
    tk::putFileBytes(path("lf.QXM"), toCp1252(lines.join("\n") + "\n"));
    shown();
    tk::msgBox().answer(vbOK, "The sound file intro.wav attached to this exercise could not be opened.");
    tk::msgBox().answer(vbOK, "The picture file q.bmp attached to this exercise could not be opened.");
    openFile(path("lf.QXM"));
    EXPECT_EQ(tk::msgBox().history.size(), 2u);
    EXPECT_EQ(RORozoModule.ExerciseFileName, "lf.QXM");
}

TEST_F(MultiEditorTest, AnOpenedQuizShowsAndPlaysItsMediaThroughLinksButNoPipeOrFolder)
{
    const QStringList lines{"Quiz", "Choose.", " 1 ", "Which?", " 1 ", "this", "", "True", "intro.wav", "", "q.bmp", " 0 "};
    tk::putFileBytes(path("quiz.QXM"), toCp1252(lines.join("\r\n") + "\r\n"));
    picture("elsewhere/q.bmp");
    tk::writeClip(path("elsewhere/intro.wav"));
    shown();
    // A media folder that is a link to a folder the teacher shares between quizzes.
    ASSERT_TRUE(QFile::link(path("elsewhere"), path("quiz_files")));
    openFile(path("quiz.QXM"));
    ASSERT_EQ(RORozoModule.ExerciseFileName, "quiz.QXM");
    EXPECT_TRUE(tk::msgBox().history.empty());
    EXPECT_FALSE(editor().Image1.Picture().isNull());
    EXPECT_EQ(editor().MediaPlayer1.FileName(), path("quiz_files/intro.wav"));

    // A media folder whose files are links to media kept elsewhere.
    ASSERT_TRUE(QFile::remove(path("quiz_files")));
    QDir().mkpath(path("quiz_files"));
    for (const char* name : {"q.bmp", "intro.wav"})
        ASSERT_TRUE(QFile::link(path("elsewhere/") + name, path("quiz_files/") + name));
    openFile(path("quiz.QXM"));
    EXPECT_FALSE(editor().Image1.Picture().isNull());
    EXPECT_EQ(editor().MediaPlayer1.FileName(), path("quiz_files/intro.wav"));

    // Links to a pipe and to a folder: neither is opened, and Open names the clip.
    for (const char* name : {"q.bmp", "intro.wav"})
        ASSERT_TRUE(QFile::remove(path("quiz_files/") + name));
    // mkfifo makes a named pipe that only its owner can read and write. intro.wav becomes a link
    // to it, and q.bmp a link to a folder.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(path("pipe"), path("quiz_files/intro.wav")));
    ASSERT_TRUE(QFile::link(path("elsewhere"), path("quiz_files/q.bmp")));
    tk::msgBox().answer(vbOK, "The sound file intro.wav attached to this exercise cannot be played.");
    // The open neither shows the folder as a picture nor loads the pipe into the player, and the
    // clip is named in a box.
    openFile(path("quiz.QXM"));
    EXPECT_TRUE(editor().Image1.Picture().isNull());
    EXPECT_TRUE(editor().MediaPlayer1.FileName().isEmpty());
    // Nor does its picker show the folder as a picture, or give it to the question on OK.
    tk::click(editor().Label13);
    EXPECT_TRUE(F<frmMChPicIn>().Image1.Picture().isNull());
    tk::msgBox().answer(vbOK, "q.bmp could not be opened as a picture. Please choose another.");
    tk::click(F<frmMChPicIn>().Command1);
    tk::click(F<frmMChPicIn>().Command2);
    EXPECT_TRUE(editor().Image1.Picture().isNull());
}

// A teacher's save of a quiz in a class folder, whose "Test Results" the teachers' group shares,
// makes the quiz's folder for tests there, the teacher's own, so that no pupil's first test makes
// it a pupil's; an opening makes it where it is missing. Two pupils then record, and the teachers
// read both, each with the account that wrote it.
TEST_F(MultiEditorTest, AQuizSavedOrOpenedInAClassFolderGetsItsResultsFolderAsTheTeachersOwn)
{
    // Account and group ids used only within this test for the pupils, the teachers and one
    // teacher.
    constexpr gid_t kPupils = 4100, kTeachers = 4200;
    constexpr uid_t kTeacher = 4201;
    const auto native = [](const QString& p) { return QFile::encodeName(p); };
    const QString classFolder = path("class") + "/";
    const QString testResults = classFolder + "Test Results";
    const QString results = testResults + "/quiz.QXM";
    // The test's root folder is opened for reading and search by all, so the other accounts can
    // reach the class folder.
    ASSERT_EQ(::chmod(native(path("")).constData(), 0755), 0);
    ASSERT_TRUE(QDir().mkpath(testResults));
    // The class folder gets set-group-id, so new entries take the teachers' group. Test Results
    // gets set-group-id and the sticky bit, with write and search but no read for others.
    for (const auto& [folder, mode] : {std::pair{classFolder, 02775}, std::pair{testResults, 03773}}) {
        ASSERT_EQ(::chown(native(folder).constData(), 0, kTeachers), 0);
        ASSERT_EQ(::chmod(native(folder).constData(), mode_t(mode)), 0);
    }
    // The quiz's results folder must belong to the teacher and the teachers' group, with the same
    // mode bits as Test Results.
    const auto expectTeachers = [&] {
        struct stat st;
        ASSERT_EQ(::stat(native(results).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, kTeacher);
        EXPECT_EQ(st.st_gid, kTeachers);
        EXPECT_EQ(st.st_mode & 07777, 03773u);
    };
    shown();
    type({"Which?", {"a", "b"}, {0}});
    {
        // The save runs under the teacher's account and groups for the length of this block.
        tk::AsAccount teacher(kTeacher, kTeacher, {kTeachers});
        saveAs(classFolder + "quiz.QXM");
    }
    expectTeachers();
    // Removing the folder lets the open below show that an opening remakes it, again as the
    // teacher's own.
    ASSERT_TRUE(QDir().rmdir(results));
    {
        tk::AsAccount teacher(kTeacher, kTeacher, {kTeachers});
        openFile(classFolder + "quiz.QXM");
    }
    expectTeachers();
    EXPECT_TRUE(tk::msgBox().history.empty()) << tk::msgBox().history.back().prompt.toStdString();

    // Each pupil places and writes a result through results::onFiles, under their own account and
    // the pupils' group. The shared pointers let the lambdas, which capture by value, hand their
    // results back to the test.
    for (const auto& [pupil, name] : {std::pair{4101u, QString("Ann")}, std::pair{4102u, QString("Bea")}}) {
        tk::AsAccount as(pupil, kPupils);
        auto place = std::make_shared<results::ResultPlace>();
        auto problem = results::onFiles(classFolder, [=] {
            return results::placeResult(classFolder, "quiz.QXM", name, false, QString(), place.get());
        });
        ASSERT_FALSE(problem) << problem->reason().toStdString();
        auto written = std::make_shared<QString>();
        problem = results::onFiles(classFolder, [=] { return results::writeResult(*place, " 1 \r\n 100 \r\n", written.get()); });
        ASSERT_FALSE(problem) << problem->reason().toStdString();
    }
    tk::AsAccount teacher(kTeacher, kTeacher, {kTeachers});
    auto listing = std::make_shared<results::Listing>();
    ASSERT_TRUE(rt::runOnFiles(classFolder, [=] { *listing = results::listResults(classFolder, "quiz.QXM"); }));
    EXPECT_FALSE(listing->refused);
    QStringList rows;
    // Each row joins the file, the owning account and the score, with -1 standing for a missing
    // score.
    for (const results::Listing::Row& r : listing->rows)
        rows << r.file + u' ' + r.owner + u' ' + QString::number(r.score.value_or(-1));
    EXPECT_EQ(rows, (QStringList{"Ann.TRS 4101 100", "Bea.TRS 4102 100"}));
}

TEST_F(MultiEditorTest, ASaveKeepsWelshLettersInQuestionsAndAnswers)
{
    shown();
    add({"Grass is", {"green"}, {0}});
    type({QString::fromUtf8("\u0174ales is"), {QString::fromUtf8("d\u0175r")}, {0}});   // Ŵ, ŵ
    // Saving leaves the editor on question 2 with its text unchanged, and the Welsh letters read
    // back as typed.
    saveAs(path("q.QXM"));
    EXPECT_EQ(editor().Label2.Caption(), "2");
    EXPECT_EQ(editor().Text1.Text(), QString::fromUtf8("\u0174ales is"));
    const MultiChoiceQuiz quiz = MultiChoiceFile::read(path("q.QXM"), QString()).fields;
    ASSERT_EQ(quiz.questions.size(), 2u);
    EXPECT_EQ(quiz.questions[1].text, QString::fromUtf8("\u0174ales is"));
    EXPECT_EQ(quiz.questions[1].answers[0].text, QString::fromUtf8("d\u0175r"));
}

using QuizQuestionsTest = tk::ScreenTest;

TEST_F(QuizQuestionsTest, TheCountStopsAtTheFirstQuestionThatIsNotValid)
{
    auto& m = RORozoModule;
    // tk::multiChoice fills the module with three valid questions, each given as text, answers and
    // the index of the correct answer.
    tk::multiChoice("t", {{"one", {"a", "b"}, 0}, {"two", {"a"}, 0}, {"three", {"a", "b"}, 1}});
    EXPECT_EQ(QuizQuestions::count(m), 3);
    // AnswerCorrect is indexed from 0 here, so [1][0] is question 2's answer a. Unmarking it cuts
    // the count to the one question before it.
    m.AnswerCorrect[1][0] = "False";   // question 2 without a mark
    EXPECT_EQ(QuizQuestions::count(m), 1);
    m.AnswerCorrect[1][0] = "True";
    m.QuestionTexts[1].clear();        // an empty question ends the quiz too
    EXPECT_EQ(QuizQuestions::count(m), 1);
    // storedText turns each CR LF into one space, so the trailing break becomes a trailing space.
    EXPECT_EQ(QuizQuestions::storedText("two\r\nlines\r\n"), "two lines ");
}

} // namespace
