/*
 * Plays One in three. start draws every step's three alternatives at once and keeps each step's
 * right slot. choices reads the current step's texts back from those draws, and choose compares a
 * click with the stored right slot, counting clicks and right clicks for the score.
 */
#include "activities/reconstruction/OneInThree.h"

#include "shell/Draws.h"
#include "shell/Scores.h"
#include "shell/TextCuts.h"

double OneInThree::nextLimit(double limit) { return cuts::nextLimit(limit); }

QStringList OneInThree::split(const QStringList& words, const Measure& width) { return cuts::oneInThree(words, width); }

bool OneInThree::start(const QStringList& parts)
{
    parts_.clear();
    slots_.clear();
    rightSlots_.clear();
    step_ = 1;
    clicks_ = right_ = 0;
    wrongTried_.assign(kChoices, false);
    // A refused start leaves parts_ empty, so finished() is true, choices() returns nothing and
    // choose ignores every click.
    if (draws::differentTexts(parts) < kChoices)
        return false;
    parts_ = parts;
    for (int k = 0; k < partCount(); ++k) {
        const auto drawn = draws::alternatives(parts_, k, kChoices);
        slots_.push_back(drawn->items);
        rightSlots_.push_back(drawn->rightSlot);
    }
    return true;
}

QStringList OneInThree::choices() const
{
    QStringList texts;
    if (finished())
        return texts;
    for (int item : slots_[step_ - 1])
        texts << parts_[item];
    return texts;
}

OneInThree::Choice OneInThree::choose(int slot)
{
    if (finished() || slot < 0 || slot >= kChoices || wrongTried_[slot])
        return Choice::Ignored;
    ++clicks_;
    if (slot != rightSlot()) {
        wrongTried_[slot] = true;
        return Choice::Wrong;
    }
    ++right_;
    ++step_;
    // Wrong marks belong to one step: a new step frees all three slots.
    wrongTried_.assign(kChoices, false);
    return Choice::Right;
}

int OneInThree::score() const { return scores::percentRight(right_, clicks_); }
