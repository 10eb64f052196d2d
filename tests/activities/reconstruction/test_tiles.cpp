// Sliding tiles: the split into parts, the deal, moves into the empty square, the hint, Check
// with its highlight, and the size each tile's text is fitted to.
#include "testkit/TestKit.h"

#include "activities/reconstruction/frmTile3x3.h"
#include "activities/reconstruction/frmTile4x4.h"
#include "activities/reconstruction/frmTile5x5.h"
#include "shell/RORozoModule.h"

#include <cmath>
#include <set>

using namespace rt;

namespace {

QStringList numbered(int n, const QString& stem = "w")
{
    QStringList words;
    for (int i = 1; i <= n; ++i)
        words << stem + QString::number(i);
    return words;
}

class TilesTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        tk::standIn("frmExampPupStart");
    }
    // Scripts the deal: part k (from 1) goes to squares[k - 1].
    static void deal(const std::vector<int>& squares)
    {
        const double parts = double(squares.size());
        for (int s : squares)
            tk::fakeRandom().script({(s - 0.5) / parts});
    }
    static std::vector<int> inOrder(int parts)
    {
        std::vector<int> squares(parts);
        for (int k = 0; k < parts; ++k)
            squares[k] = k + 1;
        return squares;
    }
    frmTile3x3& open3x3(const std::vector<int>& squares, int words = 8)
    {
        tk::mixGapWords(numbered(words));
        RORozoModule.TileInstructions = "Put the tiles in order.";
        deal(squares);
        F<frmTile3x3>().Show();
        return F<frmTile3x3>();
    }
    static QString part(int k) { return RORozoModule.Tile3x3Parts[k]; }
};

