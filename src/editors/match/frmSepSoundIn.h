#pragma once
// The Sound Match editor: up to 16 rows of a sound clip and its text, the instructions
// and the jumbled-words flag.
#include "editors/ExerciseSaving.h"
#include "editors/match/MatchEditorFrame.h"

class frmSepSoundIn : public MatchEditorFrame {
    RT_FORM(frmSepSoundIn)
public:
    frmSepSoundIn();

    rt::Label Label6{this, "Label6"};
    rt::TextBox Text2{this, "Text2"};
    rt::CommandButton Command3{this, "Command3"};
    rt::Label Label3{this, "Label3"};
    rt::Label Label4{this, "Label4"};
    rt::Label Label5{this, "Label5"};
    rt::ControlArray<rt::Label> Label1{this, "Label1"};              // row numbers
    rt::ControlArray<rt::CommandButton> Command1{this, "Command1"};  // Edit
    rt::ControlArray<rt::CommandButton> Command2{this, "Command2"};  // Play
    rt::ControlArray<rt::Label> Label2{this, "Label2"};              // clip name, "None"
    rt::ControlArray<rt::TextBox> Text1{this, "Text1"};
    rt::CheckBox Check1{this, "Check1"};
    rt::Label Label20{this, "Label20"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
    rt::CommandButton Command4{this, "Command4"};

    void Command1_Click(int index);   // Edit: the sound clip dialog for that row
    void Command2_Click(int index);   // Play
    void Command3_Click() { mnuView_Click(); }
    void Command4_Click() { mnuReturnItem_Click(); }
    void mnuView_Click();

    static const QString kDelayNotice;

protected:
    int gather(bool withInstructions) override;
    ExerciseSaving::LeftOut leftOut(int count) override;
    bool canSave(int count, bool saveAs) override;
    rt::TextBox& instructionBox() override { return Text2; }
    rt::MediaPlayer* player() override { return &MediaPlayer1; }
    void loadContent() override;
    void aboutToWrite() override;
    std::vector<MatchMedia::Medium> media() const override;
    void writeExercise(const QString& path, const std::vector<MatchMedia::Result>& media) override;
    void pointAtCopies(const std::vector<MatchMedia::Result>& media) override;
    std::function<void()> readExercise(const QString& path) override;
    void fillRows() override;
    void clearExercise(bool closing) override;

private:
    // Rows 0 to ItemCount-1 from the exercise state: clip names, texts and Edit tags.
    void showRows();
};
