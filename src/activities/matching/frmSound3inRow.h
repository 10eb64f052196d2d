#pragma once
// Three in a row on sound: lettered squares that play their clips, their texts in the list.
#include "activities/matching/ThreeInRowScreen.h"

class frmSound3inRow : public ThreeInRowScreen {
    RT_FORM(frmSound3inRow)
public:
    frmSound3inRow();
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};   // plays the clips
};
