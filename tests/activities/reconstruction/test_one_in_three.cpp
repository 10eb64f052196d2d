// One in three: the text cut into parts at falling limits, three different alternatives per
// step with one right, wrong clicks disabling their button, the score and the finish.
#include "testkit/TestKit.h"

#include "activities/reconstruction/OneInThree.h"
#include "activities/reconstruction/frmMaG1in3.h"
#include "runtime/Errors.h"
#include "shell/RORozoModule.h"

#include <QSet>

using namespace rt;

namespace {

// 100 twips a character: a part's width is easy to reckon.
double hundredEach(const QString& text) { return 100.0 * text.size(); }

QString repeated(QChar c, int n) { return QString(n, c); }

// Fixture for frmMaG1in3. SetUp calls tk::standIn for frmExampPupStart, which a refused load must
// leave visible.
class OneInThreeTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        tk::standIn("frmExampPupStart");
    }
    frmMaG1in3& open(const QString& text)
    {
        tk::mixGapText(text);
        F<frmMaG1in3>().Load();
        return F<frmMaG1in3>();
    }
    // The parts the window plays, measured as it measures them.
    static QStringList partsOf(const QString& text)
    {
        // The text is split at blanks with empty pieces skipped and measured with
        // frmMaG1in3::partWidth, so the parts match the ones the window offers.
        return OneInThree::split(text.split(' ', Qt::SkipEmptyParts), &frmMaG1in3::partWidth);
    }
    static QStringList shown(frmMaG1in3& w)
    {
        // The three alternatives sit in the Label1 slots 0 to 2.
        return {w.Label1(0).Caption(), w.Label1(1).Caption(), w.Label1(2).Caption()};
    }
    // Checks the step's three alternatives and returns the slot of the right one.
    static int checkStep(frmMaG1in3& w, const QStringList& parts, int step)
    {
        const QStringList texts = shown(w);
        // The captions must be three different texts, with the step's own part among them exactly
        // once. Steps count from 1 and parts count from 0.
        EXPECT_EQ(QSet<QString>(texts.begin(), texts.end()).size(), 3) << texts.join('|').toStdString();
        EXPECT_EQ(texts.count(parts[step - 1]), 1) << "step " << step;
        return int(texts.indexOf(parts[step - 1]));
    }
};

