/*
 * A NextLetterScreen set to Kind::AllLetters, registered under its form name.
 */
#include "activities/reconstruction/frmLetters.h"

frmLetters::frmLetters() : NextLetterScreen(FormName, Kind::AllLetters) {}

RT_REGISTER_FORM(frmLetters)
