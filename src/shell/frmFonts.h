#pragma once
// The text-measuring form: never shown; callers set its font and ask text widths.
#include "runtime/Form.h"

class frmFonts : public rt::Form {
    RT_FORM(frmFonts)
public:
    frmFonts();
};

// The largest size from `start` down, one point at a time, at which `text` is no wider
// than `limit` twips in Arial (bold as given; boldBelow15 turns bold below 15 points).
// Never goes below 1 point.
double FitFontSize(const QString& text, double start, double limit, bool bold = false, bool boldBelow15 = false);
