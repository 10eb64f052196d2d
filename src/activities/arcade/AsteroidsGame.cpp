/*
 * Holds the asteroids rules apart from any window. The constructor places the items on distinct
 * ring places and starts the first countdown. The screen then calls drawPrompt, countDown, hit and
 * loseLife as play goes on. place_ and answered_ are both indexed by item number.
 */
#include "activities/arcade/AsteroidsGame.h"

#include "runtime/Numbers.h"
#include "shell/Places.h"

#include <algorithm>

// items is clamped to 0..16, so the 16-entry arrays can hold every item.
AsteroidsGame::AsteroidsGame(int items) : n_(std::clamp(items, 0, kPlaces))
{
    const std::vector<int> places = places::drawDistinct(n_, kPlaces);
    std::copy(places.begin(), places.end(), place_.begin());
    startCountdown();
}

int AsteroidsGame::itemAt(int place) const
{
    for (int i = 0; i < n_; ++i)
        if (place_[i] == place)
            return i;
    return -1;
}

void AsteroidsGame::turnAnticlockwise()
{
    previous_ = heading_;
    // Adding kPlaces before subtracting keeps the result non-negative: heading 0 becomes 15.
    heading_ = (heading_ + kPlaces - 1) % kPlaces;
}

void AsteroidsGame::turnClockwise()
{
    previous_ = heading_;
    heading_ = (heading_ + 1) % kPlaces;
}

int AsteroidsGame::drawPrompt()
{
    // With no items, or none left to ask, the previous prompt stays.
    if (n_ <= 0 || answeredCount_ >= n_)
        return prompt_;
    prompt_ = places::drawFree(n_, [this](int j) { return answered_[j]; });
    return prompt_;
}

bool AsteroidsGame::countDown()
{
    // Clamped at 0: from 700, one tick gives 200 and the next gives 0.
    countdown_ = std::max(0, countdown_ - 500);
    return countdown_ == 0;
}

bool AsteroidsGame::hit()
{
    ++answeredCount_;
    // The countdown of this moment is scored. With 4 items and none answered, an immediate first
    // hit earns 5000.
    score_ += countdown_;
    answered_[prompt_] = true;
    if (answeredCount_ < n_)
        return false;
    // The life bonus comes only with the last hit: 2 lives left add 6000.
    score_ += lives_ * 3000;
    return true;
}

bool AsteroidsGame::loseLife()
{
    --lives_;
    return lives_ > 0;
}

QString AsteroidsGame::livesLine(const QString& one, const QString& many) const
{
    // Exactly one life gives `one`; any other count gives the number, a space and `many`.
    return lives_ == 1 ? one : QString::number(lives_) + " " + many;
}
