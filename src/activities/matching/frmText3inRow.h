#pragma once
// Three in a row on text: the answers (or, flipped, the prompts) in the grid, the other side in the list.
#include "activities/matching/ThreeInRowScreen.h"

class frmText3inRow : public ThreeInRowScreen {
    RT_FORM(frmText3inRow)
public:
    frmText3inRow();
    rt::CommandButton Command4{this, "Command4"};   // Flip
};
