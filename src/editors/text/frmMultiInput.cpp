/*
 * Edits a multiple-choice quiz one question at a time on top of TextEditorFrame, with RORozoModule
 * as the store that the picture and sound choosers also write. showQuestion copies question
 * EditorQuestion from the store into the boxes, and storeQuestion copies the boxes back through
 * QuizQuestions. Next and Previous store the screen, move EditorQuestion and show again. Question
 * texts and answers are indexed from 0 (q - 1), while question sounds and pictures are indexed
 * from 1 (q). The file steps collect, check, write, read and clear the whole quiz through
 * MultiChoiceFile and ExerciseState.
 */
#include "editors/text/frmMultiInput.h"

#include "editors/ExerciseSaving.h"
#include "editors/FileCommands.h"
#include "formats/ExerciseFile.h"
#include "editors/match/MediaChooser.h"
#include "formats/MultiChoiceFile.h"
#include "quiz/QuizRun.h"
#include "quiz/ResultsFolder.h"
#include "runtime/FileAccess.h"
#include "runtime/PathText.h"
#include "runtime/TextFile.h"
#include "editors/text/frmMChPicIn.h"
#include "editors/text/frmMChSoundIn.h"
#include "runtime/Services.h"
#include "shell/ExerciseMedia.h"
#include "shell/ExerciseState.h"
#include "shell/InstructionLimit.h"
#include "shell/NameBox.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

using namespace rt;

namespace {

// The frame reaches the worksheet, help and chooser windows by these form names; closeWorksheet
// looks up worksheetForm.
TextEditorFrame::Params multiChoiceParams()
{
    TextEditorFrame::Params p;
    p.caption = QStringLiteral("Multiple Choice Quiz - Edit/Create Exercise - ");
    p.type = ExerciseType::MultiChoice;
    p.worksheetForm = QStringLiteral("frmMChWS");
    p.helpForm = QStringLiteral("frmHelpMC");
    p.choosers = {QStringLiteral("frmMChPicIn"), QStringLiteral("frmMChSoundIn")};
    p.stopsPlayer = false;
    p.reloadOnNew = true;
    return p;
}

// String index passed to LangString for the default quiz instructions.
constexpr int kInstructions = 241;
const QString kQuizSoundTip = QStringLiteral(
    "Click on the Sounds Tab above to add, remove or change the Sound File available for the entire Quiz.");
const QString kQuestionSoundTip = QStringLiteral(
    "Click on the Sounds Tab above to add, remove or change the Sound File for this Question.");
const QString kPictureTip = QStringLiteral("Click here to add, remove or change the image for this Question.");

// Loads the clip and stops it at once so it waits to be played; a failure, such as a missing file,
// is ignored.
void giveClipMultiInput(MediaPlayer& player, const QString& path)
{
    ignoreFailure([&] {
        player.setFileName(ExerciseMedia::editorMediaFile(path));
        player.Stop();
    });
}

} // namespace

