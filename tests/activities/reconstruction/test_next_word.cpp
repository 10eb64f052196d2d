// Next Word: ten different words offered per step with one right, a wrong word beeping and
// hiding until the step changes, the progress text and bar, the score, the finish and Restart.
#include "testkit/TestKit.h"

#include "activities/reconstruction/frmClicker.h"
#include "runtime/Errors.h"
#include "shell/RORozoModule.h"

#include <QSet>

using namespace rt;

namespace {

// Twelve different words, more than the ten slots a step shows.
const QString kTwelve = "one two three four five six seven eight nine ten eleven twelve";

class NextWordTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        tk::standIn("frmExampPupStart");
    }
    frmClicker& open(const QString& text)
    {
        tk::mixGapText(text);
        F<frmClicker>().Load();
        return F<frmClicker>();
    }
    // In this window the Label1 slots count from 0 to 9.
    static QStringList offered(frmClicker& w)
    {
        QStringList words;
        for (int i = 0; i < 10; ++i)
            words << w.Label1(i).Caption();
        return words;
    }
    // Checks the step's ten words and returns the slot of `word`.
    static int checkStep(frmClicker& w, const QString& word)
    {
        const QStringList words = offered(w);
        // A set made from the ten captions has ten members only when all of them differ.
        EXPECT_EQ(QSet<QString>(words.begin(), words.end()).size(), 10) << words.join('|').toStdString();
        EXPECT_EQ(words.count(word), 1) << word.toStdString();
        // indexOf gives -1 when the word is not offered; callers assert the slot is not negative
        // before they click.
        return int(words.indexOf(word));
    }
};

TEST_F(NextWordTest, EveryStepOffersTenDifferentWordsWithTheNextOneOnce)
{
    const QString texts[] = {
        kTwelve,
        "a b c d e f g h i j",                                    // exactly ten: all ten every time
        "the Cat and the cat and a dog and a bird by the green sea",   // case makes a different word
    };
    for (const QString& text : texts) {
        const QStringList words = text.split(' ');
        for (int seed = 1; seed <= 10; ++seed) {
            // Seeding the fake generator gives ten different but repeatable deals for each text.
            tk::fakeRandom().gen.seed(seed);
            auto& w = open(text);
            for (const QString& word : words) {
                const int slot = checkStep(w, word);
                ASSERT_GE(slot, 0);
                tk::click(w.Label1(slot));
            }
            // Each right word is added to Text1 with a blank after it, so the built text ends in a
            // blank.
            EXPECT_EQ(w.Text1.Text(), text + " ");
            EXPECT_EQ(w.Label4.Caption(), "100%");
            w.Unload();
        }
    }
}

TEST_F(NextWordTest, AWrongWordBeepsAndHidesWithItsNumberUntilTheRightOne)
{
    auto& w = open(kTwelve);
    EXPECT_EQ(w.Caption(), "Next Word - Corvandel - Untitled");
    EXPECT_EQ(w.Label6.Caption(), "Rebuild the text by clicking on the next word from the list below.");
    EXPECT_EQ(w.Label5.Caption(), "0 out of 12");
    EXPECT_EQ(w.Label4.Caption(), "0%");
    EXPECT_EQ(w.Label8.Width(), 0);

    const int right = checkStep(w, "one");
    // Two slots other than the right one, wrapping round past slot 9.
    const int wrong[] = {(right + 1) % 10, (right + 2) % 10};
    for (int slot : wrong) {
        tk::click(w.Label1(slot));
        // A wrong word hides together with its Label2 number, and each wrong click beeps.
        EXPECT_FALSE(w.Label1(slot).Visible());
        EXPECT_FALSE(w.Label2(slot).Visible());
    }
    EXPECT_EQ(tk::system().beeps, 2);
    EXPECT_EQ(w.Label4.Caption(), "0%");
    EXPECT_TRUE(w.Label1(right).Visible());

    tk::click(w.Label1(right));
    // One right out of three clicks gives 33%.
    EXPECT_EQ(w.Label4.Caption(), "33%");
    EXPECT_EQ(w.Label5.Caption(), "1 out of 12");
    // The bar Label8 grows by one twelfth of the track Label7 for each word.
    EXPECT_DOUBLE_EQ(w.Label8.Width(), w.Label7.Width() / 12);
    EXPECT_EQ(w.Text1.Text(), "one ");
    // The step has changed, so every hidden slot shows again.
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(w.Label1(i).Visible());
        EXPECT_TRUE(w.Label2(i).Visible());
    }
    EXPECT_EQ(tk::system().beeps, 2);
}

