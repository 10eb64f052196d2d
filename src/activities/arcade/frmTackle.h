#pragma once
// The football question on a Text Match exercise: a prompt text and twelve answer texts.
#include "activities/arcade/FootballTackle.h"

class frmTackle : public TackleScreen {
    RT_FORM(frmTackle)
public:
    frmTackle();
};
