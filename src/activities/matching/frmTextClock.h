#pragma once
// Against the clock on text: the answers in a grid of squares, the prompts in a numbered list.
#include "activities/matching/ClockScreen.h"

class frmTextClock : public ClockScreen {
    RT_FORM(frmTextClock)
public:
    frmTextClock();
};
