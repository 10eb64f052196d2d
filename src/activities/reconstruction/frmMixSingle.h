#pragma once
// Mix - Single: the Mix & Gap text's words shuffled in a bank, dragged one at a time into the
// answer row above it and reordered in either row; Check counts the right words from the start.
#include "activities/ActivityScreen.h"
#include "activities/reconstruction/MixWords.h"

class frmMixSingle : public ActivityScreen {
    RT_FORM(frmMixSingle)
public:
    static constexpr int kMaxWords = 80;

    frmMixSingle();
    rt::Label Label4{this, "Label4"};                     // answer box
    rt::Label Label3{this, "Label3"};                     // bank box
    rt::Label Label5{this, "Label5"};                     // instructions
    rt::ControlArray<rt::Label> Label1{this, "Label1"};   // answer words 1..
    rt::ControlArray<rt::Label> Label2{this, "Label2"};   // bank words 1..
    rt::CommandButton Command2{this, "Command2"};         // Check
    rt::CommandButton Command4{this, "Command4"};         // Restart
    rt::CommandButton Command3{this, "Command3"};         // Return
    rt::Image HelpPic{this, "HelpPic"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};

    void Form_Load() override;
    void Label1_MouseDown(int index);
    void Label2_MouseDown(int index);
    void Label1_DragDrop(int index, rt::Control& Source);
    void Label2_DragDrop(int index, rt::Control& Source);
    void Label4_DragDrop(rt::Control& Source);
    void Label3_DragDrop(rt::Control& Source);
    void Command2_Click();
    void Command4_Click();
    void Command3_Click();
    void HelpPic_Click();

    // The word labels' size for a text: the largest from 20 points down (bold below 14) at
    // which its words, flowed into rows as a row lays them out, end inside the boxes.
    static double textSize(const QStringList& words);

private:
    // Drops the dragged word label on place t of `to` (0: the row's box).
    void dropOn(mixwords::Rows::Row to, int t, rt::Control& source);
    // Shows a row's words in its labels and flows them from its origin.
    void layoutRow(mixwords::Rows::Row row);

    mixwords::Rows rows_;
    QStringList text_;
    double size_ = 20;
};
