#pragma once
// Whether every text on screen reads against what lies behind it: the letters of each label,
// button, option button, check box, text box and list, found in what the window shows, stand
// out at least 4.5:1 from the pixels around them.
#include "runtime/Form.h"

#include <QStringList>

namespace tk {

// The contrast ordinary text needs.
inline constexpr double kReadableContrast = 4.5;

// One line per text on the shown form whose letters stand out less, anywhere along them:
// "frmX Label2(3): "text" at 1.72:1 (#FFFFFF on #C0C0FF) over 48% of its letters". The window is
// drawn once, as the pupil sees it, windowed controls over the labels under them. In each
// text's place the letters are the pixels of its ink (a label's fore colour; for a disabled
// label, a button or a box, the colour that stands out most there), and each letter pixel is
// measured against the background most of the pixels a few steps round it show, so that a line
// straddling two backgrounds is measured on both; over a picture or a gradient, against the
// picture's own pixels round it. A text fails when a twentieth of its letter pixels or more
// stand out less than 4.5:1.
QStringList contrastFaults(rt::Form& form);

// One line per text on the shown form with a line of another control drawn across its letters,
// found in what the window shows: "frmX Label7: "text" has a line 545 px long at row 6 in #800000
// drawn across its letters". A line is a run of one colour a few pixels thick at most, along a
// line of text for two ems or more, or down across the whole height of a line of text: no
// letter has a stroke that long, a ground is thicker, and a text's own underline is no line
// across it.
QStringList crossedTextFaults(rt::Form& form);

// One line per text on the shown form whose label cuts off the tails of its last line shown
// (or any part of its letters) at its bottom edge: the text drawn as the label draws it but
// unclipped puts half a pixel of ink or more below the label's box.
QStringList clippedLetterFaults(rt::Form& form);

// The contrast and crossing checks, from one drawing of the window.
QStringList drawnTextFaults(rt::Form& form);

// The faults of every form on screen now.
QStringList contrastFaultsOnScreen();

} // namespace tk
