#pragma once
// The Picture Match pool screen: the picture of each item in the centre and six answer texts
// beside the pockets.
#include "activities/pool_type/PoolScreen.h"

class frmPicPool : public PoolScreen {
    RT_FORM(frmPicPool)
public:
    frmPicPool();
    rt::ControlArray<rt::Label> Label2{this, "Label2"};   // the answers, by slot
    rt::Image Image3{this, "Image3"};                     // the question picture
};
