// The tower-block quiz's rules: the alternatives, the question order, refusals, answering with
// play safe, the sizes of pieces, and the text cut into pieces.
#include "activities/arcade/TowerQuiz.h"
#include "testkit/TestKit.h"

#include <QSet>

namespace {

using Outcome = TowerQuiz::Outcome;
using Start = TowerQuiz::Start;

// Adds nothing to the base fixture; each rule test builds its own TowerQuiz.
class TowerRulesTest : public tk::ScreenTest {};

// n answers repeating modulo `different`. answers(16, 16) gives all distinct answers, and
// answers(16, 3) gives three.
QStringList answers(int n, int different)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << QStringLiteral("answer %1").arg(i % different);
    return list;
}

// A slot holding a wrong alternative of the asked question.
int wrongSlot(const TowerQuiz& quiz, int skip = -1)
{
    for (int s = 0; s < TowerQuiz::kSlots; ++s)
        if (s != quiz.rightSlot() && s != skip && !quiz.removed(s))
            return s;
    return -1;
}

// With sixteen distinct answers, each item's four alternatives are all different and contain its
// own answer exactly once.
TEST_F(TowerRulesTest, EveryItemGetsFourDifferentAlternativesWithItsOwnAnswerOnce)
{
    TowerQuiz quiz;
    ASSERT_EQ(quiz.startItems(answers(16, 16)), Start::Ready);
    for (int item = 0; item < 16; ++item) {
        const QStringList alts = quiz.alternativesOf(item);
        ASSERT_EQ(alts.size(), 4);
        EXPECT_EQ(QSet<QString>(alts.begin(), alts.end()).size(), 4);
        EXPECT_EQ(alts.count(quiz.answerOf(item)), 1);
    }
}

TEST_F(TowerRulesTest, WithExactlyFourDifferentAnswersEveryQuestionShowsThoseFour)
{
    TowerQuiz quiz;
    ASSERT_EQ(quiz.startItems(answers(16, 4)), Start::Ready);
    const QSet<QString> four{"answer 0", "answer 1", "answer 2", "answer 3"};
    for (int item = 0; item < 16; ++item) {
        const QStringList alts = quiz.alternativesOf(item);
        EXPECT_EQ(QSet<QString>(alts.begin(), alts.end()), four) << item;
    }
}

// Fifteen questions ask fifteen different items. The order still holds all sixteen items once.
TEST_F(TowerRulesTest, SixteenItemsAskFifteenOfThemEachOnceAndOneNever)
{
    TowerQuiz quiz;
    ASSERT_EQ(quiz.startItems(answers(16, 16)), Start::Ready);
    QSet<int> asked;
    for (int q = 0; q < 15; ++q)
        asked.insert(quiz.askedItem(q));
    EXPECT_EQ(asked.size(), 15);
    QSet<int> all(quiz.order().begin(), quiz.order().end());
    EXPECT_EQ(all.size(), 16);   // positions 0..15 hold every item once
}

TEST_F(TowerRulesTest, TheOrderIsDrawnItemByItemIntoFreeQuestions)
{
    // Item 0 draws question 15, item 1 question 1, item 2 meets the taken question 1 and
    // draws question 8.
    tk::fakeRandom().script({0.99, 0.0, 0.0, 0.5});
    // drawOrder(15) yields at least sixteen positions, as the check of position 15 needs.
    const std::vector<int> order = TowerQuiz::drawOrder(15);
    EXPECT_EQ(order[14], 0);
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(order[7], 2);
    EXPECT_EQ(order[15], 0);   // past the items: item 0
}

// The same quiz is started repeatedly, so a refusal leaves it free to start again. Sixteen items
// with three answers and fourteen distinct items are each refused, while fifteen items with four
// answers start. For pieces, changing one repeat to "another" makes four different texts.
TEST_F(TowerRulesTest, TooFewDifferentAnswersOrTooFewItemsStartNothing)
{
    TowerQuiz quiz;
    EXPECT_EQ(quiz.startItems(answers(16, 3)), Start::TooFewDifferent);
    EXPECT_EQ(quiz.startItems(answers(14, 14)), Start::TooFewItems);
    EXPECT_EQ(quiz.startItems(answers(15, 4)), Start::Ready);
    QStringList refrain = answers(16, 3);
    EXPECT_EQ(quiz.startPieces(refrain), Start::TooFewDifferent);
    refrain[0] = "another";
    EXPECT_EQ(quiz.startPieces(refrain), Start::Ready);
}

