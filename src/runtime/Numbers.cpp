/*
 * Prints numbers as exercise files do, reads them leniently, and rounds doubles to ints. One
 * scanner serves both val and isNumeric: it copies sign, digits, one point and exponent, without
 * blanks, into C-locale text for conversion, and reports where the number ended, so isNumeric only
 * has to check that blanks follow.
 */
#include "runtime/Numbers.h"

#include "runtime/Variant.h"

#include <QByteArray>

#include <climits>
#include <cmath>

namespace rt {

QString printNumber(double number)
{
    QString text = numberText(number);
    // A zero before the point goes and the sign stays: "0.5" -> ".5", "-0.5" -> "-.5".
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return (number < 0 ? QString() : QStringLiteral(" ")) + text + u' ';
}

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

// Reads the number at the start of `text` (blanks anywhere skipped); `consumed` gets the
// index after the last character that belonged to it.
double scanNumber(const QString& text, bool* anyDigits, qsizetype* consumed)
{
    QByteArray s;  // the number without blanks, in C locale form
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skip = [&] {
        while (i < n && isBlank(text[i]))
            ++i;
    };
    bool digits = false;
    skip();
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        s += char(text[i].unicode());
        ++i;
    }
    bool point = false;
    // end moves only past characters that belong to the number, so blanks after it are left
    // unconsumed.
    qsizetype end = i;
    for (;; ) {
        skip();
        if (i >= n)
            break;
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            s += char(c.unicode());
            digits = true;
        } else if (c == u'.' && !point) {
            s += '.';
            point = true;
        } else {
            break;
        }
        ++i;
        end = i;
    }
    // The exponent counts only when a digit follows its letter; in "2Ex" end stays after the 2.
    // Its letter, E or D, is always written as E for the conversion.
    if (digits && i < n && (text[i] == u'E' || text[i] == u'e' || text[i] == u'D' || text[i] == u'd')) {
        qsizetype j = i + 1;
        QByteArray exponent = "E";
        while (j < n && isBlank(text[j]))
            ++j;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exponent += char(text[j++].unicode());
        bool expDigits = false;
        for (;;) {
            while (j < n && isBlank(text[j]))
                ++j;
            if (j < n && text[j] >= u'0' && text[j] <= u'9') {
                exponent += char(text[j++].unicode());
                expDigits = true;
            } else {
                break;
            }
        }
        if (expDigits) {
            s += exponent;
            end = j;
        }
    }
    *anyDigits = digits;
    *consumed = end;
    if (!digits)
        return 0.0;
    if (s.startsWith('+'))
        s.remove(0, 1);
    bool ok = false;
    const double value = s.toDouble(&ok);  // C locale, whatever the process locale
    // When Qt's conversion reports failure, strtod's result is used instead of its 0.
    return ok ? value : std::strtod(s.constData(), nullptr);
}

}  // namespace

double val(const QString& text)
{
    bool digits = false;
    qsizetype consumed = 0;
    return scanNumber(text, &digits, &consumed);
}

bool isNumeric(const QString& text)
{
    bool digits = false;
    qsizetype consumed = 0;
    scanNumber(text, &digits, &consumed);
    if (!digits)
        return false;
    for (qsizetype i = consumed; i < text.size(); ++i) {
        if (!isBlank(text[i]))
            return false;
    }
    return true;
}

static int clampToInt(double x)
{
    if (std::isnan(x))
        return 0;
    // Values beyond int saturate instead of overflowing the cast; NaN gives 0.
    if (x >= double(INT_MAX))
        return INT_MAX;
    if (x <= double(INT_MIN))
        return INT_MIN;
    return int(x);
}

int roundHalfEven(double number)
{
    double r = std::round(number);  // halves away from zero
    // Exact halves round half the number and double it: 2.5/2 = 1.25 -> 1 -> 2; 3.5/2 = 1.75 -> 2
    // -> 4; -2.5 -> -1.25 -> -1 -> -2.
    if (std::fabs(number - std::trunc(number)) == 0.5)
        r = 2.0 * std::round(number / 2.0);
    return clampToInt(r);
}

int intFloor(double number) { return clampToInt(std::floor(number)); }

}  // namespace rt
