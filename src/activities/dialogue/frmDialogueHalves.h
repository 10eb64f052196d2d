#pragma once
// Half Lines: every line cut in two, the second halves shuffled under the rows to be dragged
// back beside their first halves, and the Check that fixes right pairs and sends wrong ones home.
#include "activities/ActivityScreen.h"
#include "activities/dialogue/HalfLines.h"

class frmDialogueHalves : public ActivityScreen {
    RT_FORM(frmDialogueHalves)
public:
    frmDialogueHalves();
    rt::Label Label5{this, "Label5"};                       // instructions
    rt::ControlArray<rt::Label> Label1{this, "Label1"};     // row numbers "1 A :" ..
    rt::ControlArray<rt::Label> Label3{this, "Label3"};     // first halves
    rt::ControlArray<rt::Label> Label4{this, "Label4"};     // drop areas after the first halves
    rt::ControlArray<rt::Label> Label2{this, "Label2"};     // second halves, by slot
    rt::Label Label6{this, "Label6"};                       // measuring
    rt::CommandButton Command4{this, "Command4"};   // Check
    rt::CommandButton Command3{this, "Command3"};   // Restart
    rt::CommandButton Command2{this, "Command2"};   // Return
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
    rt::Image HelpPic{this, "HelpPic"};

    void Form_Load() override;
    void Form_DragDrop(rt::Control& Source, double X, double Y) override;
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void HelpPic_Click();
    void Label2_MouseDown(int index);
    void Row_DragDrop(int row, rt::Control& Source);
    void Label_DragDrop(rt::Control& Source);

    // True when the second half of `slot` lies right-aligned under its own row.
    bool atHome(int slot);
    const HalfLines& game() const { return game_; }

private:
    // The dragged second half's slot, or -1 for any other control.
    int draggedSlot(rt::Control& source);
    // Lays every row out at `size`; false when a line is wider than its row or the rows reach
    // below the window's bottom.
    bool layout(double size);
    void placeHome(int slot);
    void placeBeside(int slot, int row);

    HalfLines game_;
    // Where the first row stands: below the instructions.
    double rowsTop_ = 540;
    // Where the second halves at home line up on the right, and the drop areas end.
    double right_ = 11000;
};
