#pragma once
// Front page of a Text Match exercise: the pairs, four at a time, and fifteen tiles.
#include "shell/FrontPage.h"

class frmTextFront : public HeadedFrontPage {
    RT_FORM(frmTextFront)
public:
    frmTextFront();
    rt::Label Label7{this, "Label7"};
    rt::Shape Shape1{this, "Shape1"};
    rt::ControlArray<rt::Label> Label3{this, "Label3"};
    rt::ControlArray<rt::Label> Label4{this, "Label4"};
    rt::CommandButton Command2{this, "Command2"};
    rt::CommandButton Command3{this, "Command3"};
    rt::Label Label8{this, "Label8"};
    rt::Label Label9{this, "Label9"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
    rt::CommandButton Command4{this, "Command4"};

    void Form_Load() override;
    void Command2_MouseDown(int Button, int Shift, double X, double Y);
    void Command3_MouseDown(int Button, int Shift, double X, double Y);
    void Command4_Click();

protected:
    bool prepareLaunch(int index) override;

private:
    void fillRows();
    int position_ = 0;
};