TEST_F(OneInThreeTest, TheSplitLowersItsLimitUntilThereAreTenParts)
{
    // These samples show steps of 1000 at 6000 and above, and of 200 from 5000 down.
    EXPECT_EQ(OneInThree::nextLimit(10000), 9000);
    EXPECT_EQ(OneInThree::nextLimit(6000), 5000);
    EXPECT_EQ(OneInThree::nextLimit(5000), 4800);
    EXPECT_EQ(OneInThree::nextLimit(2200), 2000);

    // Each word in a part has a blank in front of it, so a one-word part such as " a" is two
    // characters long.
    const struct {
        const char* what;
        QStringList words;
        QStringList parts;
    } cases[] = {
        {"ten one-letter words end up one a part",
         {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"},
         {" a", " b", " c", " d", " e", " f", " g", " h", " i", " j"}},
        // At 10000 a part stays below 8000 twips: seven words of ten characters.
        {"a text that gives ten parts at the first limit keeps them",
         QStringList(70, "abcdefghi"), QStringList(10, QString(" abcdefghi").repeated(7))},
        {"a word wider than the limit stands alone",
         {"a", repeated('w', 120), "b", "c", "d", "e", "f", "g", "h", "i", "j"},
         {" a", " " + repeated('w', 120), " b", " c", " d", " e", " f", " g", " h", " i", " j"}},
        {"fewer than ten words end with one word a part", {"one", "two", "three"}, {" one", " two", " three"}},
        {"no words give no parts", {}, {}},
    };
    // With hundredEach a part is 100 twips wide per character, blanks included, so each case's
    // limits can be worked out by hand.
    for (const auto& c : cases)
        EXPECT_EQ(OneInThree::split(c.words, hundredEach), c.parts) << c.what;

    // 24 words of ten characters a part: 4 parts at 10000 and 9000, 5 at 8000, 6 at 7000, 8 at
    // 6000 and 12 of two words at 5000, the first limit that gives ten parts.
    const QStringList words(24, "abcdefghi");
    // Uses the same measure on 24 words of nine letters each, ten characters with the blank.
    const QStringList parts = OneInThree::split(words, hundredEach);
    EXPECT_EQ(parts.size(), 12);
    EXPECT_EQ(parts[0], " abcdefghi abcdefghi");
}

TEST_F(OneInThreeTest, TenOneLetterWordsPlayTenOneWordPartsWithThreeDifferentChoices)
{
    auto& w = open("a b c d e f g h i j");
    // Load shows the window at step 1 with a score of 0%.
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(w.Caption(), "1 in 3 - Corvandel - Untitled");
    EXPECT_EQ(w.Label4.Caption(), "Part 1 of 10");
    EXPECT_EQ(w.Label2.Caption(), "Your score so far is ");
    EXPECT_EQ(w.Label3.Caption(), "0%");
    EXPECT_EQ(w.Label6.Caption(),
              "*Rebuild the text by choosing the next part from the 3 alternatives.\r\r"
              "*If you get it right, you will move on to the next part.\r\r"
              "*If you get it wrong, keep trying until you get it right!");
    // There is no clip here, so Label7 and the player stay hidden.
    EXPECT_FALSE(w.Label7.Visible());
    EXPECT_FALSE(w.MediaPlayer1.Visible());
    for (const QString& part : shown(w))
        EXPECT_EQ(part.size(), 2) << "one blank and one letter";
}

TEST_F(OneInThreeTest, OverManySeedsEveryStepOffersThreeDifferentTextsWithExactlyOneRight)
{
    // Repeated parts: a step never offers a copy of its own part as a wrong one.
    const QString texts[] = {"a b c d e f g h i j", "the cat the dog the cat the end the cat",
                             "x y x y x y z x y x y"};
    for (const QString& text : texts) {
        // The parts come from the same split the window runs, so the right answer at step n is
        // parts[n - 1].
        const QStringList parts = partsOf(text);
        for (int seed = 1; seed <= 20; ++seed) {
            // Twenty seeds give twenty repeatable deals for each text.
            tk::fakeRandom().gen.seed(seed);
            auto& w = open(text);
            for (int step = 1; step <= parts.size(); ++step) {
                const int right = checkStep(w, parts, step);
                ASSERT_GE(right, 0);
                tk::click(w.Command2(right));
            }
            EXPECT_EQ(w.Label3.Caption(), "100%");
            w.Unload();
        }
    }
}

TEST_F(OneInThreeTest, TwoWrongClicksInTenStepsScore83AndTheEndDisablesEverything)
{
    const QStringList parts = partsOf("a b c d e f g h i j");
    auto& w = open("a b c d e f g h i j");
    for (int step = 1; step <= 10; ++step) {
        const int right = checkStep(w, parts, step);
        // Wrong clicks at steps 1 and 7 make 12 clicks in all with 10 right, and 10 / 12 gives the
        // final 83%.
        if (step == 1 || step == 7) {
            // The button after the right one, wrapping from 2 back to 0.
            const int wrong = (right + 1) % 3;
            const QStringList before = shown(w);
            tk::click(w.Command2(wrong));
            EXPECT_FALSE(w.Command2(wrong).Enabled());
            EXPECT_EQ(shown(w), before) << "a wrong part stays in view";
            EXPECT_EQ(w.Label4.Caption(), QStringLiteral("Part %1 of 10").arg(step));
            tk::click(w.Command2(wrong));   // disabled: no second count
        }
        if (step == 1) {
            // After one wrong click and no right one, the score is still 0%.
            EXPECT_EQ(w.Label3.Caption(), "0%");
        }
        tk::click(w.Command2(right));
        if (step < 10) {
            EXPECT_EQ(w.Label4.Caption(), QStringLiteral("Part %1 of 10").arg(step + 1));
            // Each new step enables all three buttons again, including one disabled by a wrong
            // click.
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(w.Command2(i).Enabled());
        }
    }
    // Text1 joins the chosen parts, and each part starts with a blank, so the text does too.
    EXPECT_EQ(w.Text1.Text(), " a b c d e f g h i j");
    EXPECT_EQ(w.Label3.Caption(), "83%");
    EXPECT_EQ(w.Label4.Caption(), "Finished!");
    EXPECT_EQ(w.Label2.Caption(), "Your final score is ");
    // At the end the alternatives are cleared and every button is disabled.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(w.Label1(i).Caption().isEmpty());
        EXPECT_FALSE(w.Command2(i).Enabled());
    }

    // Command3 restarts at part 1 with the score and the text cleared.
    tk::click(w.Command3);
    frmMaG1in3& again = F<frmMaG1in3>();
    EXPECT_TRUE(again.Visible());
    EXPECT_EQ(again.Label4.Caption(), "Part 1 of 10");
    EXPECT_EQ(again.Label3.Caption(), "0%");
    EXPECT_TRUE(again.Text1.Text().isEmpty());
    EXPECT_TRUE(again.Command2(0).Enabled());
}