frmMultiInput::frmMultiInput() : TextEditorFrame(FormName, multiChoiceParams())
{
    setClientSize(12000, 7500);
    setBackColor(0x00C8E8D0);
    const rt::Font boxFont = font("Arial", 9.75);
    const rt::Font labelFont = font("Arial", 9, true);

    // The quiz's own menus replace the frame's View Exercises and Worksheets.
    mnuView.setVisible(false);
    mnuWorksheets.setVisible(false);
    mnuTestItem.setCaption("View Exercise");
    mnuTestItem.setPosition(1);
    mnuViewTests.setCaption("View Test Scores");
    mnuViewTests.setPosition(2);
    mnuSounds.setCaption("Sounds");
    mnuSounds.setPosition(6);
    mnuWholeQuiz.setCaption("Whole Quiz");
    mnuWhAddEditSoundItem.setCaption("Add/Edit Sound File");
    mnuWhRemoveSoundItem.setCaption("Remove Sound File");
    mnuThisQ.setCaption("Sound For This Question");
    mnuThisQAddEditSoundItem.setCaption("Add/Edit Sound File");
    mnuThisQRemoveSoundItem.setCaption("Remove Sound File");
    mnuWorksheet.setCaption("Worksheet");
    mnuTestItem.Click = [this] { mnuTestItem_Click(); };
    mnuViewTests.Click = [this] { mnuViewTests_Click(); };
    mnuWhAddEditSoundItem.Click = [this] { mnuWhAddEditSoundItem_Click(); };
    mnuWhRemoveSoundItem.Click = [this] { mnuWhRemoveSoundItem_Click(); };
    mnuThisQAddEditSoundItem.Click = [this] { mnuThisQAddEditSoundItem_Click(); };
    mnuThisQRemoveSoundItem.Click = [this] { mnuThisQRemoveSoundItem_Click(); };
    mnuWorksheet.Click = [this] { mnuWorksheet_Click(); };

    Label7.Move(240, 150, 1455, 255);
    Label7.setCaption("Exercise Title :");
    Text5.Move(1740, 120, 6780, 345);
    // No box takes more than the file reads back.
    Text5.setMaxLength(MultiChoiceFile::kMaxTitleChars);
    Text3.setMaxLength(instructionlimit::kQuizChars);
    Text1.setMaxLength(MultiChoiceFile::kMaxTextChars);
    Text5.setToolTipText("Enter the title for your exercise here.");
    Text5.setTabIndex(0);
    Label6.Move(240, 540, 2535, 255);
    Label6.setCaption("Enter Exercise Instructions :");
    Text3.Move(240, 780, 8280, 345);
    Text3.setText("Read the question and select the correct answer from the alternatives. ");
    Text3.setTabIndex(1);

    Label3.Move(240, 1320, 2535, 255);
    Label3.setCaption("Enter question text here:");
    Label1.Move(5640, 1200, 1335, 375);
    Label1.setCaption("Question");
    Label1.setAlignment(vbRightJustify);
    Label2.Move(7080, 1200, 735, 375);
    Label2.setCaption("1");
    for (Label* l : {&Label1, &Label2})
        l->setFont(font("Arial", 14.25, true));
    Text1.setMultiLine(true);
    Text1.setScrollBars(2);
    Text1.Move(240, 1620, 8280, 735);
    Text1.setToolTipText("Enter the text for your current question here.");
    Text1.setTabIndex(2);

    Label5.Move(240, 2400, 4695, 435);
    Label5.setWordWrap(true);
    Label5.setCaption("Enter multiple choice answers below, and check correct answer:");
    Label8.Move(5040, 2400, 3480, 435);
    Label8.setWordWrap(true);
    Label8.setCaption("Responses when answer button clicked:");

    // Row a sits 450 below row a - 1, so a = 2 gives a top of 3780. Tab order runs answer, tick,
    // response across each row: row 0 takes 3, 4, 5 and row 1 takes 6, 7, 8.
    for (int a = 0; a < kAnswers; ++a) {
        const double top = 2880 + 450 * a;
        Label& letter = Label4.add(a);
        letter.Move(240, top + 30, 255, 285);
        // Letters run a, b, c and on from a = 0.
        letter.setCaption(QString(QChar(u'a' + a)));
        letter.setFont(font("Arial", 9.75, true));
        TextBox& answer = Text2.add(a);
        answer.Move(540, top, 4095, 345);
        answer.setToolTipText("Your multi-choice answers will be jumbled when the exercise starts.");
        answer.setTabIndex(3 + 3 * a);
        CheckBox& mark = Check1.add(a);
        mark.Move(4710, top + 30, 255, 285);
        mark.setToolTipText("Click here to indicate correct answers.");
        mark.setTabIndex(4 + 3 * a);
        TextBox& response = Text4.add(a);
        response.Move(5040, top, 3480, 345);
        response.setToolTipText("If you choose to leave this column blank, default responses will be added.");
        response.setTabIndex(5 + 3 * a);
        for (TextBox* box : {&answer, &response})
            box->setFont(boxFont);
        answer.setMaxLength(MultiChoiceFile::kMaxAnswerChars);
        response.setMaxLength(MultiChoiceFile::kMaxTextChars);
    }
    for (TextBox* box : {&Text5, &Text3, &Text1})
        box->setFont(boxFont);

    // The picture lies over its label: without one, the label shows through.
    Label13.Move(8760, 120, 3000, 2535);
    // The leading line breaks push the caption down inside the bordered box.
    Label13.setCaption("\r\r\rNo Image For This Question");
    Label13.setAlignment(vbCenter);
    Label13.setWordWrap(true);
    Label13.setBorderStyle(1);
    Label13.setBackColor(0x00E8F4EC);
    Label13.setToolTipText(kPictureTip);
    Label13.Click = [this] { Label13_Click(); };
    // The same rectangle as Label13; Stretch fits any picture to it.
    Image1.Move(8760, 120, 3000, 2535);
    Image1.setStretch(true);
    Image1.setToolTipText(kPictureTip);
    Image1.Click = [this] { Image1_Click(); };

    Label9.Move(8760, 2820, 3000, 255);
    Label9.setCaption("Sound File for whole quiz:");
    Label10.Move(8760, 3075, 3000, 255);
    Label10.setCaption("None");
    MediaPlayer1.Move(8760, 3360, 3000, 495);
    Label12.Move(8760, 4020, 3000, 255);
    Label12.setCaption("Sound File for this question:");
    Label11.Move(8760, 4275, 3000, 255);
    Label11.setCaption("None");
    MediaPlayer2.Move(8760, 4560, 3000, 495);
    for (Label* l : {&Label9, &Label10})
        l->setToolTipText(kQuizSoundTip);
    for (Label* l : {&Label12, &Label11})
        l->setToolTipText(kQuestionSoundTip);
    for (MediaPlayer* p : {&MediaPlayer1, &MediaPlayer2})
        p->setAutoStart(false);
    // Label1 and Label2 keep the larger bold font set above; every label in the list gets
    // BackStyle 0.
    for (Label* l : {&Label7, &Label6, &Label3, &Label1, &Label2, &Label5, &Label8, &Label9, &Label12}) {
        if (l != &Label1 && l != &Label2)
            l->setFont(labelFont);
        l->setBackStyle(0);
    }
    for (Label* l : {&Label10, &Label11})
        l->setFont(font("Arial", 9));
    for (Label& l : Label4)
        l.setBackStyle(0);

    Command2.Move(8760, 5340, 1455, 615);
    Command2.setCaption("Previous Question");
    Command2.setToolTipText("Go back to the previous question.");
    Command1.Move(10305, 5340, 1455, 615);
    Command1.setCaption("Next Question");
    Command1.setToolTipText("Move on to the next question.");
    Command4.Move(8760, 6120, 1455, 615);
    Command4.setCaption("View Exercise");
    Command4.setToolTipText("Click here to see what your exercise will look like.");
    Command3.Move(10305, 6120, 1455, 615);
    Command3.setCaption("Close and Return");
    // The four buttons follow the last answer row's response box in tab order.
    Command1.setTabIndex(3 + 3 * kAnswers);
    Command2.setTabIndex(4 + 3 * kAnswers);
    Command4.setTabIndex(5 + 3 * kAnswers);
    Command3.setTabIndex(6 + 3 * kAnswers);
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    closeBoxClicks(Command3);
}

