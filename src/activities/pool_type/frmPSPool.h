#pragma once
// The Pic-Sound pool screen: the clip of each item behind the Play button and six answer pictures
// beside the pockets.
#include "activities/pool_type/PoolScreen.h"

class frmPSPool : public PoolScreen {
    RT_FORM(frmPSPool)
public:
    frmPSPool();
    rt::ControlArray<rt::Image> Image3{this, "Image3"};   // the answer pictures, by slot
    rt::CommandButton Command5{this, "Command5"};         // Play
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
};
