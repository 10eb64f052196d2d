/*
 * Runs one Next Word game. start resets the counters and keeps the words, offer draws the current
 * step's ten alternatives, and choose counts a click, marks a wrong slot, or moves to the next
 * word and offers again.
 */
#include "activities/reconstruction/NextWord.h"

#include "shell/Draws.h"
#include "shell/Scores.h"

bool NextWord::start(const QStringList& words)
{
    words_.clear();
    offered_.clear();
    current_ = 1;
    clicks_ = right_ = 0;
    // Checked before words_ is stored, so a refused text leaves wordCount() at zero and finished()
    // true, and choose ignores every click.
    if (draws::differentTexts(words) < kChoices)
        return false;
    words_ = words;
    offer();
    return true;
}

void NextWord::offer()
{
    const auto drawn = draws::alternatives(words_, current_ - 1, kChoices);
    offered_.clear();
    for (int item : drawn->items)
        offered_ << words_[item];
    wrong_.fill(false);
}

NextWord::Choice NextWord::choose(int slot)
{
    if (finished() || slot < 0 || slot >= kChoices || wrong_[slot])
        return Choice::Ignored;
    ++clicks_;
    if (offered_[slot] != words_[current_ - 1]) {
        wrong_[slot] = true;
        return Choice::Wrong;
    }
    ++right_;
    ++current_;
    if (!finished())
        offer();
    return Choice::Right;
}

int NextWord::score() const { return scores::percentRight(right_, clicks_); }
