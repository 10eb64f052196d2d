#pragma once
// Three in a row on pictures and sounds: numbered squares that play their clips, the pictures to pair with them.
#include "activities/matching/ThreeInRowScreen.h"

class frmPS3inRow : public ThreeInRowScreen {
    RT_FORM(frmPS3inRow)
public:
    frmPS3inRow();
    rt::ControlArray<rt::Image> Image1{this, "Image1"};   // the pictures to pick
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};   // plays the clips
};
