#pragma once
// Front page of a Mix & Gap exercise: the text and twelve tiles.
#include "shell/FrontPage.h"

class frmExampPupStart : public HeadedFrontPage {
    RT_FORM(frmExampPupStart)
public:
    frmExampPupStart();
    rt::Label Label3{this, "Label3"};
    rt::TextBox Text1{this, "Text1"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
    rt::CommandButton Command4{this, "Command4"};

    void Form_Load() override;
    void Command4_Click();

protected:
    bool prepareLaunch(int index) override;
    void clearExerciseState() override;
};
