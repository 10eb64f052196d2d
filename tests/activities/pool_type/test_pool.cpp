// The pool screens: their refusal, the drawn answers and order, the load, answer clicks, the
// countdown, the next question and the game's end, strength, Help, Return and fitting.
#include "testkit/TestKit.h"

#include "activities/pool_type/PoolQuiz.h"
#include "activities/pool_type/frmPSPool.h"
#include "activities/pool_type/frmPicPool.h"
#include "activities/pool_type/frmSoundPool.h"
#include "activities/pool_type/frmTextPool.h"
#include "runtime/Errors.h"
#include "runtime/Services.h"
#include "shell/FrontPage.h"
#include "shell/RORozoModule.h"
#include "shell/TextFit.h"
#include "shell/frmFonts.h"

#include <QSet>

using namespace rt;

namespace {

// Only the ending of the Help prompt is compared, so the test holds whatever the box's earlier
// lines say about the question being asked.
const QString kHelpEnd = QStringLiteral("If you pot the white, or you pot the red in the wrong pocket, you lose 100 points.");

class PoolTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        tk::ScreenTest::SetUp();
        for (const char* name : {"frmTextFront", "frmPicFront", "frmSoundFront", "frmPSFront", "frmSoundMatchOut",
                                 "frmNewPicOut", "frmSepSoundOut"})
            tk::standIn(QString::fromLatin1(name));
    }
    // Fills n numbered prompt and answer pairs, so every answer differs, and shows the text pool.
    // The default of 8 is above the six different answers a question needs.
    frmTextPool& open(int n = 8)
    {
        tk::matchPairs(tk::numbered("prompt %1", n), tk::numbered("answer %1", n));
        frmTextPool& f = F<frmTextPool>();
        f.Show();
        return f;
    }
    // The slot, from 0 to 5, whose answer is right for the item being asked now.
    static int rightSlot(const PoolScreen& f) { return f.quiz().rightSlot(f.item()); }
    // The first slot after `after` that holds a wrong answer.
    static int wrongSlot(const PoolScreen& f, int after = -1)
    {
        // Counts up from `after + 1` and skips the right slot. With the right answer in slot 0,
        // wrongSlot(f) gives 1 and wrongSlot(f, 1) gives 2. It returns -1 when no slot is left, as
        // after 5, or after 4 when slot 5 is the right one.
        for (int s = after + 1; s < 6; ++s)
            if (s != rightSlot(f))
                return s;
        return -1;
    }
};

TEST_F(PoolTest, EveryQuestionShowsSixDifferentAnswersOneRightAndEveryItemIsAskedOnce)
{
    // Items 0 and 6 share their answer; with twins there are exactly six different answers.
    const QStringList answers{"a", "b", "c", "d", "e", "f", "a", "b"};
    // Two hundred seeds of the fake generator run the draw over many shuffles, so a rule that held
    // only by luck would fail on some seed.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        tk::fakeRandom().gen.seed(seed);
        const auto quiz = PoolQuiz::draw(answers);
        ASSERT_TRUE(quiz);
        QSet<int> asked;
        for (int k = 0; k < quiz->items(); ++k)
            asked.insert(quiz->itemAt(k));
        // The set of asked items must be as large as the list, so each of the eight items is asked
        // and none is dropped for sharing its answer.
        EXPECT_EQ(asked.size(), answers.size()) << seed;
        for (int i = 0; i < quiz->items(); ++i) {
            QSet<QString> shown;
            int right = 0;
            for (int s = 0; s < 6; ++s) {
                shown.insert(quiz->shown(s, i));
                right += quiz->right(s, i);
            }
            EXPECT_EQ(shown, (QSet<QString>{"a", "b", "c", "d", "e", "f"})) << seed << " item " << i;
            // Item 6 has the same answer "a" as item 0, yet only one of the six slots counts as
            // right for it.
            EXPECT_EQ(right, 1) << seed << " item " << i;
        }
    }
    // The draw is refused both with five items and with six items that hold only five different
    // answers.
    EXPECT_FALSE(PoolQuiz::draw({"a", "b", "c", "d", "e"}));
    EXPECT_FALSE(PoolQuiz::draw({"a", "b", "c", "d", "e", "a"}));
}

