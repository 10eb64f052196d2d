#include "activities/matching/MultiMatch.h"

#include "runtime/Numbers.h"
#include "runtime/Services.h"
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
    options_.resize(n);
    marks_.assign(n, {Mark::Blank, Mark::Blank, Mark::Blank});
    solved_.assign(n, false);
    if (!playable(answers_))
        return;
    for (int i = 0; i < n; ++i) {
        std::vector<bool> marked(n);
        const int right = rt::RandomBelow(3);
        auto& opts = options_[i];
        for (int s = 0; s < 3; ++s) {
            if (s == right) {
                opts[s] = answers_[i];
                continue;
            }
            for (;;) {
                const int r = rt::RandomBelow(n);
                if (marked[r])
                    continue;
                marked[r] = true;
                if (r == i || answers_[r] == answers_[i] || std::find(opts.begin(), opts.begin() + s, answers_[r]) != opts.begin() + s)
                    continue;
                opts[s] = answers_[r];
                break;
            }
        }
    }
}

bool MultiMatch::tryOption(int option)
{
    if (option < 0 || option > 2 || count() == 0 || !canTry(option))
        return false;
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
