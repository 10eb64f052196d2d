/*
 * Runs the pool table's physics in window twips. shoot() gives the white ball a speed of 10000
 * towards the aim ball. Each tick() of a rolling ball divides its speed by a divisor that grows
 * with the tick count, then searches two arcs ahead of the ball for the other ball's colour
 * through the probe. On contact it stops the ball there and sends the other ball off; otherwise it
 * moves the ball with cushion rebounds, pots it when it enters a pocket box, and stops it at
 * stopTick(). A pot hides the ball, respots it and starts a drop that dropFrame() plays, and the
 * owner hears of stops, red pots and the white drop's end through the Reports callbacks.
 */
#include "activities/pool_type/PoolTable.h"

#include "runtime/Numbers.h"

#include <algorithm>
#include <cmath>
#include <utility>

using rt::roundHalfEven;

namespace {

// These are the colours matches() looks for: a moving white ball meets whatever the probe reads as
// pure red, and a moving red ball whatever reads as pure white.
constexpr rt::OleColor kPureRed = rt::RGB(255, 0, 0);
constexpr rt::OleColor kPureWhite = rt::RGB(255, 255, 255);
// The square of the leading circle's radius.
constexpr double kLead = 248, kLeadSquared = 61504;

// Ties go to the even integer: 17.5 gives 18 and 18.5 gives 18.
int nearest(double x) { return roundHalfEven(x); }

} // namespace

PoolTable::PoolTable(ColourProbe probe, std::function<double()> random, Reports reports)
    : probe_(std::move(probe)), random_(std::move(random)), reports_(std::move(reports))
{
    // Only the two balls are placed here; the aim ball, strength and drops start from their member
    // initialisers.
    white.left = float(kWhiteLeft);
    white.top = float(kStartTop);
    red.left = float(kRedLeft);
    red.top = float(kStartTop);
}

double PoolTable::divisor(int t) const
{
    // With the starting strength 14 this is 51 + t²/10: 51.1 at tick 1, so a speed of 10000 moves
    // about 196 twips, and 91 at tick 20, about 110 twips; a larger strength lowers the divisor
    // and lengthens each step.
    const int s = strength;
    return 100.0 - (s * s) / 4.0 + (t * t) / 10.0;
}

// Strength 14 gives 110: the white ball stops on the tick that reaches it, the red one a tick
// later.
int PoolTable::stopTick() const { return 6 * strength + 26; }

// Strength 14 gives 19; strength 15 gives 17.5, which rounds to 18.
int PoolTable::shotInterval() const { return nearest(40 - 1.5 * strength); }

std::array<int32_t, 2> PoolTable::scaled(double x, double y, double v)
{
    // The length is rounded before dividing, so the result is only near v: (3, 4, 10000) gives
    // length 5 and (6000, 8000), while (0.3, 0.2) rounds to length 0 and gives (0, 0).
    const int length = nearest(std::sqrt(x * x + y * y));
    if (length == 0)
        return {0, 0};
    const double factor = v / length;
    return {nearest(x * factor), nearest(y * factor)};
}

int PoolTable::pocketAt(double left, double top)
{
    // Corner boxes are tested first, then the middle ones; slot 5 is the top middle and slot 4 the
    // bottom middle, as in kPockets. A ball at (700, 5500) is in slot 0.
    if (left < 1000 && top > 5360)
        return 0;
    if (left < 1000 && top < 1400)
        return 1;
    if (left > 9360 && top < 1400)
        return 2;
    if (left > 9360 && top > 5360)
        return 3;
    if (left > 4860 && left < 5600 && top < 1400)
        return 5;
    if (left > 4860 && left < 5600 && top > 5360)
        return 4;
    return -1;
}

// ---- Aim and shot ------------------------------------------------------------------------

void PoolTable::aimMove(double x, double y)
{
    if (!aimDragging)
        return;
    // x and y are measured from the aim ball's corner, so subtracting kHalf puts its centre under
    // the pointer; a move that would leave the cloth is dropped, not clamped, and the aim ball
    // stays where it was.
    const double left = aimLeft + x - kHalf, top = aimTop + y - kHalf;
    if (left > kClothLeft && left + kBall < kClothRight && top > kClothTop && top + kBall < kClothBottom) {
        aimLeft = float(left);
        aimTop = float(top);
    }
}

bool PoolTable::shoot()
{
    // The direction runs corner to corner, the same as centre to centre for two balls of one size.
    const int dirX = nearest(double(aimLeft) - white.left), dirY = nearest(double(aimTop) - white.top);
    if (dirX == 0 && dirY == 0)
        return false;
    const auto speed = scaled(dirX, dirY, 10000);
    white.speedX = speed[0];
    white.speedY = speed[1];
    whiteInterval = shotInterval();
    white.rolling = true;
    // The count restarts at 1 so the divisor starts at its smallest, and the centre is stored
    // because tick() reads the white ball's centre rather than recomputing it.
    white.tick = 1;
    white.centreX = nearest(white.left + kHalf);
    white.centreY = nearest(white.top + kHalf);
    return true;
}

