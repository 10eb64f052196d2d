#pragma once
// The pool table's physics without a window: the aim ball's drag, the shot, each tick of the
// white and the red ball (contact search by colour, cushions, pockets, stopping), the drop
// animations and the time-out, reported to the screen that owns the table.
#include "activities/ColourProbe.h"

#include <array>
#include <cstdint>
#include <functional>

class PoolTable {
public:
    enum class Ball { White, Red };

    // The table's geometry, in twips of the window.
    static constexpr double kBall = 495, kHalf = 247.5;
    static constexpr double kClothLeft = 840, kClothTop = 1080, kClothRight = 10095, kClothBottom = 6135;
    static constexpr double kMaxLeft = 9600, kMaxTop = 5640;
    static constexpr double kRespotTop = 3240;
    // The pocket circles Shape3(0..5), by slot.
    static constexpr std::array<std::array<double, 2>, 6> kPockets{
        {{600, 5640}, {600, 840}, {9600, 840}, {9600, 5640}, {5100, 5640}, {5100, 840}}};
    static constexpr double kPocketSize = 735;
    // Where the balls stand on a new table.
    static constexpr double kWhiteLeft = 8280, kRedLeft = 5220, kAimLeft = 2400, kStartTop = 3240;
    static constexpr int kRedInterval = 40, kDropInterval = 50;

    // What the table tells its owner.
    struct Reports {
        std::function<void(Ball)> stopped;            // a ball came to rest without a pot
        std::function<void(int slot)> redPotted;      // the red ball fell into the pocket of `slot`
        std::function<void()> whiteDropEnded;         // the white ball's drop animation ended
    };

    // One of the two balls as the window's rules keep it.
    struct BallState {
        float left = 0, top = 0;
        int32_t speedX = 0, speedY = 0;
        int32_t centreX = 0, centreY = 0;
        int16_t tick = 1;
        bool rolling = false;   // its tick timer runs
        bool visible = true;
    };
    // A drop ball shrinking in its pocket.
    struct Drop {
        int16_t frame = 0;
        int16_t pocket = 0;
        bool running = false;   // its animation timer runs
        bool visible = false;
        double left = 0, top = 0, size = kBall;
    };

    // `probe` gives the colour the window shows at a point; `random` a number in [0, 1).
    PoolTable(ColourProbe probe, std::function<double()> random, Reports reports);

    // ---- State --------------------------------------------------------------------------
    int16_t strength = 14;
    BallState white, red;
    float aimLeft = kAimLeft, aimTop = kStartTop;
    bool aimDragging = false;
    int whiteInterval = 40;   // the white ball's tick interval, set by the last shot
    Drop whiteDrop{.left = 5400, .top = 6840}, redDrop{.left = 4680, .top = 6840};

    // ---- Aim ball -----------------------------------------------------------------------
    void aimPress() { aimDragging = true; }
    void aimRelease() { aimDragging = false; }
    // A move of the pointer at (x, y) relative to the aim ball's corner: while dragging, the aim
    // ball's centre goes under the pointer when its box then lies strictly inside the cloth.
    void aimMove(double x, double y);

    // The shot from the white ball towards the aim ball. Returns false (nothing happens) when
    // the aim ball stands exactly on the white ball.
    bool shoot();

    // One tick of a ball's timer.
    void tick(Ball ball);
    // One frame of a drop animation.
    void dropFrame(Ball ball);
    // The time ran out: both balls stay where they are and count from 1 again.
    void timeOut();

    // The step divisor for a ball at tick count t.
    double divisor(int t) const;
    // The tick count at which a rolling ball stops.
    int stopTick() const;
    // The white ball's tick interval for the present strength.
    int shotInterval() const;
    // The slot of the pocket whose box holds a ball at (left, top), or -1.
    static int pocketAt(double left, double top);
    // (x, y) scaled to length v; a vector of length 0 gives (0, 0).
    static std::array<int32_t, 2> scaled(double x, double y, double v);

private:
    using Arc = std::array<std::array<double, 2>, 11>;
    BallState& self(Ball b) { return b == Ball::White ? white : red; }
    BallState& other(Ball b) { return b == Ball::White ? red : white; }
    bool matches(Ball mover, double x, double y) const;
    void leadingArcs(int dx, int dy, int nx, int ny, double& px, double& py, Arc& a, Arc& b) const;
    // The contact fraction of a step, or 0 when the ball meets nothing.
    double contactFraction(Ball mover, int dx, int dy, const Arc& a, const Arc& b) const;
    void contact(Ball mover, double f, int dx, int dy, double px, double py, int cx, int cy);
    void moveWithCushions(BallState& s, double d);
    void pot(Ball ball, int slot);

    ColourProbe probe_;
    std::function<double()> random_;
    Reports reports_;
};
