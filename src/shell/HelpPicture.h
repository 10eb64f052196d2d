#pragma once
// The help picture that activity windows and the quiz show for their instructions.
#include "runtime/Canvas.h"

// A round yellow button with a question mark, 25 pixels across.
const rt::Picture& helpPicture();