// Five pairs make Show throw; the pool stays unloaded and the text front page is shown in its
// place. The PS pool built by picSound(8, 6) loads and asks six items.
TEST_F(PoolTest, FiveItemsRefuseTheLoadAndShowTheFrontPage)
{
    tk::matchPairs(tk::numbered("p%1", 5), tk::numbered("a%1", 5));
    EXPECT_THROW(F<frmTextPool>().Show(), RuntimeError);
    EXPECT_FALSE(Forms::get("frmTextPool").loaded());
    EXPECT_TRUE(Forms::get("frmTextFront").Visible());

    tk::picSound(8, 6);
    frmPSPool& ps = F<frmPSPool>();
    ps.Show();
    EXPECT_EQ(ps.quiz().items(), 6);
}

using PoolFrontTest = tk::ScreenTest;

// Each case fills six items whose sixth value repeats the first, which leaves five different
// values, and names the front page, its pool tile, the reason text and, for two pages, the
// matching player screen.
TEST_F(PoolFrontTest, SixItemsWithFiveDifferentAnswersTurnThePoolTileIntoItsReason)
{
    struct Case {
        const char* page;
        int tile;
        const char* reason;
        const char* matchScreen;
        void (*fill)();
    } cases[] = {
        {"frmTextFront", 11, "Not Available. There are fewer than 6 different matches.", nullptr,
         [] { tk::matchPairs(tk::numbered("p%1", 6), {"a", "b", "c", "d", "e", "a"}); }},
        {"frmPicFront", 11, "Not Available. There are fewer than 6 different text items.", "frmNewPicOut",
         [] { tk::pictureMatch({"a", "b", "c", "d", "e", "a"}); }},
        {"frmSoundFront", 8, "Not Available. There are fewer than 6 different text items.", "frmSepSoundOut",
         [] { tk::soundMatch({"a", "b", "c", "d", "e", "a"}); }},
        {"frmPSFront", 8, "Not Available. There are fewer than 6 different images.", nullptr,
         [] {
             // For the PS family the repeat is made by copying the first picture path over the
             // sixth.
             tk::picSound(6, 6);
             RORozoModule.PSPicturePaths[5] = RORozoModule.PSPicturePaths[0];
         }},
    };
    for (const Case& c : cases) {
        // Resets the kit between cases, so the data and screens of one page do not carry into the
        // next.
        tk::reset();
        c.fill();
        std::optional<tk::StandIn> match;
        // The player screen is loaded first because the check at the end expects the tile click to
        // have unloaded it, even though the pool is refused.
        if (c.matchScreen) {
            match.emplace(c.matchScreen);
            Forms::get(c.matchScreen).Load();
        }
        auto& page = static_cast<FrontPage&>(Forms::get(c.page));
        page.Show();
        // The tile must be visible before the click; afterwards the page stays up, the tile is
        // hidden and its label shows the reason.
        ASSERT_TRUE(page.Image1(c.tile).Visible()) << c.page;
        tk::click(page.Image1(c.tile));
        EXPECT_TRUE(page.Visible()) << c.page;
        EXPECT_FALSE(page.Image1(c.tile).Visible()) << c.page;
        EXPECT_EQ(page.Label100(c.tile).Caption(), c.reason) << c.page;
        if (match) {
            EXPECT_FALSE(match->loaded()) << c.page;
        }
    }
}

TEST_F(PoolTest, TheLoadShowsTheFirstQuestionWithCountdownScoreAndStrengthAndTheBallsAtRest)
{
    frmTextPool& f = open();
    EXPECT_EQ(f.Caption(), "Pool - Corvandel - Untitled");
    EXPECT_EQ(f.Label4.Caption(), "30");
    EXPECT_EQ(f.Label6.Caption(), "0");
    EXPECT_EQ(f.Label5.Caption(), "Score");
    // The score value sits 100 twips right of the Score label's right edge.
    EXPECT_EQ(f.Label6.Left(), f.Label5.Left() + f.Label5.Width() + 100);
    EXPECT_EQ(f.Command1.Caption(), "Return");
    EXPECT_EQ(f.Command4.Caption(), "Restart");
    // Items are counted from 0 while the numbered prompts start at 1, so item k shows "prompt
    // k+1".
    EXPECT_EQ(f.Label3.Caption(), "prompt " + QString::number(f.item() + 1));
    EXPECT_TRUE(f.quiz().right(rightSlot(f), f.item()));
    for (int s = 0; s < 6; ++s)
        EXPECT_EQ(f.Label2(s).Caption(), f.quiz().shown(s, f.item()));
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(f.Shape5(k).Visible(), k < 5) << k;
    EXPECT_FALSE(f.Image2.Enabled());
    EXPECT_FALSE(f.Image1.Enabled());
    EXPECT_TRUE(f.Image1.Visible());
    for (Timer* t : {&f.Timer1, &f.Timer2, &f.Timer3, &f.Timer4, &f.Timer5, &f.Timer6})
        EXPECT_FALSE(t->Enabled()) << t->Name().toStdString();
    EXPECT_EQ(f.Label7(1).Caption(), "1");
    EXPECT_EQ(f.Label7(0).Caption(), "4");

    // The strength runs from 10 to 19, one bar segment a step.
    for (int k = 0; k < 6; ++k)
        tk::click(f.Command2);
    // From 14 only four of the six presses lower it, and the floor of 10 leaves one segment.
    EXPECT_EQ(f.table().strength, 10);
    EXPECT_TRUE(f.Shape5(0).Visible());
    EXPECT_FALSE(f.Shape5(1).Visible());
    for (int k = 0; k < 11; ++k)
        tk::click(f.Command3);
    // From 10 only nine of the eleven presses raise it, and the ceiling of 19 fills all ten
    // segments.
    EXPECT_EQ(f.table().strength, 19);
    EXPECT_TRUE(f.Shape5(9).Visible());
    tk::saveCapture(f, "text_pool");
}

