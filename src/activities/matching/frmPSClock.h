#pragma once
// Against the clock on Pic-Sound: numbered sound squares and their pictures in lettered slots.
#include "activities/matching/ClockScreen.h"

class frmPSClock : public ClockScreen {
    RT_FORM(frmPSClock)
public:
    frmPSClock();
    rt::ControlArray<rt::Image> Image1{this, "Image1"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
};
