#pragma once
// The Sound Match pool screen: the clip of each item behind the Play button and six answer texts
// beside the pockets.
#include "activities/pool_type/PoolScreen.h"

class frmSoundPool : public PoolScreen {
    RT_FORM(frmSoundPool)
public:
    frmSoundPool();
    rt::ControlArray<rt::Label> Label2{this, "Label2"};   // the answers, by slot
    rt::CommandButton Command5{this, "Command5"};         // Play
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
};
