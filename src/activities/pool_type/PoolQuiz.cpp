/*
 * Draws a pool quiz from the items' answers. It finds an item's right slot by comparing each shown
 * answer with that item's own answer.
 */
#include "activities/pool_type/PoolQuiz.h"

#include "shell/Draws.h"
#include "shell/Places.h"

#include <algorithm>

std::optional<PoolQuiz> PoolQuiz::draw(const QStringList& answers)
{
    const int n = int(answers.size());
    // Six slots need six different answers; without them no quiz is drawn.
    if (n < kSlots || draws::differentTexts(answers) < kSlots)
        return std::nullopt;
    PoolQuiz quiz;
    quiz.answers_ = answers;
    quiz.grid_.resize(n);
    for (int i = 0; i < n; ++i) {
        const auto a = draws::alternatives(answers, i, kSlots);
        for (int s = 0; s < kSlots; ++s)
            quiz.grid_[i][s] = answers[a->items[s]];
    }
    // Position p asks the k-th item drawn to it.
    quiz.order_ = places::itemsAt(places::drawPlaces(n, 0));
    return quiz;
}

int PoolQuiz::rightSlot(int item) const
{
    for (int s = 0; s < kSlots; ++s)
        if (right(s, item))
            return s;
    // -1 when no slot shows the item's answer.
    return -1;
}

