/*
 * The game state behind the multi-match screens: the answers as shown, three drawn options per
 * question, a mark per option, a solved flag per question and the click counters. The screen calls
 * tryOption, previous and next, and reads the state back through the 1-based accessors.
 */
#include "activities/matching/MultiMatch.h"

#include "runtime/Numbers.h"
#include "shell/Draws.h"
#include "shell/Scores.h"
#include "shell/StringTable.h"

#include <algorithm>

bool MultiMatch::playable(const QStringList& answers)
{
    QStringList distinct;
    for (const QString& a : answers)
        if (!distinct.contains(shown(a)))
            distinct << shown(a);
    return answers.size() >= 3 && distinct.size() >= 3;
}

MultiMatch::MultiMatch(const QStringList& answers)
{
    for (const QString& a : answers)
        answers_ << shown(a);
    const int n = count();
    // The vectors are sized before the playable check, so the accessors work even when no options
    // are drawn.
    options_.resize(n);
    marks_.assign(n, {Mark::Blank, Mark::Blank, Mark::Blank});
    solved_.assign(n, false);
    if (!playable(answers_))
        return;
    // Each option another item's answer, different from the right one and from the others.
    for (int i = 0; i < n; ++i) {
        const auto drawn = draws::alternatives(answers_, i, 3);
        // When no draw comes back, that question's options stay empty.
        for (int s = 0; s < 3 && drawn; ++s)
            options_[i][s] = answers_[drawn->items[s]];
    }
}

bool MultiMatch::tryOption(int option)
{
    if (option < 0 || option > 2 || count() == 0 || !canTry(option))
        return false;
    // Every accepted click counts, right or wrong; percent divides solvedCount_ by this count.
    ++attempts_;
    const bool right = options_[current_][option] == answers_[current_];
    marks_[current_][option] = right ? Mark::Green : Mark::Red;
    if (right) {
        solved_[current_] = true;
        ++solvedCount_;
    }
    return true;
}

bool MultiMatch::previous()
{
    if (current_ == 0)
        return false;
    --current_;
    return true;
}

bool MultiMatch::next()
{
    if (current_ >= count() - 1)
        return false;
    ++current_;
    return true;
}

int MultiMatch::percent() const
{
    return scores::percentRight(solvedCount_, attempts_);
}

QString MultiMatch::scoreText() const
{
    return LangString(allSolved() ? 176 : 175) + QString::number(percent()) + "%";
}
