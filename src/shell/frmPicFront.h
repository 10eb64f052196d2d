#pragma once
// Front page of a Picture Match exercise: the pictures with their texts, one at a time,
// and fourteen tiles.
#include "shell/FrontPage.h"

class frmPicFront : public ItemsFrontPage {
    RT_FORM(frmPicFront)
public:
    frmPicFront();
    rt::Image Image2{this, "Image2"};
    rt::Label Label9{this, "Label9"};
    rt::Label Label4{this, "Label4"};
    rt::CommandButton Command4{this, "Command4"};

    void Form_Load() override;
    void Command4_Click();

protected:
    bool prepareLaunch(int index) override;
    bool atLastItems() const override;
    void showItems() override;
};
