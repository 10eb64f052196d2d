#pragma once
// True or false on sound: a clip played with a text that is its own or a wrong one.
#include "activities/matching/TorFScreen.h"

class frmSoundTorF : public TorFScreen {
    RT_FORM(frmSoundTorF)
public:
    frmSoundTorF();
    rt::Label Label12{this, "Label12"};   // "out of N"
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
};
