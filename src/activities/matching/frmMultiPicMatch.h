#pragma once
// Multi-match on pictures: a picture and three texts to choose from.
#include "activities/matching/MultiMatchScreen.h"

class frmMultiPicMatch : public MultiMatchScreen {
    RT_FORM(frmMultiPicMatch)
public:
    frmMultiPicMatch();
    rt::Image Image1{this, "Image1"};                       // the question's picture
    rt::ControlArray<rt::Label> Label2{this, "Label2"};     // the options
};
