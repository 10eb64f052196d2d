/*
 * Registers frmTMatchMix, the Text Match jumbled-words screen, under its form name.
 */
#include "activities/reconstruction/frmTMatchMix.h"

RT_REGISTER_FORM(frmTMatchMix)
