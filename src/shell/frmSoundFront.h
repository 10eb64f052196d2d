#pragma once
// Front page of a Sound Match exercise: the texts, four at a time, each with a play
// button for its clip, and twelve tiles.
#include "shell/FrontPage.h"

class frmSoundFront : public HeadedFrontPage {
    RT_FORM(frmSoundFront)
public:
    frmSoundFront();
    rt::Label Label7{this, "Label7"};
    rt::Shape Shape1{this, "Shape1"};
    rt::ControlArray<rt::CommandButton> Command4{this, "Command4"};
    rt::ControlArray<rt::Label> Label4{this, "Label4"};
    rt::CommandButton Command2{this, "Command2"};
    rt::CommandButton Command3{this, "Command3"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
    rt::ControlArray<rt::Label> Label202{this, "Label202"};
    rt::ControlArray<rt::Label> Label201{this, "Label201"};
    rt::ControlArray<rt::Label> Label200{this, "Label200"};

    void Form_Load() override;
    void Command4_Click(int index);
    void Command2_MouseDown(int Button, int Shift, double X, double Y);
    void Command3_MouseDown(int Button, int Shift, double X, double Y);

protected:
    bool prepareLaunch(int index) override;

private:
    void fillRows();
    int position_ = 0;
};
