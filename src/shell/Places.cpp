/*
 * Draws random orders by rejection. drawPlaces and drawJumble build on drawDistinct, which asks
 * drawFree for one number at a time and marks each number drawn as taken, so the next draw passes
 * it over. itemsAt inverts a drawn order.
 */
#include "shell/Places.h"

#include "runtime/Services.h"

#include <algorithm>

namespace places {

std::vector<int> drawDistinct(int count, int range)
{
    // The count is held within 0..range so that each draw still finds a free number. For example,
    // count 5 with range 3 draws three numbers, and a negative range draws none.
    count = std::clamp(count, 0, std::max(range, 0));
    std::vector<int> drawn;
    drawn.reserve(count);
    std::vector<bool> taken(std::max(range, 0));
    for (int k = 0; k < count; ++k) {
        const int p = drawFree(range, [&taken](int i) { return bool(taken[i]); });
        taken[p] = true;
        drawn.push_back(p);
    }
    return drawn;
}

int drawFree(int n, const std::function<bool(int)>& taken)
{
    bool anyFree = false;
    // This check comes first so that the rejection loop below ends. If every number were taken,
    // that loop would never find one.
    for (int i = 0; i < n && !anyFree; ++i)
        anyFree = !taken(i);
    if (!anyFree)
        return -1;
    int p;
    do {
        p = rt::RandomBelow(n);
    } while (taken(p));
    return p;
}

std::vector<int> itemsAt(const std::vector<int>& places)
{
    // -1 marks a place no item stands at. A place outside 0..size-1 is skipped.
    std::vector<int> items(places.size(), -1);
    for (int k = 0; k < int(places.size()); ++k)
        if (places[k] >= 0 && places[k] < int(items.size()))
            items[places[k]] = k;
    return items;
}

std::vector<int> drawPlaces(int n, int base)
{
    std::vector<int> places = drawDistinct(n, n);
    for (int& p : places)
        p += base;
    return places;
}

std::vector<int> drawJumble(const QStringList& words)
{
    const int n = int(words.size());
    // When every word is the same, every order reads as the words do and the redraw could never
    // end. In that case the first order drawn is kept.
    const bool canDiffer = std::any_of(words.begin(), words.end(), [&](const QString& w) { return w != words.front(); });
    for (;;) {
        std::vector<int> places = drawPlaces(n, 0);
        if (!canDiffer)
            return places;
        // Word w shows at places[w]: the jumble reads as the words when every word shown
        // equals the one it stands in place of.
        for (int w = 0; w < n; ++w)
            if (words[places[w]] != words[w])
                return places;
    }
}

} // namespace places
