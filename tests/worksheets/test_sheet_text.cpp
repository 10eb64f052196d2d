// The worksheets' text rules: word cuts, dashed patterns, card lines and wrapping.
#include "worksheets/SheetText.h"

#include "activities/pool_type/TypeEngine.h"
#include "shell/Letters.h"

#include <gtest/gtest.h>

using namespace sheettext;

namespace {

TEST(SheetText, TypePatternsDashWhatTheTypeGameAsksAndKeepEverythingElse)
{
    const std::vector<std::pair<QString, QString>> cases{
        {"l'eau", "_ ' _ _ _ "},
        {"a b", "_   _ "},
        {"?!", "? ! "},
        {"R2", "_ _ "},
        {QString::fromUtf8("un œuf à la coque"), QString::fromUtf8("_ _   œ _ _   _   _ _   _ _ _ _ _ ")},
        {QString::fromUtf8("Ægir et Œdipe ex æquo"),
         QString::fromUtf8("Æ _ _ _   _ _   Œ _ _ _ _   _ _   æ _ _ _ ")},
        {QString::fromUtf8("tŷ dŵr Ŵ Ŷ"), "_ _   _ _ _   _   _ "},
        {QString::fromUtf8("ð þ Ð Þ ß ñ"), QString::fromUtf8("ð   þ   Ð   Þ   _   _ ")},
        // Letters of other scripts are shown as they are.
        {QString::fromUtf8("Ωμέγα я"), QString::fromUtf8("Ω μ έ γ α   я ")},
        // w and a combining circumflex are one letter; a sign that is no letter stays.
        {QString::fromUtf8("w\u0302y"), "_ _ "},
        {QString::fromUtf8("« ½ – 5€ »"), QString::fromUtf8("«   ½   –   _ €   » ")},
        {QString::fromUtf8("\U0001D400?"), QString::fromUtf8("\U0001D400 ? ")},   // beyond the 16-bit range
    };
    for (const auto& [text, pattern] : cases)
        EXPECT_EQ(typePattern(text), pattern) << text.toStdString();
}

// What the Type game asks a pupil to type, the Type sheet asks them to write, and nothing else:
// a character is a blank of the sheet exactly when the game types it.
TEST(SheetText, TheTypeSheetBlanksExactlyTheCharactersTheTypeGameTypes)
{
    int typeable = 0;
    for (char16_t u = 1; u < 0xD800; ++u) {
        const QChar c(u);
        if (u == u' ' || u == u'_' || c.isMark())   // an underscore shows as itself
            continue;
        typeable += letters::isTypeable(c);
        EXPECT_EQ(typePattern(QString(c)) == "_ ", letters::isTypeable(c)) << int(u);
    }
    EXPECT_EQ(typeable, 26 * 2 + 10 + 27 + 29 + 4);

    // Sentence by sentence, the sheet's blanks stand where the game shows its placeholders.
    const QStringList answers{QString::fromUtf8("Ma sœur a mangé un œuf à la coque."),
                              QString::fromUtf8("Mae'r ŵyr yn y tŷ; Þór, Æsir, Ðe."),
                              QString::fromUtf8("Perché? Sì: l'ex æquo, 3 €.")};
    const TypeEngine game(answers);
    for (int i = 0; i < answers.size(); ++i) {
        QString fromGame;
        for (const QChar c : game.display(i))
            fromGame += c == TypeEngine::kPlaceholder ? QStringLiteral("_ ") : c == u' ' ? QStringLiteral("  ") : QString(c) + u' ';
        EXPECT_EQ(typePattern(answers[i]), fromGame) << answers[i].toStdString();
    }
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

// The breaks fitLines gives when it measures the whole rest of the text for every line, as it
// did before it measured only as much as a line needs.
QStringList linesMeasuringTheWholeRest(const QString& text, double width, const Measure& measure)
{
    QStringList lines;
    QString rest = text;
    while (measure(rest) > width) {
        int start = 0;
        while (start < rest.size() && rest.at(start) == QLatin1Char(' '))
            ++start;
        int cut = 0;
        for (int i = int(rest.indexOf(u' ', start + 1)); i > 0; i = int(rest.indexOf(u' ', i + 1))) {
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

TEST(SheetText, LongTextsBreakWhereMeasuringTheWholeRestBrokeThem)
{
    // Letters of different widths, as a proportional font has them.
    const Measure proportional = [](const QString& s) {
        double w = 0;
        for (const QChar c : s)
            w += c == u' ' ? 28 : c == u'i' || c == u'l' ? 22 : c == u'm' || c == u'W' ? 83 : 56;
        return w;
    };
    // The same, but letters in some pairs closer, so that a text is narrower than its letters.
    const Measure kerned = [&proportional](const QString& s) {
        double w = proportional(s);
        for (qsizetype i = 1; i < s.size(); ++i)
            w -= s[i - 1] == u'W' || (s[i - 1] == u'm' && s[i] == u'm') || (s[i - 1] == u'l' && s[i] == u'a') ? 15 : 0;
        return w;
    };
    QString prose;
    for (int i = 0; prose.size() < 3000; ++i)
        prose += QStringList{"Wimmelbild", "la", "mille", "i", "sommerliche", "Weltmeisterschaft", "am"}[i % 7] +
                 QString(i % 11 == 0 ? 3 : 1, u' ');
    struct Case {
        const char* what;
        QString text;
        double width;
        bool kerned = false;
    };
    const std::vector<Case> cases{
        {"prose", prose, 4000},
        {"prose whose pairs of letters stand closer than the letters alone", prose, 3000, true},
        {"words wider than a line whose pairs stand closer", "a " + QString(200, u'W') + " b " + QString("mmla").repeated(60) + " c", 1000, true},
        {"prose in a narrow column", prose, 700},
        {"prose led by blanks, ending in blanks", "    " + prose + "   ", 2500},
        {"one word far wider than a line", QString(2500, u'm') + " i l " + QString(900, u'W'), 3000},
        {"words wider than a line between short ones",
         "a " + QString(200, u'i') + " b c " + QString(300, u'W') + " d", 1000},
        {"blanks only", QString(400, u' '), 500},
        {"a line narrower than any letter", "ab cd", 10},
        {"a text that fits", prose.left(60), 1e9},
    };
    for (const Case& c : cases) {
        const Measure& measure = c.kerned ? kerned : proportional;
        const QStringList lines = fitLines(c.text, c.width, measure);
        EXPECT_EQ(lines, linesMeasuringTheWholeRest(c.text, c.width, measure)) << c.what;
        EXPECT_GT(lines.size(), 0) << c.what;
    }
}

TEST(SheetText, FittingATextIntoLinesMeasuresInProportionToItsLength)
{
    // The longest text a quiz holds, of words and of one word, in lines of about 80 characters.
    qsizetype measured = 0;
    const Measure counting = [&measured](const QString& s) {
        measured += s.size();
        return 100.0 * s.size();
    };
    // Of words of 200 characters, each cut over lines.
    const QString wide = (QString(200, u'y') + ' ').repeated(163);
    for (const QString& text : {QString("lorem ipsum dolor sit amet ").repeated(1214), QString(32767, u'x'), wide}) {
        measured = 0;
        const QStringList lines = fitLines(text, 8000, counting);
        EXPECT_GT(lines.size(), 400);
        // About two measures of each line's length for words, a few for one word, and little
        // more for words cut over lines.
        EXPECT_LT(measured, (text == wide ? 3 : text.contains(' ') ? 4 : 6) * text.size()) << lines.size() << " lines";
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
