#pragma once
// Sound Match: play each row's clip and drag the lettered texts into the slots beside them.
#include "activities/matching/MatchScreen.h"

class frmSepSoundOut : public DragMatchScreen {
    RT_FORM(frmSepSoundOut)
public:
    frmSepSoundOut();
    rt::Shape Shape1{this, "Shape1"};
    rt::Label Label4{this, "Label4"};
    rt::ControlArray<rt::Label> Label1{this, "Label1"};
    rt::ControlArray<rt::Label> Label2{this, "Label2"};
    rt::ControlArray<rt::Label> Label6{this, "Label6"};
    rt::ControlArray<rt::Label> Label3{this, "Label3"};
    rt::Image HelpPic{this, "HelpPic"};
    rt::ControlArray<rt::CommandButton> Command1{this, "Command1"};
    rt::CommandButton Command2{this, "Command2"};
    rt::CommandButton Command4{this, "Command4"};
    rt::CommandButton Command3{this, "Command3"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};

    // The row whose clip was played last, -1 when none.
    int LastPlayed = -1;

    void Form_Load() override;
    void Form_DragDrop(rt::Control& Source, double X, double Y) override;
    void Command1_Click(int index);
    void Command2_Click();
    void Command4_Click();
    void Command3_Click();
    void HelpPic_Click();

protected:
    rt::Label& slot(int i) override { return Label2(i); }
    rt::Label& home(int k) override { return Label3(k); }
    rt::Label& homeLetter(int k) override { return Label6(k); }
};
