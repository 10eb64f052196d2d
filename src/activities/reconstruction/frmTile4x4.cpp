/*
 * Registers frmTile4x4, the 4 x 4 TileGame screen, under its form name.
 */
#include "activities/reconstruction/frmTile4x4.h"

RT_REGISTER_FORM(frmTile4x4)
