#pragma once
// Why a dialogue is too long for the word activities.
#include <QString>

namespace activitykit {

// Names the first line over the dialogue's word limit as the front page numbers it: "Line 2 B
// of the dialogue has 23 words. The maximum number of words permitted per line is 20."
QString tooManyWordsMessage();

} // namespace activitykit
