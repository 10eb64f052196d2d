#pragma once
// How far apart two colours stand to the eye: their relative luminance, and the ratio of the two
// from 1 (the same) to 21 (black on white), of which ordinary text needs 4.5.
#include <QColor>

#include <algorithm>
#include <cmath>

namespace rt {

inline double relativeLuminance(const QColor& c)
{
    auto channel = [](int v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

inline double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace rt
