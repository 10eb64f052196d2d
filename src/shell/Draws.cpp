/*
 * Counts the distinct texts in a list, and draws a step's alternatives. The right item gets a
 * random slot. Each other slot takes pool items that are not yet flagged until one comes whose
 * text matches nothing already shown. Every item drawn is flagged, so it is never drawn again.
 */
#include "shell/Draws.h"

#include "runtime/Services.h"
#include "shell/Places.h"

#include <QSet>

#include <algorithm>

namespace draws {

int differentTexts(const QStringList& texts)
{
    QSet<QString> seen;
    for (const QString& t : texts)
        seen.insert(t);
    return int(seen.size());
}

std::optional<Alternatives> alternatives(const QStringList& pool, int right, int n)
{
    const int size = int(pool.size());
    // A pool with fewer distinct texts than slots could never fill every slot, so this fails
    // before any drawing starts.
    if (n < 1 || right < 0 || right >= size || differentTexts(pool) < n)
        return std::nullopt;

    Alternatives a;
    a.items.assign(n, -1);
    a.rightSlot = rt::RandomBelow(n);
    a.items[a.rightSlot] = right;

    std::vector<bool> flagged(size);
    QSet<QString> shown{pool[right]};
    for (int s = 0; s < n; ++s) {
        if (s == a.rightSlot)
            continue;
        for (;;) {
            const int j = places::drawFree(size, [&flagged](int k) { return bool(flagged[k]); });
            // No unflagged item is left, so the remaining slots cannot be filled.
            if (j < 0)
                return std::nullopt;
            flagged[j] = true;
            if (shown.contains(pool[j]))
                continue;
            shown.insert(pool[j]);
            a.items[s] = j;
            break;
        }
    }
    return a;
}

} // namespace draws
