#pragma once
// Against the clock on sound: a grid of lettered sound squares, their texts in a numbered list.
#include "activities/matching/ClockScreen.h"

class frmSoundClock : public ClockScreen {
    RT_FORM(frmSoundClock)
public:
    frmSoundClock();
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
};
