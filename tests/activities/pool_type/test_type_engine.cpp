// The typing rules without a window: which characters are typed, what each key and button
// matches, the counts, the score and the finish.
#include <gtest/gtest.h>

#include "activities/pool_type/TypeEngine.h"
#include "shell/Letters.h"

namespace {

using Board = TypeEngine::Board;
using Verdict = TypeEngine::Verdict;
const QChar P = TypeEngine::kPlaceholder;

QString places(int n) { return QString(n, P); }
QString latin1(int code) { return QString(QChar(code)); }

TEST(TypeLetters, TheTypeableSetIsLettersDigitsAndTheAccentedLettersWithTwoCases)
{
    const QString typeable = QStringLiteral("azAZ09ÀÝßÿÇçÑñØøÉé");
    for (QChar c : typeable)
        EXPECT_TRUE(letters::isTypeable(c)) << QString(c).toStdString();
    // Æ Ð × Þ æ ð ÷ þ, the neighbours of the ranges, blanks, punctuation and characters
    // outside the code page are shown as they are.
    const QString shown = QStringLiteral("ÆÐ×Þæð÷þ¿ @[`{/:!,-\r€ŸẞĀ") + QChar(0x81);
    for (QChar c : shown)
        EXPECT_FALSE(letters::isTypeable(c)) << QString(c).toStdString();
}

TEST(TypeLetters, TheWelshLettersWithACircumflexAreTypeableAsTheCodePagesAreAndOthersOutsideItAreNot)
{
    for (QChar c : QStringLiteral("ŵŷŴŶâÂ"))
        EXPECT_TRUE(letters::isTypeable(c)) << QString(c).toStdString();
    // Œ œ, the letters around ŵ and ŷ, and w with another accent are shown as they are.
    for (QChar c : QStringLiteral("œŒųŸẃẁẅỳ"))
        EXPECT_FALSE(letters::isTypeable(c)) << QString(c).toStdString();
}

TEST(TypeEngineTexts, WelshAnswersHideTheirCircumflexedLettersAndTheirButtonsTypeThemInEitherCase)
{
    TypeEngine e({QStringLiteral("dŵr"), QStringLiteral("Ŵ Ŷ tŷ"), QStringLiteral("æ œ")});
    EXPECT_EQ(e.display(0), places(3));
    EXPECT_EQ(e.display(1), places(1) + " " + places(1) + " " + places(2));
    EXPECT_EQ(e.display(2), QStringLiteral("æ œ"));
    EXPECT_EQ(e.typeableTotal(), 7);

    const TypeEngine::Button w{Board::Accents, 33}, y{Board::Accents, 34};
    EXPECT_EQ(TypeEngine::buttonFor(u'ŵ'), w);
    EXPECT_EQ(TypeEngine::buttonFor(u'Ŵ'), w);
    EXPECT_EQ(TypeEngine::buttonFor(u'ŷ'), y);
    EXPECT_EQ(TypeEngine::buttonFor(u'Ŷ'), y);
    EXPECT_EQ(TypeEngine::accentLetter(33), QChar(u'ŵ'));
    EXPECT_EQ(TypeEngine::accentLetter(34), QChar(u'ŷ'));
    EXPECT_EQ(TypeEngine::accentLetter(10), QChar(u'é'));

    e.key(0, 'D');
    // The W key, the ŷ button and the â button are wrong where ŵ is expected; the ŵ button is right.
    EXPECT_EQ(e.key(0, 'W').verdict, Verdict::Wrong);
    EXPECT_EQ(e.button(0, y).lit, y);
    EXPECT_EQ(e.button(0, {Board::Accents, 3}).verdict, Verdict::Wrong);
    EXPECT_EQ(e.button(0, w).verdict, Verdict::Right);
    EXPECT_EQ(e.display(0), QStringLiteral("dŵ") + P);
    // The capitals by the small letters' buttons, and a ŷ typed on a Welsh keyboard.
    EXPECT_EQ(e.button(1, w).verdict, Verdict::Right);
    EXPECT_EQ(e.button(1, y).verdict, Verdict::Right);
    e.key(1, 'T');
    EXPECT_EQ(e.typed(1, u'ŷ').verdict, Verdict::Right);
    EXPECT_EQ(e.display(1), QStringLiteral("Ŵ Ŷ tŷ"));
    EXPECT_TRUE(e.complete(1));
    EXPECT_TRUE(e.complete(2));
}

TEST(TypeEngineTexts, EveryTypeableCharacterStartsAsOnePlaceholderAndTheRestShows)
{
    TypeEngine e({QStringLiteral("Café au lait!"), QStringLiteral("æ-Þ ÿß"), QString(), QStringLiteral("a") + QChar(0x81)});
    EXPECT_EQ(e.display(0), places(4) + " " + places(2) + " " + places(4) + "!");
    EXPECT_EQ(e.typeable(0), 10);
    EXPECT_EQ(e.display(1), QStringLiteral("æ-Þ ") + places(2));
    EXPECT_EQ(e.typeable(1), 2);
    // An empty answer has nothing to type: complete from the start.
    EXPECT_TRUE(e.complete(2));
    // A character that looks like a placeholder in the code page is only shown.
    EXPECT_EQ(e.display(3), places(1) + QChar(0x81));
    EXPECT_EQ(e.typeableTotal(), 13);
    EXPECT_EQ(e.key(3, 65).verdict, Verdict::Right);
    EXPECT_EQ(e.display(3), QStringLiteral("a") + QChar(0x81));
    EXPECT_TRUE(e.complete(3));
}

// One input judged against an answer whose first place expects `expected`.
struct KeyCase {
    const char* what;
    int code;
    QString expected;
    Verdict verdict;
    TypeEngine::Button lit = {};
};

TEST(TypeEngineKeys, EachKeyMatchesItsLetterInEitherCaseOrItsDigitAndOtherKeysAreIgnored)
{
    const KeyCase cases[] = {
        {"A key for a", 65, "a", Verdict::Right},
        {"A key for A", 65, "A", Verdict::Right},
        {"Z key for z", 90, "z", Verdict::Right},
        {"B key for a", 66, "a", Verdict::Wrong, {Board::Letters, 1}},
        {"A key for à", 65, "à", Verdict::Wrong, {Board::Letters, 0}},
        {"top-row 7 for 7", 55, "7", Verdict::Right},
        {"top-row 3 for 7", 51, "7", Verdict::Wrong, {Board::Digits, 3}},
        {"keypad 5 for 5", 101, "5", Verdict::Right},
        {"keypad 0 for 0", 96, "0", Verdict::Right},
        {"keypad 9 for 5", 105, "5", Verdict::Wrong, {Board::Digits, 9}},
        {"keypad multiply", 106, "8", Verdict::Wrong},
        {"Space", 32, "a", Verdict::Ignored},
        {"Shift", 16, "a", Verdict::Ignored},
        {"left arrow", 37, "a", Verdict::Ignored},
        {"comma", 188, "a", Verdict::Ignored},
        {"code 64", 64, "a", Verdict::Ignored},
        {"code 91", 91, "a", Verdict::Ignored},
        {"keypad plus", 107, "a", Verdict::Ignored},
    };
    for (const KeyCase& c : cases) {
        TypeEngine e({c.expected + "x"});
        const auto r = e.key(0, c.code);
        EXPECT_EQ(r.verdict, c.verdict) << c.what;
        EXPECT_EQ(r.lit, c.lit) << c.what;
        EXPECT_EQ(e.attempts(), c.verdict == Verdict::Ignored ? 0 : 1) << c.what;
        // A right input shows the answer's own character, in the answer's case.
        const QString shown = c.verdict == Verdict::Right ? c.expected : places(1);
        EXPECT_EQ(e.display(0), shown + P) << c.what;
    }
}

struct ButtonCase {
    const char* what;
    TypeEngine::Button button;
    int expected;   // code of the expected character
    bool right;
};

TEST(TypeEngineButtons, AccentButtonsTypeTheirLetterAndItsCapitalButSharpSAndYDiaeresisOnlyThemselves)
{
    const ButtonCase cases[] = {
        {"letter c for C", {Board::Letters, 2}, 'C', true},
        {"letter c for c", {Board::Letters, 2}, 'c', true},
        {"letter c for d", {Board::Letters, 2}, 'd', false},
        {"digit 4 for 4", {Board::Digits, 4}, '4', true},
        {"digit 4 for 5", {Board::Digits, 4}, '5', false},
        {"é for é", {Board::Accents, 10}, 0xE9, true},
        {"é for É", {Board::Accents, 10}, 0xC9, true},
        {"à for À", {Board::Accents, 1}, 0xC0, true},
        {"ý for Ý", {Board::Accents, 30}, 0xDD, true},
        {"é for e", {Board::Accents, 10}, 'e', false},
        {"ß for ß", {Board::Accents, 0}, 0xDF, true},
        {"ÿ for ÿ", {Board::Accents, 32}, 0xFF, true},
        {"ÿ for ß", {Board::Accents, 32}, 0xDF, false},
        {"ç for Ç", {Board::Accents, 8}, 0xC7, true},
    };
    for (const ButtonCase& c : cases) {
        TypeEngine e({latin1(c.expected) + "x"});
        const auto r = e.button(0, c.button);
        EXPECT_EQ(r.verdict, c.right ? Verdict::Right : Verdict::Wrong) << c.what;
        EXPECT_EQ(r.lit, c.right ? TypeEngine::Button{} : c.button) << c.what;
        EXPECT_EQ(e.display(0).at(0), c.right ? QChar(c.expected) : P) << c.what;
    }
    // A button that does not exist is no input.
    TypeEngine e({"a"});
    EXPECT_EQ(e.button(0, {Board::Accents, TypeEngine::kAccentButtons}).verdict, Verdict::Ignored);
    EXPECT_EQ(e.button(0, {Board::Letters, -1}).verdict, Verdict::Ignored);
    EXPECT_EQ(e.attempts(), 0);
}

TEST(TypeEngineScore, WrongThenRightScoresFiftyAndTheScoreIsTheWholePercentage)
{
    TypeEngine e({"ab", "c"});
    e.key(0, 66);
    e.key(0, 65);
    EXPECT_EQ(e.right(), 1);
    EXPECT_EQ(e.attempts(), 2);
    EXPECT_EQ(e.score(), 50);
    e.key(0, 65);
    EXPECT_EQ(e.score(), 33);   // 1 right in 3
    // 29 right in 50 reads 58, not 57.
    TypeEngine long29({QString(29, 'a')});
    for (int k = 0; k < 21; ++k)
        long29.key(0, 66);
    for (int k = 0; k < 29; ++k)
        long29.key(0, 65);
    EXPECT_EQ(long29.score(), 58);
}

TEST(TypeEngineFinish, PlacesFillLeftToRightAndTheLastOneFinishesWhileCompleteItemsTakeNoInput)
{
    TypeEngine e({"hello", "", "Go!"});
    EXPECT_EQ(e.typeableTotal(), 7);
    for (int code : {72, 69, 76}) {
        const auto r = e.key(0, code);
        EXPECT_EQ(r.verdict, Verdict::Right);
        EXPECT_FALSE(r.itemComplete);
    }
    EXPECT_EQ(e.display(0), "hel" + places(2));   // the second l still to type
    e.key(0, 76);
    const auto last = e.key(0, 79);
    EXPECT_TRUE(last.itemComplete);
    EXPECT_FALSE(last.finished);
    // A complete item, the empty one, an item that does not exist: nothing is judged.
    for (int item : {0, 1, -1, 3})
        EXPECT_EQ(e.key(item, 65).verdict, Verdict::Ignored) << item;
    EXPECT_EQ(e.attempts(), 5);

    e.key(2, 71);
    const auto end = e.key(2, 79);
    EXPECT_TRUE(end.itemComplete && end.finished);
    EXPECT_TRUE(e.finished());
    EXPECT_EQ(e.display(2), "Go!");
    EXPECT_EQ(e.key(2, 65).verdict, Verdict::Ignored);
}

TEST(TypeEngineFinish, AnExerciseWithNothingToTypeNeverFinishes)
{
    TypeEngine e({"?!", ""});
    EXPECT_EQ(e.typeableTotal(), 0);
    EXPECT_FALSE(e.finished());
    EXPECT_EQ(e.key(0, 65).verdict, Verdict::Ignored);
}

} // namespace
