#pragma once
// The random order that screens lay their items out in: every item drawn a free place.
#include <vector>

namespace places {

// A random order of n items by rejection, in draw order: item w (0-based) takes a place
// base + Int(Rnd * n), drawn again until free. Returns each item's place.
std::vector<int> drawPlaces(int n, int base = 1);

} // namespace places
