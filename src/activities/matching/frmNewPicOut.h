#pragma once
// Picture Match: click a picture and a text, in either order, to pair them.
#include "activities/matching/MatchScreen.h"

class frmNewPicOut : public MatchScreen {
    RT_FORM(frmNewPicOut)
public:
    frmNewPicOut();
    rt::Shape Shape4{this, "Shape4"};
    rt::Label Label8{this, "Label8"};
    rt::ControlArray<rt::Label> Label1{this, "Label1"};
    rt::ControlArray<rt::Image> Image1{this, "Image1"};
    rt::ControlArray<rt::Label> Label3{this, "Label3"};
    rt::ControlArray<rt::Shape> Shape1{this, "Shape1"};
    rt::ControlArray<rt::Label> Label7{this, "Label7"};
    rt::ControlArray<rt::Label> Label2{this, "Label2"};
    rt::Shape Shape3{this, "Shape3"};
    rt::Shape Shape2{this, "Shape2"};
    rt::Label Label4{this, "Label4"};
    rt::Label Label5{this, "Label5"};
    rt::Image HelpPic{this, "HelpPic"};
    rt::CommandButton Command2{this, "Command2"};
    rt::CommandButton Command1{this, "Command1"};

    // The selected picture and text row, 100 when none; the pairs matched so far.
    int SelectedItem = 100;
    int SelectedAnswer = 100;
    int MatchedCount = 0;

    void Form_Load() override;
    void Image1_Click(int index);
    void Label2_Click(int index);
    void Command2_Click();
    void Command1_Click();
    void HelpPic_Click();

private:
    bool rightPair(int answer, int picture) const;
    void matchPair(int answer, int picture);
};
