/*
 * Checks rt::Variant, a value that is empty, a number or a text, as it is compared, converted to
 * int and text, and joined with strings. When a text meets a number, the text is read leniently:
 * it uses the leading number and counts a text without one as 0. Yet the text keeps its exact
 * characters when shown or compared with another text. An empty value acts as the empty text
 * against texts and as 0 against numbers.
 */
#include <gtest/gtest.h>

#include "runtime/Variant.h"

using rt::Variant;

TEST(Variant, NeverAssignedIsEmptyAndEqualsEmptyTextAndZero)
{
    const Variant v;
    EXPECT_TRUE(v.isEmpty());
    EXPECT_FALSE(v.isNumber());
    EXPECT_TRUE(v == QString());
    EXPECT_TRUE(v == "");
    EXPECT_TRUE(v == 0);
    // Empty reads as 0 against a number, so 0 < 1 holds.
    EXPECT_TRUE(v < 1);
    EXPECT_EQ(v.toString(), QString());
    EXPECT_EQ(v.toInt(), 0);
    EXPECT_EQ(QStringLiteral("[") + v + "]", QStringLiteral("[]"));
}

TEST(Variant, TextFromAFileLineCountsAsNumberAgainstNumbers)
{
    Variant count = QStringLiteral(" 12 ");
    EXPECT_TRUE(count < 15);
    EXPECT_TRUE(15 > count);
    EXPECT_TRUE(count == 12);
    EXPECT_TRUE(count >= 12.0);
    EXPECT_FALSE(count > 12);
    // Arithmetic uses the number read from the text and gives a double: 12 - 1 = 11.0.
    EXPECT_EQ(count - 1, 11.0);
    EXPECT_EQ(2 * count, 24.0);
    EXPECT_EQ(count.toInt(), 12);
    // ... and as the text it was read as when joined.
    EXPECT_EQ(count.toString(), QStringLiteral(" 12 "));
    EXPECT_EQ(QStringLiteral("N=") + count, QStringLiteral("N= 12 "));
    EXPECT_TRUE(count == QStringLiteral(" 12 "));
    // Against another text the comparison is exact, blanks included, so " 12 " differs from "12".
    EXPECT_FALSE(count == QStringLiteral("12"));
}

TEST(Variant, LenientNumberOfATextWithoutDigitsIsZero)
{
    EXPECT_TRUE(Variant("abc") == 0);
    EXPECT_TRUE(Variant("3 apples") == 3);
    EXPECT_TRUE(Variant("-2.5") < -2);
}

TEST(Variant, NumberConvertsToShortestText)
{
    const struct {
        double number;
        const char* text;
    } cases[] = {{5, "5"}, {2.5, "2.5"}, {-3, "-3"}, {0, "0"}, {-0.0, "0"}, {0.5, "0.5"}, {300, "300"}, {1e20, "1E+20"}};
    for (const auto& c : cases) {
        const Variant v = c.number;
        EXPECT_TRUE(v.isNumber());
        EXPECT_EQ(v.toString(), QString::fromLatin1(c.text)) << c.number;
        EXPECT_EQ(v + QStringLiteral("!"), QString::fromLatin1(c.text) + u'!');
    }
}

TEST(Variant, ToIntRoundsHalfToEven)
{
    const struct {
        Variant v;
        int expected;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4999, 2}, {2.6, 3}, {"2.5", 2}, {" 7 ", 7}, {Variant(), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.v.toInt(), c.expected) << c.v.toString().toStdString();
}

TEST(Variant, TwoVariantsCompareAsNumbersWhenEitherIsANumberElseAsTexts)
{
    // Answers read from files are texts: compared as texts.
    EXPECT_FALSE(Variant("10") == Variant("10.0"));
    EXPECT_TRUE(Variant("cat") == Variant("cat"));
    EXPECT_FALSE(Variant("Cat") == Variant("cat"));
    EXPECT_TRUE(Variant("apple") < Variant("banana"));
    // A number against a text line: numeric.
    EXPECT_TRUE(Variant(10) == Variant(" 10 "));
    EXPECT_TRUE(Variant(9) < Variant("10"));
    // Empty against a text is the empty text, against a number 0.
    EXPECT_TRUE(Variant() == Variant(""));
    EXPECT_TRUE(Variant() == Variant(0));
    EXPECT_FALSE(Variant() == Variant("x"));
}

TEST(Variant, TextComparisonAgainstPlainTexts)
{
    Variant side = QStringLiteral("right");
    EXPECT_TRUE(side == "right");
    EXPECT_TRUE(QStringLiteral("right") == side);
    EXPECT_TRUE(side != "left");
    side = Variant();
    EXPECT_TRUE(side == "");
}

TEST(Variant, AssignmentReplacesKind)
{
    Variant v = 3;
    EXPECT_TRUE(v.isNumber());
    v = QStringLiteral("three");
    EXPECT_FALSE(v.isNumber());
    EXPECT_EQ(v.toString(), QStringLiteral("three"));
    v = qint16(-1);
    EXPECT_TRUE(v == -1);
    // A qsizetype from size() must also be taken as a number.
    v = QStringLiteral("x").size();  // qsizetype
    EXPECT_TRUE(v == 1);
}
