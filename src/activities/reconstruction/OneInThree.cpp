#include "activities/reconstruction/OneInThree.h"

#include "shell/Draws.h"
#include "shell/Scores.h"

namespace {

constexpr double kFirstLimit = 10000;
constexpr double kMargin = 2000;

QStringList splitAt(const QStringList& words, double limit, const OneInThree::Measure& width)
{
    QStringList parts;
    QString part;
    for (const QString& word : words) {
        const QString candidate = part + QLatin1Char(' ') + word;
        if (!part.isEmpty() && width(candidate) + kMargin >= limit) {
            parts << part;
            part = QLatin1Char(' ') + word;
        } else {
            part = candidate;
        }
    }
    if (!part.isEmpty())
        parts << part;
    return parts;
}

} // namespace

double OneInThree::nextLimit(double limit) { return limit > 5000 ? limit - 1000 : limit - 200; }

QStringList OneInThree::split(const QStringList& words, const Measure& width)
{
    // Once every part holds one word, lower limits cut no further: a text of fewer than ten
    // words plays with what it has.
    const int enough = std::min<int>(kEnoughParts, int(words.size()));
    double limit = kFirstLimit;
    for (;;) {
        QStringList parts = splitAt(words, limit, width);
        if (parts.size() >= enough)
            return parts;
        limit = nextLimit(limit);
    }
}

bool OneInThree::start(const QStringList& parts)
{
    parts_.clear();
    slots_.clear();
    rightSlots_.clear();
    step_ = 1;
    clicks_ = right_ = 0;
    wrongTried_.assign(kChoices, false);
    if (draws::differentTexts(parts) < kChoices)
        return false;
    parts_ = parts;
    for (int k = 0; k < partCount(); ++k) {
        const auto drawn = draws::alternatives(parts_, k, kChoices);
        slots_.push_back(drawn->items);
        rightSlots_.push_back(drawn->rightSlot);
    }
    return true;
}

QStringList OneInThree::choices() const
{
    QStringList texts;
    if (finished())
        return texts;
    for (int item : slots_[step_ - 1])
        texts << parts_[item];
    return texts;
}

OneInThree::Choice OneInThree::choose(int slot)
{
    if (finished() || slot < 0 || slot >= kChoices || wrongTried_[slot])
        return Choice::Ignored;
    ++clicks_;
    if (slot != rightSlot()) {
        wrongTried_[slot] = true;
        return Choice::Wrong;
    }
    ++right_;
    ++step_;
    wrongTried_.assign(kChoices, false);
    return Choice::Right;
}

int OneInThree::score() const { return scores::percentRight(right_, clicks_); }
