#pragma once
// Line Jumble: the dialogue's lines dealt over its rows, dragged until the dialogue reads in
// order, and the Check that marks the right rows while its score is open.
#include "activities/ActivityScreen.h"
#include "activities/dialogue/LineJumble.h"

#include <QHash>

class frmDialogueOut : public ActivityScreen {
    RT_FORM(frmDialogueOut)
public:
    frmDialogueOut();
    rt::Label Label5{this, "Label5"};                       // instructions
    rt::ControlArray<rt::Label> Label3{this, "Label3"};     // row numbers "1 A:" ..
    rt::ControlArray<rt::Label> Label4{this, "Label4"};     // row numbers "1 B:" ..
    rt::ControlArray<rt::Label> Label1{this, "Label1"};     // speaker A's rows
    rt::ControlArray<rt::Label> Label2{this, "Label2"};     // speaker B's rows
    rt::CommandButton Command2{this, "Command2"};   // Check
    rt::CommandButton Command3{this, "Command3"};   // Restart
    rt::CommandButton Command4{this, "Command4"};   // Return
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
    rt::Image HelpPic{this, "HelpPic"};

    void Form_Load() override;
    void Form_DragDrop(rt::Control& Source, double X, double Y) override;
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void HelpPic_Click();
    void Row_MouseDown(rt::Label& row);
    void Row_DragDrop(rt::Label& row, rt::Control& Source);
    void Number_DragDrop(rt::Control& Source);

    // The row label of position p (A rows at even positions, B rows at odd ones).
    rt::Label& row(int p) { return p % 2 == 0 ? Label1(p / 2) : Label2(p / 2); }
    // The speaker and number beside the row at position p.
    rt::Label& number(int p) { return p % 2 == 0 ? Label3(p / 2) : Label4(p / 2); }

private:
    // The row label being dragged, or null for any other control.
    rt::Label* draggedRow(rt::Control& source);
    void showLine(int p);

    LineJumble lines_;
    QHash<QString, double> sizes_;   // each line's fitted size, which moves with it
};
