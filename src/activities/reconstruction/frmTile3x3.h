#pragma once
// The 3 x 3 sliding tiles: 8 parts of the Mix & Gap text.
#include "activities/reconstruction/TileGame.h"

class frmTile3x3 : public TileGame {
    RT_FORM(frmTile3x3)
public:
    frmTile3x3() : TileGame(FormName, k3x3) {}
};
