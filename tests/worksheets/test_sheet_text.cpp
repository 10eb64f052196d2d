// The worksheets' text rules: word cuts, dashed patterns, card lines and wrapping.
#include "worksheets/SheetText.h"

#include <gtest/gtest.h>

using namespace sheettext;

namespace {

TEST(SheetText, TheBlankCutSeparatesAtBlanksAndLineBreaksAndKeepsPunctuation)
{
    EXPECT_EQ(blankCut("Hello,  how are\r\nyou?"), QStringList({"Hello,", "how", "are", "you?"}));
    EXPECT_EQ(blankCut(" well-known "), QStringList({"well-known"}));
    EXPECT_TRUE(blankCut("   ").isEmpty());
}

TEST(SheetText, TypePatternsDashLettersAndDigitsAndKeepEverythingElse)
{
    const std::vector<std::pair<QString, QString>> cases{
        {"l'eau", "_ ' _ _ _ "},
        {"a b", "_   _ "},
        {"?!", "? ! "},
        {"R2", "_ _ "},
        {QString::fromLatin1("\xC6\xE9"), QString::fromLatin1("\xC6 _ ")},
    };
    for (const auto& [text, pattern] : cases)
        EXPECT_EQ(typePattern(text), pattern) << text.toStdString();
}

TEST(SheetText, ACardLineFitsOrIsCutNearTheMiddleIntoTwoOrThreeLines)
{
    const Measure chars = [](const QString& s) { return 100.0 * s.size(); };   // 25 characters fit
    EXPECT_EQ(cardLines("short text", chars), QStringList({"short text"}));
    const QStringList two = cardLines("the quick brown fox jumps over it", chars);
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two.join(""), QString("the quick brown fox jumps over it"));
    EXPECT_EQ(two[0], QString("the quick brown "));
    const QString longText = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm";
    const QStringList three = cardLines(longText, chars);
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(three.join(""), longText);
    const QStringList noBlank = cardLines(QString(60, 'x'), chars);
    EXPECT_EQ(noBlank.join(""), QString(60, 'x'));
}

TEST(SheetText, WrappingBreaksAtTheFirstBlankFromTheWidthOn)
{
    const QString eighty(80, 'a');
    struct Case {
        QString text;
        QStringList lines;
    };
    const std::vector<Case> cases{
        {eighty, {eighty}},
        {QString(79, 'a') + " b", {QString(79, 'a'), "b"}},
        {QString(80, 'a') + " ", {QString(80, 'a') + " "}},
        {QString(120, 'a') + " bb", {QString(120, 'a'), "bb"}},
        {QString(79, 'a') + " " + QString(79, 'b') + " c", {QString(79, 'a'), QString(79, 'b'), "c"}},
        {QString(200, 'a'), {QString(200, 'a')}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrap(c.text, 80).lines, c.lines) << c.text.size();
}

TEST(SheetText, FittedLinesBreakAtTheLastBlankThatFitsAndCutAWordTooWideAlone)
{
    const Measure chars = [](const QString& s) { return double(s.size()); };
    struct Case {
        QString text;
        QStringList lines;
    };
    const std::vector<Case> cases{
        {"one two three", {"one two three"}},
        {"one two three four", {"one two three", "four"}},
        {"one   two three four", {"one   two", "three four"}},
        {"  one two three four", {"  one two", "three four"}},
        {"abcdefghijklmnopqrstuvwxyz ab", {"abcdefghijklm", "nopqrstuvwxyz", "ab"}},
        {"one two three ", {"one two three"}},
        {"", {""}},
    };
    for (const Case& c : cases) {
        const QStringList lines = fitLines(c.text, 13, chars);
        EXPECT_EQ(lines, c.lines) << c.text.toStdString();
        for (const QString& l : lines)
            EXPECT_LE(l.size(), 13) << c.text.toStdString();
    }
}

TEST(SheetText, HalvesCutAtTheFirstBlankFromTheMiddleOrInTheMiddle)
{
    EXPECT_EQ(headAndTail("one two three four five six seven"),
              std::make_pair(QString("one two three "), QString("four five six seven")));
    EXPECT_EQ(headAndTail("abcdefghij"), std::make_pair(QString("abcde"), QString("fghij")));
    EXPECT_EQ(patternHalves("_ _   _ _ ", 1), std::make_pair(QString("_ _  "), QString(" _ _ ")));
    EXPECT_EQ(patternHalves("_ _ _ _ ", 1), std::make_pair(QString("_ _ "), QString("_ _ ")));
}

} // namespace
