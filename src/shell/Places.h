#pragma once
// The random order that screens lay their items out in: every item drawn a free place.
#include <QStringList>

#include <vector>

namespace places {

// A random order of n items by rejection, in draw order: item w (0-based) takes a place
// base + Int(Rnd * n), drawn again until free. Returns each item's place.
std::vector<int> drawPlaces(int n, int base = 1);

// The places of a jumble of `words` (0-based), drawn as drawPlaces(n, 0) and drawn again
// while the jumble would read exactly as the words stand, unless every word is the same
// and no order can differ.
std::vector<int> drawJumble(const QStringList& words);

} // namespace places
