#pragma once
// The demo course's unit index: a button for each unit of the course, its title beside it,
// a few lines about the course, and the way out of the program.
#include "runtime/Form.h"

#include <utility>

class frmUnitIndex : public rt::Form {
    RT_FORM(frmUnitIndex)
public:
    static constexpr int kMaxUnits = 12;

    frmUnitIndex();
    rt::ControlArray<rt::Label> Label1{this, "Label1"};          // unit markers
    rt::ControlArray<rt::CommandButton> Command1{this, "Command1"};   // unit buttons "1".."12"
    rt::ControlArray<rt::Label> Label5{this, "Label5"};          // unit titles
    rt::ControlArray<rt::Label> Label2{this, "Label2"};          // about the course
    rt::CommandButton Command2{this, "Command2"};                // quit

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Command1_Click(int index);
    void Command2_Click();

    // Where unit i's marker stands for a course of `units` units: one column up to six
    // units (moved right by half a marker), else two at 0 and 6000 twips; the rows start at
    // (7955 - 1200 x rows) / 2 and are 1200 twips apart.
    static std::pair<double, double> markerPlace(int i, int units);

private:
    // Hides the index and shows the unit page of unit (from 1).
    void openUnit(int unit);
};
