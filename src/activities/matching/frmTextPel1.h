#pragma once
// Text pelmanism for one player: the prompts face down on the top cards, the answers on the bottom
// ones.
#include "activities/matching/PelmanismScreen.h"

class frmTextPel1 : public PelmanismScreen {
    RT_FORM(frmTextPel1)
public:
    frmTextPel1();
    rt::ControlArray<rt::Label> Label7{this, "Label7"};   // the top cards' faces: the prompts
    rt::ControlArray<rt::Label> Label6{this, "Label6"};   // the bottom cards' faces: the answers
};
