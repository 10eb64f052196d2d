/*
 * Holds one quiz run's state for each question (answer count, drawn row order, clicked rows, done
 * flag, chosen correctness) plus the run's correct and attempt totals. start must run first: it
 * sizes the question list that every accessor bounds-checks, and a question or row out of range
 * reads as 0, -1, false or empty. practise and record are the only writers of the totals, which
 * percent turns into a score.
 */
#include "quiz/QuizRun.h"

#include "shell/Places.h"
#include "shell/Scores.h"
#include "shell/StringTable.h"

#include <algorithm>

void QuizRun::start(const std::vector<int>& answerCounts)
{
    questions_.assign(answerCounts.size(), Question());
    for (size_t q = 0; q < answerCounts.size(); ++q) {
        Question& question = questions_[q];
        // Clamped so the fixed kRows arrays always cover the rows: 12 answers become 10, and -3
        // becomes 0.
        question.count = std::clamp(answerCounts[q], 0, kRows);
        const std::vector<int> order = places::drawPlaces(question.count, 0);
        std::copy(order.begin(), order.end(), question.order.begin());
    }
    correct_ = attempts_ = 0;
}

bool QuizRun::holds(int q, int row) const
{
    // Rows are bounded by the question's count, so array slots past it are never read.
    return q >= 0 && q < questionCount() && row >= 0 && row < questions_[q].count;
}

int QuizRun::answerCount(int q) const { return q >= 0 && q < questionCount() ? questions_[q].count : 0; }
int QuizRun::answerAt(int q, int row) const { return holds(q, row) ? questions_[q].order[row] : -1; }
bool QuizRun::clicked(int q, int row) const { return holds(q, row) && questions_[q].clicked[row]; }
bool QuizRun::done(int q) const { return q >= 0 && q < questionCount() && questions_[q].done; }
QString QuizRun::chosen(int q) const { return q >= 0 && q < questionCount() ? questions_[q].chosen : QString(); }

std::vector<QString> QuizRun::chosenAll() const
{
    std::vector<QString> all;
    for (const Question& q : questions_)
        all.push_back(q.chosen);
    return all;
}

void QuizRun::practise(int q, int row, bool right)
{
    if (!holds(q, row))
        return;
    Question& question = questions_[q];
    // Marked before the done check, so clicks after the right answer still show but count nothing.
    question.clicked[row] = true;
    if (question.done)
        return;
    ++attempts_;
    if (right) {
        question.done = true;
        ++correct_;
    }
}

void QuizRun::record(int q, int row, const QString& correctness)
{
    if (!holds(q, row))
        return;
    Question& question = questions_[q];
    ++attempts_;
    if (correctness == QStringLiteral("True"))
        ++correct_;
    question.clicked[row] = true;
    question.chosen = correctness;
    question.done = true;
}

QString QuizRun::defaultResponse(const QString& correctMark)
{
    return LangString(correctMark == QLatin1String("True") ? 187 : 188);
}

int QuizRun::percent() const { return scores::percentRight(correct_, attempts_); }