// EditorQuestion read as a number and clamped to 1..kMaxQuestions; a value that is not a number
// reads as 0 and so gives 1.
int frmMultiInput::question() { return qBound(1, RORozoModule.EditorQuestion.toInt(), QuizQuestions::kMaxQuestions); }

void frmMultiInput::closeWorksheet()
{
    if (Form* ws = FileCommands::loadedForm(params().worksheetForm))
        ws->Unload();
}

// ---- The question on screen ----------------------------------------------------------------

QuizQuestions::OnScreen frmMultiInput::onScreen() const
{
    QuizQuestions::OnScreen q;
    q.text = Text1.Text();
    for (int a = 0; a < kAnswers; ++a) {
        q.answers[a] = Text2(a).Text();
        // Only a ticked box counts as marked.
        q.marked[a] = Check1(a).Value() == vbChecked;
    }
    return q;
}

std::array<QString, frmMultiInput::kAnswers> frmMultiInput::responses() const
{
    std::array<QString, kAnswers> out;
    for (int a = 0; a < kAnswers; ++a)
        out[a] = Text4(a).Text();
    return out;
}

// Writes the question on screen, with its responses, into the store at question().
void frmMultiInput::storeQuestion() { QuizQuestions::store(RORozoModule, question(), onScreen(), responses()); }

