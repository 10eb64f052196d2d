/*
 * Copies the exercise's text words from index 1 up to WordCount, stopping early at the array's
 * end.
 */
#include "activities/reconstruction/TextWords.h"

#include "shell/RORozoModule.h"

#include <algorithm>

QStringList textWords()
{
    const auto& m = RORozoModule;
    const int n = std::min<int>(m.WordCount, int(m.TextWords.size()) - 1);
    QStringList words;
    for (int i = 1; i <= n; ++i)
        words << m.TextWords[i];
    return words;
}
