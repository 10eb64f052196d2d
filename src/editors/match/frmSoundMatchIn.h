#pragma once
// The Text Match editor: up to 16 pairs of texts, the instructions, the jumbled-words flag
// and one sound clip for the whole exercise.
#include "editors/ExerciseSaving.h"
#include "editors/match/MatchEditorFrame.h"

class frmSoundMatchIn : public MatchEditorFrame {
    RT_FORM(frmSoundMatchIn)
public:
    frmSoundMatchIn();

    rt::ControlArray<rt::TextBox> Text1{this, "Text1"};
    rt::ControlArray<rt::TextBox> Text2{this, "Text2"};
    // Row numbers 1 to 16.
    rt::Label Label1{this, "Label1"}, Label2{this, "Label2"}, Label3{this, "Label3"}, Label4{this, "Label4"},
        Label5{this, "Label5"}, Label6{this, "Label6"}, Label7{this, "Label7"}, Label8{this, "Label8"},
        Label9{this, "Label9"}, Label10{this, "Label10"}, Label11{this, "Label11"}, Label12{this, "Label12"},
        Label15{this, "Label15"}, Label16{this, "Label16"}, Label17{this, "Label17"}, Label18{this, "Label18"};
    rt::Label Label13{this, "Label13"};
    rt::Label Label14{this, "Label14"};
    rt::Label Label19{this, "Label19"};
    rt::TextBox Text3{this, "Text3"};
    rt::CheckBox Check1{this, "Check1"};
    rt::Label Label20{this, "Label20"};
    rt::Shape Shape1{this, "Shape1"};
    rt::Label Label21{this, "Label21"};
    rt::Label Label22{this, "Label22"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
    rt::Label Label23{this, "Label23"};
    rt::CommandButton Command1{this, "Command1"};
    rt::CommandButton Command3{this, "Command3"};

    rt::Menu mnuSound{this, "mnuSound"};
    rt::Menu mnuAddSoundItem{&mnuSound, "mnuAddSoundItem"};
    rt::Menu mnuRemoveSoundItem{&mnuSound, "mnuRemoveSoundItem"};

    void Command1_Click() { mnuView_Click(); }
    void Command3_Click() { mnuReturnItem_Click(); }
    void mnuView_Click();
    void mnuWorksheets_Click();
    void mnuAddSoundItem_Click();
    void mnuRemoveSoundItem_Click();

    // The row-number labels in row order.
    rt::Label& rowNumber(int row);

protected:
    int gather(bool withInstructions) override;
    ExerciseSaving::LeftOut leftOut(int count) override;
    rt::TextBox& instructionBox() override { return Text3; }
    rt::MediaPlayer* player() override { return &MediaPlayer1; }
    void loadContent() override;
    std::vector<MatchMedia::Medium> media() const override;
    void writeExercise(const QString& path, const std::vector<MatchMedia::Result>& media) override;
    void pointAtCopies(const std::vector<MatchMedia::Result>& media) override;
    std::function<void()> readExercise(const QString& path) override;
    void fillRows() override;
    void clearExercise(bool closing) override;

private:
    void showClip(const QString& name, const QString& path);
    // The read already told of the clip (the editor that shows the rows is a fresh one): one
    // clip, one message.
    static inline bool clipToldAtRead_ = false;
};
