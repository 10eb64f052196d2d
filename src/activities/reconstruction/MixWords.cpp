/*
 * Holds the rules shared by the two mixed-words activities. It reads the text's words from the
 * module and deals them into 1-based bank slots in the module's arrays. Rows keeps the answer and
 * bank lists and moves a dropped word between or within them. checkTyped scores a typed answer
 * from the start and rebuilds the bank text from the dealt slots.
 */
#include "activities/reconstruction/MixWords.h"

#include "activities/ActivityScreen.h"
#include "activities/reconstruction/WordRows.h"
#include "shell/Places.h"
#include "shell/RORozoModule.h"

namespace mixwords {

QStringList textWords()
{
    const auto& m = RORozoModule;
    QStringList words;
    // Module words are 1-based. A missing TextWords entry yields an empty word, so the list has
    // one entry per word number up to WordCount.
    for (int i = 1; i <= m.WordCount; ++i)
        words << (i < m.TextWords.size() ? m.TextWords[i] : QString());
    return words;
}

void drawMixedWords()
{
    auto& m = RORozoModule;
    const QStringList words = textWords();
    const int w = int(words.size());
    m.MixedWords.clear();
    m.MixedWordIndex.clear();
    m.MixedWordUsed.clear();
    // Each array gets w + 1 entries, and slot 0 is left unused, so slots 1..w line up with word
    // numbers.
    m.MixedWords.resize(w + 1);
    m.MixedWordIndex.resize(w + 1);
    m.MixedWordUsed.resize(w + 1);
    const std::vector<int> places = places::drawPlaces(w, 1);
    for (int i = 1; i <= w; ++i) {
        const int r = places[i - 1];
        // If word 2 is drawn to slot 5, then MixedWords[5] is that word, MixedWordIndex[5] is 2,
        // and MixedWordUsed[5] is -1.
        m.MixedWords[r] = words[i - 1];
        m.MixedWordIndex[r] = i;
        m.MixedWordUsed[r] = -1;
    }
}

int rightFromStart(const QStringList& answer, const QStringList& text)
{
    int k = 0;
    while (k < answer.size() && k < text.size() && answer[k] == text[k])
        ++k;
    return k;
}

void Rows::start(const QStringList& bank)
{
    bank_ = bank;
    answer_.clear();
}

bool Rows::drop(Row from, int s, Row to, int t)
{
    QStringList& source = list(from);
    QStringList& target = list(to);
    if (s < 1 || s > source.size() || t < 0 || t > target.size())
        return false;
    if (from == to) {
        if (t == 0) {
            // Dropping the last word of a row on its own box would not move it, so this reports no
            // change. Dropping b of a, b, c on the box gives a, c, b.
            if (s == source.size())
                return false;
            source.append(source.takeAt(s - 1));
            return true;
        }
        return WordRows::moveBefore(source, s, t);
    }
    const QString word = source.takeAt(s - 1);
    // Across rows, t may be one past the last word, so word t = size inserts just before the last
    // word, while t = 0 appends.
    if (t == 0)
        target.append(word);
    else
        target.insert(t - 1, word);
    return true;
}

TypedCheck checkTyped(const QString& typed, const QStringList& text, const std::vector<QString>& slotWords,
                      const std::vector<int>& slotIndex, const QString& loadBank)
{
    const QString three = QStringLiteral("   ");
    const QStringList words = activitykit::splitWords(typed);
    const int w = int(text.size());
    TypedCheck c;
    c.right = rightFromStart(words, text);
    for (int k = 0; k < c.right; ++k)
        c.answer += three + words[k];
    c.answer += QStringLiteral("  ");
    // Nothing right restores the load bank. If "the cat mat" is typed for "the cat sat", right is
    // 2, so the answer is "   the   cat  ", and the bank keeps only slots whose word number is
    // above 2, here "   sat   ". When every word is right, the bank is only three blanks.
    if (c.right == 0) {
        c.bank = loadBank;
    } else if (c.right < w) {
        for (int r = 1; r <= w && r < int(slotWords.size()) && r < int(slotIndex.size()); ++r)
            if (slotIndex[r] > c.right || slotIndex[r] < 1)
                c.bank += three + slotWords[r];
    }
    c.bank += three;
    return c;
}

} // namespace mixwords
