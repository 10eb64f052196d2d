#pragma once
// Whether what a window shows in words shows whole: every caption of a label, button, option
// button, check box and frame on screen is measured in the font it is drawn in and checked
// against its control and the window's client area; a button or the help picture never lies
// across the edge of a panel.
#include "runtime/Form.h"

#include <QStringList>

namespace tk {

// One line per fault on the shown form: "frmX Label2(3): "text" is 2400 twips wide in a
// 1800-twip label". Empty when every caption on screen shows whole and no button straddles a
// panel's edge.
QStringList captionFaults(rt::Form& form);

// The faults of every form on screen now.
QStringList captionFaultsOnScreen();

// A universal exercise: match pairs with pictures, clips and Pic-Sound media, a Mix & Gap
// text with gaps, a dialogue and a multiple-choice quiz, all at once, so that any screen of
// either program finds what it needs.
void everyExerciseKind();

} // namespace tk
