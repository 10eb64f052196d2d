#include "worksheets/SheetText.h"

#include "runtime/Numbers.h"
#include "shell/Letters.h"

#include <algorithm>
#include <vector>

namespace sheettext {

int blankFrom(const QString& text, int from, int to)
{
    to = std::min(to, int(text.size()));
    for (int p = std::max(from, 1); p <= to; ++p)
        if (text[p - 1] == QLatin1Char(' '))
            return p;
    return 0;
}

QString typePattern(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (letters::isTypeable(c))
            out += QStringLiteral("_ ");
        else if (c == QLatin1Char(' '))
            out += QStringLiteral("  ");
        else
            out += c + QLatin1Char(' ');
    }
    return out;
}

namespace {

// Cut at the first blank from `from` on (the blank ends the first part), else at `half`.
std::pair<QString, QString> cutAt(const QString& t, int from, int half)
{
    const int p = blankFrom(t, from, int(t.size()));
    const int n = p ? p : half;
    return {t.left(n), t.mid(n)};
}

} // namespace

QStringList cardLines(const QString& text, const Measure& width, double box)
{
    if (width(text) < box)
        return {text};
    const int len = int(text.size());
    auto [first, second] = cutAt(text, len / 2 - 4, len / 2);
    if (width(first) >= box) {
        const int l1 = int(first.size());
        auto [kept, rest] = cutAt(first, l1 / 2 - 3, l1 / 2);
        first = kept;
        second = rest + second;
    }
    if (width(second) < box)
        return {first, second};
    const int l2 = int(second.size());
    auto [second2, third] = cutAt(second, l2 / 2 - 4, l2 / 2);
    return {first, second2, third};
}

QStringList fitLines(const QString& text, double width, const Measure& measure)
{
    // Only as much of the rest of the text is measured as one line needs, so that a text costs
    // in proportion to its length: a head wider than `width` is found by doubling the head
    // measured, and the break within it by halving. A head of a text is never narrower than a
    // shorter head of it, so a head that is too wide tells that the rest is too.
    QStringList lines;
    const qsizetype size = text.size();
    qsizetype pos = 0;      // where the rest starts
    qsizetype guess = 64;   // the head measured first: twice the last line
    auto head = [&](qsizetype n) { return measure(text.mid(pos, n)); };
    for (;;) {
        const qsizetype restSize = size - pos;
        // A head of the rest known to be too wide (the whole rest when it is), or none.
        qsizetype over = -1;
        double overWidth = 0;
        for (qsizetype n = guess;; n *= 2) {
            const qsizetype measured = std::min(n, restSize);
            const double w = head(measured);
            if (w > width) {
                over = measured;
                overWidth = w;
            }
            if (w > width || n >= restSize)
                break;
        }
        if (over < 0) {
            lines << text.mid(pos);
            return lines;
        }
        // The longest head ending at a blank that fits; blanks leading the text are no break.
        qsizetype start = 0;
        while (start < restSize && text.at(pos + start) == QLatin1Char(' '))
            ++start;
        std::vector<qsizetype> blanks;
        for (qsizetype i = start + 1; i < over; ++i)
            if (text.at(pos + i) == QLatin1Char(' '))
                blanks.push_back(i);
        size_t fitting = 0, tooWide = blanks.size();   // the heads at blanks[fitting, tooWide) are unknown
        auto probe = [&](size_t k) {
            if (head(blanks[k]) > width)
                tooWide = k;
            else
                fitting = k + 1;
        };
        // The first probes lie at the blanks around where the too-wide head's own width says the
        // line is full; then the unknown heads are halved.
        const double full = double(over) * width / overWidth;
        const size_t near = size_t(std::upper_bound(blanks.begin(), blanks.end(), qsizetype(full)) - blanks.begin());
        if (near > 0 && near - 1 >= fitting && near - 1 < tooWide)
            probe(near - 1);
        if (near >= fitting && near < tooWide)
            probe(near);
        while (fitting < tooWide)
            probe((fitting + tooWide) / 2);
        qsizetype cut = fitting > 0 ? blanks[fitting - 1] : 0;
        if (cut == 0) {
            // A word too wide on its own: as many characters as fit, at least one.
            cut = start + 1;
            qsizetype wide = over;
            while (wide - cut > 1) {
                const qsizetype mid = cut + (wide - cut) / 2;
                if (head(mid) <= width)
                    cut = mid;
                else
                    wide = mid;
            }
        }
        lines << text.mid(pos, cut);
        guess = std::max<qsizetype>(2 * cut, 16);
        while (cut < restSize && text.at(pos + cut) == QLatin1Char(' '))
            ++cut;
        pos += cut;
        if (pos >= size)
            return lines;
    }
}

Wrapped wrap(const QString& text, int width)
{
    Wrapped w;
    const int len = int(text.size());
    if (len <= width) {
        w.lines << text;
        return w;
    }
    int start = 1;
    int p = width;
    while (p <= len) {
        ++w.searches;
        int found = 0;
        if (p == len)
            found = text[len - 1] == QLatin1Char(' ') ? len : 0;
        else
            found = blankFrom(text, p, len - 1);
        if (!found)
            break;
        w.lines << text.mid(start - 1, found - start);
        start = found + 1;
        p = found + width;
    }
    w.lines << text.mid(start - 1);
    return w;
}

std::pair<QString, QString> headAndTail(const QString& text)
{
    const int len = int(text.size());
    return cutAt(text, rt::roundHalfEven(len / 2.0 - 6), rt::roundHalfEven(len / 2.0));
}

std::pair<QString, QString> patternHalves(const QString& pattern, int from)
{
    const int len = int(pattern.size());
    for (int k = std::max(1, from); k < len; ++k)
        if (pattern[k - 1] == QLatin1Char(' ') && pattern[k] == QLatin1Char(' '))
            return {pattern.left(k + 1), pattern.mid(k + 1)};
    const int half = rt::roundHalfEven(len / 2.0);
    return {pattern.left(half), pattern.mid(half)};
}

} // namespace sheettext
