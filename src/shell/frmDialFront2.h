#pragma once
// Front page of a Dialogue exercise: the two speakers' lines and four tiles.
#include "shell/FrontPage.h"

class frmDialFront2 : public FrontPage {
    RT_FORM(frmDialFront2)
public:
    frmDialFront2();
    rt::Label Label10{this, "Label10"};
    rt::Label Label4{this, "Label4"};
    rt::Label Label5{this, "Label5"};
    rt::Label Label8{this, "Label8"};
    rt::ControlArray<rt::Label> Label6{this, "Label6"};
    rt::ControlArray<rt::Label> Label1{this, "Label1"};
    rt::ControlArray<rt::Label> Label7{this, "Label7"};
    rt::ControlArray<rt::Label> Label2{this, "Label2"};
    rt::ControlArray<rt::Label> Label9{this, "Label9"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
    rt::CommandButton Command4{this, "Command4"};
    rt::Menu mnuExercise{this, "mnuExercise"};
    rt::Menu mnuReturnItem{&mnuExercise, "mnuReturnItem"};

    void Form_Load() override;
    void Command4_Click();
    // Closes the exercise and goes back to the player's start page.
    void mnuReturnItem_Click();

protected:
    bool prepareLaunch(int index) override;
    void clearExerciseState() override;
};
