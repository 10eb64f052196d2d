#include "shell/Launch.h"

#include "runtime/Services.h"
#include "runtime/Numbers.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

#include <array>

void DrawShuffledItems()
{
    auto& m = RORozoModule;
    const int n = m.itemCount();
    rt::Randomize();
    std::array<bool, RORozoModule_t::kMaxMatchItems + 1> drawn{};
    if (m.ShuffledItems.size() < n + 1)
        m.ShuffledItems.resize(n + 1);
    for (int i = 0; i < n; ++i) {
        int j;
        do {
            j = rt::RandomBelow(n);
        } while (drawn[j]);
        m.ShuffledItems[i] = j < m.JumbledItems.size() ? m.JumbledItems[j] : rt::Variant();
        drawn[j] = true;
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
