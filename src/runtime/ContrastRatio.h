#pragma once
// How far apart two colours stand to the eye: their relative luminance, and the ratio of the two
// from 1 (the same) to 21 (black on white), of which ordinary text needs 4.5.
#include <QColor>

#include <algorithm>
#include <cmath>

namespace rt {

// The light one channel value (0 to 255) gives, from 0 to 1.
inline double linearChannel(int v)
{
    const double x = v / 255.0;
    return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
}

inline double relativeLuminance(const QColor& c)
{
    return 0.2126 * linearChannel(c.red()) + 0.7152 * linearChannel(c.green()) + 0.0722 * linearChannel(c.blue());
}

// The ratio of two relative luminances.
inline double luminanceRatio(double la, double lb) { return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05); }

inline double contrastRatio(const QColor& a, const QColor& b)
{
    return luminanceRatio(relativeLuminance(a), relativeLuminance(b));
}

} // namespace rt
