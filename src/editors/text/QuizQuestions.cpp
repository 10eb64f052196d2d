/*
 * Moves one on-screen question into the module's quiz arrays and checks questions. store writes
 * row number-1. count finds how many leading rows are complete. nextRefusal gives the message that
 * blocks an incomplete question, or an empty string when nothing blocks it.
 */
#include "editors/text/QuizQuestions.h"

#include "shell/RORozoModule.h"

QString QuizQuestions::storedText(const QString& box)
{
    QString out;
    out.reserve(box.size());
    for (qsizetype i = 0; i < box.size(); ++i) {
        // Each CR becomes one space and the character after it is skipped, so "a\r\nb" becomes "a
        // b"; a CR at the very end just ends the loop.
        if (box[i] == u'\r') {
            ++i;   // the line feed after it goes with it
            out += u' ';
            continue;
        }
        out += box[i];
    }
    return out;
}

int QuizQuestions::answerRun(const std::array<QString, kAnswers>& answers)
{
    int n = 0;
    while (n < kAnswers && !answers[n].isEmpty())
        ++n;
    return n;
}

void QuizQuestions::store(RORozoModule_t& m, int number, const OnScreen& q,
                          const std::array<QString, kAnswers>& responses)
{
    const int row = number - 1;
    // A number outside 1 to kMaxQuestions stores nothing.
    if (row < 0 || row >= kMaxQuestions)
        return;
    m.QuestionTexts[row] = storedText(q.text);
    for (int a = 0; a < kAnswers; ++a) {
        m.AnswerTexts[row][a] = q.answers[a];
        m.AnswerFeedback[row][a] = responses[a];
        // The correct flag is stored as the text "True" or "False", which count compares against.
        m.AnswerCorrect[row][a] = q.marked[a] ? QStringLiteral("True") : QStringLiteral("False");
    }
}

int QuizQuestions::count(RORozoModule_t& m)
{
    m.QuestionCount = 0;
    for (int row = 0; row < kMaxQuestions; ++row) {
        // Counting stops at the first row that has no text or no marked answer among its leading
        // answers, so later complete rows are not counted. AnswerCounts is set for every row
        // examined.
        if (m.QuestionTexts[row].isEmpty())
            break;
        int run = 0;
        while (run < kAnswers && !m.AnswerTexts[row][run].isEmpty())
            ++run;
        m.AnswerCounts[row] = run;
        bool marked = false;
        for (int a = 0; a < run; ++a)
            marked = marked || m.AnswerCorrect[row][a].toString() == QLatin1String("True");
        if (!marked)
            break;
        ++m.QuestionCount;
    }
    return m.QuestionCount;
}

QString QuizQuestions::nextRefusal(int number, const OnScreen& q)
{
    if (number >= kMaxQuestions)
        return QStringLiteral("No more than %1 questions permitted").arg(kMaxQuestions);
    if (q.text.isEmpty())
        return QStringLiteral("You haven't entered a question");
    if (q.answers[0].isEmpty())
        return QStringLiteral("You haven't entered any answers");
    const int run = answerRun(q.answers);
    bool marked = false;
    for (int a = 0; a < run; ++a)
        marked = marked || q.marked[a];
    if (marked)
        return QString();
    if (run == 1)
        return QStringLiteral("You haven't made your answer correct");
    // Only answers in the leading run are considered, so with run 3 the message ends "a to c".
    return QStringLiteral("You haven't checked any of answers a to ") + QChar(u'a' + run - 1);
}
