#pragma once
// Space: the Mix & Gap text with its blanks and common marks taken out; a press where they
// belong puts them back, and the counter and score show how the pupil is doing.
#include "activities/ActivityScreen.h"
#include "activities/reconstruction/SpacedText.h"

class frmSpacedOut : public ActivityScreen {
    RT_FORM(frmSpacedOut)
public:
    frmSpacedOut();
    rt::Label Label3{this, "Label3"};                 // title
    rt::TextBox Text1{this, "Text1"};                 // the text
    rt::Label Label5{this, "Label5"};                 // counter
    rt::Label Label1{this, "Label1"};                 // "Score:"
    rt::Label Label2{this, "Label2"};                 // percentage
    rt::ControlArray<rt::Line> Line1{this, "Line1"};
    rt::CommandButton Command2{this, "Command2"};     // Restart
    rt::CommandButton Command1{this, "Command1"};     // Return
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
    rt::Image HelpPic{this, "HelpPic"};

    void Form_Load() override;
    void Text1_MouseDown();
    void Command2_Click();
    void Command1_Click();
    void HelpPic_Click();

private:
    SpacedText text_;
};
