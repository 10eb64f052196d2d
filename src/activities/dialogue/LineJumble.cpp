/*
 * Deals the dialogue's lines into a jumbled order and checks rows against it. answers_ keeps
 * dialogue order; shown_ holds the rows as they stand.
 */
#include "activities/dialogue/LineJumble.h"

#include "activities/reconstruction/WordRows.h"
#include "shell/Places.h"

void LineJumble::deal(const QStringList& lines)
{
    answers_ = lines;
    const int n = int(lines.size());
    const int countA = (n + 1) / 2;
    // Draw order: speaker A's lines (even positions), then speaker B's.
    std::vector<int> drawOrder;
    for (int p = 0; p < n; p += 2)
        drawOrder.push_back(p);
    for (int p = 1; p < n; p += 2)
        drawOrder.push_back(p);
    const std::vector<int> drawn = places::drawPlaces(n, 0);
    QStringList pool(n);
    for (int i = 0; i < n; ++i)
        pool[drawn[i]] = lines[drawOrder[i]];
    shown_.clear();
    for (int p = 0; p < n; ++p)
        shown_ << pool[p % 2 == 0 ? p / 2 : countA + p / 2];
}

bool LineJumble::drop(int s, int t)
{
    if (s < 0 || t < 0 || s >= count() || t >= count())
        return false;
    return WordRows::moveBefore(shown_, s + 1, t + 1);
}

std::vector<int> LineJumble::rightRows() const
{
    std::vector<int> right;
    for (int p = 0; p < count(); ++p)
        if (shown_[p] == answers_[p])
            right.push_back(p);
    return right;
}
