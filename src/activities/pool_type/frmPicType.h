#pragma once
// The picture Type screen: one picture at a time, its answer typed beneath it, with the number
// grid, Previous and Next to move between the pictures.
#include "activities/pool_type/TypeScreen.h"

class frmPicType : public TypeScreen {
    RT_FORM(frmPicType)
public:
    frmPicType();
    rt::Shape Shape1{this, "Shape1"};                       // the oval backdrop
    rt::Label Label8{this, "Label8"};                       // Previous
    rt::Label Label9{this, "Label9"};                       // Next
    rt::Label Label10{this, "Label10"};                     // the number of the item on show
    rt::Label Label11{this, "Label11"};                     // the progress frame
    rt::Label Label12{this, "Label12"};                     // the progress fill
    rt::ControlArray<rt::Label> Label13{this, "Label13"};   // the number grid
    rt::ControlArray<rt::Image> Image1{this, "Image1"};     // the pictures
};
