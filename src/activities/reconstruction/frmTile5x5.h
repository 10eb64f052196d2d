#pragma once
// The 5 x 5 sliding tiles: 24 parts of the Mix & Gap text.
#include "activities/reconstruction/TileGame.h"

class frmTile5x5 : public TileGame {
    RT_FORM(frmTile5x5)
public:
    frmTile5x5() : TileGame(FormName, k5x5) {}
};