// ---- A tick ------------------------------------------------------------------------------

void PoolTable::tick(Ball ball)
{
    BallState& s = self(ball);
    const double d = divisor(s.tick);
    // The red ball's centre is recomputed from its corner; the white ball uses the centre stored
    // by shoot() or its last tick.
    if (ball == Ball::Red) {
        s.centreX = nearest(s.left + kHalf);
        s.centreY = nearest(s.top + kHalf);
    }
    const int cx = s.centreX, cy = s.centreY;
    // (nx, ny) is where the centre would stand after the full step, before any cushion.
    const int nx = nearest(s.left + s.speedX / d + kHalf), ny = nearest(s.top + s.speedY / d + kHalf);
    int dx = nx - cx, dy = ny - cy;
    // A zero component of the white ball's step becomes 1, so the white ball always has a
    // direction and always searches for contact.
    if (ball == Ball::White) {
        dx = dx == 0 ? 1 : dx;
        dy = dy == 0 ? 1 : dy;
    }

    // A step of no length has no direction to search along.
    if (dx != 0 || dy != 0) {
        double px = 0, py = 0;
        Arc a{}, b{};
        leadingArcs(dx, dy, nx, ny, px, py, a, b);
        // On contact the tick ends there: no cushion, pocket or stop test runs.
        if (const double f = contactFraction(ball, dx, dy, a, b); f > 0) {
            contact(ball, f, dx, dy, px, py, cx, cy);
            return;
        }
    }

    moveWithCushions(s, d);
    if (const int slot = pocketAt(s.left, s.top); slot >= 0) {
        pot(ball, slot);
        return;
    }

    // With strength 14 the white ball stops at tick 110 and the red at 111; the white ball's stop
    // also shows the red ball.
    const bool stops = ball == Ball::White ? s.tick >= stopTick() : s.tick > stopTick();
    if (stops) {
        s.rolling = false;
        s.tick = 1;
        if (ball == Ball::White)
            red.visible = true;
    }
    s.tick = int16_t(s.tick + 1);
    s.centreX = nearest(s.left + kHalf);
    s.centreY = nearest(s.top + kHalf);
    // The report comes after the centre is stored, so the owner sees the settled position.
    if (stops && reports_.stopped)
        reports_.stopped(ball);
}

bool PoolTable::matches(Ball mover, double x, double y) const
{
    return probe_(x, y) == (mover == Ball::White ? kPureRed : kPureWhite);
}

void PoolTable::leadingArcs(int dx, int dy, int nx, int ny, double& px, double& py, Arc& a, Arc& b) const
{
    // The rounded length is never below the larger of |dx| and |dy|, and never 0 for a step with
    // length, so p has length about kLead.
    const int length = nearest(std::sqrt(double(dx) * dx + double(dy) * dy));
    px = kLead * dx / length;
    py = kLead * dy / length;
    // Each arc spans |px| + |py| in s, so a tenth of that as the step gives 11 points, k = 0 to
    // 10.
    const double step = (std::fabs(px) + std::fabs(py)) / 10;
    // r(s) is the other coordinate on the circle of radius kLead round (nx, ny); the -1 leaves it
    // at 1, not 0, at s = ±248.
    auto r = [](double s) { return std::sqrt(std::max(0.0, kLeadSquared - (s * s - 1))); };
    // The points of one arc from `from` to `to`; a point that rounding carries past the end
    // stays at (0, 0), outside the table.
    auto fill = [&](Arc& arc, double from, double to, auto point) {
        double s = from;
        for (int k = 0; k < 11 && s <= to; ++k, s += step) {
            const auto [x, y] = point(s);
            arc[k] = {double(nearest(x)), double(nearest(y))};
        }
    };
    using P = std::pair<double, double>;
    // Each branch covers the side of the circle that faces the step. Moving straight left (dx =
    // -100, dy = 0) gives p = (-248, 0) and step 24.8: arc a runs from (nx - 248, ny - 1) to (nx,
    // ny - 248), arc b from (nx - 248, ny) to (nx - 1, ny + 248).
    if (px <= 0 && py <= 0) {
        fill(a, px, -py, [&](double s) { return P{nx + s, ny - r(s)}; });
        fill(b, py, -px, [&](double s) { return P{nx - r(s), ny + s}; });
    } else if (px >= 0 && py >= 0) {
        fill(a, -px, py, [&](double s) { return P{nx - s, ny + r(s)}; });
        fill(b, -py, px, [&](double s) { return P{nx + r(s), ny - s}; });
    } else if (px <= 0 && py >= 0) {
        fill(a, -py, -px, [&](double s) { return P{nx - r(s), ny - s}; });
        fill(b, px, py, [&](double s) { return P{nx + s, ny + r(s)}; });
    } else {
        fill(a, py, px, [&](double s) { return P{nx + r(s), ny + s}; });
        fill(b, -px, -py, [&](double s) { return P{nx - s, ny - r(s)}; });
    }
}

