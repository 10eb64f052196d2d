/*
 * Cuts each dialogue line into two halves and tracks where each dealt second half lies. deal cuts
 * the lines and draws which line each slot shows. dropOnRow and sendHome move a slot's half. check
 * compares each laid pair's text.
 */
#include "activities/dialogue/HalfLines.h"

#include "activities/ActivityScreen.h"
#include "runtime/Services.h"
#include "shell/Places.h"

#include <algorithm>

int HalfLines::drawSplit(int words) { return words >= 3 ? rt::RandomBelow(words - 1) + 1 : 1; }

bool HalfLines::deal(const QStringList& lines)
{
    *this = HalfLines();
    std::vector<QStringList> words;
    for (const QString& line : lines) {
        words.push_back(activitykit::splitWords(line));
        if (words.back().size() > kMaxWords)
            return false;
    }
    for (const QStringList& w : words) {
        const int n = int(w.size());
        // Both halves hold a word at least; every boundary is as likely.
        const int split = drawSplit(n);
        QString first, second;
        for (int i = 0; i < n; ++i)
            (i < split ? first : second) += w[i] + QStringLiteral("  ");
        first_ << first;
        second_ << second;
    }
    const int n = count();
    slotLine_ = places::itemsAt(places::drawPlaces(n, 0));
    beside_.assign(n, kHome);
    fixed_.assign(n, false);
    for (int s = 0; s < n; ++s)
        if (second_[slotLine_[s]].isEmpty())
            beside_[s] = slotLine_[s];
    return true;
}

bool HalfLines::occupied(int row) const { return std::find(beside_.begin(), beside_.end(), row) != beside_.end(); }

bool HalfLines::dropOnRow(int slot, int row)
{
    if (row < 0 || row >= count() || occupied(row) || fixed_.at(slot))
        return false;
    beside_.at(slot) = row;
    return true;
}

int HalfLines::check()
{
    int right = 0;
    for (int s = 0; s < count(); ++s) {
        const int row = beside_[s];
        if (row == kHome)
            continue;
        // Whole texts are compared, so a half from another line that reads the same counts as
        // right.
        if (first_[row] + second_[slotLine_[s]] == first_[row] + second_[row]) {
            fixed_[s] = true;
            ++right;
        } else {
            beside_[s] = kHome;
        }
    }
    return right;
}
