/*
 * A NextLetterScreen set to Kind::Vowels, registered under its form name.
 */
#include "activities/reconstruction/frmLetters2.h"

frmLetters2::frmLetters2() : NextLetterScreen(FormName, Kind::Vowels) {}

RT_REGISTER_FORM(frmLetters2)