double PoolTable::contactFraction(Ball mover, int dx, int dy, const Arc& a, const Arc& b) const
{
    // The arc's points with the ball at fraction `f` of its step.
    auto anyAt = [&](const Arc& arc, double f) {
        // Arc points are taken at the full step; p - d + d·f moves them back to fraction f of it.
        return std::any_of(arc.begin(), arc.end(), [&](const auto& p) {
            return matches(mover, p[0] - dx + dx * f, p[1] - dy + dy * f);
        });
    };
    // Backing off: every point of the arc is read at each fraction, and the first fraction at
    // which none of them matches is the contact.
    auto backOff = [&](const Arc& arc) {
        // Going down from 0.99, this returns the largest fraction at which the whole arc is clear:
        // if it first clears at 0.60, the ball moves 60% of its step. If nothing clears, 0.01
        // still moves it a hundredth.
        for (int i = 99; i >= 1; --i) {
            int clear = 0;
            for (const auto& p : arc)
                clear += !matches(mover, p[0] - dx + dx * (i / 100.0), p[1] - dy + dy * (i / 100.0));
            if (clear == int(arc.size()))
                return i / 100.0;
        }
        return 0.01;
    };
    // Points are tried a[k] then b[k], and the arc with the first hit is the one backed off along.
    for (int k = 0; k < 11; ++k) {
        if (matches(mover, a[k][0], a[k][1]))
            return backOff(a);
        if (matches(mover, b[k][0], b[k][1]))
            return backOff(b);
    }
    // With nothing at the full step, twentieths of the step are tried from the start, so a ball
    // the arcs pass over part way still counts as met; this fraction is returned without backing
    // off.
    for (int i = 1; i <= 20; ++i)
        if (anyAt(a, i / 20.0) || anyAt(b, i / 20.0))
            return i / 20.0;
    return 0;
}

void PoolTable::contact(Ball mover, double f, int dx, int dy, double px, double py, int cx, int cy)
{
    BallState& m = self(mover);
    BallState& o = other(mover);
    // The mover stands at fraction f from its old centre; no cushion test runs on this move.
    m.left = float((cx - kHalf) + dx * f);
    m.top = float((cy - kHalf) + dy * f);
    m.tick = int16_t(m.tick + 1);
    m.centreX = nearest(m.left + kHalf);
    m.centreY = nearest(m.top + kHalf);
    // The rebound is p less the corner-to-corner vector to the other ball, at speed 3000. If white
    // moves right into red 495 to its right, p = (248, 0) and back = (-247, 0), so white returns
    // at (-3000, 0) and red leaves at (10000, 0).
    const auto back = scaled(nearest(px - (double(o.left) - m.left)), nearest(py - (double(o.top) - m.top)), 3000);
    m.speedX = back[0];
    m.speedY = back[1];
    // A rolling white ball keeps its own run when the red ball meets it.
    if (mover == Ball::Red && white.rolling)
        return;
    // The struck ball takes the mover's tick count, so its divisor and stopping point carry on
    // from the mover's.
    const auto struck = scaled(nearest(double(o.left) - m.left), nearest(double(o.top) - m.top), 10000);
    o.speedX = struck[0];
    o.speedY = struck[1];
    o.tick = m.tick;
    o.rolling = true;
}

