/*
 * Registers frmTile5x5, the 5 x 5 TileGame screen, under its form name.
 */
#include "activities/reconstruction/frmTile5x5.h"

RT_REGISTER_FORM(frmTile5x5)
