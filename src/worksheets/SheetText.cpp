#include "worksheets/SheetText.h"

#include "runtime/Numbers.h"
#include "shell/Letters.h"

#include <algorithm>

namespace sheettext {

QStringList blankCut(const QString& text)
{
    QStringList words;
    QString word;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(' ') || c == QLatin1Char('\r')) {
            if (!word.isEmpty())
                words << word;
            word.clear();
            if (c == QLatin1Char('\r'))
                ++i;
            continue;
        }
        word += c;
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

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
    QStringList lines;
    QString rest = text;
    while (measure(rest) > width) {
        // The longest head ending at a blank that fits; blanks leading the text are no break.
        int start = 0;
        while (start < rest.size() && rest.at(start) == QLatin1Char(' '))
            ++start;
        int cut = 0;
        for (int i = rest.indexOf(QLatin1Char(' '), start + 1); i > 0; i = rest.indexOf(QLatin1Char(' '), i + 1)) {
            if (measure(rest.left(i)) > width)
                break;
            cut = i;
        }
        if (cut == 0) {
            cut = start + 1;
            while (cut < rest.size() && measure(rest.left(cut + 1)) <= width)
                ++cut;
        }
        lines << rest.left(cut);
        while (cut < rest.size() && rest.at(cut) == QLatin1Char(' '))
            ++cut;
        rest = rest.mid(cut);
        if (rest.isEmpty())
            return lines;
    }
    lines << rest;
    return lines;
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
