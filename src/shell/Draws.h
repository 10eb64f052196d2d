#pragma once
// Drawing a step's alternatives (one right item and others whose texts differ from it and from
// each other) and counting the different texts of a list.
#include <QStringList>

#include <optional>
#include <vector>

namespace draws {

// How many different texts the list holds, compared exactly (case counts).
int differentTexts(const QStringList& texts);

// One step's alternatives: the item (index into the pool) shown in each slot, and the slot of
// the right one.
struct Alternatives {
    std::vector<int> items;
    int rightSlot = -1;
};

// n alternatives for pool[right]: the right slot is drawn first (Int(Rnd * n)), then the other
// slots are filled in slot order, each by drawing items Int(Rnd * pool size) until one comes
// whose text differs from the right item's and from every slot filled so far. Every item
// drawn is flagged and never drawn again in this step. None when the pool holds fewer than n
// different texts (or right is out of range, or n is below 1).
std::optional<Alternatives> alternatives(const QStringList& pool, int right, int n);

} // namespace draws
