#pragma once
// The football question on a Pic-Sound exercise: a prompt clip behind Play and twelve answer pictures.
#include "activities/arcade/FootballTackle.h"

class frmPSTackle : public TackleScreen {
    RT_FORM(frmPSTackle)
public:
    frmPSTackle();
    rt::ControlArray<rt::Image> Image1{this, "Image1"};   // the answer pictures
    rt::CommandButton Command2{this, "Command2"};       // Play
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
};