void PoolTable::moveWithCushions(BallState& s, double d)
{
    double sx = s.speedX / d, sy = s.speedY / d;
    // An axis without a step stays inside, so a ball rolls along the cushion it lies on.
    const bool insideX = sx == 0 || (s.left + sx > kClothLeft && s.left + sx + kBall < kClothRight);
    const bool insideY = sy == 0 || (s.top + sy > kClothTop && s.top + sy + kBall < kClothBottom);
    if (insideX && insideY) {
        s.left = float(s.left + sx);
        s.top = float(s.top + sy);
        return;
    }
    // The cushions in the order they are met: left, right, top, bottom. A ball that would
    // reach one stops against it, goes the same part of its step along the other axis, and
    // its speed on this axis turns back: away from the left and top cushions, reversed off
    // the right and bottom ones.
    struct Cushion {
        bool acrossX;   // the left or right cushion
        bool near;      // the left or top cushion
        double wall;    // where the ball's edge meets it
        double stop;    // where the ball's left or top stands then
    };
    // kMaxLeft and kMaxTop are the cloth's right and bottom less kBall, so a ball stopped there
    // touches that cushion.
    static constexpr Cushion kCushions[] = {
        {true, true, kClothLeft, kClothLeft},
        {true, false, kClothRight, kMaxLeft},
        {false, true, kClothTop, kClothTop},
        {false, false, kClothBottom, kMaxTop},
    };
    for (const Cushion& c : kCushions) {
        // These are read afresh on each pass, because a cushion met earlier in the loop has
        // already moved the ball and turned its speed.
        sx = s.speedX / d;
        sy = s.speedY / d;
        float& along = c.acrossX ? s.left : s.top;
        float& across = c.acrossX ? s.top : s.left;
        int32_t& speed = c.acrossX ? s.speedX : s.speedY;
        const double step = c.acrossX ? sx : sy, stepAcross = c.acrossX ? sy : sx;
        const bool meets = step != 0 && (c.near ? along + step <= c.wall : along + step + kBall >= c.wall);
        if (!meets)
            continue;
        // f is the part of the step that reaches the stop. At left 900 with a step of -120, 780
        // meets the left cushion at 840; f = |60 / -120| = 0.5, so the ball stands at 840, goes
        // half its vertical step and its horizontal speed turns positive.
        const double f = std::fabs((along - c.stop) / step);
        along = float(c.stop);
        across = float(across + stepAcross * f);
        speed = c.near ? std::abs(speed) : -speed;
    }
}

// ---- Pots, drops and the time-out ---------------------------------------------------------

void PoolTable::pot(Ball ball, int slot)
{
    // Any pot stops both balls.
    white.rolling = false;
    red.rolling = false;
    if (ball == Ball::White) {
        white.visible = false;
        white.tick = 1;
        // The white ball comes back 4000 right of the red ball, or 4000 left of it when that
        // passes kMaxLeft: red at 6000 puts it at 2000. No report is made until its drop ends.
        double left = double(red.left) + 4000;
        if (left > kMaxLeft)
            left -= 8000;
        white.left = float(left);
        white.top = float(kRespotTop);
        whiteDrop.pocket = int16_t(slot);
        whiteDrop.frame = 0;
        whiteDrop.running = true;
        return;
    }
    red.visible = false;
    red.tick = 1;
    // clamp keeps side at 0 or 1 and offset below 4000 even if random_ returns 1.
    const int side = std::clamp(int(random_() * 2), 0, 1);
    const int offset = std::clamp(int(random_() * 3000), 0, 2999) + 1000;
    double left = white.left;
    // The red ball lands 1000 to 3999 from the white ball on a random side, mirrored across it
    // when it would pass kMaxLeft or fall below 900: white at 8280, side 0 and offset 2000 give
    // 10280, then 6280.
    if (side == 0) {
        left += offset;
        if (left > kMaxLeft)
            left -= 2 * offset;
    } else {
        left -= offset;
        if (left < 900)
            left += 2 * offset;
    }
    red.left = float(left);
    red.top = float(kRespotTop);
    redDrop.pocket = int16_t(slot);
    redDrop.frame = 0;
    redDrop.running = true;
    white.tick = 1;
    red.tick = 1;
    if (reports_.redPotted)
        reports_.redPotted(slot);
}

void PoolTable::dropFrame(Ball ball)
{
    Drop& d = ball == Ball::White ? whiteDrop : redDrop;
    // Frames run 0, 10, …, 50, six in all. The size drops by twice the frame each time (495, 475,
    // 435, 375, 295, 195), and the corner moves in by the frame from the pocket's position plus
    // 120.
    if (d.frame == 0)
        d.size = kBall;
    d.size -= 2 * d.frame;
    d.left = kPockets[d.pocket][0] + 120 + d.frame;
    d.top = kPockets[d.pocket][1] + 120 + d.frame;
    d.visible = true;
    if (d.frame != 50) {
        d.frame = int16_t(d.frame + 10);
        return;
    }
    // At frame 50 the drop ends; its last size and place are computed but not shown.
    d.running = false;
    d.visible = false;
    if (ball == Ball::Red) {
        red.visible = true;
        return;
    }
    // The end of the white drop also stops both balls through timeOut() before the owner is told.
    white.visible = true;
    timeOut();
    red.visible = true;
    if (reports_.whiteDropEnded)
        reports_.whiteDropEnded();
}

void PoolTable::timeOut()
{
    white.rolling = false;
    red.rolling = false;
    white.tick = 1;
    red.tick = 1;
}
