/*
 * Stateless helpers: a score and its message from right and n, and tables that map grid places to
 * letters or to drawn items.
 */
#include "activities/matching/MatchRules.h"

#include "runtime/Services.h"
#include "runtime/Numbers.h"
#include "shell/Places.h"
#include "shell/Scores.h"
#include "shell/StringTable.h"

#include <algorithm>

int MatchRules::ScorePercent(int right, int n)
{
    if (n <= 0)
        return -1;
    return scores::percentRight(right, n);
}

// With n = 0 and right = 0 this also gives 150.
int MatchRules::ScoreTitleId(int right, int n)
{
    if (n > 0 && right == n)
        return 140;
    return right == 0 ? 150 : 141;
}

QString MatchRules::ScoreMessage(int right, int n)
{
    if (n <= 0)
        return QString();
    if (right == n)
        return LangString(118) + " = 100%";
    return LangString(118) + " = " + QString::number(ScorePercent(right, n)) + "%";
}

std::array<QString, 16> MatchRules::PictureLetters(int n)
{
    std::array<QString, 16> letters;
    QChar letter = u'A';
    // Rows run top to bottom and columns right to left: for n = 10, places 8, 4, 0, 9, 5, 1, 6, 2,
    // 7, 3 get "A" to "J".
    for (int row = 0; row < 4; ++row) {
        for (int column = 3; column >= 0; --column) {
            const int index = column * 4 + row;
            if (index < n) {
                letters[index] = letter;
                letter = QChar(letter.unicode() + 1);
            }
        }
    }
    return letters;
}

QString MatchRules::PicSoundLetter(int place)
{
    static constexpr int kOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 15, 14, 13, 12, 9, 10, 11};
    // k is the place's position in kOrder: place 15 gives 9, which is "J".
    const int k = static_cast<int>(std::find(std::begin(kOrder), std::end(kOrder), place) - std::begin(kOrder));
    return QString(QChar(u'A' + k));
}

std::array<int, 17> MatchRules::DrawPictureOrder(int n)
{
    std::array<int, 17> order;
    order.fill(-1);
    // n is clamped so the drawn items fit the 17 entries; the rest stay -1.
    const std::vector<int> items = places::itemsAt(places::drawPlaces(std::clamp(n, 0, int(order.size())), 0));
    std::copy(items.begin(), items.end(), order.begin());
    return order;
}