// A right answer at the first try hides the prompt, the answers and their Label7 marks and
// thickens the chosen pocket's border to 5, then enables the cue and aim balls.
TEST_F(PoolTest, ARightAnswerOpensPlayForThirtySecondsThenTheNextQuestionComesTwoSecondsLater)
{
    frmTextPool& f = open();
    const int first = f.item();
    const int s = rightSlot(f);
    tk::click(f.Label2(s));
    EXPECT_FALSE(f.Label3.Visible());
    for (int k = 0; k < 6; ++k) {
        EXPECT_FALSE(f.Label2(k).Visible());
        EXPECT_FALSE(f.Label7(k).Visible());
    }
    EXPECT_EQ(f.Shape3(s).BorderColor(), 0x00FFFF);
    EXPECT_EQ(f.Shape3(s).BorderWidth(), 5);
    EXPECT_TRUE(f.Image2.Enabled());
    EXPECT_TRUE(f.Image1.Enabled());
    EXPECT_TRUE(f.Image1.Visible());
    // The countdown falls one a second: 29 s leave "1" and the 30th second reaches "0", which
    // disables both balls again.
    tk::advance(29000);
    EXPECT_EQ(f.Label4.Caption(), "1");
    tk::advance(1000);
    EXPECT_EQ(f.Label4.Caption(), "0");
    EXPECT_FALSE(f.Image2.Enabled());
    EXPECT_FALSE(f.Image1.Enabled());
    EXPECT_EQ(f.score(), 0);
    // Two seconds after time runs out the next item comes: the order moves to position 1, the
    // countdown is back at 30 and every box has its usual colour and thin black border.
    tk::advance(2000);
    EXPECT_NE(f.item(), first);
    EXPECT_EQ(f.orderPosition(), 1);
    EXPECT_EQ(f.Label4.Caption(), "30");
    EXPECT_TRUE(f.Label3.Visible());
    for (int k = 0; k < 6; ++k) {
        EXPECT_TRUE(f.Label2(k).Visible());
        EXPECT_TRUE(f.Label2(k).Enabled());
        EXPECT_EQ(f.Label2(k).BackColor(), 0x00C000);
        EXPECT_EQ(f.Shape3(k).BorderColor(), vbBlack);
        EXPECT_EQ(f.Shape3(k).BorderWidth(), 1);
    }
    EXPECT_FALSE(f.Timer6.Enabled());
}

