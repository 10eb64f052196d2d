#pragma once
// The Multi-Choice quiz: one question at a time with up to ten answers a to j, the feedback of
// each answer clicked and a running score; the same window runs the recorded test, writes its
// result file and then reviews the answers chosen.
#include "quiz/QuizRun.h"
#include "quiz/ResultsFolder.h"
#include "runtime/Form.h"
#include "shell/ExerciseMedia.h"

class frmMultiOutput : public rt::Form {
    RT_FORM(frmMultiOutput)
public:
    frmMultiOutput();
    rt::ControlArray<rt::Label> Label15{this, "Label15"};   // 1 banner frame, 0 banner text
    rt::Label Label13{this, "Label13"};                     // backing of Label11
    rt::Label Label11{this, "Label11"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};     // the whole quiz's sound
    rt::Label Label3{this, "Label3"};                       // backing of Label12
    rt::Label Label12{this, "Label12"};
    rt::MediaPlayer MediaPlayer2{this, "MediaPlayer2"};     // the question's sound
    rt::Label Label14{this, "Label14"};                     // title box
    rt::TextBox Text2{this, "Text2"};                       // how to play
    rt::Line Line1{this, "Line1"};
    rt::Image Image1{this, "Image1"};                       // the question's picture
    rt::Label Label7{this, "Label7"};                       // instructions
    rt::Label Label4{this, "Label4"};                       // "Question 1 of 12"
    rt::Label Label1{this, "Label1"};                       // the question
    rt::CommandButton Command3{this, "Command3"};           // previous question
    rt::CommandButton Command4{this, "Command4"};           // next question
    rt::ControlArray<rt::Label> Label2{this, "Label2"};     // answer texts, rows 0..9
    rt::ControlArray<rt::CommandButton> Command1{this, "Command1"};   // answer buttons a..j
    rt::ControlArray<rt::Label> Label5{this, "Label5"};     // feedback, rows 0..9
    rt::Label Label8{this, "Label8"};                       // "Score :"
    rt::Label Label9{this, "Label9"};                       // the score
    rt::Label Label10{this, "Label10"};                     // "%"
    rt::CommandButton Command5{this, "Command5"};           // Review answers
    rt::CommandButton Command8{this, "Command8"};           // Begin Test
    rt::CommandButton Command7{this, "Command7"};           // Worksheet
    rt::Image HelpPic{this, "HelpPic"};
    rt::CommandButton Command6{this, "Command6"};           // Restart
    rt::CommandButton Command2{this, "Command2"};           // <<<   Edit, or the player's Close

    void Form_Load() override;
    void Command1_Click(int index);
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void HelpPic_Click();

    // The question on screen, 1 to QuestionCount.
    int CurrentQuestion = 1;
    // The last score worked out.
    int ScorePercent = 0;
    // The row of the last answer of a test.
    int LastAnswerIndex = 0;
    // The answer order, marks and counts of this opening.
    const QuizRun& run() const { return run_; }

private:
    int questionCount() const;
    // Question CurrentQuestion with its answers, the feedback of the rows clicked, and its
    // media; the how-to box follows the question's sound when asked.
    void showQuestion(bool text2FollowsSound);
    // The question in its box, growing into the answer rows not shown, less the room
    // `answersWant` (in twips) the answers shown need to stand at 8 points.
    void fitQuestion(int rowsShown, double answersWant);
    void fitInstructions(const QString& text);
    // The top of answer row `row` under the question shown.
    double rowTop(int row) const;
    void fitAnswers();
    void fitFeedback(int row, const QString& text);
    // How far right the feedback beside the answers may reach.
    double feedbackRight();
    void showMedia(int question, bool text2FollowsSound);
    void fitBanner();
    void fitTitle();
    void practiceAnswer(int row);
    void testAnswer(int row);
    void endTest(int row);
    // Writes the result file, offering Retry until it is written or given up; true when written.
    bool keepResult();
    // Writes the result of pupil `name` once: its place found (kept from an earlier try in
    // `chosen`), then the file; where and why not.
    std::optional<results::Unkeepable> writeResult(const QString& name, bool replace, const QByteArray& data,
                                                   QString& chosen);
    static QString replaceTitle();
    void stopSounds();

    QuizRun run_;
    int rowShift_ = 0;   // whole rows the answers stand lower under a long question
    // How much lower the question and its answers stand under instructions that take their lines
    // at a readable size from the room the quiz's answers leave below.
    double questionShift_ = 0;
    // The height of the answer rows of the question shown: the design's, or taller where the
    // answers need it to reach 8 points.
    double answerHeight_ = 375;
    // The width of the answers of the question shown: the design's, or wider, into the room of
    // the feedback beside them, where they need it to reach 8 points.
    double answerWidth_ = 5055;
    // The room between the answer rows: the design's, or less where taller rows need it.
    double answerGap_ = 105;
    // The shares this quiz gave up on, and the media it has named: each named once while it is up.
    ScreenMedia media_{*this};
};