TEST_F(OneInThreeTest, TooFewDifferentPartsRefuseTheLoad)
{
    // These texts give one, two and two different parts; the last has only two parts in all.
    const QString texts[] = {"same same same same same same same same same same",
                             "a b a b a b a b a b", "a b"};
    for (const QString& text : texts) {
        tk::mixGapText(text);
        EXPECT_THROW(F<frmMaG1in3>().Load(), RuntimeError) << text.toStdString();
        EXPECT_TRUE(Forms::get("frmExampPupStart").Visible());
        // Hidden again so that the next text's check sees the refused load show it.
        Forms::get("frmExampPupStart").Hide();
    }
    // Three different one-word parts are enough, however few the words.
    auto& w = open("a b c");
    EXPECT_EQ(w.Label4.Caption(), "Part 1 of 3");
}

TEST_F(OneInThreeTest, ALongTextOfLongWordsPlaysToTheEnd)
{
    QStringList words;
    for (int i = 0; i < 250; ++i)
        words << QString("%1").arg(i, 3, 10, QChar('0')) + repeated(QChar('a' + i % 26), 27);
    const QString text = words.join(' ');
    const QStringList parts = partsOf(text);
    // More than 50 parts, so the run goes through many steps.
    ASSERT_GT(parts.size(), 50);
    auto& w = open(text);
    EXPECT_EQ(w.Label4.Caption(), QStringLiteral("Part 1 of %1").arg(parts.size()));
    for (int step = 1; step <= parts.size(); ++step)
        tk::click(w.Command2(checkStep(w, parts, step)));
    EXPECT_EQ(w.Label4.Caption(), "Finished!");
    // After the last step Text1 holds the whole text behind one blank.
    EXPECT_EQ(w.Text1.Text(), " " + text);
}

TEST_F(OneInThreeTest, TheClipWaitsForItsPlayButtonAndHelpStopsIt)
{
    RORozoModule.MixGapSoundName = "story.wav";
    RORozoModule.MixGapSoundPath = tk::writeClip("story.wav");
    auto& w = open("a b c d e f g h i j");
    EXPECT_TRUE(w.MediaPlayer1.Visible());
    // The clip is ready but not started; the test plays it itself.
    EXPECT_EQ(w.MediaPlayer1.PlayState(), mpStopped);
    w.MediaPlayer1.Play();
    tk::msgBox().answer(vbOK, "Rebuild the text by choosing the next part from the three alternatives.");
    tk::click(w.HelpPic);
    EXPECT_EQ(tk::msgBox().history.back().title, "Instructions");
    // Clicking HelpPic, with its message answered, leaves the clip stopped.
    EXPECT_EQ(w.MediaPlayer1.PlayState(), mpStopped);
}

} // namespace
