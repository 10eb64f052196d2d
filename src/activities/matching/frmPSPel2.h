#pragma once
// Pic-Sound pelmanism for two players, X and O taking turns: a clip behind each top card, the
// pictures face down on the bottom ones.
#include "activities/matching/PelmanismScreen.h"

class frmPSPel2 : public PelmanismScreen {
    RT_FORM(frmPSPel2)
public:
    frmPSPel2();
    rt::ControlArray<rt::Image> Image1{this, "Image1"};   // the bottom cards' pictures
    rt::Label Label6{this, "Label6"};   // the black panel behind the scores
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};   // plays the clips
};
