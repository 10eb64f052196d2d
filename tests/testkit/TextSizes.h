#pragma once
// Whether what a window shows in words is as large as its place lets it be: a caption drawn
// below 8 points fails where its control could hold it at 8 points or more.
#include "runtime/Form.h"

#include <QStringList>

namespace tk {

// The size below which a text is too small to read where there is room for more.
using rt::kReadableSize;

// One line per text on the shown form drawn below 8 points whose control could hold it whole
// at 8 points or more: a label's text wrapped at blanks in the label's box (less its border),
// a button's caption broken at blanks within the style's caption area, up to the size the
// button is given. A label sized to its one-line text has no box of its own to measure and is
// passed over; a fitted label keeps only the size it reached, so every label is taken to be
// given 8 points at least.
QStringList smallTextFaults(rt::Form& form);

// The small texts of every form on screen now.
QStringList smallTextFaultsOnScreen();

} // namespace tk
