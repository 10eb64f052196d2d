/*
 * Draws the shuffled item order and builds activity captions from RORozoModule's exercise name and
 * banner.
 */
#include "shell/Launch.h"

#include "runtime/Services.h"
#include "runtime/Numbers.h"
#include "shell/Places.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

void DrawShuffledItems()
{
    auto& m = RORozoModule;
    const int n = m.itemCount();
    rt::Randomize();
    const std::vector<int> drawn = places::drawPlaces(n, 0);
    // ShuffledItems grows to ItemCount+1 entries when shorter and is never shrunk. Only its first
    // n entries are rewritten.
    if (m.ShuffledItems.size() < n + 1)
        m.ShuffledItems.resize(n + 1);
    for (int i = 0; i < n; ++i) {
        const int j = drawn[i];
        // A drawn place past the end of JumbledItems gives an empty Variant.
        m.ShuffledItems[i] = j < m.JumbledItems.size() ? m.JumbledItems[j] : rt::Variant();
    }
}

QString ExerciseTitle()
{
    return RORozoModule.ExerciseFileName.isEmpty() ? LangString(186) : RORozoModule.ExerciseFileName;
}

QString ActivityCaption(int nameId)
{
    return LangString(nameId) + " - " + RORozoModule.CaptionBanner + " - " + ExerciseTitle();
}
