/*
 * Fills the standard button words from the string table. It registers that builder, not its
 * result, for the boxes opened over a form.
 */
#include "shell/ExerciseButtons.h"

#include "shell/StringTable.h"

rt::ButtonWords exerciseButtonWords()
{
    rt::ButtonWords w;
    w.ok = LangString(294);
    w.cancel = LangString(280);
    w.yes = LangString(295);
    w.no = LangString(296);
    w.retry = LangString(297);
    w.waitingFor = LangString(298);
    w.waitingForFile = LangString(320);
    w.waitingForLock = LangString(321);
    return w;
}

void speakExerciseLanguage(const rt::Form& form) { rt::setButtonWords(form, exerciseButtonWords); }
