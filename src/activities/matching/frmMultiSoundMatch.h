#pragma once
// Multi-match on sound: a clip to play and three texts to choose from.
#include "activities/matching/MultiMatchScreen.h"

class frmMultiSoundMatch : public MultiMatchScreen {
    RT_FORM(frmMultiSoundMatch)
public:
    frmMultiSoundMatch();
    rt::CommandButton Command1{this, "Command1"};           // Play
    rt::ControlArray<rt::Label> Label2{this, "Label2"};     // the options
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
};
