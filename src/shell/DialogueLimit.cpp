/*
 * Builds the sentence that states the word limit of a dialogue line, and the sentence that names a
 * line going over it.
 */
#include "shell/DialogueLimit.h"

namespace dialoguelimit {

QString limitSentence()
{
    return QStringLiteral("The maximum number of words permitted per line is %1.").arg(kMaxWords);
}

QString tooManyWords(const QString& lineName, int words)
{
    return QStringLiteral("Line %1 of the dialogue has %2 words. ").arg(lineName).arg(words) + limitSentence();
}

} // namespace dialoguelimit
