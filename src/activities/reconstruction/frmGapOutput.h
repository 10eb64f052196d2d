#pragma once
// Gap Fill: the Mix & Gap text with a typing box for every gap and a bank of the answers to
// type or drag into them; Check scores every wrong attempt since the window opened.
#include "activities/ActivityScreen.h"
#include "activities/reconstruction/GapText.h"

class frmGapOutput : public ActivityScreen {
    RT_FORM(frmGapOutput)
public:
    frmGapOutput();
    rt::Label Label3{this, "Label3"};                       // instructions
    rt::ControlArray<rt::Label> Label1{this, "Label1"};     // the words, 1..201
    rt::ControlArray<rt::TextBox> Text1{this, "Text1"};     // the gaps, 1..60
    rt::ControlArray<rt::Label> Label2{this, "Label2"};     // the bank, 1..100
    // The solved word of gap k (1..60) whose box went down a line from the mark before it.
    rt::ControlArray<rt::Label> Label4{this, "Label4"};
    rt::Line Line1{this, "Line1"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
    rt::CommandButton Command1{this, "Command1"};   // Accents
    rt::CommandButton Command2{this, "Command2"};   // Check
    rt::CommandButton Command4{this, "Command4"};   // Restart
    rt::CommandButton Command3{this, "Command3"};   // Return
    rt::Image HelpPic{this, "HelpPic"};

    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    void Command3_Click();
    void HelpPic_Click();
    void Label2_MouseDown(int index);
    void Text1_DragDrop(int index, rt::Control& Source);

private:
    // The text laid out below `top` at the largest size from 20 points down at which its lines
    // end above the bank's room, never below 6; the size, which the bank and boxes take too.
    double fitText(double top);
    void layoutBank(double size);
    // Lays the text out from `top` at `size`; returns where its lowest word or box ends.
    double layoutText(double top, double size);
    double boxWidth(const rt::Label& word, const QString& shown);
    double gapFootprint(int p, int k, const rt::Label& word);
    // The gap boxes in reading order.
    std::vector<rt::TextBox*> gapBoxes();

    GapText gaps_;
    int wrongAttempts_ = 0;
    // Gap k (0-based) stands on the line after the mark it carries.
    std::vector<bool> belowItsMark_;
};
