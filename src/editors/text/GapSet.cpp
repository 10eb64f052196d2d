/*
 * Keeps the gaps as a vector sorted by word number and exposes them 1-based. The module arrays are
 * read and written from index 1, gap i at index i. fromModule and toModule convert to and from
 * GapCount, GapWords and GapPositions. add, remove, revalidate and dropPunctuation keep both the
 * order and the kMaxGaps limit.
 */
#include "editors/text/GapSet.h"

#include "shell/RORozoModule.h"

bool GapSet::isPunctuation(const QString& word)
{
    return word.size() == 1 && QStringLiteral(".,-:;?!/").contains(word[0]);
}

GapSet GapSet::fromModule(const RORozoModule_t& m)
{
    GapSet set;
    // GapCount is clamped, so a negative count reads no gaps and an oversized one reads kMaxGaps.
    const int n = qBound(0, m.GapCount, kMaxGaps);
    for (int i = 1; i <= n; ++i)
        set.gaps_.push_back({m.GapWords[size_t(i)], m.GapPositions[size_t(i)]});
    return set;
}

void GapSet::toModule(RORozoModule_t& m) const
{
    m.GapCount = count();
    for (int i = 1; i <= kMaxGaps; ++i) {
        const bool used = i <= count();
        m.GapWords[size_t(i)] = used ? at(i).word : QString();
        m.GapPositions[size_t(i)] = used ? at(i).position : 0;
    }
}

int GapSet::indexOf(int position) const
{
    for (int i = 1; i <= count(); ++i)
        if (at(i).position == position)
            return i;
    return 0;
}

int GapSet::add(int position, const QString& word)
{
    if (count() >= kMaxGaps || indexOf(position) != 0)
        return 0;
    // The new gap goes before the first one with a higher word number. With gaps on 3 and 8,
    // adding 5 inserts between them and returns 2.
    auto it = gaps_.begin();
    while (it != gaps_.end() && it->position < position)
        ++it;
    it = gaps_.insert(it, {word, position});
    return int(it - gaps_.begin()) + 1;
}

int GapSet::remove(int index)
{
    if (index < 1 || index > count())
        return 0;
    gaps_.erase(gaps_.begin() + (index - 1));
    // With three gaps, removing gap 3 returns 2, and removing the only gap returns 0.
    return qMin(index, count());
}

void GapSet::revalidate(const QStringList& words)
{
    std::vector<Gap> kept;
    for (const Gap& g : gaps_) {
        if (g.position < 1 || g.position > words.size())
            continue;
        // Only strictly rising word numbers are kept, so duplicates and out-of-order entries are
        // dropped.
        if (!kept.empty() && g.position <= kept.back().position)
            continue;
        kept.push_back({words[g.position - 1], g.position});
    }
    gaps_ = std::move(kept);
}

int GapSet::dropPunctuation()
{
    int current = -1;
    int i = 1;
    // After a removal the next gap has moved into place i, so the same place is looked at again.
    while (i <= count()) {
        if (isPunctuation(at(i).word))
            current = remove(i);
        else
            ++i;
    }
    return current;
}
