#pragma once
// Picture pelmanism for one player: the pictures face down on the top cards, their texts on the
// bottom ones.
#include "activities/matching/PelmanismScreen.h"

class frmPicPel1 : public PelmanismScreen {
    RT_FORM(frmPicPel1)
public:
    frmPicPel1();
    rt::ControlArray<rt::Image> Image1{this, "Image1"};   // the top cards' pictures
    rt::ControlArray<rt::Label> Label6{this, "Label6"};   // the bottom cards' faces: the texts
};
