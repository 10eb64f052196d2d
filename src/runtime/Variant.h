#pragma once
// A value that is empty, a number or a text, converting on use.
//
// - Never assigned: empty; equals "" and 0.
// - Against a number (comparison, arithmetic) it counts as a number: a text is read
//   leniently like rt::val (" 12 " is 12, "abc" is 0).
// - Against a text it counts as a text; toString() and concatenation give the text as
//   stored, a number as its shortest text (5 -> "5", 2.5 -> "2.5", 0.5 -> "0.5").
// - Two variants compare as numbers when either holds a number, else as texts.

#include <QString>

#include <compare>
#include <concepts>
#include <type_traits>

namespace rt {

template <typename T>
concept VariantNumber = std::is_arithmetic_v<T> && !std::same_as<T, bool>;

class Variant {
public:
    Variant() = default;
    template <VariantNumber T>
    Variant(T number) : kind_(Kind::Number), number_(static_cast<double>(number)) {}
    Variant(const QString& text) : kind_(Kind::Text), text_(text) {}
    Variant(const char* text) : kind_(Kind::Text), text_(QString::fromUtf8(text)) {}
    Variant(bool) = delete;  // store -1/0 or "True"/"False" explicitly

    bool isEmpty() const { return kind_ == Kind::Empty; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isText() const { return kind_ == Kind::Text; }

    double toDouble() const;
    int toInt() const;  // rounds half to even
    QString toString() const;

    // The operators are hidden friends: found only when a Variant takes part, so they
    // never make QString + QChar and the like ambiguous.
    // Two variants compare as numbers when either holds a number, else as texts.
    friend bool operator==(const Variant& a, const Variant& b) { return equal(a, b); }
    friend std::partial_ordering operator<=>(const Variant& a, const Variant& b) { return compare(a, b); }

    template <VariantNumber T>
    friend bool operator==(const Variant& a, T b) { return a.toDouble() == static_cast<double>(b); }
    template <VariantNumber T>
    friend std::partial_ordering operator<=>(const Variant& a, T b) { return a.toDouble() <=> static_cast<double>(b); }

    friend bool operator==(const Variant& a, const QString& b) { return a.toString() == b; }
    friend std::strong_ordering operator<=>(const Variant& a, const QString& b) { return compareText(a.toString(), b); }
    friend bool operator==(const Variant& a, const char* b) { return a.toString() == QString::fromUtf8(b); }
    friend std::strong_ordering operator<=>(const Variant& a, const char* b) { return compareText(a.toString(), QString::fromUtf8(b)); }

    // Arithmetic with a number treats the variant as a number.
    template <VariantNumber T>
    friend double operator+(const Variant& a, T b) { return a.toDouble() + static_cast<double>(b); }
    template <VariantNumber T>
    friend double operator+(T a, const Variant& b) { return static_cast<double>(a) + b.toDouble(); }
    template <VariantNumber T>
    friend double operator-(const Variant& a, T b) { return a.toDouble() - static_cast<double>(b); }
    template <VariantNumber T>
    friend double operator-(T a, const Variant& b) { return static_cast<double>(a) - b.toDouble(); }
    template <VariantNumber T>
    friend double operator*(const Variant& a, T b) { return a.toDouble() * static_cast<double>(b); }
    template <VariantNumber T>
    friend double operator*(T a, const Variant& b) { return static_cast<double>(a) * b.toDouble(); }
    template <VariantNumber T>
    friend double operator/(const Variant& a, T b) { return a.toDouble() / static_cast<double>(b); }
    template <VariantNumber T>
    friend double operator/(T a, const Variant& b) { return static_cast<double>(a) / b.toDouble(); }

    // Concatenation with a text treats the variant as a text.
    friend QString operator+(const Variant& a, const QString& b) { return a.toString() + b; }
    friend QString operator+(const QString& a, const Variant& b) { return a + b.toString(); }
    friend QString operator+(const Variant& a, const char* b) { return a.toString() + QString::fromUtf8(b); }
    friend QString operator+(const char* a, const Variant& b) { return QString::fromUtf8(a) + b.toString(); }

private:
    static bool equal(const Variant& a, const Variant& b);
    static std::partial_ordering compare(const Variant& a, const Variant& b);
    static std::strong_ordering compareText(const QString& a, const QString& b);

    enum class Kind { Empty, Number, Text };
    Kind kind_ = Kind::Empty;
    double number_ = 0;
    QString text_;
};

// Shortest text of a number as it appears when joined into a text (2.5 -> "2.5").
QString numberText(double number);

}  // namespace rt
