#pragma once
// The sound Type screen: one clip at a time behind its Play button, its answer typed beneath it,
// with the number grid, Previous and Next to move between the clips.
#include "activities/pool_type/TypeScreen.h"

class frmSoundType : public TypeScreen {
    RT_FORM(frmSoundType)
public:
    frmSoundType();
    rt::Shape Shape1{this, "Shape1"};                       // the oval backdrop
    rt::Label Label8{this, "Label8"};                       // Previous
    rt::Label Label9{this, "Label9"};                       // Next
    rt::Label Label10{this, "Label10"};                     // the number of the item on show
    rt::Label Label11{this, "Label11"};                     // the progress frame
    rt::Label Label12{this, "Label12"};                     // the progress fill
    rt::ControlArray<rt::Label> Label13{this, "Label13"};   // the number grid
    rt::ControlArray<rt::Label> Label14{this, "Label14"};   // the Play buttons
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};
};
