#pragma once
// Pic-Sound pelmanism for one player: a clip behind each top card, the pictures face down on the
// bottom ones.
#include "activities/matching/PelmanismScreen.h"

class frmPSPel1 : public PelmanismScreen {
    RT_FORM(frmPSPel1)
public:
    frmPSPel1();
    rt::ControlArray<rt::Image> Image1{this, "Image1"};   // the bottom cards' pictures
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};   // plays the clips
};
