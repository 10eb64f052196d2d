#pragma once
// The random order that screens lay their items out in: every item drawn a free place.
#include <QStringList>

#include <vector>

#include <functional>

namespace places {

// `count` different numbers from 0 to range - 1 in the order drawn: each Int(Rnd * range),
// drawn again until not drawn before. The one rejection draw every random order of the
// screens is made by, so that a seeded draw gives the same order on each of them.
std::vector<int> drawDistinct(int count, int range);

// One number from 0 to n - 1 that is not `taken`, drawn Int(Rnd * n) again until one comes;
// -1 when n is below 1 or every number is taken.
int drawFree(int n, const std::function<bool(int)>& taken);

// The inverse of an order drawn by drawPlaces(n, 0): which item stands at each place.
std::vector<int> itemsAt(const std::vector<int>& places);

// A random order of n items by rejection, in draw order: item w (0-based) takes a place
// base + Int(Rnd * n), drawn again until free. Returns each item's place.
std::vector<int> drawPlaces(int n, int base = 1);

// The places of a jumble of `words` (0-based), drawn as drawPlaces(n, 0) and drawn again
// while the jumble would read exactly as the words stand, unless every word is the same
// and no order can differ.
std::vector<int> drawJumble(const QStringList& words);

} // namespace places
