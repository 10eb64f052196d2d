#pragma once
// The football board's rules without a window: the teams' places, the pass table, the
// shooter's chance, where a pass or shot ends, the ball's flight in ten steps, the match clock's
// face and the celebrations' jumps.
#include <QString>

namespace football {

enum class Team { Blue, Red };

// "red" is the red team; anything else counts as blue.
Team teamNamed(const QString& name);
QString nameOf(Team team);
Team other(Team team);

// A place on the board in twips: Left and Top.
struct Spot {
    double left = 0;
    double top = 0;
    bool operator==(const Spot&) const = default;
};

constexpr int kPlayers = 11;          // numbers 0 (goalkeeper) to 10 (striker)
constexpr int kKickOffPlayer = 5;
constexpr double kPlayerWidth = 450, kPlayerHeight = 705;
constexpr double kBallSize = 375;
constexpr Spot kCentreSpot{5700, 3420};
constexpr Spot kLeftGoal{0, 3000};     // blue's own goal, which red attacks
constexpr Spot kRightGoal{11280, 3000};  // red's own goal, which blue attacks
constexpr double kGoalWidth = 495, kGoalHeight = 1215;

// Where a player's picture stands. Red player 10 - i stands near blue player i.
Spot playerPlace(Team team, int number);
// Where the ball lies when that player has it: right of a blue player, left of a red one.
Spot ballSpot(Team team, int number);
// The goal a team shoots at.
Spot goalAttackedBy(Team team);

// The chance in percent that a pass from `holder` to `target` (both in the passing team's
// numbering) arrives; a kick-off's pass from the midfield to the striker is harder. 0 for a
// pass to oneself.
int passChance(int holder, int target, bool kickOff);
// The chance in percent that a shot by `shooter` scores: the nearer the goal, the better.
int shotChance(int shooter);

// Who holds the ball after a kick and where it flies. A scoring shot flies with holder
// kScoring, a wide one with kWide.
struct Kick {
    Team possession;
    int holder;
    Spot target;
    int chance;
};
constexpr int kScoring = -1;
constexpr int kWide = -2;

// A pass to `target` by `team`'s player `holder`: r = Int(Rnd * 100) + 1 is drawn, and above
// the chance the pass goes to the opponent nearest the player meant, 10 - target.
Kick pass(Team team, int holder, int target, bool kickOff);
// A shot by `team`'s player `shooter`: r as for a pass; at most the chance it scores, else
// m = Int(Rnd * 3) sends it wide below the goal (0), wide above it (1) or into the
// goalkeeper's hands (2). A missed shot gives the ball to the defending team.
Kick shot(Team team, int shooter);

// The ball's flight: ten equal steps of the distance / 10 (whole twips, halves to even), the
// last step landing exactly on the target.
class BallFlight {
public:
    static constexpr int kSteps = 10;
    static constexpr int kPassInterval = 50;

    void start(Spot from, Spot to, bool shot);
    // The timer's interval for the following steps: 50 ms for a pass, |dx| / 120 ms (whole,
    // halves to even, at least 1) for a shot, so a long shot crosses the pitch no slower.
    int interval() const;
    // One step; true once the ball has landed.
    bool step();
    Spot ball() const { return ball_; }
    Spot target() const { return to_; }
    int stepX() const { return stepX_; }
    int stepY() const { return stepY_; }
    int steps() const { return count_; }

private:
    Spot ball_, to_;
    int dx_ = 0, dy_ = 0, stepX_ = 0, stepY_ = 0, count_ = 0;
    bool shot_ = false;
};

// The match clock's face for the seconds left: two-digit minutes and seconds.
struct ClockFace {
    QString minutes;
    QString seconds;
    QString text() const { return minutes + QLatin1Char(':') + seconds; }
};
ClockFace clockFace(int secondsLeft);

// A celebration's jump on tick `tick` (from 1) for player `number`, in twips added to its Top:
// on odd ticks the even numbers go up 60 and the odd ones down 60, on even ticks the reverse,
// so after every even tick each player stands where it started.
int jumpOffset(int tick, int number);

// A setting moved by one within its bounds; at a bound it stays.
int stepWithin(int value, int delta, int low, int high);

} // namespace football
