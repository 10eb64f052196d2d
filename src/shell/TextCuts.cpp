/*
 * Cuts a list of words into parts that each begin with a space: tiles deals them out by count, and
 * oneInThree packs them greedily under a width limit, lowering it until there are enough parts;
 * joinsWord tells when a mark sits inside a word.
 */
#include "shell/TextCuts.h"

#include <algorithm>

namespace cuts {

namespace {

constexpr double kFirstLimit = 10000;
constexpr double kMargin = 2000;
constexpr int kEnoughParts = 10;

// A part closes when adding the next word would bring its width plus kMargin up to limit; a lone
// word wider than that still forms a part of its own.
QStringList splitAt(const QStringList& words, double limit, const Measure& width)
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

QStringList tiles(const QStringList& words, int parts)
{
    QStringList out;
    const qsizetype w = words.size();
    const qsizetype q = w / parts;
    qsizetype next = 0;
    for (int k = 0; k < parts; ++k) {
        QString part;
        // The first w - q*parts parts take one extra word: 7 words in 3 parts give 3, 2, 2. With
        // more parts than words, the last parts stay empty.
        for (qsizetype taken = q + (k < w - q * parts ? 1 : 0); taken > 0 && next < w; --taken)
            part += QLatin1Char(' ') + words[next++];
        out << part;
    }
    return out;
}

// 10000 falls by 1000 down to 5000, then by 200.
double nextLimit(double limit) { return limit > 5000 ? limit - 1000 : limit - 200; }

QStringList oneInThree(const QStringList& words, const Measure& width)
{
    // Once every part holds one word, lower limits cut no further: a text of fewer than ten
    // words plays with what it has.
    const int enough = std::min<int>(kEnoughParts, int(words.size()));
    double limit = kFirstLimit;
    // This ends: once the limit is below every word's width plus margin, each word is a part.
    for (;;) {
        QStringList parts = splitAt(words, limit, width);
        if (parts.size() >= enough)
            return parts;
        limit = nextLimit(limit);
    }
}

bool joinsWord(const QString& text, qsizetype i, bool afterLetter,
               const std::function<bool(QChar)>& separates)
{
    // A character must follow i for the check to look at.
    if (!afterLetter || i < 0 || i + 1 >= text.size())
        return false;
    const QChar c = text.at(i);
    return (c == u'\'' || c == u'\u2019' || c == u'-') && !separates(text.at(i + 1));
}

} // namespace cuts
