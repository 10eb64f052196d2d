#pragma once
// One in three: the Mix & Gap text rebuilt part by part, choosing each next part from three
// alternatives.
#include "activities/ActivityScreen.h"
#include "activities/reconstruction/OneInThree.h"

class frmMaG1in3 : public ActivityScreen {
    RT_FORM(frmMaG1in3)
public:
    frmMaG1in3();
    rt::Label Label6{this, "Label6"};                       // the instructions
    rt::Label Label7{this, "Label7"};
    rt::Label Label8{this, "Label8"};
    rt::Label Label9{this, "Label9"};
    rt::Label Label10{this, "Label10"};
    rt::Label Label4{this, "Label4"};                       // "Part k of P", "Finished!"
    rt::Label Label2{this, "Label2"};                       // score caption
    rt::Label Label3{this, "Label3"};                       // score
    rt::ControlArray<rt::Label> Label1{this, "Label1"};     // the alternatives 0..2
    rt::ControlArray<rt::CommandButton> Command2{this, "Command2"};   // "a", "b", "c"
    rt::TextBox Text1{this, "Text1"};                       // the text rebuilt so far
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
    rt::CommandButton Command3{this, "Command3"};           // Restart
    rt::CommandButton Command1{this, "Command1"};           // Return
    rt::Image HelpPic{this, "HelpPic"};

    void Form_Load() override;
    void Command2_Click(int index);
    void Command3_Click();
    void Command1_Click();
    void HelpPic_Click();

    // The width in twips of a part as the alternatives show it: Arial 14 pt bold.
    static double partWidth(const QString& part);

private:
    void showStep();

    OneInThree game_;
};
