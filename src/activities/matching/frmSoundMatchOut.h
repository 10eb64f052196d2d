/*
 * Declares the text matching screen built on DragMatchScreen. Numbered prompts sit in Label1,
 * slots in Label2, answer tiles in Label3 with their letters in Label6 and row numbers in Label5,
 * and MediaPlayer1 plays an optional clip above the panel.
 */
#pragma once
// Text Match: drag the lettered answer tiles into the slots beside the numbered prompts.
#include "activities/matching/MatchScreen.h"

class frmSoundMatchOut : public DragMatchScreen {
    RT_FORM(frmSoundMatchOut)
public:
    frmSoundMatchOut();
    rt::Shape Shape1{this, "Shape1"};
    rt::Label Label4{this, "Label4"};
    rt::ControlArray<rt::Label> Label5{this, "Label5"};
    rt::ControlArray<rt::Label> Label1{this, "Label1"};
    rt::ControlArray<rt::Label> Label2{this, "Label2"};
    rt::ControlArray<rt::Label> Label6{this, "Label6"};
    rt::ControlArray<rt::Label> Label3{this, "Label3"};
    rt::Image HelpPic{this, "HelpPic"};
    rt::CommandButton Command1{this, "Command1"};
    rt::CommandButton Command3{this, "Command3"};
    rt::CommandButton Command2{this, "Command2"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};

    void Form_Load() override;
    void Form_DragDrop(rt::Control& Source, double X, double Y) override;
    void Command1_Click();
    void Command3_Click();
    void Command2_Click();
    void HelpPic_Click();

protected:
    // These overrides tell DragMatchScreen which arrays hold row i's slot and tile k with its
    // letter; rowNumber also gives it the Label5 numbers as pointers into that array.
    rt::Label& slot(int i) override { return Label2(i); }
    rt::Label& home(int k) override { return Label3(k); }
    rt::Label& homeLetter(int k) override { return Label6(k); }
    rt::Label* rowNumber(int i) override { return &Label5(i); }
};
