#pragma once
// The standard buttons of the pupils' screens (OK, Cancel, Yes, No, Retry) in the exercise's
// output language.
#include "runtime/ButtonWords.h"

namespace rt {
class Form;
}

// The words of the standard buttons in the exercise's output language, from the string table.
rt::ButtonWords exerciseButtonWords();
// The message and input boxes opened over `form` take the words of the exercise's language as
// it is when each opens.
void speakExerciseLanguage(const rt::Form& form);