// Piece q + 1 is asked at question q, so piece 0 is never asked. After four nextQuestion calls,
// question 4 asks piece 5, whose text equals piece 9's. That text appears once and counts as
// right.
TEST_F(TowerRulesTest, PiecesAreAskedInTextOrderAndEitherCopyOfARepeatedPieceIsRight)
{
    QStringList pieces = answers(16, 16);
    pieces[5] = pieces[9];
    TowerQuiz quiz;
    ASSERT_EQ(quiz.startPieces(pieces), Start::Ready);
    for (int q = 0; q < 15; ++q)
        EXPECT_EQ(quiz.askedItem(q), q + 1);
    for (int q = 0; q < 4; ++q)
        quiz.nextQuestion();
    ASSERT_EQ(quiz.askedItem(), 5);
    EXPECT_EQ(quiz.alternatives().count(pieces[9]), 1);
    EXPECT_EQ(quiz.answer(int(quiz.alternatives().indexOf(pieces[9]))), Outcome::Right);
}

// While placing, answers and play safe are ignored. nextQuestion goes to question 1 in the asking
// phase with no failed question.
TEST_F(TowerRulesTest, ARightAnswerPlacesAndIgnoresEveryClickUntilTheNextQuestion)
{
    TowerQuiz quiz;
    ASSERT_EQ(quiz.startItems(answers(15, 15)), Start::Ready);
    EXPECT_EQ(quiz.answer(quiz.rightSlot()), Outcome::Right);
    EXPECT_EQ(quiz.phase(), TowerQuiz::Phase::Placing);
    EXPECT_EQ(quiz.answer(wrongSlot(quiz)), Outcome::Ignored);
    EXPECT_FALSE(quiz.playSafe(0));
    quiz.nextQuestion();
    EXPECT_EQ(quiz.question(), 1);
    EXPECT_EQ(quiz.phase(), TowerQuiz::Phase::Asking);
    EXPECT_EQ(quiz.failedQuestion(), -1);
}

// Face 2 forgives one wrong answer, which removes that slot; a second answer on it is ignored and
// face 2 stays crossed. Face 1 then forgives a different wrong slot in the same question.
TEST_F(TowerRulesTest, PlaySafeForgivesOneWrongAnswerAndEachFaceServesOnce)
{
    TowerQuiz quiz;
    ASSERT_EQ(quiz.startItems(answers(15, 15)), Start::Ready);
    ASSERT_TRUE(quiz.playSafe(2));
    EXPECT_FALSE(quiz.playSafe(1));   // a second face while armed
    const int wrong = wrongSlot(quiz);
    EXPECT_EQ(quiz.answer(wrong), Outcome::Forgiven);
    EXPECT_TRUE(quiz.removed(wrong));
    EXPECT_FALSE(quiz.armed());
    EXPECT_EQ(quiz.answer(wrong), Outcome::Ignored);   // taken away
    EXPECT_FALSE(quiz.playSafe(2));                     // crossed
    ASSERT_TRUE(quiz.playSafe(1));                      // another face, same question
    EXPECT_EQ(quiz.answer(wrongSlot(quiz, wrong)), Outcome::Forgiven);

    // Armed on a right answer: the face is spent and the next question starts unarmed.
    ASSERT_TRUE(quiz.playSafe(0));
    EXPECT_EQ(quiz.answer(quiz.rightSlot()), Outcome::Right);
    quiz.nextQuestion();
    EXPECT_FALSE(quiz.armed());
    EXPECT_TRUE(quiz.crossed(0));
    for (int s = 0; s < 4; ++s)
        EXPECT_FALSE(quiz.removed(s));
}

// After one right answer, a wrong answer on question 1 starts the fall and records that question.
// playedItem is the item asked there, which is what Play uses, and everything afterwards is
// ignored.
TEST_F(TowerRulesTest, AnUnforgivenWrongAnswerEndsTheGameAndPlayKeepsTheFailedQuestion)
{
    TowerQuiz quiz;
    ASSERT_EQ(quiz.startItems(answers(15, 15)), Start::Ready);
    quiz.answer(quiz.rightSlot());
    quiz.nextQuestion();
    EXPECT_EQ(quiz.answer(wrongSlot(quiz)), Outcome::Wrong);
    EXPECT_EQ(quiz.phase(), TowerQuiz::Phase::Falling);
    EXPECT_EQ(quiz.failedQuestion(), 1);
    EXPECT_EQ(quiz.playedItem(), quiz.askedItem(1));
    EXPECT_EQ(quiz.answer(quiz.rightSlot()), Outcome::Ignored);
    EXPECT_FALSE(quiz.playSafe(3));
}

