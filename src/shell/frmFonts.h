#pragma once
// The text-measuring form: never shown; callers set its font and ask text widths (the
// fitting itself is in shell/TextFit.h).
#include "runtime/Form.h"

class frmFonts : public rt::Form {
    RT_FORM(frmFonts)
public:
    frmFonts();
};
