#pragma once
// The football question on a Picture Match exercise: a prompt picture and twelve answer texts.
#include "activities/arcade/FootballTackle.h"

class frmPicTackle : public TackleScreen {
    RT_FORM(frmPicTackle)
public:
    frmPicTackle();
    rt::Image Image1{this, "Image1"};   // the prompt picture
};
