#pragma once
// Multi-match on Pic-Sound: a clip to play and three pictures to choose from.
#include "activities/matching/MultiMatchScreen.h"

class frmPSMultiMatch : public MultiMatchScreen {
    RT_FORM(frmPSMultiMatch)
public:
    frmPSMultiMatch();
    rt::CommandButton Command1{this, "Command1"};           // Play
    rt::ControlArray<rt::Label> Label1{this, "Label1"};     // the frames of the options
    rt::ControlArray<rt::Image> Image1{this, "Image1"};     // the options
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
};
