#pragma once
// Against the clock on pictures: the pictures in a lettered grid, their texts in a numbered list.
#include "activities/matching/ClockScreen.h"

class frmPicClock : public ClockScreen {
    RT_FORM(frmPicClock)
public:
    frmPicClock();
    rt::ControlArray<rt::Image> Image1{this, "Image1"};
};
