/*
 * Registers frmSMatchMix, the Sound Match jumbled-words screen, under its form name.
 */
#include "activities/reconstruction/frmSMatchMix.h"

RT_REGISTER_FORM(frmSMatchMix)
