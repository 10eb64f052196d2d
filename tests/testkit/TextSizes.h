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
// given 8 points at least. The labels of one list (a control array) share one size, the
// smallest any of them needs: one drawn at the size a sibling needs is in its place.
QStringList smallTextFaults(rt::Form& form);

// The small texts of every form on screen now.
QStringList smallTextFaultsOnScreen();

// One line per text on the shown form cut with "…" (its whole text the label's tooltip), which
// a pupil would have to rest the pointer on to read. A front page's list of pairs is a glimpse
// of the exercise, one line a pair, and is passed over: each item is read whole in the
// activities.
QStringList cutTextFaults(rt::Form& form);

} // namespace tk
