#pragma once
// The tower-block quiz on Pic-Sound items: a clip to play and four pictures to choose from.
#include "activities/arcade/TowerScreen.h"

class frmPSMillion : public TowerScreen {
    RT_FORM(frmPSMillion)
public:
    frmPSMillion();
    rt::CommandButton Command5{this, "Command5"};            // Play
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
    rt::ControlArray<rt::Image> Image4{this, "Image4"};      // the alternatives
    rt::Image Image3{this, "Image3"};                        // the rubble
};
