#include "activities/arcade/AsteroidsGame.h"

#include "runtime/Numbers.h"
#include "runtime/Services.h"

#include <algorithm>

AsteroidsGame::AsteroidsGame(int items) : n_(std::clamp(items, 0, kPlaces))
{
    std::array<bool, kPlaces> taken{};
    for (int i = 0; i < n_; ++i) {
        int p;
        do
            p = rt::RandomBelow(kPlaces);
        while (taken[p]);
        taken[p] = true;
        place_[i] = p;
    }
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
    heading_ = (heading_ + kPlaces - 1) % kPlaces;
}

void AsteroidsGame::turnClockwise()
{
    previous_ = heading_;
    heading_ = (heading_ + 1) % kPlaces;
}

int AsteroidsGame::drawPrompt()
{
    if (n_ <= 0 || answeredCount_ >= n_)
        return prompt_;
    int j;
    do
        j = rt::RandomBelow(n_);
    while (answered_[j]);
    prompt_ = j;
    return j;
}

bool AsteroidsGame::countDown()
{
    countdown_ = std::max(0, countdown_ - 500);
    return countdown_ == 0;
}

bool AsteroidsGame::hit()
{
    ++answeredCount_;
    score_ += countdown_;
    answered_[prompt_] = true;
    if (answeredCount_ < n_)
        return false;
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
    return lives_ == 1 ? one : QString::number(lives_) + " " + many;
}
