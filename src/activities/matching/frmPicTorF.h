#pragma once
// True or false on pictures: a picture above a text that is its own or a wrong one.
#include "activities/matching/TorFScreen.h"

class frmPicTorF : public TorFScreen {
    RT_FORM(frmPicTorF)
public:
    frmPicTorF();
    rt::Label Label1{this, "Label1"};     // "out of N"
    rt::Image Image1{this, "Image1"};
};
