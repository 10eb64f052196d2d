// The four multi-match screens: the question counter and score line, options tried and kept
// across Previous and Next, Next opening on a solve, blanks for empty answers, pictures and
// Play on Pic-Sound, and each page's refusal of the games that cannot run.
#include "MatchFixture.h"
#include "testkit/Captions.h"

#include "activities/matching/frmMultiMatch.h"
#include "activities/matching/frmPSMultiMatch.h"
#include "shell/FrontPage.h"

using namespace rt;
using namespace matchtest;

namespace {

// Each test starts from the ScreenTest set-up; the class adds nothing of its own.
class MultiMatchTest : public tk::ScreenTest {};

// The option of the question on show that holds `text`.
int optionWith(frmMultiMatch& f, const QString& text)
{
    // Only the three options of the question on show are searched; -1 means none holds the text.
    for (int s = 0; s < 3; ++s)
        if (f.Label2(s).Caption() == text)
            return s;
    return -1;
}

TEST_F(MultiMatchTest, TriedOptionsKeepTheirColourAcrossPreviousAndNextWhichOpensOnASolve)
{
    // Each game here is shown with its front page set up first.
    ensureFrontPage("frmTextFront");
    setGeneratedData(16);
    frmMultiMatch& f = F<frmMultiMatch>();
    f.Show();
    // The caption ends with the exercise file name.
    EXPECT_EQ(f.Caption(), "Multi-Match - Corvandel - animals.QXL");
    EXPECT_EQ(f.Label3.Caption(), "Question 1 of 16");
    EXPECT_EQ(f.Label4.Caption(), "Your score so far is 0%");
    EXPECT_EQ(f.Label1.Caption(), "prompt 1");
    EXPECT_FALSE(f.Command3.Enabled());
    EXPECT_FALSE(f.Command2.Enabled()) << "no question before the first";
    // "…highlighted in green" on one line, "and incorrect … in red" on the next.
    EXPECT_EQ(f.Label8.Top(), f.Label7.Top());
    EXPECT_EQ(f.Label9.Left(), 1680);
    EXPECT_EQ(f.Label10.Top(), f.Label9.Top());

    const int right = optionWith(f, "answer 1");
    ASSERT_GE(right, 0);
    // The wrong option is the next one after the right, wrapping from 2 back to 0.
    const int wrong = (right + 1) % 3;
    tk::click(f.Command4(wrong));
    // A wrong try colours its option 0x8080FF and disables only its own button; Next stays off
    // until the question is solved.
    EXPECT_EQ(f.Label2(wrong).BackColor(), 0x8080FF);
    EXPECT_FALSE(f.Command4(wrong).Enabled());
    EXPECT_FALSE(f.Command3.Enabled());
    // The solve colours the right option 0x80FF80 and disables the remaining one; after one wrong
    // and one right try the score reads 50%.
    tk::click(f.Command4(right));
    EXPECT_EQ(f.Label2(right).BackColor(), 0x80FF80);
    EXPECT_FALSE(f.Command4((right + 2) % 3).Enabled());
    EXPECT_TRUE(f.Command3.Enabled());
    EXPECT_EQ(f.Label4.Caption(), "Your score so far is 50%");

    // Next opens question 2 untried: all buttons on, all options white, and Next off until it is
    // solved.
    tk::click(f.Command3);
    EXPECT_EQ(f.Label3.Caption(), "Question 2 of 16");
    EXPECT_FALSE(f.Command3.Enabled());
    EXPECT_TRUE(f.Command2.Enabled());
    for (int s = 0; s < 3; ++s) {
        EXPECT_TRUE(f.Command4(s).Enabled());
        EXPECT_EQ(f.Label2(s).BackColor(), vbWhite);
    }
    // Previous brings back question 1 as it was left: both colours kept and every option button
    // disabled.
    tk::click(f.Command2);
    EXPECT_EQ(f.Label3.Caption(), "Question 1 of 16");
    EXPECT_EQ(f.Label2(wrong).BackColor(), 0x8080FF);
    EXPECT_EQ(f.Label2(right).BackColor(), 0x80FF80);
    for (int s = 0; s < 3; ++s)
        EXPECT_FALSE(f.Command4(s).Enabled());
    EXPECT_TRUE(f.Command3.Enabled());
    EXPECT_FALSE(f.Command2.Enabled()) << "back on the first question";
    tk::saveCapture(f, "multi_match");
}

TEST_F(MultiMatchTest, AnEmptyAnswerShowsAsABlankAndTheLastSolveGivesTheFinalScore)
{
    ensureFrontPage("frmTextFront");
    // The second answer is empty, and the jumbled list holds it as a single space, so it can be
    // offered and picked like any other answer.
    setMatchData({"one", "two", "three"}, {"un", "", "trois"}, {"trois", "", "un"});
    frmMultiMatch& f = F<frmMultiMatch>();
    f.Show();
    EXPECT_EQ(RORozoModule.JumbledItems[1].toString(), " ");
    EXPECT_GE(optionWith(f, " "), 0);   // question 1 offers all three answers
    const QString answers[] = {"un", " ", "trois"};
    for (int q = 0; q < 3; ++q) {
        // Each question is solved at its first try, so the last solve gives a final score of 100%.
        tk::click(f.Command4(optionWith(f, answers[q])));
        if (q < 2)
            tk::click(f.Command3);
    }
    EXPECT_EQ(f.Label4.Caption(), "Your final score is 100%");
    // Next on the last question neither moves on nor wraps round.
    tk::click(f.Command3);   // on the last question: nothing
    EXPECT_EQ(f.Label3.Caption(), "Question 3 of 3");
}

// The colour sentence keeps as clear of the right edge as of the left, and a colour word never
// stands alone at the start of a line.
TEST_F(MultiMatchTest, TheColourSentenceKeepsItsMarginsAndEachColourWithItsWords)
{
    ensureFrontPage("frmTextFront");
    ensureFrontPage("frmPSFront");
    // Four language offsets, each on both the text and the Pic-Sound screen.
    for (const int language : {0, 300, 600, 900}) {
        for (const bool picSound : {false, true}) {
            SCOPED_TRACE(language + int(picSound));
            MultiMatchScreen* f = nullptr;
            if (picSound) {
                tk::picSound(4, 4);
                RORozoModule.LanguageOffset = language;
                f = &F<frmPSMultiMatch>();
            } else {
                setGeneratedData(16);
                RORozoModule.LanguageOffset = language;
                f = &F<frmMultiMatch>();
            }
            f->Show();
            // The sentence parts must end at least as far from the right edge (11880) as the
            // sentence starts from the left.
            const double start = f->Label7.Left();
            for (Label* part : {&f->Label6, &f->Label7, &f->Label8, &f->Label9, &f->Label10})
                EXPECT_LE(part->Left() + part->Width(), 11880 - start) << part->Caption().toStdString();
            EXPECT_EQ(f->Label8.Top(), f->Label7.Top());
            EXPECT_EQ(f->Label10.Top(), f->Label9.Top());
            // No caption on the screen may be reported as faulty in any language.
            EXPECT_TRUE(tk::captionFaults(*f).isEmpty());
            f->Unload();
        }
    }
}

TEST_F(MultiMatchTest, PicSoundOffersPicturesAndPlaysTheQuestionsClip)
{
    ensureFrontPage("frmPSFront");
    tk::picSound(4, 4);
    frmPSMultiMatch& f = F<frmPSMultiMatch>();
    f.Show();
    EXPECT_EQ(f.Command1.Caption(), "Play");
    EXPECT_FALSE(f.MediaPlayer1.playing());
    tk::click(f.Command1);
    EXPECT_TRUE(f.MediaPlayer1.playing());
    // Play starts the clip of question 1, the first sound path.
    EXPECT_EQ(f.MediaPlayer1.FileName(), RORozoModule.PSSoundPaths[0]);
    int right = -1;
    for (int s = 0; s < 3; ++s) {
        EXPECT_FALSE(f.Image1(s).Picture().isNull());
        // The right option is found by comparing question 1's option list with the first picture
        // path.
        if (f.game().options(1)[s] == RORozoModule.PSPicturePaths[0])
            right = s;
    }
    ASSERT_GE(right, 0);
    tk::click(f.Command4(right));
    EXPECT_EQ(f.Label1(right).BackColor(), 0x80FF80);
    tk::click(f.Command3);
    // Next stops the clip that is playing.
    EXPECT_FALSE(f.MediaPlayer1.playing());   // moving on stops the clip
    EXPECT_EQ(f.Label3.Caption(), "Question 2 of 4");
}

// Each page, given an exercise the game cannot play, keeps its page and writes the reason.
TEST_F(MultiMatchTest, ARefusalLeavesEachPageShowingWithItsTilesReason)
{
    // Each case names a front page, the tile of the game it refuses, the reason written under that
    // tile and the data that causes the refusal.
    struct Case {
        const char* page;
        int tile;
        const char* reason;
        void (*fill)();
    } cases[] = {
        {"frmTextFront", 5, "Not Available. All of the right matches are the same.",
         [] { tk::matchPairs(tk::numbered("p%1", 4), {"same", "same", "same", "same"}); }},
        {"frmPicFront", 5, "Not Available. All of the text items are the same.",
         [] { tk::pictureMatch({"same", "same", "same", "same"}); }},
        {"frmSoundFront", 5, "Not Available. All of the text items are the same.",
         [] { tk::soundMatch({"same", "same", "same", "same"}); }},
        {"frmPSFront", 5, "Not Available. All of the images are the same.",
         [] {
             // Every picture gets the same name, so the images are all the same.
             tk::picSound(4, 4);
             for (QString& name : RORozoModule.PSPictureNames)
                 name = "same.png";
         }},
        {"frmTextFront", 6, "Not Available. There are fewer than 3 different matches.",
         [] { tk::matchPairs(tk::numbered("p%1", 4), {"a", "b", "a", "b"}); }},
        {"frmPicFront", 6, "Not Available. There are fewer than 3 different text items.",
         [] { tk::pictureMatch({"a", "b", "a", "b"}); }},
        {"frmSoundFront", 6, "Not Available. There are fewer than 3 different text items.",
         [] { tk::soundMatch({"a", "", "a", " "}); }},
        {"frmPSFront", 6, "Not Available. There are fewer than 3 different images.",
         [] {
             // Copying the first two paths over all four leaves only two different images.
             tk::picSound(4, 4);
             for (int i = 0; i < 4; ++i)
                 RORozoModule.PSPicturePaths[i] = RORozoModule.PSPicturePaths[i % 2];
         }},
    };
    for (const Case& c : cases) {
        tk::reset();
        c.fill();
        RORozoModule.ExerciseFileName = "x.QXL";
        // Each page is fetched by its name and used through the FrontPage interface.
        auto& page = static_cast<FrontPage&>(Forms::get(c.page));
        page.Show();
        // The tile must be showing before the click, or the test would prove nothing.
        ASSERT_TRUE(page.Image1(c.tile).Visible()) << c.page << c.tile;
        tk::click(page.Image1(c.tile));
        // After the refusal the page stays showing, its tile is hidden and the label under the
        // tile gives the reason.
        EXPECT_TRUE(page.Visible()) << c.page << c.tile;
        EXPECT_FALSE(page.Image1(c.tile).Visible()) << c.page << c.tile;
        EXPECT_EQ(page.Label100(c.tile).Caption(), c.reason) << c.page << c.tile;
        // A refusal must load none of the eight game screens.
        for (const char* game : {"frmTextTorF", "frmPicTorF", "frmSoundTorF", "frmPSTorF", "frmMultiMatch",
                                 "frmMultiPicMatch", "frmMultiSoundMatch", "frmPSMultiMatch"})
            EXPECT_FALSE(Forms::get(game).loaded()) << game;
    }
}

} // namespace