void frmMultiInput::showQuestionPicture()
{
    // Reads the 1-based picture slot of the current question.
    ShowPictureFile(Image1, ExerciseMedia::editorMediaFile(RORozoModule.QuestionPicturePaths[question()]));
}

void frmMultiInput::showQuizSound()
{
    const auto& m = RORozoModule;
    // An empty name shows None and gives the player no clip, even when a path is still stored.
    NameBox::show(Label10, m.QuizSoundName.isEmpty() ? QStringLiteral("None") : m.QuizSoundName, kQuizSoundTip);
    giveClipMultiInput(MediaPlayer1, m.QuizSoundName.isEmpty() ? QString() : m.QuizSoundPath);
}

void frmMultiInput::showQuestionSound()
{
    const auto& m = RORozoModule;
    const int q = question();
    const QString& name = m.QuestionSoundNames[q];
    NameBox::show(Label11, name.isEmpty() ? QStringLiteral("None") : name, kQuestionSoundTip);
    giveClipMultiInput(MediaPlayer2, name.isEmpty() ? QString() : m.QuestionSoundPaths[q]);
}

void frmMultiInput::showQuestion()
{
    const auto& m = RORozoModule;
    const int q = question();
    Label2.setCaption(QString::number(q));
    showQuestionSound();
    showQuestionPicture();
    for (int a = 0; a < kAnswers; ++a) {
        // Correctness is stored as text, and only "True" ticks the box.
        Check1(a).setValue(m.AnswerCorrect[q - 1][a].toString() == QLatin1String("True") ? vbChecked : vbUnchecked);
        Text2(a).setText(m.AnswerTexts[q - 1][a]);
        Text4(a).setText(m.AnswerFeedback[q - 1][a]);
    }
    Text1.setText(m.QuestionTexts[q - 1]);
}

// ---- Load and language ---------------------------------------------------------------------

void frmMultiInput::loadContent()
{
    auto& m = RORozoModule;
    // Opening always starts on question 1.
    m.EditorQuestion = 1;
    // Empty instructions take the current language's default.
    if (m.QuizInstructions.isEmpty())
        m.QuizInstructions = LangString(kInstructions);
    instructionlimit::showInBox(Text3, m.QuizInstructions, instructionlimit::kQuizChars);
    Label2.setCaption("1");
    if (m.AnswerCounts[0] > 0) {   // the state holds a quiz: its first question
        showQuestion();
        Text5.setText(m.QuizTitle.toString());
        showQuizSound();
    }
}

void frmMultiInput::languageChanged()
{
    // Replaces the instructions with the new language's default, including any that were typed in.
    RORozoModule.QuizInstructions = LangString(kInstructions);
    instructionlimit::showInBox(Text3, RORozoModule.QuizInstructions, instructionlimit::kQuizChars);
}

void frmMultiInput::opened()
{
    const auto& m = RORozoModule;
    // The quiz clip comes first, then questions 1 to QuestionCount, with the count clamped to
    // 0..kMaxQuestions so the loop stays within the arrays.
    QList<std::pair<QString, QString>> clips{{m.QuizSoundName, m.QuizSoundPath}};
    for (int q = 1; q <= qBound(0, m.QuestionCount, QuizQuestions::kMaxQuestions); ++q)
        clips.append({m.QuestionSoundNames[q], m.QuestionSoundPaths[q]});
    reportUnplayableClips(clips);
}

// ---- File steps ----------------------------------------------------------------------------

int frmMultiInput::collect()
{
    auto& m = RORozoModule;
    // The question on screen is stored first so the count includes it; title and instructions are
    // taken only when at least one question counts.
    storeQuestion();
    const int n = QuizQuestions::count(m);
    if (n > 0) {
        m.QuizTitle = Text5.Text();
        m.QuizInstructions = Text3.Text();
    }
    return n;
}

