#pragma once
// Front page of a Text Match exercise: the pairs, four at a time, and fifteen tiles.
#include "shell/FrontPage.h"

class frmTextFront : public ItemsFrontPage {
    RT_FORM(frmTextFront)
public:
    frmTextFront();
    rt::ControlArray<rt::Label> Label3{this, "Label3"};
    rt::ControlArray<rt::Label> Label4{this, "Label4"};
    rt::Label Label8{this, "Label8"};
    rt::Label Label9{this, "Label9"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
    rt::CommandButton Command4{this, "Command4"};

    void Form_Load() override;
    void Command4_Click();

protected:
    bool prepareLaunch(int index) override;
    bool atLastItems() const override;
    void showItems() override;
};
