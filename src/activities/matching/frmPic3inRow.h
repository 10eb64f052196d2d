#pragma once
// Three in a row on pictures: the pictures in the grid, their texts in the list.
#include "activities/matching/ThreeInRowScreen.h"

class frmPic3inRow : public ThreeInRowScreen {
    RT_FORM(frmPic3inRow)
public:
    frmPic3inRow();
    rt::ControlArray<rt::Image> Image1{this, "Image1"};   // the pictures in the squares
};