// Questions after the last valid one that hold anything, and answers after a gap in the
// questions that are kept.
ExerciseSaving::LeftOut frmMultiInput::leftOut(int count)
{
    const auto& m = RORozoModule;
    QList<int> questions;
    QStringList answers;
    // row counts from 0. A row at or past count is listed if it holds text, a picture or a sound
    // (slot row + 1), or any answer or response. In a kept row, an answer or response past
    // AnswerCounts[row] is named. For example, with count 2 and AnswerCounts[1] = 2, text in the
    // fourth answer gives "answer d of question 2".
    for (int row = 0; row < QuizQuestions::kMaxQuestions; ++row) {
        const bool kept = row < count;
        bool typed = !kept && (!m.QuestionTexts[row].isEmpty() || !m.QuestionPictureNames[row + 1].isEmpty() ||
                               !m.QuestionSoundNames[row + 1].isEmpty());
        for (int a = 0; a < kAnswers; ++a) {
            if (m.AnswerTexts[row][a].isEmpty() && m.AnswerFeedback[row][a].isEmpty())
                continue;
            if (!kept)
                typed = true;
            else if (a >= m.AnswerCounts[row])
                answers << QStringLiteral("answer %1 of question %2").arg(QChar(u'a' + a)).arg(row + 1);
        }
        if (typed)
            questions << row + 1;
    }
    QStringList parts;
    if (!questions.isEmpty())
        parts << ExerciseSaving::listRows("Question", "Questions", questions);
    parts << answers;
    QString what = ExerciseSaving::listOf(parts);
    if (!what.isEmpty())
        what[0] = what[0].toUpper();
    return {what, "A question needs its text, answers from a on with no empty one between them, and a ticked "
                  "answer; the quiz ends at the first question that lacks them."};
}

std::vector<MatchMedia::Medium> frmMultiInput::savedMedia() const
{
    return MultiChoiceFile::media(ExerciseState::multiChoiceOf(RORozoModule));
}

// The file's lines and where each medium comes from. A response the quiz filled in with its
// default ("Correct !!", "Wrong !!"), as it does whenever it is viewed, counts as the empty one
// it stands for: pupils see the same.
QStringList frmMultiInput::savedContent(int)
{
    // A copy of the store, so blanking default responses here leaves the editor's state untouched.
    MultiChoiceQuiz quiz = ExerciseState::multiChoiceOf(RORozoModule);
    for (MultiChoiceQuiz::Question& q : quiz.questions)
        for (MultiChoiceQuiz::Answer& a : q.answers)
            if (a.feedback == QuizRun::defaultResponse(a.correct))
                a.feedback.clear();
    QStringList content = MultiChoiceFile::lines(quiz);
    // After the file's lines come the quiz clip's path, then each question's sound path and
    // picture path in turn.
    content << quiz.soundPath;
    for (const MultiChoiceQuiz::Question& q : quiz.questions)
        content << q.soundPath << q.picturePath;
    return content;
}

// In a class folder whose "Test Results" the teachers' group shares, the quiz's folder for its
// tests is made the teacher's own as the quiz is saved or opened, so that no pupil's first test
// makes it a pupil's. On the job layer, the window drawing; nothing is said when it cannot be.
void frmMultiInput::makeResultsFolder(const QString& path)
{
    const QString folder = rt::withTrailingSeparator(rt::pathtext::folder(path));
    const QString file = rt::pathtext::fileName(path);
    // The job captures its own copies of folder and file, so it does not depend on path once this
    // returns.
    rt::runOnFiles(folder, [folder, file] { results::makeForTeachers(folder, file); });
}

std::vector<MatchMedia::Result> frmMultiInput::writeExercise(const QString& path, const QString& mediaFolder)
{
    auto& m = RORozoModule;
    MultiChoiceQuiz quiz = ExerciseState::multiChoiceOf(m);
    const std::vector<MatchMedia::Result> copied = MultiChoiceFile::save(path, mediaFolder, quiz);
    // The media now lie in the exercise's folder: their names and paths follow them.
    m.QuizSoundName = quiz.soundName;
    m.QuizSoundPath = quiz.soundPath;
    // Question i of the list goes to slot i + 1, because these arrays count from 1.
    for (size_t i = 0; i < quiz.questions.size(); ++i) {
        const MultiChoiceQuiz::Question& q = quiz.questions[i];
        m.QuestionSoundNames[int(i) + 1] = q.soundName;
        m.QuestionSoundPaths[int(i) + 1] = q.soundPath;
        m.QuestionPictureNames[int(i) + 1] = q.pictureName;
        m.QuestionPicturePaths[int(i) + 1] = q.picturePath;
    }
    // Labels and players are refreshed to the new paths.
    showQuizSound();
    showQuestionSound();
    makeResultsFolder(path);
    return copied;
}

