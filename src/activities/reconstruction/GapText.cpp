/*
 * Checks a gap fill's words and gaps and stores them. Each gap's answer loses any final
 * punctuation mark, and that mark moves onto the front of the next shown word. drawBank then deals
 * the answers into a drawn order.
 */
#include "activities/reconstruction/GapText.h"

#include "shell/Places.h"

bool GapText::build(const QStringList& words, const std::vector<int>& positions, const QStringList& gapWords)
{
    const int n = int(words.size());
    const int gaps = int(positions.size());
    // Every check comes before any member is written, so a refused call keeps the text from the
    // last successful build.
    if (n < 1 || n > kMaxWords || gaps < 1 || gaps > kMaxGaps || gapWords.size() != gaps)
        return false;
    for (int k = 0; k < gaps; ++k)
        if (positions[k] < 1 || positions[k] > n || (k > 0 && positions[k] <= positions[k - 1]))
            return false;

    positions_ = positions;
    answers_ = gapWords;
    shown_ = words;
    // One extra empty word stands for place n+1, so a mark taken off a gap on the last word has
    // somewhere to land: with five words and gap 5 written "end.", the answer is "end" and
    // shown(6) is ". ".
    shown_ << QString();
    carries_.assign(n + 1, false);
    static const QString marks = QStringLiteral(".,-:;?!/");
    for (int k = 0; k < gaps; ++k) {
        const QString& word = gapWords[k];
        // Only the last character is tested, so a word ending in two marks keeps the first one in
        // its answer.
        if (word.isEmpty() || !marks.contains(word.back()))
            continue;
        answers_[k] = word.chopped(1);
        const int q = positions[k] + 1;
        shown_[q - 1] = QString(word.back()) + QLatin1Char(' ') + shown_[q - 1];
        carries_[q - 1] = true;
    }
    return true;
}

QStringList GapText::drawBank() const
{
    const std::vector<int> places = places::drawPlaces(gapCount(), 0);
    QStringList bank(gapCount(), QString());
    // Gap k's answer goes to the bank place drawn for k, so the bank holds every answer exactly
    // once when the drawn places are distinct.
    for (int k = 0; k < gapCount(); ++k)
        bank[places[k]] = answers_[k];
    return bank;
}
