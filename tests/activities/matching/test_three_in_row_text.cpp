// The text three-in-a-row screen: the load on either side, a game by mouse to a win, Flip and
// Restart, the fitting of the list and the squares, and the front page's tile that opens it.
#include "MatchFixture.h"

#include "activities/matching/frmText3inRow.h"
#include "runtime/Services.h"
#include "testkit/Contrast.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"
#include "shell/frmFonts.h"
#include "shell/frmTextFront.h"

using namespace rt;
using namespace matchtest;

namespace {

constexpr OleColor kSquareBack = 0x80C0FF;
constexpr OleColor kBand = 0x80FFFF;

class TextThreeInRowTest : public tk::ScreenTest {
protected:
    // n generated pairs; the shuffle reverses them, so square s (answers in the grid) pairs
    // with list entry n - 1 - s.
    frmText3inRow& open(int n = 16, const char* side = "left")
    {
        setGeneratedData(n);
        RORozoModule.CaptionBanner = "Corvandel";
        RORozoModule.QuestionSide = QString(side);
        F<frmText3inRow>().Show();
        return F<frmText3inRow>();
    }
    static void pair(frmText3inRow& f, int square, int entry)
    {
        tk::click(f.Label1(square));
        tk::click(f.Label2(entry));
    }
};

TEST_F(TextThreeInRowTest, TheLoadPutsTheAnswersInTheGridUnlessTheQuestionsStandRight)
{
    for (const char* side : {"left", "", "right"}) {
        tk::reset();
        frmText3inRow& f = open(16, side);
        const bool answers = QString(side) != "right";
        EXPECT_EQ(f.Caption(), "3 in a row - Corvandel - animals.QXL");
        EXPECT_EQ(f.Command4.Caption(), "Flip");
        EXPECT_EQ(f.Label1(0).Caption(), answers ? "answer 16" : "prompt 1") << side;
        EXPECT_EQ(f.Label2(0).Caption(), answers ? "prompt 1" : "answer 16") << side;
        EXPECT_EQ(f.Label1(5).Left(), 2880);
        EXPECT_EQ(f.Label1(5).Top(), 1320);
        EXPECT_EQ(f.Label1(5).Width(), 2055);
        EXPECT_EQ(f.Label1(5).Height(), 1155);
        EXPECT_EQ(f.Label8(5).Caption(), "F");
        EXPECT_EQ(f.Label8(5).Left(), 2520);
        EXPECT_EQ(f.Label7(9).Caption(), "10");
        EXPECT_EQ(f.Label7(9).Left(), 5280);
        EXPECT_EQ(f.Label7(9).Top(), 5040 + 360);
        EXPECT_EQ(f.Label2(9).Left(), 5760);
        EXPECT_EQ(f.Label2(9).Width(), 3975);
        EXPECT_EQ(f.Label2(9).BackStyle(), 0);
        EXPECT_EQ(f.Shape1(9).BackColor(), kBand);
        EXPECT_EQ(f.Label3(0).BorderStyle(), 1);
        EXPECT_EQ(f.Label3(1).BorderStyle(), 0);
        EXPECT_EQ(f.Label5(0).Caption(), "0");
    }
    // Fewer pairs than squares: nothing from the count on is shown or played.
    tk::reset();
    frmText3inRow& f = open(10);
    for (int i = 0; i < 16; ++i) {
        const bool used = i < 10;
        EXPECT_EQ(f.Label1(i).Visible(), used) << i;
        EXPECT_EQ(f.Label8(i).Visible(), used) << i;
        EXPECT_EQ(f.Label2(i).Visible(), used) << i;
        EXPECT_EQ(f.Label7(i).Visible(), used) << i;
        EXPECT_EQ(f.Shape1(i).Visible(), used) << i;
    }
    EXPECT_EQ(f.game().size(), 10);
}

TEST_F(TextThreeInRowTest, TwoPlayersClaimSquaresTakeTurnsAndScoreTheirLines)
{
    frmText3inRow& f = open();
    // X picks square 0 then moves to square 1 and back; the list entry completes the pair.
    tk::click(f.Label1(1));
    EXPECT_EQ(f.Label1(1).BackColor(), vbWhite);
    EXPECT_EQ(f.Label1(1).ForeColor(), 0x000080);
    tk::click(f.Label1(0));
    EXPECT_EQ(f.Label1(1).BackColor(), kSquareBack);
    tk::click(f.Label2(15));
    EXPECT_EQ(tk::system().beeps, 1);
    EXPECT_EQ(f.Label1(0).Caption(), "X");
    EXPECT_EQ(f.Label1(0).Font().Name, "Arial");
    EXPECT_EQ(f.Label1(0).FontSize(), 48);
    EXPECT_TRUE(f.Label1(0).FontBold());
    EXPECT_EQ(f.Label1(0).BackColor(), kBand);
    EXPECT_EQ(tk::contrastFaults(f), QStringList()) << "the claimed symbol reads";
    EXPECT_FALSE(f.Label8(0).Visible());
    EXPECT_EQ(f.Label2(15).Caption(), "");
    EXPECT_FALSE(f.Label2(15).Enabled());
    EXPECT_FALSE(f.Label7(15).Visible());
    EXPECT_FALSE(f.Shape1(15).Visible());
    EXPECT_EQ(f.Label3(1).BorderStyle(), 1);
    EXPECT_EQ(f.Label3(1).BackStyle(), 1);
    EXPECT_EQ(f.Label3(0).BorderStyle(), 0);
    EXPECT_EQ(f.Label3(0).BackStyle(), 0);

    // O: the entry first, then a wrong square: a beep, colours back, the turn passes.
    tk::click(f.Label2(3));
    EXPECT_EQ(f.Shape1(3).BackColor(), vbWhite);
    EXPECT_EQ(f.Label2(3).ForeColor(), 0x000080);
    tk::click(f.Label1(5));
    EXPECT_EQ(tk::system().beeps, 2);
    EXPECT_EQ(f.Label1(5).Caption(), "answer 11");
    EXPECT_EQ(f.Label1(5).BackColor(), kSquareBack);
    EXPECT_EQ(f.Shape1(3).BackColor(), kBand);
    EXPECT_EQ(f.Label2(3).ForeColor(), vbButtonText);
    EXPECT_EQ(f.Label3(0).BorderStyle(), 1);

    // X takes 1 and 2 while O takes 4 and 8: X scores the line 0-1-2.
    pair(f, 1, 14);
    pair(f, 4, 11);
    pair(f, 2, 13);
    EXPECT_EQ(f.Label5(0).Caption(), "1");
    pair(f, 8, 7);
    EXPECT_EQ(f.Label5(1).Caption(), "0");   // 0 is X's: the column 0-4-8 is mixed
    pair(f, 3, 12);
    EXPECT_EQ(f.Label5(0).Caption(), "2");
    EXPECT_EQ(f.Label1(8).Caption(), "O");
    // A claimed square and a used entry take no more clicks.
    tk::click(f.Label1(0));
    tk::click(f.Label2(15));
    EXPECT_EQ(f.game().squareChoice(), ThreeInRow::kNone);
    EXPECT_EQ(f.game().itemChoice(), ThreeInRow::kNone);
    EXPECT_TRUE(tk::msgBox().history.empty());
}

TEST_F(TextThreeInRowTest, AnAnswerReadingLikeASymbolNeverCompletesALine)
{
    // Squares 1 and 2 show the answers "X"; only square 0 is claimed.
    tk::matchPairs({"a", "b", "c"}, {"zero", "X", "X"}, {"zero", "X", "X"});
    RORozoModule.ItemCount = 3;
    F<frmText3inRow>().Show();
    frmText3inRow& f = F<frmText3inRow>();
    pair(f, 0, 0);
    EXPECT_EQ(f.Label1(0).Caption(), "X");
    EXPECT_EQ(f.Label5(0).Caption(), "0");
    // Either entry reading "X" is accepted for either square that shows it.
    pair(f, 1, 2);
    pair(f, 2, 1);
    EXPECT_EQ(f.Label1(1).Caption(), "O");
    EXPECT_EQ(f.Label1(2).Caption(), "X");
    EXPECT_EQ(f.Label5(0).Caption(), "0");
    EXPECT_EQ(f.Label5(1).Caption(), "0");
}

TEST_F(TextThreeInRowTest, FlipSwapsTheSidesAndRestartBringsTheAnswersBack)
{
    frmText3inRow& f = open();
    pair(f, 0, 15);
    tk::fakeRandom().script({0.0});
    tk::click(f.Command4);
    frmText3inRow& flipped = F<frmText3inRow>();
    EXPECT_EQ(RORozoModule.QuestionSide.toString(), "right");
    EXPECT_TRUE(flipped.Visible());
    EXPECT_EQ(flipped.Label1(0).Caption(), "prompt 1");
    EXPECT_TRUE(flipped.Label1(0).Enabled());
    EXPECT_EQ(flipped.Label5(0).Caption(), "0");
    EXPECT_EQ(flipped.Label3(0).BorderStyle(), 1);
    // The list holds the new order of the answers; the prompt's own answer claims it.
    const int entry = indexOfCaption(flipped.Label2, "answer 1");
    const int wrong = indexOfCaption(flipped.Label2, "answer 2");
    ASSERT_GE(entry, 0);
    ASSERT_GE(wrong, 0);
    pair(flipped, 0, wrong);
    EXPECT_EQ(flipped.Label1(0).Caption(), "prompt 1");
    pair(flipped, 0, entry);
    EXPECT_EQ(flipped.Label1(0).Caption(), "O");

    tk::click(flipped.Command4);
    EXPECT_EQ(RORozoModule.QuestionSide.toString(), "left");
    tk::click(F<frmText3inRow>().Command4);
    tk::click(F<frmText3inRow>().Command2);
    EXPECT_EQ(RORozoModule.QuestionSide.toString(), "left");
    frmText3inRow& again = F<frmText3inRow>();
    EXPECT_TRUE(again.Label1(0).Caption().startsWith("answer"));
    EXPECT_TRUE(again.Label2(0).Caption() == "prompt 1");
}

TEST_F(TextThreeInRowTest, ListEntriesAndSquaresFitTheirPlacesDownToSixPoints)
{
    const QString longEntry = "a rather long prompt that runs past the width of its row";
    const QString words = "several words make a long answer here";
    const QString endless = QString("unbreakable").repeated(30);
    const QString endlessWords = QString("word ").repeated(80).trimmed();
    setMatchData({"short", longEntry, endless, "d"}, {"fits", words, endless, endlessWords},
                 {"fits", words, endless, endlessWords});
    RORozoModule.ItemCount = 4;
    F<frmText3inRow>().Show();
    frmText3inRow& f = F<frmText3inRow>();
    frmFonts& m = F<frmFonts>();
    m.Load();
    auto width = [&](const QString& t, double size, bool bold) {
        m.setFontSize(size);
        m.setFontBold(bold);
        return m.TextWidth(t);
    };

    // A short entry keeps 15 points at its number's top.
    EXPECT_EQ(f.Label2(0).FontSize(), 15);
    EXPECT_FALSE(f.Label2(0).FontBold());
    EXPECT_EQ(f.Label2(0).Top(), f.Label7(0).Top());
    // A long one ends smaller, bold, centred on its number and within the width.
    Label& e = f.Label2(1);
    EXPECT_LT(e.FontSize(), 15);
    EXPECT_TRUE(e.FontBold());
    EXPECT_EQ(e.Caption(), longEntry);
    EXPECT_LE(width(longEntry, e.FontSize(), true), 3975);
    EXPECT_GT(width(longEntry, e.FontSize() + 1, true), 3975);
    EXPECT_NEAR(e.Top() + e.Height() / 2, f.Label7(1).Top() + f.Label7(1).Height() / 2, 8);
    EXPECT_EQ(e.Width(), 3975);
    // One that does not fit at all stops at 6 points, cut, whole as its tooltip.
    EXPECT_EQ(f.Label2(2).FontSize(), 6);
    EXPECT_TRUE(f.Label2(2).Caption().endsWith(QChar(0x2026)));
    EXPECT_EQ(f.Label2(2).ToolTipText(), endless);

    // The short square keeps 18 points; the several-word answer goes onto lines that show
    // whole in the square.
    EXPECT_EQ(f.Label1(0).FontSize(), 18);
    Label& s = f.Label1(1);
    EXPECT_LT(s.FontSize(), 18);
    EXPECT_EQ(s.Caption(), words);
    for (const QString& w : words.split(' '))
        EXPECT_LE(width(w, s.FontSize(), s.FontBold()), 1950) << w.toStdString();
    EXPECT_TRUE(textfit::fitsBox(s.Font(), words, s.Width(), s.Height()));
    EXPECT_EQ(s.Width(), 2055);
    EXPECT_EQ(s.Height(), 1155);
    for (int i : {2, 3}) {
        EXPECT_EQ(f.Label1(i).FontSize(), 6) << i;
        EXPECT_TRUE(f.Label1(i).Caption().endsWith(QChar(0x2026))) << i;
        EXPECT_FALSE(f.Label1(i).ToolTipText().isEmpty()) << i;
    }
}

TEST_F(TextThreeInRowTest, AnEntryTooLongForOneLineTakesTwoLinesOfItsRowAtALargerSize)
{
    const QString twelve = QString::fromUtf8("Le week-end, j'aide mes parents au magasin et je promène le chien.");
    setMatchData({"short", twelve}, {"a", "b"}, {"a", "b"});
    RORozoModule.ItemCount = 2;
    F<frmText3inRow>().Show();
    frmText3inRow& f = F<frmText3inRow>();
    Label& e = f.Label2(1);
    EXPECT_EQ(e.Caption(), twelve);
    EXPECT_TRUE(e.FontBold());
    EXPECT_GT(e.FontSize(), textfit::measuredSize(twelve, 15, 3975, false, true));
    // The row from its number's top, the text on two lines within it, tails included.
    EXPECT_EQ(e.Top(), f.Label7(1).Top());
    EXPECT_EQ(e.Height(), 375);
    EXPECT_TRUE(textfit::fitsBox(e.Font(), twelve, e.Width(), e.Height()));
    EXPECT_GT(textfit::wrappedHeight(e.Font(), twelve, e.Width()), 1.5 * textHeightTwips(e.Font()));
    // The short entry keeps its one line at 15 points.
    EXPECT_EQ(f.Label2(0).FontSize(), 15);
}

TEST_F(TextThreeInRowTest, TheFrontPageTileOpensTheGameAndReturnComesBack)
{
    setGeneratedData(16);
    frmTextFront& page = F<frmTextFront>();
    page.Show();
    tk::click(page.Image1(1));
    EXPECT_FALSE(page.Visible());
    frmText3inRow& f = F<frmText3inRow>();
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(RORozoModule.QuestionSide.toString(), "left");
    tk::msgBox().answer(vbOK, LoadResString(9855));
    tk::click(f.HelpPic);
    ASSERT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_EQ(tk::msgBox().history.back().title.value_or(""), "Instructions");
    tk::click(f.Command3);
    EXPECT_TRUE(page.Visible());
    EXPECT_FALSE(Forms::get("frmText3inRow").loaded());
}

} // namespace

TEST_F(TextThreeInRowTest, TheBoardShowsSomethingOnBothSidesAndAfterAClaim)
{
    frmText3inRow& f = open(16, "left");
    tk::saveCapture(f, "three-in-row-text-left");
    pair(f, 0, 15);
    tk::saveCapture(f, "three-in-row-text-claimed");
    tk::click(f.Command4);
    tk::saveCapture(F<frmText3inRow>(), "three-in-row-text-right");
}
