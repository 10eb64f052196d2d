#include "runtime/Variant.h"

#include "runtime/Numbers.h"

namespace rt {

QString numberText(double number)
{
    if (number == 0)
        return QStringLiteral("0");  // also -0
    // Fifteen significant digits in 'g' form drop trailing zeros, so 2.50 gives "2.5", and 0.1
    // stays "0.1" where 17 digits would show "0.10000000000000001".
    QString text = QString::number(number, 'g', 15);
    return text.toUpper();  // 1e+20 -> 1E+20
}

double Variant::toDouble() const
{
    switch (kind_) {
    case Kind::Empty: return 0;
    case Kind::Number: return number_;
    case Kind::Text: return val(text_);
    }
    return 0;
}

int Variant::toInt() const { return roundHalfEven(toDouble()); }

QString Variant::toString() const
{
    switch (kind_) {
    case Kind::Empty: return QString();
    case Kind::Number: return numberText(number_);
    case Kind::Text: return text_;
    }
    return QString();
}

bool Variant::equal(const Variant& a, const Variant& b)
{
    if (a.isNumber() || b.isNumber())
        return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

std::partial_ordering Variant::compare(const Variant& a, const Variant& b)
{
    if (a.isNumber() || b.isNumber())
        return a.toDouble() <=> b.toDouble();
    return compareText(a.toString(), b.toString());
}

std::strong_ordering Variant::compareText(const QString& a, const QString& b)
{
    const int c = QString::compare(a, b, Qt::CaseSensitive);
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

}  // namespace rt