TEST_F(PoolTest, AFirstWrongAnswerCostsFifteenSecondsAndASecondRevealsTheRightOne)
{
    frmTextPool& f = open();
    const int first = f.item();
    // With the right answer in slot 0, these are slots 1 and 2; in any other case the first wrong
    // slot is 0.
    const int wrong1 = wrongSlot(f), wrong2 = wrongSlot(f, wrong1), right = rightSlot(f);
    tk::click(f.Label2(wrong1));
    EXPECT_FALSE(f.Label2(wrong1).Visible());
    // One wrong answer hides its box and halves the countdown from 30 to 15.
    EXPECT_EQ(f.Label4.Caption(), "15");
    tk::click(f.Label2(wrong2));
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(f.Label2(k).Visible(), k == right) << k;
    EXPECT_EQ(f.Label2(right).BackColor(), vbWhite);
    EXPECT_FALSE(f.Label2(right).Enabled());
    EXPECT_TRUE(f.Label3.Visible());
    // The next item comes exactly 2000 ms after the reveal: at 1999 ms it is still the first.
    tk::advance(1999);
    EXPECT_EQ(f.item(), first);
    tk::advance(1);
    EXPECT_NE(f.item(), first);
    EXPECT_EQ(f.score(), 0);
    EXPECT_EQ(f.Label4.Caption(), "30");

    // A right answer at the second try plays 15 seconds.
    tk::click(f.Label2(wrongSlot(f)));
    tk::click(f.Label2(rightSlot(f)));
    // A right answer after one wrong one starts Timer5, and play runs out after the 15 seconds
    // that are left.
    EXPECT_TRUE(f.Timer5.Enabled());
    tk::advance(15000);
    EXPECT_EQ(f.Label4.Caption(), "0");
}

TEST_F(PoolTest, AfterTheLastQuestionTheScoreShowsTitledGameOverAndTheScreenStays)
{
    frmTextPool& f = open(6);
    // Six items, each answered wrong twice, score nothing. The box is queued before the last pause
    // so that the game-over box finds its answer.
    for (int q = 0; q < 6; ++q) {
        tk::click(f.Label2(wrongSlot(f)));
        tk::click(f.Label2(wrongSlot(f, wrongSlot(f))));
        if (q == 5)
            tk::msgBox().answer(vbOK, "Score = 0");
        tk::advance(2000);
    }
    ASSERT_FALSE(tk::msgBox().history.empty());
    EXPECT_EQ(tk::msgBox().history.back().prompt, "Score = 0");
    EXPECT_EQ(tk::msgBox().history.back().title, "Game Over!");
    EXPECT_TRUE(f.Visible());
    EXPECT_FALSE(f.Timer6.Enabled());
    // The order stays at its last position, 5 of 0 to 5, and the pause timer is off, so no further
    // item is drawn.
    EXPECT_EQ(f.orderPosition(), 5);
}

TEST_F(PoolTest, HelpWhileAskingGoesOnHelpInPlayRestartsAndHelpInTheRevealedPauseGoesOn)
{
    frmTextPool& f = open();
    // Help while the question is asked shows the Instructions box and leaves the question in
    // place.
    tk::msgBox().answer(vbOK, "Look at the text item in the centre");
    tk::click(f.HelpPic);
    EXPECT_TRUE(tk::msgBox().history.back().prompt.endsWith(kHelpEnd));
    EXPECT_EQ(tk::msgBox().history.back().title, "Instructions");
    EXPECT_TRUE(f.Label3.Visible());

    // Revealed: the next question still follows, 2 seconds after the box.
    const int first = f.item();
    tk::click(f.Label2(wrongSlot(f)));
    tk::click(f.Label2(wrongSlot(f, wrongSlot(f))));
    // Here Help is clicked 1000 ms into the pause. The next item still comes 2000 ms after the
    // box, at 3000 ms from the reveal, so the 1999 ms check falls inside the pause.
    tk::advance(1000);
    tk::msgBox().answer(vbOK, "Look at the text item");
    tk::click(f.HelpPic);
    tk::advance(1999);
    EXPECT_EQ(f.item(), first);
    tk::advance(1);
    EXPECT_NE(f.item(), first);

    // Playing: the game restarts from the beginning.
    tk::click(f.Label2(rightSlot(f)));
    // Help during play shows the instructions and then the restart notice, which is the last box
    // and carries the title checked below.
    tk::msgBox().answer(vbOK, "Look at the text item");
    tk::msgBox().answer(vbOK, "Since you are playing a timed game, your game will now restart from the beginning.");
    tk::click(f.HelpPic);
    EXPECT_EQ(tk::msgBox().history.back().title, "Restarting Game.");
    // The restarted screen is back at order position 0 with no score and the question shown.
    frmTextPool& fresh = F<frmTextPool>();
    EXPECT_TRUE(fresh.Visible());
    EXPECT_EQ(fresh.orderPosition(), 0);
    EXPECT_EQ(fresh.score(), 0);
    EXPECT_TRUE(fresh.Label3.Visible());
}

