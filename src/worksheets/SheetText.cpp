#include "worksheets/SheetText.h"

#include "runtime/Numbers.h"
#include "shell/Letters.h"

#include <QHash>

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
    bool blanked = false;   // the last character was one the pupil writes
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
                               ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                               : text.at(i).unicode();
        const QStringView one = QStringView(text).sliced(i, QChar::requiresSurrogates(c) ? 2 : 1);
        i += one.size();
        // An accent typed after its letter (w and U+0302 for ŵ) is part of the blanked letter.
        if (blanked && QChar::isMark(c))
            continue;
        // Exactly the characters the Type game asks the pupil to type.
        blanked = one.size() == 1 && letters::isTypeable(one.front());
        if (blanked)
            out += QStringLiteral("_ ");
        else if (c == U' ')
            out += QStringLiteral("  ");
        else
            (out += one) += u' ';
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

QStringList fitLines(const QString& text, double width, const Measure& measure, bool* wordCut)
{
    // A line is found by measuring heads of the rest that end at blanks, starting at the blank
    // where the lines before put the line's end (their width per character; in a long text, the
    // widths of its characters one by one), then one blank on or back at a time: a line costs about two measures of its own length, so a text costs in
    // proportion to its length. A head of a text is never narrower than a shorter head of it,
    // so the longest head that fits is the line.
    QStringList lines;
    if (wordCut)
        *wordCut = false;
    const qsizetype size = text.size();
    qsizetype pos = 0;       // where the rest starts
    double perChar = 0;      // the width of a character on the lines so far; 0 before the first
    // Each character's width on its own, measured once: from the few first lines on, their sum
    // tells where a line would end within a character or two (a text is measured whole, its
    // letters' pairs closer), which the width per character does not where words are cut.
    constexpr int kLinesByWidthPerChar = 4;
    QHash<char16_t, double> charWidths;
    auto charWidth = [&](QChar c) {
        auto it = charWidths.constFind(c.unicode());
        if (it == charWidths.cend())
            it = charWidths.insert(c.unicode(), measure(QString(c)));
        return *it;
    };
    auto head = [&](qsizetype n) { return measure(text.mid(pos, n)); };
    auto isBlank = [&](qsizetype i) { return text.at(pos + i) == QLatin1Char(' '); };
    for (;;) {
        const qsizetype restSize = size - pos;
        // Blanks leading the rest are no break.
        qsizetype start = 0;
        while (start < restSize && isBlank(start))
            ++start;
        // The blank at or before where the line would end; the whole rest when it may fit.
        qsizetype guess = 0;
        if (lines.size() < kLinesByWidthPerChar) {
            if (perChar <= 0) {
                const qsizetype n = std::min<qsizetype>(restSize, 64);
                perChar = n > 0 ? std::max(head(n), 1e-9) / double(n) : 1;
            }
            guess = qsizetype(width / perChar);
        } else {
            for (double sum = 0; guess < restSize && (sum += charWidth(text.at(pos + guess))) <= width;)
                ++guess;
        }
        qsizetype over = -1;   // a head known to be too wide
        if (guess >= restSize - 1) {
            if (head(restSize) <= width) {
                lines << text.mid(pos);
                return lines;
            }
            over = restSize;
        }
        auto blankAtOrBefore = [&](qsizetype i) {
            for (i = std::min(i, restSize - 1); i > start; --i)
                if (isBlank(i))
                    return i;
            return qsizetype(0);
        };
        auto blankAfter = [&](qsizetype i) {
            for (++i; i < restSize; ++i)
                if (i > start && isBlank(i))
                    return i;
            return qsizetype(0);
        };
        qsizetype cut = 0;       // the longest head ending at a blank known to fit
        double cutWidth = 0;
        // A head well past where the line would end (a long word after it) is first measured
        // only that far: too wide there, it is too wide whole. Where the head that far fits
        // after all, the reach is no bound for the line.
        qsizetype reach = guess + guess / 32 + 2;
        auto probe = [&](qsizetype at) {
            if (at > reach && (over < 0 || reach < over)) {
                if (head(reach) > width) {
                    over = reach;
                    return false;
                }
                reach = restSize;
            }
            const double w = head(at);
            if (w > width) {
                over = at;
                return false;
            }
            cut = at;
            cutWidth = w;
            return true;
        };
        // A few steps from the guess settle a line whose characters together are about as wide
        // as on their own; where they are not, the heads left between the fitting one and the one too wide are
        // halved, and a head that still fits past the steps is doubled first.
        constexpr int kSteps = 3;
        qsizetype b = blankAtOrBefore(over > 0 ? over - 1 : guess);
        // A word that runs on past where the line would end is most likely cut right there.
        if (b == 0)
            reach = std::max(guess, start) + 1;
        if (b == 0)
            b = blankAfter(std::max(start, over > 0 ? over - 1 : guess));
        if (b > 0 && (over < 0 || b < over)) {
            if (probe(b)) {
                for (int step = 0;; ++step) {
                    qsizetype next = blankAfter(cut);
                    if (step >= kSteps && next > 0)
                        next = std::max(next, blankAtOrBefore(2 * cut));
                    const qsizetype end = next > 0 ? next : restSize;
                    if (over > 0 && end >= over)
                        break;
                    if (!probe(end))
                        break;
                    if (next == 0) {
                        lines << text.mid(pos);
                        return lines;
                    }
                }
            } else {
                for (int step = 0; step < kSteps; ++step) {
                    const qsizetype k = blankAtOrBefore(over - 1);
                    if (k == 0 || probe(k))
                        break;
                }
            }
            if (over > 0) {
                std::vector<qsizetype> blanks;
                for (qsizetype i = std::max(cut, start) + 1; i < over; ++i)
                    if (isBlank(i))
                        blanks.push_back(i);
                size_t lo = 0, hi = blanks.size();
                while (lo < hi) {
                    const size_t mid = (lo + hi) / 2;
                    if (probe(blanks[mid]))
                        lo = mid + 1;
                    else
                        hi = mid;
                }
            }
        } else if (over < 0) {
            // No blank after the start: the rest is one word, or ends in one. A head too wide is
            // found by doubling the head measured from the guess on.
            for (qsizetype n = std::max<qsizetype>(guess + 1, start + 2);; n *= 2) {
                n = std::min(n, restSize);
                if (head(n) > width) {
                    over = n;
                    break;
                }
                if (n == restSize) {
                    lines << text.mid(pos);
                    return lines;
                }
            }
        }
        if (cut == 0) {
            // A word too wide on its own: as many characters as fit, at least one. The search
            // starts at the guess and widens its steps from there, then halves what is left.
            if (wordCut)
                *wordCut = true;
            cut = start + 1;
            cutWidth = 0;
            if (over - cut > 1) {
                const bool up = probe(std::clamp(guess, cut + 1, over - 1));
                for (qsizetype step = 1; over - cut > 1; step *= 2) {
                    const qsizetype next = up ? cut + step : over - step;
                    if (next <= cut || next >= over || probe(next) != up)
                        break;
                }
            }
            while (over - cut > 1)
                probe(cut + (over - cut) / 2);
        }
        if (cutWidth > 0)
            perChar = cutWidth / double(cut);
        lines << text.mid(pos, cut);
        while (cut < restSize && isBlank(cut))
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
