#include "shell/Places.h"

#include "runtime/Services.h"

#include <algorithm>

namespace places {

std::vector<int> drawPlaces(int n, int base)
{
    std::vector<int> places(std::max(n, 0));
    std::vector<bool> taken(places.size());
    for (int w = 0; w < n; ++w) {
        int p;
        do {
            p = rt::RandomBelow(n);
        } while (taken[p]);
        taken[p] = true;
        places[w] = p + base;
    }
    return places;
}

std::vector<int> drawJumble(const QStringList& words)
{
    const int n = int(words.size());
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
