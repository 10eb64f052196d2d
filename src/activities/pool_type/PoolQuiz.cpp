#include "activities/pool_type/PoolQuiz.h"

#include "shell/Draws.h"
#include "shell/Places.h"
#include "shell/TextFit.h"

#include <algorithm>

const PoolFit PoolFit::kAnswer{.fits = 2350, .near = 2500, .widestWord = 2499, .bandStart = 4000, .widest = 5399};
const PoolFit PoolFit::kQuestion{.fits = 7550, .near = 7800, .widestWord = 7500, .bandStart = 7500, .widest = 11999};

std::optional<PoolQuiz> PoolQuiz::draw(const QStringList& answers)
{
    const int n = int(answers.size());
    if (n < kSlots || draws::differentTexts(answers) < kSlots)
        return std::nullopt;
    PoolQuiz quiz;
    quiz.answers_ = answers;
    quiz.grid_.resize(n);
    for (int i = 0; i < n; ++i) {
        const auto a = draws::alternatives(answers, i, kSlots);
        for (int s = 0; s < kSlots; ++s)
            quiz.grid_[i][s] = answers[a->items[s]];
    }
    // Position p asks the k-th item drawn to it.
    quiz.order_ = places::itemsAt(places::drawPlaces(n, 0));
    return quiz;
}

int PoolQuiz::rightSlot(int item) const
{
    for (int s = 0; s < kSlots; ++s)
        if (right(s, item))
            return s;
    return -1;
}

double poolFitSize(const QString& text, const PoolFit& limits)
{
    return textfit::fitInStages(
        text, {.start = 20,
               .oneLine = limits.fits,
               .nearLimit = limits.near,
               .boldBelowOne = 15,
               .restart = 15,
               .wordLimit = limits.widestWord,
               .boldBelowTwo = 15,
               .wholeFits = [&limits](double size, double w) {
                   return w <= limits.widest && (w <= limits.bandStart || size <= 12);
               }});
}
