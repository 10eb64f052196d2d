/*
 * Registers frmTile3x3, the 3 x 3 TileGame screen, under its form name.
 */
#include "activities/reconstruction/frmTile3x3.h"

RT_REGISTER_FORM(frmTile3x3)
