#pragma once
// Multi-match on text: a prompt and three answers to choose from.
#include "activities/matching/MultiMatchScreen.h"

class frmMultiMatch : public MultiMatchScreen {
    RT_FORM(frmMultiMatch)
public:
    frmMultiMatch();
    rt::Label Label1{this, "Label1"};                       // the prompt
    rt::ControlArray<rt::Label> Label2{this, "Label2"};     // the options
};
