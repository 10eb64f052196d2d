#pragma once
// The Text Match pool screen: the prompt of each item in the yellow question label and six answer
// texts beside the pockets.
#include "activities/pool_type/PoolScreen.h"

class frmTextPool : public PoolScreen {
    RT_FORM(frmTextPool)
public:
    frmTextPool();
    rt::ControlArray<rt::Label> Label2{this, "Label2"};   // the answers, by slot
    rt::Label Label3{this, "Label3"};                     // the question
};
