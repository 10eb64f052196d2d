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

    // The font size the text, bank and boxes take for the words below `top`: from 20 points
    // down while the estimated lines reach past 4800 twips, never below 6.
    static double textSize(const QString& text, double top);

private:
    void layoutBank(double size);
    void layoutText(double top, double size);
    double boxWidth(const rt::Label& word, const QString& shown);
    double gapFootprint(int p, int k, const rt::Label& word);
    // The gap boxes in reading order.
    std::vector<rt::TextBox*> gapBoxes();

    GapText gaps_;
    int wrongAttempts_ = 0;
    // Gap k (0-based) stands on the line after the mark it carries.
    std::vector<bool> belowItsMark_;
};
