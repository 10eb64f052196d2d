/*
 * Maps a board's launch code to its question window and item count, then draws questions.
 * drawAsked keeps a cycle in the flags so no item repeats before all were asked, and drawChoices
 * builds the alternatives around its pick.
 */
#include "activities/arcade/FootballQuestion.h"

#include "shell/Draws.h"
#include "shell/Places.h"
#include "shell/RORozoModule.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace football {

const char* questionWindow(int launchCode)
{
    switch (launchCode) {
    case 10: return "frmTackle";
    case 20: return "frmPicTackle";
    case 30: return "frmSoundTackle";
    case 40: return "frmPSTackle";
    default: return nullptr;
    }
}

int itemCount(int launchCode)
{
    if (!questionWindow(launchCode))
        return 0;
    return launchCode == 40 ? PicSoundItemCount() : RORozoModule.itemCount();
}

int drawAsked(int n, AskedFlags& flags, int& count)
{
    n = std::min(n, kMaxItems);
    if (n < 1)
        return -1;
    // Only the first n flags are checked, but fill clears the whole array on a new cycle.
    const bool allAsked = std::all_of(flags.begin(), flags.begin() + n, [](int f) { return f == -1; });
    if (count >= n || allAsked) {
        flags.fill(0);
        count = 0;
    }
    // Marked items count as taken, so the draw lands only on an item not yet asked.
    const int q = places::drawFree(n, [&flags](int i) { return flags[i] == -1; });
    flags[q] = -1;
    ++count;
    return q;
}

Choices drawChoices(int n, int q)
{
    n = std::min(n, kMaxItems);
    if (n < 1 || q < 0 || q >= n)
        return {};
    // The items by number, so that items with the same text are still different alternatives.
    QStringList pool;
    for (int i = 0; i < n; ++i)
        pool << QString::number(i);
    // With n = 5 all five items fill five slots. With n = 16, eleven come from the alternatives
    // draw and one more unplaced item is added below, so the right slot stays among the first
    // eleven.
    const int first = std::min(n, kSlots - 1);
    const auto drawn = draws::alternatives(pool, q, first);
    Choices c{drawn->items, drawn->rightSlot};
    if (n >= kSlots) {
        std::vector<bool> placed(n);
        for (int item : c.items)
            placed[item] = true;
        c.items.push_back(places::drawFree(n, [&placed](int i) { return bool(placed[i]); }));
    }
    return c;
}

int answerInterval(int level) { return 1200 - 200 * std::clamp(level, 1, 5); }

HandMove handMove(int step)
{
    static constexpr HandMove kMoves[12] = {
        {250, 50},   {300, 300},   {50, 250},    {-50, 250},  {-300, 300}, {-250, 50},
        {-250, -50}, {-300, -300}, {-50, -250},  {50, -250},  {300, -300}, {250, -50},
    };
    // Steps outside 1 to 12 leave the hand still.
    return step >= 1 && step <= 12 ? kMoves[step - 1] : HandMove{0, 0};
}

int clipWait(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0)
        return 2000;
    // For example, 2.3456 seconds gives 2345 ms, and anything longer is capped at 60000.
    return std::clamp(int(std::floor(std::min(seconds, 60.0) * 1000)), 1, 60000);
}

} // namespace football
