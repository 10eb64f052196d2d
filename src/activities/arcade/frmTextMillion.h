#pragma once
// The tower-block quiz on Text Match items: a prompt text and four texts to choose from.
#include "activities/arcade/TowerScreen.h"

class frmTextMillion : public TowerScreen {
    RT_FORM(frmTextMillion)
public:
    frmTextMillion();
    rt::Label Label1{this, "Label1"};                        // the prompt
    rt::ControlArray<rt::Label> Label2{this, "Label2"};      // the alternatives
    rt::Image Image4{this, "Image4"};                        // the rubble
};
