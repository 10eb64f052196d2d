#pragma once
// Front page of a Picture Match exercise: the pictures with their texts, one at a time,
// and fourteen tiles.
#include "shell/FrontPage.h"

class frmPicFront : public HeadedFrontPage {
    RT_FORM(frmPicFront)
public:
    frmPicFront();
    rt::Label Label7{this, "Label7"};
    rt::Shape Shape1{this, "Shape1"};
    rt::Image Image2{this, "Image2"};
    rt::Label Label9{this, "Label9"};
    rt::Label Label4{this, "Label4"};
    rt::CommandButton Command2{this, "Command2"};
    rt::CommandButton Command3{this, "Command3"};
    rt::CommandButton Command4{this, "Command4"};
    rt::ControlArray<rt::Label> Label202{this, "Label202"};
    rt::ControlArray<rt::Label> Label201{this, "Label201"};
    rt::ControlArray<rt::Label> Label200{this, "Label200"};

    void Form_Load() override;
    void Command2_MouseDown(int Button, int Shift, double X, double Y);
    void Command3_MouseDown(int Button, int Shift, double X, double Y);
    void Command4_Click();

protected:
    bool prepareLaunch(int index) override;

private:
    void showItem(int p);
    int position_ = 0;
};
