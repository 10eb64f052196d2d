#pragma once
// The demo course's unit page: a unit's exercises five to a page, each with its number,
// title, description, type picture and an arrow that reads the exercise and opens its
// front page; paging by mouse and by keyboard, and Back to the unit index.
#include "player/DemoCourse.h"
#include "runtime/Form.h"

class frmENCV1Front : public rt::Form {
    RT_FORM(frmENCV1Front)
public:
    static constexpr int kRows = demo::UnitPages::kRows;
    static constexpr rt::OleColor kArrow = 0x00FFC0C0;
    static constexpr rt::OleColor kChosenArrow = 0x00C0FFFF;
    static constexpr rt::OleColor kNumber = 0x00400000;

    frmENCV1Front();
    rt::Label Label5{this, "Label5"};                             // banner
    rt::ControlArray<rt::Label> Label3{this, "Label3"};           // row markers
    rt::ControlArray<rt::Label> Label1{this, "Label1"};           // numbers
    rt::ControlArray<rt::Image> Image1{this, "Image1"};           // type pictures
    rt::ControlArray<rt::Label> Label2{this, "Label2"};           // titles
    rt::ControlArray<rt::Label> Label4{this, "Label4"};           // descriptions
    rt::ControlArray<rt::CommandButton> Command5{this, "Command5"};   // arrows
    rt::Label Label7{this, "Label7"};                             // "Page 1 of 4"
    rt::CommandButton Command3{this, "Command3"};                 // previous page
    rt::CommandButton Command4{this, "Command4"};                 // next page
    rt::CommandButton Command1{this, "Command1"};                 // Back (or quit)
    // Focus helpers, off the page: Command6 passes the focus to the first row's arrow,
    // Command7 to the last row's; Command8 keeps it while a page button goes.
    rt::CommandButton Command6{this, "Command6"};
    rt::CommandButton Command7{this, "Command7"};
    rt::CommandButton Command8{this, "Command8"};

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void Command3_GotFocus();
    void Command4_GotFocus();
    void Command3_MouseDown(int Button, int Shift, double X, double Y);
    void Command4_MouseDown(int Button, int Shift, double X, double Y);
    void Command5_Click(int index);
    void Command5_GotFocus(int index);
    void Command5_MouseDown(int index, int Button, int Shift, double X, double Y);
    void Command6_GotFocus();
    void Command7_GotFocus();
    void Row_Click(int index);

    int page() const { return page_; }
    int pages() const { return pages_.pages(); }
    int lastRow() const { return pages_.lastRow(); }

private:
    void fillRows();
    void showPageLine();
    // Marks row r as chosen; moves the focus to its arrow unless it comes from there.
    void selectRow(int r, bool focusArrow = true);
    void clearSelection();
    bool rowChosen(int r) { return Label3(r).Visible(); }
    void pageOn(bool byMouse);
    void pageBack(bool byMouse);
    // Reads exercise k of the unit and opens its front page; a file that cannot be read
    // gives the reader's message and the page stays.
    void openExercise(int k);

    demo::UnitPages pages_{0};
    int page_ = 1;
    bool mouseFlag_ = false;
    // The page button whose focus just turned the page: the mouse press that brought the
    // focus there is then not a second turn.
    rt::CommandButton* turnedByFocus_ = nullptr;
};
