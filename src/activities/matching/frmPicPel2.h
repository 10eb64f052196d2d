#pragma once
// Picture pelmanism for two players, X and O taking turns: the pictures face down on the top
// cards, their texts on the bottom ones.
#include "activities/matching/PelmanismScreen.h"

class frmPicPel2 : public PelmanismScreen {
    RT_FORM(frmPicPel2)
public:
    frmPicPel2();
    rt::ControlArray<rt::Image> Image1{this, "Image1"};   // the top cards' pictures
    rt::ControlArray<rt::Label> Label7{this, "Label7"};   // the bottom cards' faces: the texts
    rt::Label Label6{this, "Label6"};   // the black panel behind the scores
};
