#pragma once
// The Mix & Gap text's words 1..WordCount as the text activities read them from the exercise state.
#include <QStringList>

// The words in order; a count beyond the words held reads only the words held.
QStringList textWords();