TEST_F(NextWordTest, TheLastWordFinishesAndRestartBeginsAgain)
{
    auto& w = open(kTwelve);
    for (const QString& word : kTwelve.split(' '))
        tk::click(w.Label1(checkStep(w, word)));
    EXPECT_EQ(w.Text1.Text(), kTwelve + " ");
    EXPECT_EQ(w.Label5.Caption(), "Finished!");
    EXPECT_EQ(w.Label8.Width(), w.Label7.Width());
    EXPECT_EQ(offered(w).count("twelve"), 1) << "the last step's words stay, greyed";
    for (int i = 0; i < 10; ++i) {
        // After the finish every slot is disabled; clicking them adds no beep and leaves the score
        // at 100%.
        EXPECT_FALSE(w.Label1(i).Enabled());
        tk::click(w.Label1(i));
    }
    EXPECT_EQ(tk::system().beeps, 0);
    EXPECT_EQ(w.Label4.Caption(), "100%");

    // Command2 restarts: the window is shown with the counts, the bar and the text back at their
    // starting values.
    tk::click(w.Command2);
    frmClicker& again = F<frmClicker>();
    EXPECT_TRUE(again.Visible());
    EXPECT_EQ(again.Label5.Caption(), "0 out of 12");
    EXPECT_EQ(again.Label4.Caption(), "0%");
    EXPECT_EQ(again.Label8.Width(), 0);
    EXPECT_TRUE(again.Text1.Text().isEmpty());
    EXPECT_TRUE(again.Label1(0).Enabled());
}

TEST_F(NextWordTest, FewerThanTenDifferentWordsRefuseTheLoad)
{
    // Each text has only nine different words; repeated words count once.
    const QString texts[] = {"one two three four five six seven eight nine one two three",
                             "a b c d e f g h i a"};
    for (const QString& text : texts) {
        tk::mixGapText(text);
        // The failed load throws RuntimeError and leaves frmExampPupStart visible. Hiding it lets
        // the next text check this again.
        EXPECT_THROW(F<frmClicker>().Load(), RuntimeError) << text.toStdString();
        EXPECT_TRUE(Forms::get("frmExampPupStart").Visible());
        Forms::get("frmExampPupStart").Hide();
    }
}

TEST_F(NextWordTest, WithoutAClipTheProgressPanelTakesThePlayersPlace)
{
    struct Case {
        bool clip;
        double panelLeft, panelWidth, trackLeft, trackWidth;
    };
    // Without a clip the panel starts at 720 and is 9135 wide; with a clip it starts at 5040 and
    // is 4815 wide. Both end at 9855, and the track ends 120 inside at 9735, so the panel grows
    // only to the left.
    for (const Case c : {Case{false, 720, 9135, 840, 8895}, Case{true, 5040, 4815, 5160, 4575}}) {
        tk::reset();
        tk::standIn("frmExampPupStart");
        if (c.clip) {
            RORozoModule.MixGapSoundName = "story.wav";
            RORozoModule.MixGapSoundPath = tk::writeClip("story.wav");
        }
        auto& w = open(kTwelve);
        EXPECT_EQ(w.MediaPlayer1.Visible(), c.clip);
        EXPECT_EQ(w.Label3.Left(), c.panelLeft);
        EXPECT_EQ(w.Label3.Width(), c.panelWidth);
        EXPECT_EQ(w.Label7.Left(), c.trackLeft);
        EXPECT_EQ(w.Label7.Width(), c.trackWidth);
        EXPECT_EQ(w.Label8.Left(), c.trackLeft);
        EXPECT_EQ(w.Label5.Left(), c.trackLeft);
        // The clip does not start by itself.
        EXPECT_EQ(w.MediaPlayer1.PlayState(), mpStopped);
    }
}

TEST_F(NextWordTest, ALongWordShrinksToItsBoxAndTheBoxKeepsItsPlace)
{
    const QString longWord = QString("Donaudampfschifffahrtsgesellschaft");
    // The text has exactly ten different words, so all ten, the long one included, are offered at
    // every step.
    auto& w = open("a b c d e f g h i " + longWord);
    for (int i = 0; i < 10; ++i) {
        Label& l = w.Label1(i);
        EXPECT_EQ(l.Width(), 4815);
        EXPECT_EQ(l.Height(), 375);
        // Two columns of five: slots 0 to 4 at left 960 and slots 5 to 9 at 6240, in rows 600
        // apart from 4080. Slot 7, for example, sits at 6240, 5280.
        EXPECT_EQ(l.Left(), i < 5 ? 960 : 6240);
        EXPECT_EQ(l.Top(), 4080 + 600 * (i % 5));
        // Every caption must fit its 4815-wide box; only the long word drops below 16 points to do
        // so.
        EXPECT_LE(textWidthTwips(l.Font(), l.Caption()), 4815);
        if (l.Caption() == longWord)
            EXPECT_LT(l.FontSize(), 16);
        else
            EXPECT_EQ(l.FontSize(), 16);
    }
}

} // namespace
