#pragma once
// True or false on text: a prompt beside an answer that is its own or a wrong one.
#include "activities/matching/TorFScreen.h"

class frmTextTorF : public TorFScreen {
    RT_FORM(frmTextTorF)
public:
    frmTextTorF();
    rt::Label Label1{this, "Label1"};     // the prompt
    rt::Label Label12{this, "Label12"};   // "out of N"
};
