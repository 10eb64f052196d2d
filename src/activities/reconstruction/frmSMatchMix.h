#pragma once
// Jumbled Words on a Sound Match exercise: each item's text as a row of words to put in order, its number playing its clip.
#include "activities/reconstruction/JumbledWordsScreen.h"

class frmSMatchMix : public JumbledWordsScreen {
    RT_FORM(frmSMatchMix)
public:
    frmSMatchMix() : JumbledWordsScreen(FormName, Kind::Sound) {}
};
