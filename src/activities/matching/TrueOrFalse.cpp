/*
 * Applies the true-or-false rules: wrongPartners() walks downwards from each item's own place,
 * next() draws the shown pair and reopens it, and answerTrue() closes it while counting.
 */
#include "activities/matching/TrueOrFalse.h"

#include "runtime/Numbers.h"
#include "runtime/Services.h"
#include "shell/Places.h"

#include <algorithm>

std::optional<std::vector<int>> TrueOrFalse::wrongPartners(const QStringList& answers, const QStringList& candidates)
{
    const int n = int(std::min(answers.size(), candidates.size()));
    std::vector<int> partners(n);
    for (int i = 0; i < n; ++i) {
        // With answers {a, b} and candidates {a, b}, item 0 meets a at place 0, wraps to place 1
        // and takes it; item 1 steps down to place 0.
        int j = i;
        int steps = 0;
        for (;;) {
            // Having tried all n places means every candidate equals this answer.
            if (steps >= n)
                return std::nullopt;
            if (candidates[j] != answers[i])
                break;
            j = j == 0 ? n - 1 : j - 1;
            ++steps;
        }
        partners[i] = j;
    }
    if (n == 0)
        return std::nullopt;
    return partners;
}

TrueOrFalse::TrueOrFalse(int n, bool pairAtStart) : n_(std::max(n, 0)), found_(n_), answered_(!pairAtStart) {}

TrueOrFalse::Pair TrueOrFalse::next()
{
    // Finished, or fewer than two items: no draw happens, and an answered pair stays closed.
    if (finished() || n_ < 2)
        return shown();
    answered_ = false;
    for (;;) {
        showingTrue_ = rt::RandomBelow(2) == 0;
        if (!showingTrue_)
            break;
        const bool lastOneLeft = correct_ == n_ - 1;
        const int k = places::drawFree(n_, [&](int i) { return found_[i] || (i == lastTrue_ && !lastOneLeft); });
        if (lastOneLeft && k == lastTrue_)
            continue;   // the one pair left came on the last tick: toss again
        current_ = lastTrue_ = k;
        return shown();
    }
    const int k = places::drawFree(n_, [this](int i) { return i == lastWrong_; });
    current_ = lastWrong_ = k;
    // After a wrong pair, any unfound item may come up true again.
    lastTrue_ = -1;
    return shown();
}

TrueOrFalse::Answer TrueOrFalse::answerTrue()
{
    if (answered_)
        return Answer::Ignored;
    answered_ = true;
    if (showingTrue_) {
        ++correct_;
        found_[current_] = true;
        return Answer::Correct;
    }
    ++wrong_;
    return Answer::Wrong;
}