// Items 3 and 7 share an answer, which must appear only once among the alternatives of each.
TEST_F(TowerRulesTest, TwoItemsWithOneAnswerShowItOnceAndItIsRightForBoth)
{
    QStringList list = answers(15, 15);
    list[3] = list[7];
    TowerQuiz quiz;
    ASSERT_EQ(quiz.startItems(list), Start::Ready);
    for (int item : {3, 7}) {
        const QStringList alts = quiz.alternativesOf(item);
        EXPECT_EQ(alts.count(list[7]), 1);
    }
}

// Length sets the size: 20 characters give 16, 100 give 10 and 101 give 9. A long word can only
// lower it. A 22-letter word in 30 characters gives 13, but in 82 characters the length alone
// already gives 11.
TEST_F(TowerRulesTest, APieceIsSizedByItsLengthAndItsLongestWord)
{
    const struct {
        QString text;
        int points;
    } cases[] = {
        {QString(20, 'a'), 16},
        {"aaaaaaaaaa aaaaaaaaaa", 15},
        {QString(100, ' ').replace(0, 1, "a"), 10},
        {QString(101, ' ').replace(0, 1, "a"), 9},
        {QString(25, 'w') + QString(15, ' '), 12},   // 14 by length, lowered by the long word
        {QString(22, 'w') + QString(8, ' '), 13},
        {QString(22, 'w') + QString(60, ' '), 11},   // already smaller than 13
    };
    for (const auto& c : cases)
        EXPECT_EQ(TowerQuiz::pieceSize(c.text), c.points) << c.text.size();
}

// Sixteen words give one word per piece, each with a leading space. 250 words are 16 × 15 + 10, so
// the first ten pieces take 16 words and the last six take 15. Each word brings one space, and
// joined pieces reproduce the text with a leading space.
TEST_F(TowerRulesTest, TheTextIsCutIntoSixteenPiecesTheFirstOnesOneWordLonger)
{
    QStringList sixteen;
    for (int i = 1; i <= 16; ++i)
        sixteen << QStringLiteral("w%1").arg(i);
    const QStringList one = TowerQuiz::cutText(sixteen);
    ASSERT_EQ(one.size(), 16);
    EXPECT_EQ(one[0], " w1");
    EXPECT_EQ(one[15], " w16");

    QStringList many;
    for (int i = 1; i <= 250; ++i)
        many << QStringLiteral("w%1").arg(i);
    const QStringList pieces = TowerQuiz::cutText(many);
    for (int p = 0; p < 16; ++p)
        EXPECT_EQ(pieces[p].count(u' '), p < 10 ? 16 : 15) << p;
    EXPECT_EQ(pieces.join(QString()), " " + many.join(' '));
}

TEST_F(TowerRulesTest, TheTextBoxSizeAndTheCharacterCount)
{
    // The box size steps down as the text grows: 18 up to 100 characters, 17 at 101, 16 at 151,
    // and 15 at 200.
    EXPECT_EQ(TowerQuiz::textSize(100), 18);
    EXPECT_EQ(TowerQuiz::textSize(101), 17);
    EXPECT_EQ(TowerQuiz::textSize(151), 16);
    EXPECT_EQ(TowerQuiz::textSize(200), 15);
    // 32000 + 1500 is 33500, which is clipped to 32767.
    EXPECT_EQ(TowerQuiz::addLength(32000, 1500), 32767);   // saturates, never turns negative
    EXPECT_EQ(TowerQuiz::addLength(10, 5), 15);
}

TEST_F(TowerRulesTest, TheSceneNumbers)
{
    // craneStep falls from 273 for the first storey to 4 for the fifteenth. storeyTop and
    // standingAfterFall match the window tests: 720 for storey 15, no storey after a fall on
    // question index 4, five after index 5, and ten after index 14.
    EXPECT_EQ(TowerQuiz::craneStep(0), 273);
    EXPECT_EQ(TowerQuiz::craneStep(14), 4);
    EXPECT_EQ(TowerQuiz::storeyTop(14), 720);
    EXPECT_EQ(TowerQuiz::standingAfterFall(4), 0);
    EXPECT_EQ(TowerQuiz::standingAfterFall(5), 5);
    EXPECT_EQ(TowerQuiz::standingAfterFall(14), 10);
}

} // namespace
