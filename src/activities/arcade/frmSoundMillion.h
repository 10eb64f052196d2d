#pragma once
// The tower-block quiz on Sound Match items: a clip to play and four texts to choose from.
#include "activities/arcade/TowerScreen.h"

class frmSoundMillion : public TowerScreen {
    RT_FORM(frmSoundMillion)
public:
    frmSoundMillion();
    rt::CommandButton Command5{this, "Command5"};            // Play
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
    rt::ControlArray<rt::Label> Label2{this, "Label2"};      // the alternatives
    rt::Image Image4{this, "Image4"};                        // the rubble
};
