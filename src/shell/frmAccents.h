#pragma once
// The accents palette: a click copies a letter to the clipboard.
#include "runtime/Form.h"

class frmAccents : public rt::Form {
    RT_FORM(frmAccents)
public:
    frmAccents();
    rt::Label Label3{this, "Label3"};
    rt::Label Label4{this, "Label4"};
    rt::ControlArray<rt::Label> Label1{this, "Label1"};
    rt::ControlArray<rt::Label> Label2{this, "Label2"};
    rt::ControlArray<rt::Line> Line1{this, "Line1"};
    rt::Line Line2{this, "Line2"};

    void Form_Load() override;
    // Escape closes the palette.
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Label1_Click(int index);
};
