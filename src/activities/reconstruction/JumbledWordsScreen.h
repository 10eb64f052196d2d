#pragma once
// Jumbled Words: every item of a Text Match or Sound Match exercise as a row of words to drag
// back into order; the two windows differ by the table of their variant.
#include "activities/reconstruction/WordRowScreen.h"

class JumbledWordsScreen : public WordRowScreen {
public:
    enum class Kind { Text, Sound };

    rt::Shape Shape1{this, "Shape1"};
    rt::ControlArray<rt::Label> Label17{this, "Label17"};   // row numbers
    rt::Label Label18{this, "Label18"};                     // instruction line
    rt::ControlArray<rt::Label> Label1{this, "Label1"}, Label2{this, "Label2"}, Label3{this, "Label3"},
        Label4{this, "Label4"}, Label5{this, "Label5"}, Label6{this, "Label6"}, Label7{this, "Label7"},
        Label8{this, "Label8"}, Label9{this, "Label9"}, Label10{this, "Label10"}, Label11{this, "Label11"},
        Label12{this, "Label12"}, Label13{this, "Label13"}, Label14{this, "Label14"}, Label15{this, "Label15"},
        Label16{this, "Label16"};
    rt::CommandButton Command2{this, "Command2"};   // Check
    rt::CommandButton Command3{this, "Command3"};   // Restart
    rt::CommandButton Command1{this, "Command1"};   // Return
    rt::Image HelpPic{this, "HelpPic"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};

    void Form_Load() override;
    void Command2_Click();
    void Command3_Click();
    void Command1_Click();
    void HelpPic_Click();
    void Label17_Click(int index);

protected:
    JumbledWordsScreen(const char* name, Kind kind);
    double rowTop(int r) override { return Label17(r).Top(); }

private:
    // Unloads the window and shows the front page (and, for Sound Match, closes its screen).
    void refuse();
    Kind kind_;
};
