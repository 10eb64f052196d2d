#pragma once
// Next Word: the Mix & Gap text rebuilt word by word, clicking each next word among ten offered,
// with the words done shown as a progress bar.
#include "activities/ActivityScreen.h"
#include "activities/reconstruction/NextWord.h"

class frmClicker : public ActivityScreen {
    RT_FORM(frmClicker)
public:
    frmClicker();
    rt::Label Label6{this, "Label6"};                       // the instruction
    rt::TextBox Text1{this, "Text1"};                       // the text rebuilt so far
    rt::Label Label4{this, "Label4"};                       // score
    rt::ControlArray<rt::Label> Label2{this, "Label2"};     // numbers "1".."10"
    rt::ControlArray<rt::Label> Label1{this, "Label1"};     // the offered words 0..9
    rt::Label Label3{this, "Label3"};                       // panel behind the progress
    rt::Label Label7{this, "Label7"};                       // progress track
    rt::Label Label8{this, "Label8"};                       // progress bar
    rt::Label Label5{this, "Label5"};                       // "k out of N", "Finished!"
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
    rt::CommandButton Command2{this, "Command2"};           // Restart
    rt::CommandButton Command1{this, "Command1"};           // Return
    rt::Image HelpPic{this, "HelpPic"};

    void Form_Load() override;
    void Label1_Click(int index);
    void Command2_Click();
    void Command1_Click();
    void HelpPic_Click();

private:
    void showOffered();
    void showProgress();

    NextWord game_;
};
