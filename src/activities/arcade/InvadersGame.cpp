/*
 * Keeps the invaders game's numbers apart from its window: difficulty from 1 to 5 (3 at start),
 * which items are left, lives, score and how far the prompt falls each tick.
 */
#include "activities/arcade/InvadersGame.h"

#include "formats/ExerciseFile.h"
#include "runtime/Numbers.h"
#include "runtime/Services.h"
#include "shell/Places.h"

#include <algorithm>

// The item count is clamped to 0 to kMaxMatchItems; shot_ always has room for the maximum.
InvadersGame::InvadersGame(int items) : n_(std::clamp(items, 0, kMaxMatchItems)), remaining_(n_), shot_(kMaxMatchItems, false) {}

bool InvadersGame::lower()
{
    if (d_ <= 1)
        return false;
    --d_;
    return true;
}

bool InvadersGame::raise()
{
    if (d_ >= 5)
        return false;
    ++d_;
    return true;
}

double InvadersGame::fallStep(int k) const
{
    // Falls faster as fewer items remain: with 16 remaining, d = 3 and k = 4, the step is 2/3 + 10
    // + 24 ≈ 34.7 twips.
    return (17.0 - remaining_) * (18.0 - remaining_) / 3 + 10 + d_ * (d_ + 1) / 2.0 * k;
}

int InvadersGame::drawItem()
{
    // With nothing left to ask, the current item stays as it is.
    if (remaining_ <= 0 || n_ <= 0)
        return current_;
    current_ = places::drawFree(n_, [this](int j) { return bool(shot_[j]); });
    return current_;
}

void InvadersGame::wrongShot() { score_ -= 5 * d_; }

bool InvadersGame::rightShot()
{
    shot_[current_] = true;
    --remaining_;
    score_ += 10 * d_;
    if (remaining_ > 0)
        return false;
    // Each life left earns 30 once the last item is shot.
    score_ += 30 * lives_;
    return true;
}

bool InvadersGame::loseLife()
{
    --lives_;
    if (lives_ <= 0)
        over_ = true;
    return !over_;
}
