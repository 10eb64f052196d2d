#pragma once
// How long a teacher's instructions may be typed in an editor: every screen that shows an
// editor's instructions holds this many characters of ordinary words whole, at 7 points or
// more, in the room it has. A longer text read from a file shows on those screens as much as
// fits, whole as the tooltip, and stays whole in the editor.
#include "runtime/Controls.h"

#include <QString>

namespace instructionlimit {

// Text Match, Picture Match, Sound Match and Pic-Sound.
inline constexpr int kMatchChars = 350;
// The four Dialogue activities'.
inline constexpr int kDialogueChars = 350;
// Mix & Gap: the Gap Fill instructions, and those of the tile and mix activities.
inline constexpr int kGapChars = 350;
inline constexpr int kTileMixChars = 120;
// Multi-Choice.
inline constexpr int kQuizChars = 350;

// Puts `text` in an instructions box that takes `cap` characters as the teacher types: a
// longer text (read from a file) shows whole, and the box takes no more than it holds then,
// so that opening and saving an exercise loses none of it.
void showInBox(rt::TextBox& box, const QString& text, int cap);

} // namespace instructionlimit