TEST_F(PoolTest, AnswersTakeTheLargestSizeFromTwentyPointsAtWhichTheyShowWholeInTheirBoxBoldBelowFifteen)
{
    // The answers cover three kinds: short ones that fit at 20 points, a long sentence that must
    // shrink, and 400 W's that fit at no size.
    const QString words = "the quick brown fox jumps over the lazy dog";
    const QString tooLong(400, u'W');
    tk::matchPairs(tk::numbered("p%1", 6), {"dog", words, tooLong, "d", "e", "f"});
    frmTextPool& f = F<frmTextPool>();
    f.Show();
    for (int s = 0; s < 6; ++s) {
        Label& a = f.Label2(s);
        // When the caption was cut, the whole answer is in the tooltip, so `text` is always the
        // full answer.
        const QString text = a.ToolTipText().isEmpty() ? a.Caption() : a.ToolTipText();
        SCOPED_TRACE(text.toStdString());
        const double size = a.FontSize();
        // Bold is used only below 15 points, and the box keeps its 2415 by 1095 size whatever the
        // font.
        EXPECT_EQ(a.FontBold(), size < 15);
        EXPECT_EQ(a.Width(), 2415);
        EXPECT_EQ(a.Height(), 1095);
        // Inside the border, a pixel clear of it.
        auto fits = [&](const QString& t, double points) {
            return textfit::fitsBox(font("Arial", points, points < 15), t, a.Width() - 60, a.Height() - 60);
        };
        if (text == tooLong) {
            // Too long at every size: 6 points, cut with "…", whole as the tooltip.
            EXPECT_EQ(size, 6);
            EXPECT_TRUE(a.Caption().endsWith(QChar(0x2026)));
            EXPECT_TRUE(fits(a.Caption(), 6));
            continue;
        }
        EXPECT_EQ(a.Caption(), text);
        EXPECT_TRUE(fits(text, size));
        // A size below 20 must be the largest that fits: one point more would no longer fit the
        // box.
        if (size < 20) {
            EXPECT_FALSE(fits(text, size + 1));
        }
        // Single letters and "dog" fit at the 20-point top size.
        if (text.size() == 1 || text == "dog") {
            EXPECT_EQ(size, 20);
        }
    }
}

TEST_F(PoolTest, ReturnGoesToTheFamilysFrontPageAndASingleGameInThePlayerCloses)
{
    // Return unloads the pool and any loaded player screen of its family, then shows the family's
    // front page.
    frmTextPool& f = open();
    Forms::get("frmSoundMatchOut").Load();
    tk::click(f.Command1);
    EXPECT_TRUE(Forms::get("frmTextFront").Visible());
    EXPECT_FALSE(Forms::get("frmSoundMatchOut").loaded());
    EXPECT_FALSE(Forms::get("frmTextPool").loaded());

    // Seven sound items. The player is given the clip of the current item but plays only after
    // Command5 is clicked.
    tk::soundMatch(tk::numbered("s%1", 7));
    frmSoundPool& s = F<frmSoundPool>();
    s.Show();
    EXPECT_EQ(s.Command5.Caption(), "Play");
    EXPECT_EQ(s.MediaPlayer1.FileName(), RORozoModule.SoundPaths[s.item()]);
    EXPECT_FALSE(s.MediaPlayer1.playing());
    tk::click(s.Command5);
    EXPECT_TRUE(s.MediaPlayer1.playing());
    const QString clip = s.MediaPlayer1.FileName();
    Forms::get("frmSepSoundOut").Load();
    tk::click(s.Command1);
    ASSERT_FALSE(tk::media().log.empty());
    // Return stops the clip that was playing before it leaves, so the last media log entry is its
    // stop.
    EXPECT_EQ(tk::media().log.back(), "stop(" + clip + ")");
    EXPECT_TRUE(Forms::get("frmSoundFront").Visible());
    EXPECT_FALSE(Forms::get("frmSepSoundOut").loaded());
}

TEST_F(PoolTest, ASingleGameInThePlayerClosesInPlaceOfReturning)
{
    // In the Play program with a single game code set, the Return button reads Close and unloads
    // both the pool and its front page instead of showing the page.
    App::setProgram(App::Program::Play);
    RORozoModule.SingleGameCode = "_poo_";
    tk::pictureMatch(tk::numbered("t%1", 6));
    frmPicPool& f = F<frmPicPool>();
    f.Show();
    EXPECT_EQ(f.Command1.Caption(), "Close");
    Forms::get("frmPicFront").Load();
    tk::click(f.Command1);
    EXPECT_FALSE(Forms::get("frmPicPool").loaded());
    EXPECT_FALSE(Forms::get("frmPicFront").loaded());
}

} // namespace
