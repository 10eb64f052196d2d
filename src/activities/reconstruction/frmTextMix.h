#pragma once
// Text Mix: the Mix & Gap text's words shuffled in a bank box, typed back in order into the
// answer box; Check keeps the right words from the start and takes them out of the bank.
#include "activities/ActivityScreen.h"

class frmTextMix : public ActivityScreen {
    RT_FORM(frmTextMix)
public:
    frmTextMix();
    rt::TextBox Text2{this, "Text2"};                 // answer, typed
    rt::Label Label5{this, "Label5"};                 // instructions
    rt::TextBox Text1{this, "Text1"};                 // bank
    rt::CommandButton Command1{this, "Command1"};     // Accents
    rt::CommandButton Command2{this, "Command2"};     // Check
    rt::CommandButton Command3{this, "Command3"};     // Restart
    rt::CommandButton Command4{this, "Command4"};     // Return
    rt::Image HelpPic{this, "HelpPic"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};

    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void HelpPic_Click();

private:
    QStringList text_;
    QString loadBank_;
};
