#pragma once
// The room a one-line text box needs around its line.
#include "runtime/Types.h"

namespace rt {

// The least height in twips at which a one-line text box in `font` shows its line whole: the
// letters' ascent and descent (the tails of g, p and y, a comma) inside its frame (none when
// `borderStyle` is 0), measured as texts are measured everywhere.
double oneLineBoxHeight(const Font& font, int borderStyle = 1);

} // namespace rt
