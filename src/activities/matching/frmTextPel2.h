#pragma once
// Text pelmanism for two players, X and O taking turns: the prompts face down on the top cards,
// the answers on the bottom ones.
#include "activities/matching/PelmanismScreen.h"

class frmTextPel2 : public PelmanismScreen {
    RT_FORM(frmTextPel2)
public:
    frmTextPel2();
    rt::ControlArray<rt::Label> Label7{this, "Label7"};   // the top cards' faces: the prompts
    rt::ControlArray<rt::Label> Label6{this, "Label6"};   // the bottom cards' faces: the answers
    rt::ControlArray<rt::Label> Label8{this, "Label8"};   // Label8(0): the black panel behind the scores
};
