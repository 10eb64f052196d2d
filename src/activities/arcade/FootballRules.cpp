/*
 * Holds the board's fixed places and pass table and draws the random outcome of each kick. pass
 * and shot draw a percent against the chance from a player's line, then return who holds the ball
 * and where it flies. A BallFlight started with that target moves the ball there in ten steps, one
 * per timer tick at its interval.
 */
#include "activities/arcade/FootballRules.h"

#include "runtime/Numbers.h"
#include "runtime/Services.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace football {

namespace {

// Indexed by player number. Red 10 - i stands near blue i, which is what a lost pass relies on.
constexpr Spot kBluePlaces[kPlayers] = {
    {600, 3360},  {2760, 5280}, {3360, 3480}, {2400, 1560}, {6000, 5520}, {5280, 3480},
    {5400, 1320}, {8640, 5400}, {7680, 3240}, {8280, 1920}, {9720, 3840},
};
constexpr Spot kRedPlaces[kPlayers] = {
    {10680, 3120}, {8760, 1320}, {8280, 3600}, {8880, 4680}, {6000, 960}, {6000, 2880},
    {5400, 5040},  {2280, 840},  {3960, 2880}, {3240, 4800}, {1680, 2640},
};

// The lines of the pass table: goalkeeper, defence, midfield, forwards, striker.
int line(int number)
{
    if (number <= 0)
        return 0;
    if (number >= 10)
        return 4;
    return (number - 1) / 3 + 1;
}

// Rows are the holder's line and columns the target's. For example, defender 2 to forward 8 reads
// row 1, column 3: 50 percent.
constexpr int kPassTable[5][5] = {
    {0, 90, 50, 25, 10},
    {90, 90, 90, 50, 25},
    {50, 90, 90, 90, 50},
    {25, 50, 90, 90, 90},
    {10, 25, 50, 90, 0},
};

// From 1 to 100, so a chance of 0 always fails.
int percentDraw() { return rt::RandomBelow(100) + 1; }

// A distance as the board keeps it, in a 16-bit integer.
int distance(double to, double from) { return int(std::int16_t(std::lround(to - from))); }

} // namespace

Team teamNamed(const QString& name) { return name == QLatin1String("red") ? Team::Red : Team::Blue; }

QString nameOf(Team team) { return team == Team::Red ? QStringLiteral("red") : QStringLiteral("blue"); }

Team other(Team team) { return team == Team::Red ? Team::Blue : Team::Red; }

Spot playerPlace(Team team, int number)
{
    const int i = std::clamp(number, 0, kPlayers - 1);
    return team == Team::Blue ? kBluePlaces[i] : kRedPlaces[i];
}

Spot ballSpot(Team team, int number)
{
    const Spot p = playerPlace(team, number);
    return {team == Team::Blue ? p.left + 320 : p.left - 240, p.top + 150};
}

Spot goalAttackedBy(Team team) { return team == Team::Blue ? kRightGoal : kLeftGoal; }

int passChance(int holder, int target, bool kickOff)
{
    if (holder == target)
        return 0;
    const int from = line(holder), to = line(target);
    // At kick-off, midfield to striker drops from 90 to 20.
    if (kickOff && from == 2 && to == 4)
        return 20;
    return kPassTable[from][to];
}

int shotChance(int shooter)
{
    static constexpr int kByLine[5] = {2, 10, 25, 50, 90};
    return kByLine[line(shooter)];
}

Kick pass(Team team, int holder, int target, bool kickOff)
{
    const int chance = passChance(holder, target, kickOff);
    if (percentDraw() > chance) {
        const Team to = other(team);
        // A pass meant for blue 8 lands with red 2, the opponent standing nearest.
        return {to, 10 - target, ballSpot(to, 10 - target), chance};
    }
    return {team, target, ballSpot(team, target), chance};
}

Kick shot(Team team, int shooter)
{
    const int chance = shotChance(shooter);
    const Spot goal = goalAttackedBy(team);
    // The ball flies into the goal mouth, 400 twips below the goal's Top.
    if (percentDraw() <= chance)
        return {team, kScoring, {goal.left + 60, goal.top + 400}, chance};
    const Team defenders = other(team);
    // The first two misses fly past the goal's 1215-twip height, below or above it. The third
    // lands with the defenders' goalkeeper.
    switch (rt::RandomBelow(3)) {
    case 0: return {defenders, kWide, {goal.left + 60, goal.top + 1600}, chance};
    case 1: return {defenders, kWide, {goal.left + 60, goal.top - 800}, chance};
    default: return {defenders, 0, ballSpot(defenders, 0), chance};
    }
}

void BallFlight::start(Spot from, Spot to, bool shot)
{
    ball_ = from;
    to_ = to;
    dx_ = distance(to.left, from.left);
    dy_ = distance(to.top, from.top);
    // Halves round to even, so dx 125 gives a step of 12. Ten steps can then fall short, which is
    // why step ends by setting the ball on the target.
    stepX_ = rt::roundHalfEven(dx_ / 10.0);
    stepY_ = rt::roundHalfEven(dy_ / 10.0);
    count_ = 0;
    shot_ = shot;
}

int BallFlight::interval() const
{
    if (!shot_)
        return kPassInterval;
    // For example, a shot with dx 5580 waits 46.5, so 46 ms a step.
    return std::max(1, rt::roundHalfEven(std::abs(dx_) / 120.0));
}

bool BallFlight::step()
{
    // After landing, further calls move nothing and keep reporting landed.
    if (count_ >= kSteps)
        return true;
    ball_.left += stepX_;
    ball_.top += stepY_;
    if (++count_ < kSteps)
        return false;
    ball_ = to_;
    return true;
}

ClockFace clockFace(int secondsLeft)
{
    // Negative seconds show 00:00. 125 seconds give 02 and 05.
    const int left = std::max(0, secondsLeft);
    auto twoDigits = [](int v) { return v < 10 ? QStringLiteral("0") + QString::number(v) : QString::number(v); };
    return {twoDigits(left / 60), twoDigits(left % 60)};
}

int jumpOffset(int tick, int number)
{
    // Tick 1 and player 4 give an odd tick and an even number, so the player goes up 60.
    const bool up = (tick % 2 != 0) == (number % 2 == 0);
    return up ? -60 : 60;
}

int stepWithin(int value, int delta, int low, int high) { return std::clamp(value + delta, low, high); }

} // namespace football