std::function<void()> frmMultiInput::readExercise(const QString& path, const QString& mediaFolder)
{
    // The file is read now; the returned function writes the store and reports dropped media
    // later, when the caller runs it, using its own copy of read.
    const MultiChoiceFile::Read read = MultiChoiceFile::read(path, mediaFolder);
    noteWindowsLines(read.windowsLines);
    makeResultsFolder(path);
    return [read] {
        ExerciseState::store(read.fields, RORozoModule);
        for (const textfmt::DroppedMedium& d : read.dropped) {
            // A medium whose name could not be kept gets the unkept-name message; one that failed
            // to open is named as a sound or picture file.
            if (d.unkept)
                MsgBox(ExerciseFile::unkeptNameMessage(d.kind == textfmt::DroppedMedium::Picture, d.name));
            else
                MsgBox((d.kind == textfmt::DroppedMedium::Sound ? "The sound file " : "The picture file ") + d.name +
                       " attached to this exercise could not be opened.");
        }
    };
}

void frmMultiInput::clearExercise(bool closing)
{
    auto& m = RORozoModule;
    // Runs through kMaxQuestions and kAnswers inclusive, so the slots of the 0-based and the
    // 1-based arrays are both cleared.
    for (int q = 0; q <= QuizQuestions::kMaxQuestions; ++q) {
        m.QuestionTexts[q].clear();
        m.AnswerCounts[q] = 0;
        m.QuestionFlags[q] = 0;
        for (int a = 0; a <= kAnswers; ++a) {
            m.AnswerTexts[q][a].clear();
            m.AnswerFeedback[q][a].clear();
            m.AnswerCorrect[q][a] = QStringLiteral("False");
            m.AnswerFlags[q][a] = 0;
        }
        m.QuestionSoundNames[q].clear();
        m.QuestionSoundPaths[q].clear();
        m.QuestionPictureNames[q].clear();
        m.QuestionPicturePaths[q].clear();
    }
    m.QuizSoundName.clear();
    m.QuizSoundPath.clear();
    m.QuizTitle = QString();
    m.QuizInstructions.clear();
    m.ExercisePath = QString();
    m.ExerciseFileName.clear();
    m.PupilName = QString();
    m.QuestionCount = 0;
    m.TestMode = 0;
    // A cleared quiz returns to the teacher's view with no test mode.
    m.AudienceMode = QStringLiteral("teacher");
}

// ---- Next and Previous Question ------------------------------------------------------------

void frmMultiInput::Command1_Click()
{
    auto& m = RORozoModule;
    closeWorksheet();
    const int q = question();
    const QuizQuestions::OnScreen shown = onScreen();
    // The answers are stored before they are checked; a refusal leaves them stored.
    if (q < QuizQuestions::kMaxQuestions && !shown.text.isEmpty()) {
        // The stored text is saved and put back after store, so the question's text changes only
        // once nextRefusal accepts it. Nothing is stored on the last question or when the text box
        // is empty.
        const QString text = m.QuestionTexts[q - 1];
        QuizQuestions::store(m, q, shown, responses());
        m.QuestionTexts[q - 1] = text;   // the question's text waits until it is accepted
        // The answer count is updated only when answer a is filled.
        if (!shown.answers[0].isEmpty())
            m.AnswerCounts[q - 1] = QuizQuestions::answerRun(shown.answers);
    }
    const QString refusal = QuizQuestions::nextRefusal(q, shown);
    // On refusal the editor stays on q; the refusal text is passed as the message box's title.
    if (!refusal.isEmpty()) {
        MsgBox(QString(), vbOKOnly, refusal);
        return;
    }
    // Accepted: the text is stored in storedText's form, and the next question is shown.
    m.QuestionTexts[q - 1] = QuizQuestions::storedText(shown.text);
    m.EditorQuestion = q + 1;
    showQuestion();
}