TEST_F(TilesTest, TheTextIsDealtIntoPartsOfNearlyEqualLengthInTextOrder)
{
    const struct {
        int words, parts;
        std::vector<int> sizes;
    } cases[] = {
        {8, 8, {1, 1, 1, 1, 1, 1, 1, 1}},
        {15, 8, {2, 2, 2, 2, 2, 2, 2, 1}},
        {250, 8, {32, 32, 31, 31, 31, 31, 31, 31}},
        {16, 15, {2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        const QStringList parts = TileGame::split(numbered(c.words), c.parts);
        ASSERT_EQ(parts.size(), c.parts);
        std::vector<int> sizes;
        for (const QString& p : parts) {
            EXPECT_TRUE(p.startsWith(u' ')) << p.toStdString();
            sizes.push_back(int(p.split(u' ', Qt::SkipEmptyParts).size()));
        }
        EXPECT_EQ(sizes, c.sizes) << c.words << " words";
        EXPECT_EQ(parts.join(QString()), QLatin1Char(' ') + numbered(c.words).join(u' '));
    }
}

TEST_F(TilesTest, TheLoadWritesThePartsAndTheDealAndLeavesTheBottomRightSquareEmpty)
{
    auto& w = open3x3({3, 1, 2, 8, 7, 6, 5, 4}, 15);
    auto& m = RORozoModule;
    EXPECT_EQ(w.Caption(), "Tile 3 x 3 - Corvandel - Untitled");
    EXPECT_EQ(m.Tile3x3Parts[1], " w1 w2");
    EXPECT_EQ(m.Tile3x3Parts[8], " w15");
    EXPECT_EQ(m.Tile3x3Shuffled[3], " w1 w2");
    EXPECT_EQ(m.Tile3x3Shuffled[1], " w3 w4");
    EXPECT_EQ(m.Tile3x3Shuffled[4], " w15");
    for (int r = 1; r <= 8; ++r) {
        EXPECT_EQ(w.Label1(r).Caption(), m.Tile3x3Shuffled[r]);
        EXPECT_TRUE(w.holdsTile(r));
    }
    EXPECT_FALSE(w.holdsTile(0));
    EXPECT_EQ(w.Label1(0).BackStyle(), 0);
    EXPECT_TRUE(tk::onScreen(w.Label2));
    EXPECT_EQ(w.Label2.Caption(), "Leave this square blank at the end");
    EXPECT_EQ(w.Label3.Caption(), "Put the tiles in order.");
    EXPECT_EQ(w.Label4(8).Caption(), "9");
    EXPECT_EQ(w.Label4(8).Left(), w.Label1(0).Left() + 45);
}

TEST_F(TilesTest, AnyTileMovesIntoTheEmptySquareAndNowhereElse)
{
    auto& w = open3x3(inOrder(8));
    // A tile far from the empty square jumps into it, keeping its size and bold.
    w.Label1(1).setFont(font("Arial", 13, true));
    tk::drag(w.Label1(1), w.Label1(0));
    EXPECT_EQ(w.Label1(0).Caption(), part(1));
    EXPECT_EQ(w.Label1(0).FontSize(), 13);
    EXPECT_TRUE(w.Label1(0).FontBold());
    EXPECT_TRUE(w.holdsTile(0));
    EXPECT_EQ(w.Label1(0).BackColor(), vbWhite);
    EXPECT_FALSE(w.holdsTile(1));
    EXPECT_EQ(w.Label1(1).Caption(), "");
    EXPECT_EQ(w.Label1(1).BackStyle(), 0);
    EXPECT_FALSE(tk::onScreen(w.Label2));

    // Drops on an occupied square, its own square, a number or the instructions change nothing.
    auto unchanged = [&](Control& target) {
        QStringList before;
        for (int i = 0; i <= 8; ++i)
            before << w.Label1(i).Caption();
        tk::drag(w.Label1(5), target);
        QStringList after;
        for (int i = 0; i <= 8; ++i)
            after << w.Label1(i).Caption();
        EXPECT_EQ(after, before) << target.Name().toStdString() << "(" << target.Index() << ")";
    };
    unchanged(w.Label1(3));
    unchanged(w.Label1(5));
    unchanged(w.Label4(0));
    unchanged(w.Label3);
    unchanged(w.Command2);
    // A press on the empty square begins no drag.
    tk::drag(w.Label1(1), w.Label1(2));
    EXPECT_EQ(w.Label1(2).Caption(), part(2));

    // Moving the tile off the bottom-right square shows the hint again; the hint takes drops
    // for the square beneath it.
    tk::drag(w.Label1(0), w.Label1(1));
    EXPECT_EQ(w.Label1(1).Caption(), part(1));
    EXPECT_TRUE(tk::onScreen(w.Label2));
    tk::drag(w.Label1(8), w.Label2);
    EXPECT_EQ(w.Label1(0).Caption(), part(8));
    EXPECT_FALSE(tk::onScreen(w.Label2));
}

TEST_F(TilesTest, CheckCountsTheRightSquaresAndHighlightsThemOnlyWhileTheMessageIsOpen)
{
    // Solved as dealt.
    auto& solved = open3x3(inOrder(8));
    tk::msgBox().answer(vbOK, "Well done! All Correct!");
    tk::click(solved.Command2);
    EXPECT_EQ(tk::msgBox().history.back().title, "");
    solved.Unload();

    // No part on its square.
    auto& none = open3x3({2, 3, 4, 5, 6, 7, 8, 1});
    tk::msgBox().answer(vbOK, "0 tiles correctly placed.!!");
    tk::click(none.Command2);
    none.Unload();

    // Squares 1 to 3 moved on by one: 4 to 8 stay right.
    auto& w = open3x3(inOrder(8));
    tk::drag(w.Label1(1), w.Label1(0));
    tk::drag(w.Label1(2), w.Label1(1));
    tk::drag(w.Label1(3), w.Label1(2));
    tk::msgBox().answer(vbOK, "5 tiles correctly placed.", [&] {
        for (int i = 0; i <= 8; ++i) {
            const bool right = i >= 4;
            EXPECT_EQ(w.Label1(i).BackColor(), right ? OleColor(0x00FFFF) : vbWhite) << i;
        }
    });
    tk::click(w.Command2);
    EXPECT_EQ(tk::msgBox().history.back().prompt, "5 tiles correctly placed.");
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(w.Label1(i).BackColor(), vbWhite) << i;
    EXPECT_EQ(w.Label1(3).BackStyle(), 0);
}

// Each number stands clear above its square, in a colour that reads on what lies behind it.
TEST_F(TilesTest, EachNumberStandsClearOfItsSquareAndReadsOnItsBackground)
{
    tk::mixGapWords(numbered(250, "word"));
    for (Form* f : {static_cast<Form*>(&F<frmTile3x3>()), static_cast<Form*>(&F<frmTile4x4>()),
                    static_cast<Form*>(&F<frmTile5x5>())}) {
        auto& w = static_cast<TileGame&>(*f);
        w.Show();
        const int parts = w.Label1.UBound();
        for (int i = 0; i <= parts; ++i) {
            const Label& number = w.Label4(i);
            const Label& square = w.Label1(i == parts ? 0 : i + 1);
            // Above the square's top edge with at least a pixel between, at its left.
            EXPECT_LE(number.Top() + number.Height() + 15, square.Top()) << i;
            EXPECT_GE(number.Left(), square.Left()) << i;
            // What the window shows in the number's box: its digits and one background.
            std::set<OleColor> shown;
            for (double y = number.Top(); y < number.Top() + number.Height(); y += 15)
                for (double x = number.Left(); x < number.Left() + number.Width(); x += 15)
                    shown.insert(w.Point(x, y));
            ASSERT_EQ(shown.size(), 2u) << i;
            EXPECT_GE(tk::contrast(*shown.begin(), *shown.rbegin()), 4.5) << i;
        }
        w.Unload();
    }
}

TEST_F(TilesTest, EachSizeLaysOutItsGridAndFitsItsTiles)
{
    tk::mixGapWords(numbered(250, "word"));
    for (Form* f : {static_cast<Form*>(&F<frmTile3x3>()), static_cast<Form*>(&F<frmTile4x4>()),
                    static_cast<Form*>(&F<frmTile5x5>())}) {
        auto& w = static_cast<TileGame&>(*f);
        w.Show();
        const int parts = w.Label1.UBound();
        EXPECT_EQ(w.Label4.UBound(), parts);
        // Square 0 is the bottom-right cell, the last number's.
        EXPECT_GT(w.Label1(0).Left(), w.Label1(parts).Left());
        EXPECT_EQ(w.Label1(0).Top(), w.Label1(parts).Top());
        for (int r = 1; r <= parts; ++r) {
            const Label& l = w.Label1(r);
            EXPECT_LT(l.FontSize(), 20) << w.Name().toStdString();
            EXPECT_EQ(l.FontBold(), l.FontSize() < 15);
            EXPECT_GE(l.FontSize(), 6);
        }
        w.Unload();
    }
    auto& m = RORozoModule;
    EXPECT_FALSE(m.Tile4x4Parts[15].isEmpty());
    EXPECT_FALSE(m.Tile5x5Shuffled[24].isEmpty());

    // A damaged text with a word far beyond 30 characters stops at the floor.
    tk::mixGapWords(QStringList{QString(70, u'm')} + numbered(7));
    tk::fakeRandom().script({0.01});
    auto& w = F<frmTile3x3>();
    w.Show();
    EXPECT_EQ(w.Label1(1).FontSize(), 6);
    EXPECT_TRUE(w.Label1(1).FontBold());
}

TEST_F(TilesTest, HelpRestartAndReturn)
{
    auto& w = open3x3(inOrder(8));
    tk::msgBox().answer(vbOK, "broken up into 8 roughly equal parts");
    tk::click(w.HelpPic);
    EXPECT_EQ(tk::msgBox().history.back().title, "Instructions");
    deal({8, 7, 6, 5, 4, 3, 2, 1});
    tk::click(w.Command4);
    auto& again = F<frmTile3x3>();
    EXPECT_EQ(again.Label1(1).Caption(), part(8));
    EXPECT_EQ(part(1), " w1");
    tk::click(again.Command3);
    EXPECT_FALSE(F<frmTile3x3>().loaded());
    EXPECT_TRUE(Forms::get("frmExampPupStart").Visible());
}

} // namespace
