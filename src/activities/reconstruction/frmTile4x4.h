#pragma once
// The 4 x 4 sliding tiles: 15 parts of the Mix & Gap text.
#include "activities/reconstruction/TileGame.h"

class frmTile4x4 : public TileGame {
    RT_FORM(frmTile4x4)
public:
    frmTile4x4() : TileGame(FormName, k4x4) {}
};
