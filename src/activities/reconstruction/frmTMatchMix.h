#pragma once
// Jumbled Words on a Text Match exercise: each item's prompt and answer as one row of words to put in order.
#include "activities/reconstruction/JumbledWordsScreen.h"

class frmTMatchMix : public JumbledWordsScreen {
    RT_FORM(frmTMatchMix)
public:
    frmTMatchMix() : JumbledWordsScreen(FormName, Kind::Text) {}
};
