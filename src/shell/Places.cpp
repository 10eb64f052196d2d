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
            p = std::clamp(int(rt::Rnd() * n), 0, n - 1);
        } while (taken[p]);
        taken[p] = true;
        places[w] = p + base;
    }
    return places;
}

} // namespace places
