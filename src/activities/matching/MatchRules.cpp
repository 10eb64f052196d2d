#include "activities/matching/MatchRules.h"

#include "runtime/Services.h"
#include "runtime/Numbers.h"
#include "shell/StringTable.h"

int MatchRules::ScorePercent(int right, int n)
{
    if (n <= 0)
        return -1;
    return 100 * right / n;
}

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

std::array<int, 17> MatchRules::DrawPictureOrder(int n)
{
    std::array<int, 17> order;
    order.fill(-1);
    for (int i = 0; i < n; ++i) {
        int r;
        do {
            r = rt::RandomBelow(n);
        } while (order[r] != -1);
        order[r] = i;
    }
    return order;
}
