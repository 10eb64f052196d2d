#pragma once
// Next Letter 1: every letter A to Z of the Mix & Gap text hidden.
#include "activities/reconstruction/NextLetterScreen.h"

class frmLetters : public NextLetterScreen {
    RT_FORM(frmLetters)
public:
    frmLetters();
};
