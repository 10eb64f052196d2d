#pragma once
// The rules of the maze without its window: the alternatives and question order, the steps
// of the yellow box and the monsters read through the colour probe, the catch test, the
// clock, the lives and the score.
#include "activities/ColourProbe.h"

#include <QPointF>
#include <QRectF>
#include <QStringList>

#include <array>
#include <vector>

class MazeGame {
public:
    static constexpr double kStep = 120;
    static constexpr double kBoxWidth = 1695, kBoxHeight = 1215, kMonster = 975;
    static constexpr int kSeconds = 60, kLives = 3, kStartInterval = 700;
    enum Dir { None = 0, Left = 1, Right = 2, Up = 3, Down = 4 };

    // True when the answers cannot make a game: fewer than 3 items or 3 different texts.
    static bool refuses(const QStringList& answers);

    // Draws every item's three alternatives (the right one in a random slot), then the
    // question order. The answers must not refuse.
    explicit MazeGame(const QStringList& answers);

    int items() const { return int(answers_.size()); }
    int turn() const { return turn_; }
    // The item asked in this turn.
    int item() const { return order_.at(turn_); }
    const QString& answer() const { return answers_.at(item()); }
    // The three alternatives of an item, in slot order.
    const std::array<QString, 3>& alternatives(int item) const { return alternatives_.at(item); }
    int hiddenBox() const { return hidden_; }
    void setHiddenBox(int box) { hidden_ = box; }
    // Captions of the four boxes for this turn: the visible ones take slots 0, 1, 2 in box
    // order; the hidden one keeps `keep`.
    std::array<QString, 4> boxCaptions(const std::array<QString, 4>& keep) const;

    int secondsLeft() const { return seconds_; }
    // One clock tick: a second less, never below 0.
    void tickClock();
    int lives() const { return lives_; }
    // Takes one life; true while one is left.
    bool loseLife();
    int score() const { return score_; }
    int monsterInterval() const { return interval_; }

    // A right answer: seconds left x 10 on the score; when more items are left, the monster
    // interval shortens, the turn moves on and the clock starts again. True when the game is won
    // (the lives bonus is then added).
    bool rightAnswer();
    // The clock starts again after a lost life.
    void restartClock() { seconds_ = kSeconds; }

    // May the yellow box at (left, top) take one step that way? No pure red on that side.
    static bool boxCanStep(const ColourProbe& probe, Dir dir, double left, double top);
    // The directions a monster at (x, y) may take: only white, black or yellow beyond that side.
    static std::array<bool, 5> monsterFreeWays(const ColourProbe& probe, double x, double y);
    // The move of monster `which` this tick: the chase (monster 0 across first, monster 1 up
    // or down first), else a random free way, else none.
    static Dir monsterMove(int which, const std::array<bool, 5>& free, QPointF monster, QPointF box);
    // The catch: the text box is caught by the monster's centre strictly inside it, the picture
    // box by an inset corner (240 across, 120 down) strictly inside it.
    static bool caught(bool picture, QPointF monster, const QRectF& box);
    static QPointF stepped(QPointF at, Dir dir);

private:
    QStringList answers_;
    std::vector<std::array<QString, 3>> alternatives_;
    std::vector<int> order_;
    int turn_ = 0;
    int hidden_ = 0;
    int seconds_ = kSeconds;
    int lives_ = kLives;
    int score_ = 0;
    int interval_ = kStartInterval;
};
