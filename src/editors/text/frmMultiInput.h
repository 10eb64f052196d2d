#pragma once
// The Multi-Choice editor: one question of the quiz on screen at a time with its answers,
// marks and responses, the title, instructions, pictures and sounds, the moves between
// questions, and the launchers of the quiz, the worksheet and the test scores.
#include "editors/ExerciseSaving.h"
#include "editors/text/QuizQuestions.h"
#include "editors/text/TextEditorFrame.h"

class frmMultiInput : public TextEditorFrame {
    RT_FORM(frmMultiInput)
public:
    frmMultiInput();

    static constexpr int kAnswers = QuizQuestions::kAnswers;

    rt::Label Label7{this, "Label7"};
    rt::TextBox Text5{this, "Text5"};                        // quiz title
    rt::Label Label6{this, "Label6"};
    rt::TextBox Text3{this, "Text3"};                        // instructions
    rt::Label Label1{this, "Label1"};
    rt::Label Label2{this, "Label2"};                        // the question's number
    rt::Label Label3{this, "Label3"};
    rt::TextBox Text1{this, "Text1"};                        // question text
    rt::Label Label5{this, "Label5"};
    rt::Label Label8{this, "Label8"};
    rt::ControlArray<rt::Label> Label4{this, "Label4"};      // "a" to "j"
    rt::ControlArray<rt::TextBox> Text2{this, "Text2"};      // answers a to j
    rt::ControlArray<rt::CheckBox> Check1{this, "Check1"};   // their correct marks
    rt::ControlArray<rt::TextBox> Text4{this, "Text4"};      // their responses
    rt::Label Label13{this, "Label13"};
    rt::Image Image1{this, "Image1"};                        // the question's picture
    rt::Label Label9{this, "Label9"};
    rt::Label Label10{this, "Label10"};                      // the whole quiz's clip
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
    rt::Label Label12{this, "Label12"};
    rt::Label Label11{this, "Label11"};                      // the question's clip
    rt::MediaPlayer MediaPlayer2{this, "MediaPlayer2"};
    rt::CommandButton Command2{this, "Command2"};
    rt::CommandButton Command1{this, "Command1"};
    rt::CommandButton Command4{this, "Command4"};
    rt::CommandButton Command3{this, "Command3"};

    rt::Menu mnuTestItem{this, "mnuTestItem"};
    rt::Menu mnuViewTests{this, "mnuViewTests"};
    rt::Menu mnuSounds{this, "mnuSounds"};
    rt::Menu mnuWholeQuiz{&mnuSounds, "mnuWholeQuiz"};
    rt::Menu mnuWhAddEditSoundItem{&mnuWholeQuiz, "mnuWhAddEditSoundItem"};
    rt::Menu mnuWhRemoveSoundItem{&mnuWholeQuiz, "mnuWhRemoveSoundItem"};
    rt::Menu mnuThisQ{&mnuSounds, "mnuThisQ"};
    rt::Menu mnuThisQAddEditSoundItem{&mnuThisQ, "mnuThisQAddEditSoundItem"};
    rt::Menu mnuThisQRemoveSoundItem{&mnuThisQ, "mnuThisQRemoveSoundItem"};
    rt::Menu mnuWorksheet{this, "mnuWorksheet"};

    void Command1_Click();   // Next Question
    void Command2_Click();   // Previous Question
    void Command3_Click() { mnuReturnItem_Click(); }
    void Command4_Click();   // View Exercise
    void mnuTestItem_Click() { Command4_Click(); }
    void mnuWorksheet_Click();
    void mnuViewTests_Click();
    void mnuWhAddEditSoundItem_Click();
    void mnuWhRemoveSoundItem_Click();
    void mnuThisQAddEditSoundItem_Click();
    void mnuThisQRemoveSoundItem_Click();
    void Image1_Click();
    void Label13_Click();

    // The number of the question on screen (EditorQuestion, 1..100).
    static int question();
    // What the pickers change on screen: the question's picture, the quiz's clip, the
    // question's clip, each from the exercise state.
    void showQuestionPicture();
    void showQuizSound();
    void showQuestionSound();

protected:
    int collect() override;
    ExerciseSaving::LeftOut leftOut(int count) override;
    bool hasContent(int count) const override { return count > 0; }
    bool checkSave(int count, bool offered) override { return count > 0; }
    std::vector<MatchMedia::Medium> savedMedia() const override;
    QStringList savedContent(int count) override;
    std::vector<MatchMedia::Result> writeExercise(const QString& path, const QString& mediaFolder) override;
    std::function<void()> readExercise(const QString& path, const QString& mediaFolder) override;
    void clearExercise(bool closing) override;
    void showExercise() override {}
    void loadContent() override;
    void languageChanged() override;
    void opened() override;

private:
    static void makeResultsFolder(const QString& path);
    QuizQuestions::OnScreen onScreen() const;
    std::array<QString, kAnswers> responses() const;
    void storeQuestion();
    void showQuestion();
    void closeWorksheet();
};
