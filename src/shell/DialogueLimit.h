#pragma once
// The one limit of a dialogue line, the words it may hold, and the sentence that names a line
// over it, for the dialogue games and the dialogue worksheets alike.
#include <QString>

namespace dialoguelimit {

inline constexpr int kMaxWords = 20;

// "The maximum number of words permitted per line is 20."
QString limitSentence();
// "Line 2 B of the dialogue has 23 words. The maximum number of words permitted per line is 20."
QString tooManyWords(const QString& lineName, int words);

} // namespace dialoguelimit
