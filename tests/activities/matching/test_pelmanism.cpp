// The text pelmanism screens: the board a load lays out, a game played by mouse alone and by
// two players, Restart, Return, Help, and the front page's tiles that open them.
#include "MatchFixture.h"

#include "activities/matching/frmTextPel1.h"
#include "activities/matching/frmTextPel2.h"
#include "runtime/Services.h"
#include "shell/StringTable.h"
#include "shell/frmTextFront.h"

using namespace rt;
using namespace matchtest;

namespace {

// Back colour of an unturned top card; the two-player Restart check expects it again on the fresh
// board.
constexpr OleColor kTopBack = 0xC0E0FF;
// Colour a pair takes when player X finds it in the two-player text game; O's pairs turn white
// instead.
constexpr OleColor kXColour = 0xFFC0C0;

class TextPelmanismTest : public tk::ScreenTest {
protected:
    // Loads generated data for the given number of pairs, then shows screen T and hands back the
    // instance F<T>() keeps, so later lookups reach the same form.
    template <class T>
    T& open(int pairs)
    {
        // Top card t pairs with bottom card pairs - 1 - t ("answer t+1" stands reversed).
        setGeneratedData(pairs);
        F<T>().Show();
        return F<T>();
    }
    // With 5 pairs, top 0 goes with bottom 4 and top 4 with bottom 0; with 3 pairs, top 1 goes
    // with bottom 1.
    static int partner(int pairs, int top) { return pairs - 1 - top; }
};

TEST_F(TextPelmanismTest, TheLoadLettersTheTopCardsFromTheTopRowAndHidesTheCardsOutOfPlay)
{
    struct Case {
        int pairs;
        // Cards sit four to a row with index 0 in the bottom row, and lettering starts at the top
        // row: with 10 pairs, cards 8-9 get A B, cards 4-7 get C to F and cards 0-3 get G to J.
        QString letters;   // the top backs 0..15
    } cases[] = {
        {5, "B C D E A"},
        {10, "G H I J C D E F A B"},
        {16, "M N O P I J K L E F G H A B C D"},
    };
    for (const Case& c : cases) {
        tk::reset();
        frmTextPel1& f = open<frmTextPel1>(c.pairs);
        QStringList letters;
        for (int i = 0; i < c.pairs; ++i)
            letters << f.Label1(i).Caption();
        EXPECT_EQ(letters.join(' '), c.letters) << c.pairs;
        // All 16 slots are checked: cards beyond the pair count are hidden, no face is up after a
        // load, and bottom cards are numbered 1 to n in index order.
        for (int i = 0; i < 16; ++i) {
            const bool used = i < c.pairs;
            EXPECT_EQ(f.Label1(i).Visible(), used) << c.pairs << " " << i;
            EXPECT_EQ(f.Label2(i).Visible(), used) << c.pairs << " " << i;
            EXPECT_FALSE(f.Label6(i).Visible() || f.Label7(i).Visible()) << c.pairs << " " << i;
            if (used) {
                EXPECT_EQ(f.Label2(i).Caption(), QString::number(i + 1));
            }
        }
        EXPECT_EQ(f.Label4(1).Caption(), QString::number(c.pairs));
    }
    // Five pairs: "A" stands alone in the row above "B".."E"; "5" stands alone below "1".."4".
    tk::reset();
    frmTextPel1& f = open<frmTextPel1>(5);
    // Card 4 is the lone card of the upper row, 840 twips above card 0's row; in the bottom grid,
    // card 4 likewise sits a row below card 3.
    EXPECT_EQ(f.Label1(4).Left(), 240);
    EXPECT_EQ(f.Label1(4).Top(), 1920);
    EXPECT_EQ(f.Label1(0).Top(), 2760);
    EXPECT_EQ(f.Label2(3).Top(), 3840);
    EXPECT_EQ(f.Label2(4).Top(), 4680);
}

TEST_F(TextPelmanismTest, TheLoadPutsEachTextOnAFaceOverItsCardAndSetsTheCounters)
{
    frmTextPel1& f = open<frmTextPel1>(12);
    // Ends in the banner and exercise file name of the loaded data; with the file name cleared,
    // the two-player load below ends in Untitled.
    EXPECT_EQ(f.Caption(), "Pelmanism - One Player - Corvandel - animals.QXL");
    EXPECT_EQ(f.Label7(3).Caption(), "prompt 4");
    // Bottom face 3 holds answer 9 because with 12 pairs it partners top 8, whose prompt is the
    // ninth.
    EXPECT_EQ(f.Label6(3).Caption(), "answer 9");
    // Each face lies exactly over its back card at the text face size of 2415 by 840 twips and 24
    // points.
    for (auto [face, back] : {std::pair{&f.Label7(7), &f.Label1(7)}, std::pair{&f.Label6(7), &f.Label2(7)}}) {
        EXPECT_EQ(face->Left(), back->Left());
        EXPECT_EQ(face->Top(), back->Top());
        EXPECT_EQ(face->Width(), 2415);
        EXPECT_EQ(face->Height(), 840);
        EXPECT_EQ(face->FontSize(), 24);
    }
    EXPECT_EQ(f.Label5(0).Caption(), "Attempts :");
    EXPECT_EQ(f.Label5(1).Caption(), "0");
    EXPECT_EQ(f.Label3(0).Caption(), "Pairs Matched :");
    EXPECT_EQ(f.Label3(1).Caption(), "Pairs Remaining :");
    EXPECT_EQ(f.Label4(0).Caption(), "0");
    EXPECT_EQ(f.Label4(1).Caption(), "12");
    for (int k = 0; k < 2; ++k) {
        // Each counter value sits 100 twips right of its caption, on the same top.
        EXPECT_EQ(f.Label4(k).Left(), f.Label3(k).Left() + f.Label3(k).Width() + 100) << k;
        EXPECT_EQ(f.Label4(k).Top(), f.Label3(k).Top()) << k;
    }
    EXPECT_EQ(f.Command2.Caption(), "Restart");
    EXPECT_EQ(f.Command3.Caption(), "Return");

    f.Unload();
    RORozoModule.ExerciseFileName.clear();
    F<frmTextPel2>().Load();
    EXPECT_EQ(F<frmTextPel2>().Caption(), "Pelmanism - Two Players - Corvandel - Untitled");
}

TEST_F(TextPelmanismTest, AGamePlayedToTheEndCountsEveryAttemptAndLocksEveryPair)
{
    const int n = 3;
    frmTextPel1& f = open<frmTextPel1>(n);
    // A pair found at the first try: a beep, both cards white on back and face, disabled.
    tk::click(f.Label1(0));
    EXPECT_TRUE(f.Label7(0).Visible());
    tk::click(f.Label2(partner(n, 0)));
    EXPECT_EQ(tk::system().beeps, 1);
    // With 3 pairs the partner of top 0 is bottom 2, so those two backs and faces are the ones
    // locked.
    for (Label* l : {&f.Label1(0), &f.Label7(0), &f.Label2(2), &f.Label6(2)}) {
        EXPECT_EQ(l->BackColor(), vbWhite) << l->Name().toStdString();
        EXPECT_FALSE(l->Enabled()) << l->Name().toStdString();
    }
    EXPECT_TRUE(f.Label6(2).Visible());
    // After one attempt: attempts 1, matched 1, remaining 2 of 3.
    EXPECT_EQ(f.Label5(1).Caption(), "1");
    EXPECT_EQ(f.Label4(0).Caption(), "1");
    EXPECT_EQ(f.Label4(1).Caption(), "2");

    // A miss beeps too and stays face up ...
    tk::click(f.Label2(0));
    tk::click(f.Label1(1));
    // Bottom 0 is top 2's partner, so bottom 0 followed by top 1 is a miss; taking the bottom grid
    // first is accepted.
    EXPECT_EQ(tk::system().beeps, 2);
    EXPECT_TRUE(f.Label6(0).Visible() && f.Label7(1).Visible());
    EXPECT_EQ(f.Label5(1).Caption(), "2");
    EXPECT_EQ(f.Label4(0).Caption(), "1");
    // ... until the next attempt's first card, here one of its own, turns it down.
    tk::click(f.Label1(1));   // lands on its face
    EXPECT_FALSE(f.Label6(0).Visible());
    EXPECT_TRUE(f.Label7(1).Visible());
    // Bottom 1 completes top 1, then bottom 0 and top 2 form the last pair: four attempts, one of
    // them missed, three matched, none left.
    tk::click(f.Label2(partner(n, 1)));
    tk::click(f.Label2(0));
    tk::click(f.Label1(2));
    EXPECT_EQ(f.Label5(1).Caption(), "4");
    EXPECT_EQ(f.Label4(0).Caption(), "3");
    EXPECT_EQ(f.Label4(1).Caption(), "0");

    // The game is over: clicks change nothing and no message comes.
    for (int i = 0; i < n; ++i) {
        tk::click(f.Label1(i));
        tk::click(f.Label2(i));
    }
    EXPECT_EQ(tk::system().beeps, 4);
    EXPECT_EQ(f.Label5(1).Caption(), "4");
    EXPECT_TRUE(tk::msgBox().history.empty());
}

TEST_F(TextPelmanismTest, ASecondCardOfTheSameGridOrTheTurnedCardAgainCountsNothing)
{
    frmTextPel1& f = open<frmTextPel1>(4);
    // Two bottom cards in a row: the second is ignored, and so is a click on the face already up,
    // so no attempt or beep results.
    tk::click(f.Label2(1));
    tk::click(f.Label2(2));
    tk::click(f.Label6(1));
    EXPECT_TRUE(f.Label6(1).Visible());
    EXPECT_FALSE(f.Label6(2).Visible());
    EXPECT_EQ(f.Label5(1).Caption(), "0");
    EXPECT_EQ(tk::system().beeps, 0);
}

TEST_F(TextPelmanismTest, TwoPlayersTakeTurnsAndTheBoardShowsWhoFoundEachPair)
{
    const int n = 4;
    frmTextPel2& f = open<frmTextPel2>(n);
    // The player to move is shown by a bordered, opaque name label.
    auto highlighted = [&](int k) { return f.Label3(k).BorderStyle() == 1 && f.Label3(k).BackStyle() == 1; };
    EXPECT_TRUE(highlighted(0));
    EXPECT_FALSE(highlighted(1));
    EXPECT_EQ(f.Label3(0).Caption(), "X");
    EXPECT_EQ(f.Label5(0).Caption(), "0");
    EXPECT_EQ(f.Label5(1).Caption(), "0");

    struct Step {
        int top, bottom;
        OleColor colour;   // of a found pair; 0 for a miss
    } steps[] = {
        {0, partner(n, 0), kXColour},   // X finds a pair and still loses the turn
        {1, 0, 0},                      // O misses
        {1, partner(n, 1), kXColour},   // X
        {2, partner(n, 2), vbWhite},    // O
    };
    // Index of the player whose turn it should be; the turn passes after every completed attempt,
    // whether a pair was found or missed.
    int player = 0;
    for (const Step& s : steps) {
        tk::click(f.Label1(s.top));
        // A second top card in mid-attempt is ignored, so the turn check below still sees one turn
        // per step.
        tk::click(f.Label1(3));   // the same grid again: no turn passes
        tk::click(f.Label2(s.bottom));
        if (s.colour) {
            EXPECT_EQ(f.Label1(s.top).BackColor(), s.colour);
            EXPECT_EQ(f.Label6(s.bottom).BackColor(), s.colour);
        }
        player = 1 - player;
        EXPECT_TRUE(highlighted(player));
        EXPECT_FALSE(highlighted(1 - player));
    }
    // X found two pairs and O one; all four attempts beeped, the miss included.
    EXPECT_EQ(f.Label5(0).Caption(), "2");
    EXPECT_EQ(f.Label5(1).Caption(), "1");
    EXPECT_EQ(tk::system().beeps, 4);

    // Restart: a new game, X to move at 0-0.
    tk::click(f.Command2);
    // F<frmTextPel2>() is looked up again after Restart; the form is visible with both scores at
    // 0, X highlighted and top cards enabled in the starting colour.
    frmTextPel2& again = F<frmTextPel2>();
    EXPECT_TRUE(again.Visible());
    EXPECT_EQ(again.Label3(0).BorderStyle(), 1);
    EXPECT_EQ(again.Label3(1).BorderStyle(), 0);
    EXPECT_EQ(again.Label5(0).Caption(), "0");
    EXPECT_EQ(again.Label5(1).Caption(), "0");
    EXPECT_TRUE(again.Label1(0).Enabled());
    EXPECT_EQ(again.Label1(0).BackColor(), kTopBack);
}

TEST_F(TextPelmanismTest, RestartDealsANewBottomOrderAndClearsTheCounters)
{
    frmTextPel1& f = open<frmTextPel1>(6);
    // One pair is found first, so Restart has to enable bottom 5 again and turn top face 0 back
    // down.
    tk::click(f.Label1(0));
    tk::click(f.Label2(5));
    tk::click(f.Command2);
    frmTextPel1& again = F<frmTextPel1>();
    QStringList bottom, shuffled;
    for (int i = 0; i < 6; ++i) {
        bottom << again.Label6(i).Caption();
        shuffled << RORozoModule.ShuffledItems[i].toString();
    }
    // The bottom faces follow the module's ShuffledItems in order, and sorting shows that they
    // hold each of the six answers once.
    EXPECT_EQ(bottom, shuffled);
    shuffled.sort();
    EXPECT_EQ(shuffled, (QStringList{"answer 1", "answer 2", "answer 3", "answer 4", "answer 5", "answer 6"}));
    EXPECT_EQ(again.Label5(1).Caption(), "0");
    EXPECT_EQ(again.Label4(0).Caption(), "0");
    EXPECT_TRUE(again.Label2(5).Enabled());
    EXPECT_FALSE(again.Label7(0).Visible());
}

TEST_F(TextPelmanismTest, ReturnShowsTheFrontPageAndClosesTheTextMatchScreen)
{
    // The front page is shown and then hidden, and frmSoundMatchOut is loaded beforehand, so the
    // test can see Return show the front page again and unload both pelmanism and that match
    // screen.
    setGeneratedData(4);
    F<frmTextFront>().Show();
    Forms::get("frmSoundMatchOut").Load();
    F<frmTextFront>().Hide();
    frmTextPel1& f = F<frmTextPel1>();
    f.Show();
    tk::click(f.Command3);
    EXPECT_TRUE(F<frmTextFront>().Visible());
    EXPECT_FALSE(Forms::get("frmTextPel1").loaded());
    EXPECT_FALSE(Forms::get("frmSoundMatchOut").loaded());
}

TEST_F(TextPelmanismTest, InThePlayerASingleGameSpeaksItsLanguageAndClosesWithTheFrontPage)
{
    App::setProgram(App::Program::Play);
    setGeneratedData(4);
    // A single-game code with language offset 300 makes these captions come from LangString at
    // that offset; Return then unloads the front page as well as the game.
    RORozoModule.SingleGameCode = "_pl1_";
    RORozoModule.LanguageOffset = 300;
    Forms::get("frmTextFront").Load();
    frmTextPel1& f = F<frmTextPel1>();
    f.Show();
    EXPECT_EQ(f.Command3.Caption(), LangString(268, 300));
    EXPECT_EQ(f.Command2.Caption(), LangString(102, 300));
    EXPECT_EQ(f.Label5(0).Caption(), LangString(109, 300) + " :");
    EXPECT_EQ(f.Label3(1).Caption(), LangString(111, 300) + " :");
    EXPECT_TRUE(f.Caption().startsWith(LangString(108, 300) + " - "));
    tk::click(f.Command3);
    App::setProgram(App::Program::Create);
    EXPECT_FALSE(Forms::get("frmTextPel1").loaded());
    EXPECT_FALSE(Forms::get("frmTextFront").loaded());
}

TEST_F(TextPelmanismTest, HelpShowsTheInstructionsOfEachScreen)
{
    setGeneratedData(3);
    for (auto [name, id] : {std::pair{"frmTextPel1", 9861}, std::pair{"frmTextPel2", 9862}}) {
        auto& f = static_cast<PelmanismScreen&>(Forms::get(name));
        f.Show();
        // The test-kit message box is set to answer OK to the instructions text of resource 9861
        // or 9862 for the screen in hand.
        tk::msgBox().answer(vbOK, LoadResString(id));
        tk::click(f.HelpPic);
        ASSERT_FALSE(tk::msgBox().history.empty());
        EXPECT_EQ(tk::msgBox().history.back().title.value_or(""), "Instructions") << name;
    }
}

TEST_F(TextPelmanismTest, TheFrontPageTilesOpenPelmanismForOneAndForTwoPlayers)
{
    // Tile 3 opens the one-player screen and tile 4 the two-player one; each run starts from a
    // reset with 6 pairs, and the front page must hide.
    for (auto [tile, name] : {std::pair{3, "frmTextPel1"}, std::pair{4, "frmTextPel2"}}) {
        tk::reset();
        setGeneratedData(6);
        frmTextFront& page = F<frmTextFront>();
        page.Show();
        tk::click(page.Image1(tile));
        EXPECT_FALSE(page.Visible()) << name;
        auto& f = static_cast<PelmanismScreen&>(Forms::get(name));
        EXPECT_TRUE(f.Visible()) << name;
        EXPECT_EQ(f.pairs(), 6) << name;
    }
}

} // namespace
