#pragma once
// Next Letter 2: only the vowels A, E, I, O, U, W and Y of the Mix & Gap text hidden.
#include "activities/reconstruction/NextLetterScreen.h"

class frmLetters2 : public NextLetterScreen {
    RT_FORM(frmLetters2)
public:
    frmLetters2();
};
