#pragma once
// The Picture Match editor: up to 16 rows of a picture and the text that matches it, and
// the instructions.
#include "editors/ExerciseSaving.h"
#include "editors/match/MatchEditorFrame.h"

class frmPicMatchIn : public MatchEditorFrame {
    RT_FORM(frmPicMatchIn)
public:
    frmPicMatchIn();

    rt::ControlArray<rt::Label> Label1{this, "Label1"};    // row numbers 1 to 16
    rt::ControlArray<rt::Image> Image1{this, "Image1"};    // tag "used" when the row has a picture
    rt::ControlArray<rt::TextBox> Text1{this, "Text1"};
    rt::Label Label2{this, "Label2"};
    rt::TextBox Text2{this, "Text2"};
    rt::CommandButton Command2{this, "Command2"};
    rt::CommandButton Command1{this, "Command1"};

    void Image1_Click(int index);
    void Command2_Click() { mnuView_Click(); }
    void Command1_Click() { mnuReturnItem_Click(); }
    void mnuView_Click();
    void mnuWorksheets_Click();

protected:
    int gather(bool withInstructions) override;
    ExerciseSaving::LeftOut leftOut(int count) override;
    rt::TextBox& instructionBox() override { return Text2; }
    void loadContent() override;
    std::vector<MatchMedia::Medium> media() const override;
    void writeExercise(const QString& path, const std::vector<MatchMedia::Result>& media) override;
    void pointAtCopies(const std::vector<MatchMedia::Result>& media) override;
    std::function<void()> readExercise(const QString& path) override;
    void fillRows() override;
    void clearExercise(bool closing) override;
};
