#pragma once
// Gap Dialogue: the dialogue with typing boxes for the words of its level, the Check that
// underlines right words, Free word, and Next and Previous between the four levels.
#include "activities/ActivityScreen.h"
#include "activities/dialogue/GapDialogue.h"

#include <vector>

class frmDialogueDDStart : public ActivityScreen {
    RT_FORM(frmDialogueDDStart)
public:
    static constexpr int kLines = 14;

    frmDialogueDDStart();
    rt::Shape Shape1{this, "Shape1"};
    rt::ControlArray<rt::Label> Label15{this, "Label15"};   // speaker tags "1 A:" ..
    rt::Label Label16{this, "Label16"};                     // instructions
    // The words of lines 0..13, index w for word w and 0 for the marks before a first gap.
    rt::ControlArray<rt::Label> Label1{this, "Label1"}, Label2{this, "Label2"}, Label3{this, "Label3"},
        Label4{this, "Label4"}, Label5{this, "Label5"}, Label6{this, "Label6"}, Label7{this, "Label7"},
        Label8{this, "Label8"}, Label9{this, "Label9"}, Label10{this, "Label10"}, Label11{this, "Label11"},
        Label12{this, "Label12"}, Label13{this, "Label13"}, Label14{this, "Label14"};
    // The gap boxes of lines 0..13, index w for word w.
    rt::ControlArray<rt::TextBox> Text1{this, "Text1"}, Text2{this, "Text2"}, Text3{this, "Text3"},
        Text4{this, "Text4"}, Text5{this, "Text5"}, Text6{this, "Text6"}, Text7{this, "Text7"},
        Text8{this, "Text8"}, Text9{this, "Text9"}, Text10{this, "Text10"}, Text11{this, "Text11"},
        Text12{this, "Text12"}, Text13{this, "Text13"}, Text14{this, "Text14"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
    rt::CommandButton Command3{this, "Command3"};   // Check
    rt::CommandButton Command1{this, "Command1"};   // Accents
    rt::CommandButton Command7{this, "Command7"};   // Free word
    rt::CommandButton Command5{this, "Command5"};   // Previous
    rt::CommandButton Command6{this, "Command6"};   // Next
    rt::CommandButton Command2{this, "Command2"};   // Return
    rt::CommandButton Command4{this, "Command4"};   // Restart
    rt::Image HelpPic{this, "HelpPic"};

    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void HelpPic_Click();

    // Line k's word label w and gap box w.
    rt::Label& word(int k, int w) { return (*words_[k])(w); }
    rt::TextBox& box(int k, int w) { return (*boxes_[k])(w); }
    int lineCount() const { return int(lines_.size()); }

private:
    // Lays line k out at the largest size from `start` at which it fits its row; returns it.
    double layoutLine(int k, double start = 14);
    // Shows word w of line k in its label in place of the box.
    void placeOverBox(int k, int w, const QString& text);
    void rebuild();
    void focusFirstGap();
    // Gap w of line k holds its word, typed after the hint letter or typed whole after it.
    bool holdsWord(int k, int w);
    // Gap w of line k shows the whole word typed after its hint letter once.
    void showTypedOnce(int k, int w);

    std::vector<rt::ControlArray<rt::Label>*> words_;
    std::vector<rt::ControlArray<rt::TextBox>*> boxes_;
    std::vector<gapdialogue::Line> lines_;
};
