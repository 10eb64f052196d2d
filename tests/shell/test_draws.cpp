// A step's alternatives drawn with one right item and the others different from it and from
// each other, and the count of different texts.
#include "testkit/TestKit.h"

#include "shell/Draws.h"
#include "shell/Places.h"

#include <set>

namespace {

using DrawsTest = tk::ScreenTest;

TEST_F(DrawsTest, DifferentTextsAreCountedExactlyWithCase)
{
    const struct {
        QStringList texts;
        int different;
    } cases[] = {
        {{}, 0},
        {{"cat"}, 1},
        {{"cat", "cat", "cat"}, 1},
        {{"cat", "Cat", "cat "}, 3},
        {{" a b", " a b", " a", " b"}, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(draws::differentTexts(c.texts), c.different) << c.texts.join('|').toStdString();
}

TEST_F(DrawsTest, EachDrawHasTheRightItemOnceAndOtherTextsAllDifferent)
{
    const struct {
        QStringList pool;
        int n;
    } cases[] = {
        {{"a", "b", "c"}, 3},                                  // just enough: all three every time
        {{"a", "a", "b", "a", "c", "b", "a"}, 3},              // repeats of the right text never offered
        {{"x", "X", "y", "x", "z", "w"}, 4},                   // case makes a different text
        {tk::numbered("w%1", 12) + tk::numbered("w%1", 12), 12},
    };
    for (const auto& c : cases) {
        std::set<int> slotsSeen;
        for (int seed = 1; seed <= 60; ++seed) {
            tk::fakeRandom().gen.seed(seed);
            const int right = seed % int(c.pool.size());
            const auto drawn = draws::alternatives(c.pool, right, c.n);
            ASSERT_TRUE(drawn.has_value());
            ASSERT_EQ(int(drawn->items.size()), c.n);
            EXPECT_EQ(drawn->items[drawn->rightSlot], right);
            QStringList texts;
            for (int item : drawn->items)
                texts << c.pool.at(item);
            EXPECT_EQ(draws::differentTexts(texts), c.n) << texts.join('|').toStdString();
            EXPECT_EQ(texts.count(c.pool[right]), 1);
            slotsSeen.insert(drawn->rightSlot);
        }
        EXPECT_EQ(int(slotsSeen.size()), c.n) << "the right item stands in every slot over the seeds";
    }
}

TEST_F(DrawsTest, NoDrawWithoutEnoughDifferentTexts)
{
    EXPECT_FALSE(draws::alternatives({"a", "b", "a", "b"}, 0, 3).has_value());
    EXPECT_FALSE(draws::alternatives({"a", "b", "c"}, 3, 3).has_value());
    EXPECT_FALSE(draws::alternatives({"a", "b", "c"}, -1, 3).has_value());
    EXPECT_FALSE(draws::alternatives({}, 0, 1).has_value());
    EXPECT_TRUE(draws::alternatives({"a"}, 0, 1).has_value());
}

TEST_F(DrawsTest, TheRightSlotComesFromTheFirstDraw)
{
    tk::fakeRandom().script({0.99, 0.0, 0.5});
    const auto drawn = draws::alternatives({"a", "b", "c", "d"}, 3, 3);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(drawn->rightSlot, 2);
    EXPECT_EQ(drawn->items, (std::vector<int>{0, 2, 3}));
}

// The one rejection draw the screens' random orders are made by: Int(Rnd * range) again until
// not drawn before, so that a scripted sequence gives the same order whichever screen asks.
TEST_F(DrawsTest, ARandomOrderIsDrawnByRejectionInDrawOrder)
{
    // Of three: 0.7 -> 2, 0.8 -> 2 again (drawn again), 0.1 -> 0, 0.4 -> 1.
    tk::fakeRandom().script({0.7, 0.8, 0.1, 0.4});
    EXPECT_EQ(places::drawPlaces(3, 1), (std::vector<int>{3, 1, 2}));
    tk::fakeRandom().script({0.7, 0.8, 0.1, 0.4});
    EXPECT_EQ(places::itemsAt(places::drawPlaces(3, 0)), (std::vector<int>{1, 2, 0}));

    // Three places of sixteen: 0.5 -> 8, 0.51 -> 8 (rejected), 0.0 -> 0, 0.99 -> 15.
    tk::fakeRandom().script({0.5, 0.51, 0.0, 0.99});
    EXPECT_EQ(places::drawDistinct(3, 16), (std::vector<int>{8, 0, 15}));
    EXPECT_TRUE(places::drawDistinct(0, 16).empty());
    EXPECT_TRUE(places::drawPlaces(-1).empty());

    // One free number: drawn until one is not taken; none when all are.
    tk::fakeRandom().script({0.1, 0.3, 0.9});
    EXPECT_EQ(places::drawFree(4, [](int i) { return i < 3; }), 3);
    EXPECT_EQ(places::drawFree(4, [](int) { return true; }), -1);
    EXPECT_EQ(places::drawFree(0, [](int) { return false; }), -1);
}

} // namespace
