/*
 * Keeps the rules of one maze game apart from its window. The constructor draws three alternatives
 * for each item and a question order. After that the screen drives the game through the clock,
 * life, answer and movement calls. Turn, seconds, lives, score and monster interval are the shared
 * state that rightAnswer, loseLife, tickClock and restartClock change. The static movement helpers
 * read walls only through a ColourProbe and keep no state. item() reads order_ at turn_, and
 * rightAnswer advances turn_ only while another item is left, so turn_ stays below items().
 */
#include "activities/arcade/MazeGame.h"

#include "runtime/Numbers.h"
#include "runtime/Services.h"
#include "shell/Draws.h"
#include "shell/Places.h"

#include <algorithm>

using namespace rt;

bool MazeGame::refuses(const QStringList& answers)
{
    // Both tests are needed: three items with only two different texts (counted by
    // draws::differentTexts) pass the size test but cannot give three distinct alternatives.
    return answers.size() < 3 || draws::differentTexts(answers) < 3;
}

MazeGame::MazeGame(const QStringList& answers) : answers_(answers), alternatives_(answers.size())
{
    for (int i = 0; i < items(); ++i) {
        // Each item's three slots take the answer texts at the drawn indices. When the draw yields
        // nothing, the slots keep the empty strings that alternatives_ was sized with.
        const auto drawn = draws::alternatives(answers_, i, 3);
        for (int s = 0; s < 3 && drawn; ++s)
            alternatives_[i][s] = answers_[drawn->items[s]];
    }
    // The order asks the item drawn to each of its places in turn.
    order_ = places::itemsAt(places::drawPlaces(items(), 0));
}

std::array<QString, 4> MazeGame::boxCaptions(const std::array<QString, 4>& keep) const
{
    // Starting from keep leaves the hidden box's caption as the caller had it; only the three
    // visible boxes are overwritten.
    std::array<QString, 4> captions = keep;
    int slot = 0;
    // Slots fill in box order, skipping the hidden box. With hidden_ 1, box 0 gets slot 0, box 2
    // gets slot 1 and box 3 gets slot 2.
    for (int b = 0; b < 4; ++b)
        if (b != hidden_)
            captions[b] = alternatives(item())[slot++];
    return captions;
}

void MazeGame::tickClock()
{
    if (seconds_ > 0)
        --seconds_;
}

bool MazeGame::loseLife()
{
    // The result turns false on the call that brings lives_ to 0; starting from 3 lives, that is
    // the third call.
    --lives_;
    return lives_ > 0;
}

bool MazeGame::rightAnswer()
{
    // Faster answers score more: 45 seconds left adds 450.
    score_ += seconds_ * 10;
    if (turn_ + 1 < items()) {
        // The interval halves its distance to 300 on each right answer, with halves rounded to
        // even. 700 becomes 500, then 400, 350, 325, and then 312.5 rounds to 312.
        interval_ = roundHalfEven((interval_ - 300) / 2.0 + 300);
        ++turn_;
        seconds_ = kSeconds;
        return false;
    }
    // The lives bonus comes only on the last item, after its time bonus: 2 lives left add 2000.
    score_ += lives_ * 1000;
    return true;
}

bool MazeGame::boxCanStep(const ColourProbe& probe, Dir dir, double left, double top)
{
    const bool across = dir == Left || dir == Right;
    const Side side = dir == Left ? Side::Left : dir == Right ? Side::Right : dir == Up ? Side::Up : Side::Down;
    const auto points = sidePoints(side, left, top, kBoxWidth, kBoxHeight, 50, 50, across ? 1150 : 1650);
    // A step is refused as soon as any sampled point on the moving side shows the wall red.
    return !showsAny(probe, points, vbRed);
}

std::array<bool, 5> MazeGame::monsterFreeWays(const ColourProbe& probe, double x, double y)
{
    std::array<bool, 5> free{};
    // free is indexed by Dir, so slot 0 (None) always stays false.
    const std::pair<Dir, Side> ways[] = {{Left, Side::Left}, {Right, Side::Right}, {Up, Side::Up}, {Down, Side::Down}};
    for (auto [dir, side] : ways)
        free[dir] = showsOnly(probe, sidePoints(side, x, y, kMonster, kMonster, 50, 50, 950), {vbWhite, vbBlack, vbYellow});
    return free;
}

MazeGame::Dir MazeGame::monsterMove(int which, const std::array<bool, 5>& free, QPointF monster, QPointF box)
{
    auto across = [&]() -> Dir {
        if (monster.x() > box.x() && free[Left])
            return Left;
        if (box.x() > monster.x() && free[Right])
            return Right;
        return None;
    };
    auto upDown = [&]() -> Dir {
        if (monster.y() > box.y() && free[Up])
            return Up;
        if (box.y() > monster.y() && free[Down])
            return Down;
        return None;
    };
    // Monster 0 closes the horizontal gap first and monster 1 the vertical one. Each falls back to
    // the other axis when its first choice is blocked or already aligned, so the two approach by
    // different routes.
    Dir move = which == 0 ? across() : upDown();
    if (move == None)
        move = which == 0 ? upDown() : across();
    if (move != None)
        return move;
    // Random fallback: each draw of 1 to 4 either returns a free direction or marks that direction
    // tried. Once all four are marked, the loop ends with None.
    std::array<bool, 5> tried{};
    while (!(tried[Left] && tried[Right] && tried[Up] && tried[Down])) {
        const int d = RandomBelow(4) + 1;
        if (free[d])
            return Dir(d);
        tried[d] = true;
    }
    return None;
}

bool MazeGame::caught(bool picture, QPointF m, const QRectF& box)
{
    const double l = box.left(), r = box.left() + box.width(), t = box.top(), b = box.top() + box.height();
    auto between = [](double v, double lo, double hi) { return v > lo && v < hi; };
    if (!picture)
        return between(m.x() + kMonster / 2, l, r) && between(m.y() + kMonster / 2, t, b);
    // Picture prompt: a point 240 in from either side and a point 120 in from top or bottom must
    // both fall strictly inside. Any of the four inset corners therefore counts.
    const bool across = between(m.x() + 240, l, r) || between(m.x() + kMonster - 240, l, r);
    const bool down = between(m.y() + 120, t, b) || between(m.y() + kMonster - 120, t, b);
    return across && down;
}

QPointF MazeGame::stepped(QPointF at, Dir dir)
{
    // Every direction moves by the fixed kStep of 120; None returns the point unchanged.
    switch (dir) {
    case Left: return at + QPointF(-kStep, 0);
    case Right: return at + QPointF(kStep, 0);
    case Up: return at + QPointF(0, -kStep);
    case Down: return at + QPointF(0, kStep);
    case None: break;
    }
    return at;
}