void frmMultiInput::Command2_Click()
{
    closeWorksheet();
    const int q = question();
    // Previous on question 1 does nothing, not even store the screen.
    if (q == 1)
        return;
    // The screen is stored before moving back, so edits to this question are kept.
    storeQuestion();
    RORozoModule.EditorQuestion = q - 1;
    showQuestion();
}

// ---- View Exercise, Worksheet, View Test Scores --------------------------------------------

void frmMultiInput::Command4_Click()
{
    auto& m = RORozoModule;
    closeWorksheet();
    storeQuestion();
    // With no question that counts, there is nothing to view; title and instructions are copied
    // only past this point.
    if (QuizQuestions::count(m) == 0)
        return;
    m.QuizTitle = Text5.Text();
    m.QuizInstructions = Text3.Text();
    // playWindow names the quiz window; a name with no form leaves the editor in view.
    const QString quiz = playWindow();
    if (!Forms::exists(quiz))
        return;
    Hide();
    // The quiz's Edit button shows the editor again, on the same question.
    try {
        Forms::get(quiz).Load();
        Forms::get(quiz).Show();
    } catch (const RuntimeError&) {
        // A window that fails to load or show brings the editor back.
        Show();
    }
}

void frmMultiInput::mnuWorksheet_Click()
{
    auto& m = RORozoModule;
    closeWorksheet();
    // The worksheet is drawn for the teacher.
    m.AudienceMode = QStringLiteral("teacher");
    storeQuestion();
    if (QuizQuestions::count(m) == 0) {
        MsgBox("You need to input at least one question and answer in order to print a worksheet.");
        return;
    }
    m.QuizTitle = Text5.Text();
    const QString sheet = params().worksheetForm;
    if (!Forms::exists(sheet))
        return;
    Hide();
    try {
        Forms::get(sheet).Show();
    } catch (const RuntimeError&) {
        Show();
    }
}

void frmMultiInput::mnuViewTests_Click()
{
    auto& m = RORozoModule;
    // An empty file name marks an exercise never saved, so there are no results to read.
    if (m.ExerciseFileName.isEmpty()) {
        MsgBox("No test scores exist for this exercise\ras it has not yet been saved.", vbOKOnly + vbExclamation,
               "No Test Data Exists.");
        return;
    }
    const QString reader = QStringLiteral("frmTestResultReader");
    if (!Forms::exists(reader))
        return;
    // The count is reset before the reader loads.
    m.ResultFileCount = 0;
    Hide();
    // The page shows itself, or says there is nothing to show and shows the editor; a
    // page that cannot load leaves the editor in view.
    try {
        Forms::get(reader).Load();
    } catch (const RuntimeError&) {
        Show();
    }
}

// ---- Sounds and the picture ----------------------------------------------------------------

void frmMultiInput::mnuWhAddEditSoundItem_Click()
{
    closeWorksheet();
    // "WhQuiz" is the caller the sound chooser takes as the whole quiz; any other caller, such as
    // "ThisQ", means the question on screen.
    frmMChSoundIn::OpenFor(QStringLiteral("WhQuiz"));
}

void frmMultiInput::mnuThisQAddEditSoundItem_Click()
{
    closeWorksheet();
    frmMChSoundIn::OpenFor(QStringLiteral("ThisQ"));
}

void frmMultiInput::mnuWhRemoveSoundItem_Click()
{
    closeWorksheet();
    // Removal takes effect at once, without asking.
    RORozoModule.QuizSoundName.clear();
    RORozoModule.QuizSoundPath.clear();
    showQuizSound();
}

void frmMultiInput::mnuThisQRemoveSoundItem_Click()
{
    closeWorksheet();
    // Clears the 1-based slot of the question on screen.
    RORozoModule.QuestionSoundNames[question()].clear();
    RORozoModule.QuestionSoundPaths[question()].clear();
    showQuestionSound();
}

void frmMultiInput::Image1_Click()
{
    closeWorksheet();
    frmMChPicIn::Open();
}

// Clicking the placeholder label opens the same chooser as clicking the picture.
void frmMultiInput::Label13_Click() { frmMChPicIn::Open(); }

RT_REGISTER_FORM(frmMultiInput)
