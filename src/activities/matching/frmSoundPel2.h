#pragma once
// Sound pelmanism for two players, X and O taking turns: a clip behind each top card, the texts
// face down on the bottom ones.
#include "activities/matching/PelmanismScreen.h"

class frmSoundPel2 : public PelmanismScreen {
    RT_FORM(frmSoundPel2)
public:
    frmSoundPel2();
    rt::ControlArray<rt::Label> Label7{this, "Label7"};   // the bottom cards' faces: the texts
    rt::Label Label6{this, "Label6"};   // the black panel behind the scores
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};   // plays the clips
};
