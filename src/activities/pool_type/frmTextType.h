#pragma once
// The text Type screen: every prompt on a row of its own, and the pupil types into the row
// clicked.
#include "activities/pool_type/TypeScreen.h"

class frmTextType : public TypeScreen {
    RT_FORM(frmTextType)
public:
    frmTextType();
    rt::ControlArray<rt::Label> Label1{this, "Label1"};   // the prompts
    rt::ControlArray<rt::Label> Label8{this, "Label8"};   // the row numbers
};
