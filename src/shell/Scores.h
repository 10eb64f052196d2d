#pragma once
// The score a pupil reads: the whole percentage of right answers among attempts.
#include <cmath>
#include <cstdint>

namespace scores {

// floor(100 x right / attempts) in integers, so 29 right in 50 reads 58; 0 when nothing was
// attempted. Counts are never negative here; a negative count reads as 0.
inline int percentRight(std::int64_t right, std::int64_t attempts)
{
    if (attempts <= 0 || right <= 0)
        return 0;
    return static_cast<int>((100 * right) / attempts);
}

// The percentage rounded to the nearest whole number, halves to the even one (Gap Fill's
// score: 7 right in 8 reads 88); 0 when nothing was attempted.
inline int percentRounded(std::int64_t right, std::int64_t attempts)
{
    if (attempts <= 0)
        return 0;
    return static_cast<int>(std::nearbyint(100.0 * double(right) / double(attempts)));
}

} // namespace scores
