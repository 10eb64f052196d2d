#pragma once
// The football question on a Sound Match exercise: a prompt clip behind Play and twelve answer texts.
#include "activities/arcade/FootballTackle.h"

class frmSoundTackle : public TackleScreen {
    RT_FORM(frmSoundTackle)
public:
    frmSoundTackle();
    rt::CommandButton Command2{this, "Command2"};   // Play
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
};
