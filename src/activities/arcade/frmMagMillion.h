#pragma once
// The tower-block quiz on a Mix & Gap text: which of four pieces of the text comes next.
#include "activities/arcade/TowerScreen.h"

class frmMagMillion : public TowerScreen {
    RT_FORM(frmMagMillion)
public:
    frmMagMillion();
    rt::TextBox Text1{this, "Text1"};                        // the text rebuilt so far
    rt::ControlArray<rt::Label> Label2{this, "Label2"};      // the alternatives
    rt::Image Image4{this, "Image4"};                        // the rubble
};
