/*
 * Holds the one shared exercise state, and resets it by assigning a fresh default.
 */
#include "shell/RORozoModule.h"

#include <algorithm>

RORozoModule_t RORozoModule;

int RORozoModule_t::itemCount() const { return std::clamp(ItemCount.toInt(), 0, kMaxMatchItems); }

void ResetRORozoModule() { RORozoModule = RORozoModule_t{}; }

static int leadingFilled(const RORozoModule_t::Fixed<QString, 16>& entries)
{
    int count = 0;
    // Counts up to the first empty entry only. With entries 0 and 1 filled and 2 empty, the count
    // is 2 whatever follows.
    while (count < kMaxMatchItems && !entries[count].isEmpty())
        ++count;
    return count;
}

int PicSoundItemCount()
{
    return qMin(leadingFilled(RORozoModule.PSPicturePaths), leadingFilled(RORozoModule.PSSoundPaths));
}
