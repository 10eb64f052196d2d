#pragma once
// Sound pelmanism for one player: a clip behind each top card, the texts face down on the bottom
// ones.
#include "activities/matching/PelmanismScreen.h"

class frmSoundPel1 : public PelmanismScreen {
    RT_FORM(frmSoundPel1)
public:
    frmSoundPel1();
    rt::ControlArray<rt::Label> Label6{this, "Label6"};   // the bottom cards' faces: the texts
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};   // plays the clips
};
