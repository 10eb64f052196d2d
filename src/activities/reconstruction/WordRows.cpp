/*
 * Keeps the word rows' state. cut splits each text into a row of words, each with two leading
 * blanks. draw jumbles each row's order. The drop methods move a word within an unlocked row, and
 * check locks every row whose order matches its answers.
 */
#include "activities/reconstruction/WordRows.h"

#include "activities/ActivityScreen.h"
#include "runtime/Services.h"
#include "shell/Places.h"

WordRows::Cut WordRows::cut(const QStringList& texts, bool needTwo)
{
    rows_.clear();
    std::vector<Row> rows;
    for (const QString& text : texts) {
        rt::Randomize();
        const QStringList words = activitykit::splitWords(text);
        // One text over the limit refuses the whole cut, leaving rows_ empty.
        if (words.size() > kMaxWords)
            return Cut::TooMany;
        Row row;
        for (const QString& w : words)
            row.answers << QStringLiteral("  ") + w;
        rows.push_back(row);
    }
    if (needTwo)
        for (const Row& row : rows)
            if (row.wordCount() < 2)
                return Cut::TooFew;
    rows_ = std::move(rows);
    return Cut::Ok;
}

void WordRows::draw()
{
    for (Row& row : rows_) {
        const int n = row.wordCount();
        const std::vector<int> places = places::drawJumble(row.answers);
        row.order = QStringList(n, QString());
        for (int w = 0; w < n; ++w)
            row.order[places[w]] = row.answers[w];
    }
}

bool WordRows::valid(int r, int place) const
{
    return r >= 0 && r < rowCount() && place >= 1 && place <= rows_[r].wordCount() && !rows_[r].locked;
}

bool WordRows::dropOnWord(int r, int s, int t)
{
    if (!valid(r, s) || !valid(r, t))
        return false;
    return moveBefore(rows_[r].order, s, t);
}

bool WordRows::moveBefore(QStringList& order, int s, int t)
{
    // Moves word s to stand just before word t, both 1-based. With a,b,c,d and s=1, t=3, a is
    // removed and inserted at index 1, giving b,a,c,d. With s=4, t=2, it gives a,d,b,c.
    if (t == s || t == s + 1)
        return false;
    const QString word = order[s - 1];
    order.removeAt(s - 1);
    order.insert(s > t ? t - 1 : t - 2, word);
    return true;
}

bool WordRows::dropAtEnd(int r, int s)
{
    if (!valid(r, s) || s == rows_[r].wordCount())
        return false;
    QStringList& order = rows_[r].order;
    order.append(order.takeAt(s - 1));
    return true;
}

int WordRows::check()
{
    int complete = 0;
    for (Row& row : rows_) {
        if (row.order != row.answers)
            continue;
        ++complete;
        row.locked = true;
        // The two trailing blanks go on only once, because afterwards the last answer ends in a
        // blank.
        if (row.wordCount() > 0 && !row.answers.last().endsWith(u' ')) {
            row.answers.last() += QStringLiteral("  ");
            row.order.last() += QStringLiteral("  ");
        }
    }
    return complete;
}
