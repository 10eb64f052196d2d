#include "shell/InstructionLimit.h"

#include <algorithm>

namespace instructionlimit {

void showInBox(rt::TextBox& box, const QString& text, int cap)
{
    // A line break counts as CR LF in the box's length, whichever the text had.
    box.setMaxLength(std::max(cap, int(text.size() + text.count(u'\n'))));
    box.setText(text);
}

} // namespace instructionlimit
