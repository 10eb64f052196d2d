#pragma once
// True or false on Pic-Sound: a clip played with a picture that is its own or a wrong one.
#include "activities/matching/TorFScreen.h"

class frmPSTorF : public TorFScreen {
    RT_FORM(frmPSTorF)
public:
    frmPSTorF();
    rt::Label Label12{this, "Label12"};   // "out of N"
    rt::Image Image1{this, "Image1"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
};
