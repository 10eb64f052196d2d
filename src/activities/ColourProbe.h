#pragma once
// How a game's rules read the window without holding it: a probe that gives the colour shown
// at a point, the points along a side of a box, and the flash after a lost life.
#include "runtime/Types.h"

#include <QPointF>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

// The colour the window shows at a point (twips); a screen passes its Point.
using ColourProbe = std::function<rt::OleColor(double x, double y)>;

enum class Side { Left, Right, Up, Down };

// The points `reach` twips beyond one side of a box, at every `step` twips along that side
// from `step` up to `last` (both measured from the box's left or top).
std::vector<QPointF> sidePoints(Side side, double left, double top, double width, double height, double reach,
                                double step, double last);
// True when every point shows one of the allowed colours.
bool showsOnly(const ColourProbe& probe, const std::vector<QPointF>& points, std::initializer_list<rt::OleColor> allowed);
// True when some point shows the colour.
bool showsAny(const ColourProbe& probe, const std::vector<QPointF>& points, rt::OleColor colour);

// The flash after a lost life: 30 ticks, each of a colour drawn at random from red, yellow,
// orange, dark red and white; the tick after them ends it and starts the count again.
class LivesFlash {
public:
    static constexpr int kTicks = 30;
    static constexpr std::array<rt::OleColor, 5> kColours{0x0000FF, 0x00FFFF, 0x0080FF, 0x000080, 0xFFFFFF};
    // The colour of this tick, or none when the flash is over.
    std::optional<rt::OleColor> tick();
    int ticks() const { return ticks_; }

private:
    int ticks_ = 0;
};
