/*
 * Turns one side of a box into sample points and asks a colour probe whether those points show
 * given colours. The life-lost flash counts its own ticks and picks each tick's colour at random.
 */
#include "activities/ColourProbe.h"

#include "runtime/Numbers.h"
#include "runtime/Services.h"

#include <algorithm>

using namespace rt;

std::vector<QPointF> sidePoints(Side side, double left, double top, double width, double height, double reach,
                                double step, double last)
{
    std::vector<QPointF> points;
    // The points start at step rather than at 0, and stop once k passes last. With step 120 and
    // last 600 this gives five points, at 120, 240, 360, 480 and 600. Step must be positive, since
    // k only grows by it.
    for (double k = step; k <= last; k += step) {
        switch (side) {
        case Side::Left: points.emplace_back(left - reach, top + k); break;
        case Side::Right: points.emplace_back(left + width + reach, top + k); break;
        case Side::Up: points.emplace_back(left + k, top - reach); break;
        case Side::Down: points.emplace_back(left + k, top + height + reach); break;
        }
    }
    return points;
}

bool showsOnly(const ColourProbe& probe, const std::vector<QPointF>& points, std::initializer_list<OleColor> allowed)
{
    // An empty list of points gives true.
    return std::all_of(points.begin(), points.end(), [&](const QPointF& p) {
        return std::find(allowed.begin(), allowed.end(), probe(p.x(), p.y())) != allowed.end();
    });
}

bool showsAny(const ColourProbe& probe, const std::vector<QPointF>& points, OleColor colour)
{
    // An empty list of points gives false.
    return std::any_of(points.begin(), points.end(), [&](const QPointF& p) { return probe(p.x(), p.y()) == colour; });
}

std::optional<OleColor> LivesFlash::tick()
{
    // The call after the 30th colour resets the count and reports the end, so a later flash starts
    // again from zero.
    if (ticks_ >= kTicks) {
        ticks_ = 0;
        return std::nullopt;
    }
    ++ticks_;
    return kColours[RandomBelow(5)];
}
