#pragma once
// The tower-block quiz on Picture Match items: a picture and four texts to choose from.
#include "activities/arcade/TowerScreen.h"

class frmPicMillion : public TowerScreen {
    RT_FORM(frmPicMillion)
public:
    frmPicMillion();
    rt::Image Image3{this, "Image3"};                        // the prompt picture
    rt::ControlArray<rt::Label> Label2{this, "Label2"};      // the alternatives
    rt::Image Image4{this, "Image4"};                        // the rubble
};
