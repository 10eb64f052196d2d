#pragma once
// Word Jumble: every line of a Dialogue exercise as a row of words to drag back into order.
#include "activities/reconstruction/WordRowScreen.h"

class frmDialogueSepMix : public WordRowScreen {
    RT_FORM(frmDialogueSepMix)
public:
    frmDialogueSepMix();
    rt::Shape Shape1{this, "Shape1"};
    rt::ControlArray<rt::Label> Label15{this, "Label15"};   // speaker labels "1 A:" ..
    rt::Label Label16{this, "Label16"};                     // instruction text
    rt::ControlArray<rt::Label> Label1{this, "Label1"}, Label2{this, "Label2"}, Label3{this, "Label3"},
        Label4{this, "Label4"}, Label5{this, "Label5"}, Label6{this, "Label6"}, Label7{this, "Label7"},
        Label8{this, "Label8"}, Label9{this, "Label9"}, Label10{this, "Label10"}, Label11{this, "Label11"},
        Label12{this, "Label12"}, Label13{this, "Label13"}, Label14{this, "Label14"};
    rt::CommandButton Command3{this, "Command3"};   // Check
    rt::CommandButton Command4{this, "Command4"};   // Restart
    rt::CommandButton Command2{this, "Command2"};   // Return
    rt::Image HelpPic{this, "HelpPic"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};

    void Form_Load() override;
    void Command3_Click();
    void Command4_Click();
    void Command2_Click();
    void HelpPic_Click();

protected:
    double rowTop(int r) override { return Label15(r).Top(); }
};
