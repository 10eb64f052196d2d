// The four against-the-clock screens: the text load with its letters and numbers, the
// countdown to "Time Up!", the finish with the seconds to spare, the clips measured once,
// the sound square first, Help that restarts with the full time, Return, a game played from
// the Text Match page, and items of 20 words on the lists.
#include "MatchFixture.h"

#include "activities/matching/frmPSClock.h"
#include "activities/matching/frmPicClock.h"
#include "activities/matching/frmSoundClock.h"
#include "activities/matching/frmTextClock.h"
#include "shell/FrontPage.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"
#include "runtime/FileAccess.h"
#include "testkit/FuseShare.h"
#include "testkit/SlowMedia.h"
#include "testkit/TextFaults.h"

#include <functional>

using namespace rt;
using namespace matchtest;

namespace {

class ClockTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        for (const char* page : {"frmTextFront", "frmPicFront", "frmSoundFront", "frmPSFront"})
            ensureFrontPage(page);
    }
    // The square that shows the answer of prompt i.
    static int squareOf(frmTextClock& f, int i)
    {
        return indexOfCaption(f.Label1, RORozoModule.JumbledItems[i].toString());
    }
    static void matchText(frmTextClock& f, int i)
    {
        tk::click(f.Label2(i));
        tk::click(f.Label1(squareOf(f, i)));
    }
    // Sixteen clips of the game, on the share; their names, in order.
    static QStringList clipsOn(const tk::FuseShare& share)
    {
        QStringList names;
        for (int i = 0; i < 16; ++i) {
            names << QStringLiteral("clip%1.wav").arg(i);
            tk::putFileBytes(share.folder(names.back()), "RIFF");
            RORozoModule.SoundPaths[i] = share.path(names.back());
        }
        return names;
    }
};

TEST_F(ClockTest, TheTextLoadLettersTheSquaresByRowsAndNumbersThePromptsDownTheLeftColumnFirst)
{
    setGeneratedData(5);
    RORozoModule.ExerciseFileName.clear();
    frmTextClock& f = F<frmTextClock>();
    f.Show();
    EXPECT_EQ(f.Caption(), "Against the Clock - Corvandel - Untitled");
    EXPECT_EQ(f.Label3.Caption(), "16");
    EXPECT_EQ(f.Label4.Caption(), "Correct Matches");
    EXPECT_EQ(f.Label5.Caption(), "0");
    EXPECT_EQ(f.Command2.Caption(), "Restart");
    EXPECT_EQ(f.Command3.Caption(), "Return");
    QStringList letters, numbers;
    for (int i = 0; i < 5; ++i) {
        letters << f.Label8(i).Caption();
        numbers << f.Label7(i).Caption();
    }
    EXPECT_EQ(letters.join(""), "BCDEA");
    EXPECT_EQ(numbers.join(","), "1,4,2,5,3");
    EXPECT_EQ(f.Label1(0).Caption(), "answer 5");   // the shuffled answers in the squares
    EXPECT_EQ(f.Label2(1).Caption(), "prompt 2");
    EXPECT_EQ(f.Label1(12).Top(), 120);              // 12-15 form the top row
    EXPECT_EQ(f.Label2(3).Left(), 5760);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(f.Label1(i).Visible(), i < 5) << i;
        EXPECT_EQ(f.Label2(i).Visible(), i < 5) << i;
        EXPECT_EQ(f.Shape1(i).Visible(), i < 5) << i;
        EXPECT_EQ(f.Label8(i).Visible(), i < 5) << i;
    }
    tk::saveCapture(f, "text_clock");
}

TEST_F(ClockTest, TheCountShowsEveryValueToZeroThenTimeUpDisablesBothSidesButNotTheButtons)
{
    setGeneratedData(3);
    frmTextClock& f = F<frmTextClock>();
    f.Show();
    QStringList shown{f.Label3.Caption()};
    for (int s = 0; s < 7; ++s) {
        tk::advance(1000);
        shown << f.Label3.Caption();
    }
    EXPECT_EQ(shown.join(","), "8,7,6,5,4,3,2,1");
    tk::msgBox().answer(vbOK, "Time Up!");
    tk::advance(1000);
    ASSERT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_EQ(tk::msgBox().history[0].title.value_or("?"), "");
    EXPECT_EQ(f.Label3.Caption(), "0");
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(f.Label1(i).Enabled());
        EXPECT_FALSE(f.Label2(i).Enabled());
    }
    EXPECT_TRUE(f.Command2.Enabled() && f.Command3.Enabled() && f.HelpPic.Enabled());
    tk::advance(5000);   // no more ticks
    EXPECT_EQ(f.Label3.Caption(), "0");
}

TEST_F(ClockTest, OneItemGivesTimeUpAtTheFirstTickAndNeverANegativeCount)
{
    setGeneratedData(1);
    frmTextClock& f = F<frmTextClock>();
    f.Show();
    EXPECT_EQ(f.Label3.Caption(), "0");
    tk::msgBox().answer(vbOK, "Time Up!");
    tk::advance(1000);
    EXPECT_EQ(f.Label3.Caption(), "0");
    tk::advance(3000);
    EXPECT_EQ(tk::msgBox().history.size(), 1u);
}

TEST_F(ClockTest, MatchingEveryPairTellsTheSecondsToSpareOrNothingWhenNoneAreLeft)
{
    struct Case {
        int pairs, waited;
        const char* message;   // nullptr: no message
    } cases[] = {
        {2, 3000, "Finished! And with 1 second to spare!"},
        {3, 3000, "Finished! And with 5 seconds to spare!"},
    };
    for (const Case& c : cases) {
        F<frmTextClock>().Unload();
        tk::msgBox().history.clear();
        tk::system().beeps = 0;
        setGeneratedData(c.pairs);
        frmTextClock& f = F<frmTextClock>();
        f.Show();
        tk::advance(c.waited);
        tk::click(f.Label1(0));            // a wrong pair first: it only deselects and beeps
        tk::click(f.Label2(0));
        EXPECT_EQ(f.game().matched(), 0);
        EXPECT_EQ(f.Label1(0).BackColor(), 0xC0C0FF);
        for (int i = 0; i < c.pairs - 1; ++i)
            matchText(f, i);
        EXPECT_EQ(f.Label5.Caption(), QString::number(c.pairs - 1));
        EXPECT_FALSE(f.Label2(0).Enabled());
        EXPECT_FALSE(f.Shape1(0).Visible());
        tk::msgBox().answer(vbOK, c.message);
        matchText(f, c.pairs - 1);
        ASSERT_EQ(tk::msgBox().history.size(), 1u);
        EXPECT_EQ(tk::msgBox().history[0].title.value_or("?"), "");
        EXPECT_EQ(tk::system().beeps, c.pairs + 1);
        EXPECT_FALSE(f.Timer1.Enabled());
    }
}

TEST_F(ClockTest, HelpShowsTheTextThenRestartsWithTheFullTime)
{
    setGeneratedData(4);
    F<frmTextClock>().Show();
    tk::advance(5000);
    EXPECT_EQ(F<frmTextClock>().Label3.Caption(), "7");
    tk::msgBox().answer(vbOK, LoadResString(9856));
    tk::msgBox().answer(vbOK, "Since you are playing a timed game, your game will now restart from the beginning.");
    tk::click(F<frmTextClock>().HelpPic);
    const auto& h = tk::msgBox().history;
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].title.value_or(""), "Instructions");
    EXPECT_EQ(h[1].title.value_or(""), "Restarting Game.");
    frmTextClock& fresh = F<frmTextClock>();
    EXPECT_TRUE(fresh.Visible());
    EXPECT_EQ(fresh.Label3.Caption(), "12");
    tk::advance(1000);
    EXPECT_EQ(fresh.Label3.Caption(), "11");
}

TEST_F(ClockTest, ThePictureScreenPairsAPictureWithItsTextInEitherOrder)
{
    tk::pictureMatch(tk::numbered("word %1", 4), {"word 3", "word 1", "word 4", "word 2"});
    frmPicClock& f = F<frmPicClock>();
    f.Show();
    EXPECT_EQ(f.Label3.Caption(), "12");
    EXPECT_EQ(f.Label8(12).Caption(), "");          // hidden: only 4 pictures
    EXPECT_EQ(f.Label8(0).Caption(), "A");
    EXPECT_EQ(f.Label8(3).Caption(), "D");
    EXPECT_FALSE(f.Image1(0).Picture().isNull());
    tk::click(f.Label2(1));                          // "word 1" first
    EXPECT_EQ(f.Shape1(1).BackColor(), vbWhite);
    tk::click(f.Image1(0));
    EXPECT_EQ(f.game().matched(), 1);
    EXPECT_TRUE(f.Image1(0).Picture().isNull());
    EXPECT_FALSE(f.Label8(0).Visible());
    EXPECT_EQ(f.Label2(1).Caption(), "");
    tk::click(f.Image1(1));                          // the picture first
    EXPECT_EQ(f.Label1(1).BackStyle(), 1);
    tk::click(f.Label2(0));                          // "word 3": wrong
    EXPECT_EQ(f.Label1(1).BackStyle(), 0);
    EXPECT_EQ(f.Shape1(0).BackColor(), 0x80FFFF);
}

TEST_F(ClockTest, TheSoundScreensMeasureTheirClipsOnceAndKeepTheLength)
{
    // Sound: 4 clips of 2.5 s make 8, the sum made whole after each clip, halves to even:
    // 2.5 -> 2, 4.5 -> 4, 6.5 -> 6, 8.5 -> 8.
    tk::soundMatch(tk::numbered("word %1", 4));
    RORozoModule.SoundSeconds = 0;
    tk::media().defaultDuration = 2.5;
    frmSoundClock& f = F<frmSoundClock>();
    f.Show();
    EXPECT_EQ(RORozoModule.SoundSeconds, 8);
    EXPECT_EQ(f.Label3.Caption(), "17");
    EXPECT_TRUE(f.MediaPlayer1.FileName().isEmpty());
    EXPECT_FALSE(f.MediaPlayer1.playing());
    EXPECT_EQ(f.MousePointer(), vbDefault);

    // A known length is not measured again.
    tk::media().log.clear();
    tk::click(f.Command2);
    EXPECT_TRUE(std::none_of(tk::media().log.begin(), tk::media().log.end(),
                             [](const QString& l) { return l.contains(".wav"); }));
    EXPECT_EQ(F<frmSoundClock>().Label3.Caption(), "17");

    // Pic-Sound adds the clips of its 16 entries, an empty one adding nothing.
    tk::picSound(3, 3);
    RORozoModule.SoundSeconds = 0;
    tk::media().defaultDuration = 4;
    F<frmPSClock>().Show();
    EXPECT_EQ(RORozoModule.SoundSeconds, 12);
    EXPECT_EQ(F<frmPSClock>().Label3.Caption(), "18");
}

// Sixteen clips on a share that stops answering, their length not known yet: the game waits
// for the share once (the media library's clock moves on while the share holds a call and passes
// the safety net in a few rounds), starts with the time it could measure, and names the clips it
// could not measure with the folder.
TEST_F(ClockTest, SixteenClipsOnAStalledShareAreWaitedForOnceThenNamed)
{
    tk::FuseShare share;
    tk::SlowMedia slow;
    slow.install();
    slow.moveAlsoWhile([&share] { return share.heldCount() > 0; });
    tk::soundMatch(tk::numbered("word %1", 16));
    const QStringList names = clipsOn(share);
    RORozoModule.SoundSeconds = 0;
    share.hold(tk::share::All);
    tk::msgBox().answer(vbOK, "These clips could not be measured, so the time allowed leaves them out:\r\r" +
                                  names.join('\r') + "\r\rThe folder " + share.path() +
                                  "/ gave no answer for too long. Please try again once it can be reached.");
    frmSoundClock& f = F<frmSoundClock>();
    f.Show();
    // One wait: the clips were looked at side by side, each once.
    EXPECT_EQ(share.heldTotal(), share.heldCount());
    EXPECT_LE(share.heldTotal(), 16);
    share.release();
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Sound Clips Not Measured"));
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.Label3.Caption(), "45");   // 3 seconds a pair, no clip measured
}

// The boxes of a game whose clips lie on a share given up (while the clips were measured, or at
// the first box) wait for it no more and say nothing more: one wait, one message a game.
TEST_F(ClockTest, BoxesWhoseClipsLieOnAShareGivenUpWaitOnceAndSayOnce)
{
    const struct {
        const char* what;
        int seconds;   // the exercise's total: 0 measures the clips as the game opens
    } cases[] = {{"measured as it opens", 0}, {"played from the first box", 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tk::reset();
        tk::FuseShare share;
        tk::SlowMedia slow;
        slow.install();
        slow.moveAlsoWhile([&share] { return share.heldCount() > 0; });
        tk::soundMatch(tk::numbered("word %1", 16));
        const QStringList names = clipsOn(share);
        RORozoModule.SoundSeconds = c.seconds;
        share.hold(tk::share::All);
        if (c.seconds == 0)
            tk::msgBox().answer(vbOK, "These clips could not be measured, so the time allowed leaves them out:\r\r" +
                                          names.join('\r') + "\r\rThe folder " + share.path() +
                                          "/ gave no answer for too long. Please try again once it can be reached.");
        frmSoundClock& f = F<frmSoundClock>();
        f.Show();
        if (c.seconds != 0)
            tk::msgBox().answer(vbOK, "clip0.wav cannot be played.\r\rThe folder " +
                                          share.path() + "/ gave no answer for too long. Please try again once it can be reached.");
        tk::click(f.Label1(0));
        const int held = share.heldTotal();
        for (int box = 1; box < 4; ++box)
            tk::click(f.Label1(box));
        EXPECT_EQ(share.heldTotal(), held);
        EXPECT_EQ(share.heldTotal(), share.heldCount());
        EXPECT_EQ(tk::msgBox().history.size(), 1u);
        share.release();
    }
}

TEST_F(ClockTest, TheSoundSquareComesFirstPlaysItsClipAndAHitStopsIt)
{
    tk::soundMatch(tk::numbered("word %1", 3), {"word 2", "word 3", "word 1"});
    RORozoModule.SoundSeconds = 6;
    frmSoundClock& f = F<frmSoundClock>();
    f.Show();
    EXPECT_EQ(f.Label1(2).Caption(), "C\r");        // lettered in the grid's reading order
    tk::click(f.Label2(2));                          // a text first does nothing
    EXPECT_EQ(f.game().selectedAnswer(), ClockGame::kNone);
    tk::click(f.Label1(1));
    EXPECT_EQ(f.MediaPlayer1.FileName(), RORozoModule.SoundPaths[1]);
    EXPECT_TRUE(f.MediaPlayer1.playing());
    EXPECT_EQ(f.Label1(1).BackColor(), 0x80FFFF);
    tk::click(f.Label1(0));                          // a second square moves the pick and plays
    EXPECT_EQ(f.Label1(1).BackColor(), 0xC0C0FF);
    EXPECT_EQ(f.MediaPlayer1.FileName(), RORozoModule.SoundPaths[0]);
    tk::click(f.Label2(0));                          // "word 2": wrong, the clip plays on
    EXPECT_TRUE(f.MediaPlayer1.playing());
    tk::click(f.Label1(0));
    tk::click(f.Label2(2));                          // "word 1": a hit stops it
    EXPECT_FALSE(f.MediaPlayer1.playing());
    EXPECT_EQ(f.Label5.Caption(), "1");
    EXPECT_EQ(tk::system().beeps, 0);
    // Finishing with seconds to spare: "Well done!".
    tk::click(f.Label1(1));
    tk::click(f.Label2(0));
    tk::msgBox().answer(vbOK, "Finished! And with 12 seconds to spare!");
    tk::click(f.Label1(2));
    tk::click(f.Label2(1));
    EXPECT_EQ(tk::msgBox().history.at(0).title.value_or(""), "Well done!");
}

TEST_F(ClockTest, PicSoundMatchesAClipWithItsPictureAndAMissingClipIsNamedOnce)
{
    tk::picSound(3, 3);
    RORozoModule.SoundSeconds = 5;
    RORozoModule.PSSoundPaths[1] = tk::mediaPath("gone.wav");   // never written
    tk::fakeRandom().script({0.5, 0.0, 0.9});                    // slots 0..2 hold items 1, 0, 2
    frmPSClock& f = F<frmPSClock>();
    f.Show();
    EXPECT_EQ((std::vector<int>(f.pictureOrder().begin(), f.pictureOrder().begin() + 3)), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(f.Label2(0).Caption(), "A");
    EXPECT_FALSE(f.Image1(3).Visible());
    tk::msgBox().answer(vbOK, "gone.wav cannot be played: the file is not there.");
    tk::click(f.Label1(1));                          // the missing clip: nothing plays, it is named
    EXPECT_FALSE(f.MediaPlayer1.playing());
    tk::click(f.Image1(0));
    EXPECT_EQ(f.game().matched(), 1);
    EXPECT_FALSE(f.Image1(0).Visible());
    EXPECT_FALSE(f.Label2(0).Visible());
    EXPECT_FALSE(f.Label1(1).Enabled());
}

TEST_F(ClockTest, EveryScreenShowsItsHeadingAndCountAgainstWhatLiesBehindThem)
{
    const auto fill = [](const char* screen) {
        const QString name = QString::fromLatin1(screen);
        if (name == "frmPSClock")
            tk::picSound(3, 3);
        else if (name == "frmSoundClock")
            tk::soundMatch(tk::numbered("word %1", 3));
        else if (name == "frmPicClock")
            tk::pictureMatch(tk::numbered("word %1", 3));
        else
            setGeneratedData(3);
        RORozoModule.SoundSeconds = 6;
    };
    for (const char* screen : {"frmTextClock", "frmPicClock", "frmSoundClock", "frmPSClock"}) {
        tk::reset();
        fill(screen);
        Form& f = Forms::get(screen);
        f.Show();
        const QImage shown = tk::saveCapture(f, QString::fromLatin1(screen));
        for (const char* name : {"Label4", "Label5"}) {
            const Label* l = f.find<Label>(name);
            ASSERT_TRUE(l);
            const QRect box(int(px(l->Left())), int(px(l->Top())), int(px(l->Width())), int(px(l->Height())));
            EXPECT_TRUE(tk::showsSomething(shown.copy(box))) << screen << " " << name << " cannot be read";
        }
    }
}

// Items of 20 words, the most a word activity takes: each list item takes the lines its row
// holds before it shrinks, at the size the box fit gives it there, and shows whole.
TEST_F(ClockTest, TwentyWordItemsTakeTheLinesTheirRowHoldsAndShowWhole)
{
    const QStringList items = tk::longestItems(600);
    struct Case {
        const char* screen;
        std::function<void()> fill;
        double width;
    } cases[] = {
        {"frmTextClock", [&] { tk::matchPairs(items, tk::longestItems(0), tk::longestItems(0)); }, 3975},
        {"frmPicClock", [&] { tk::pictureMatch(items, items); }, 3975},
        {"frmSoundClock", [&] { tk::soundMatch(items, items); }, 4450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        tk::reset();
        c.fill();
        RORozoModule.SoundSeconds = 6;
        Form& f = Forms::get(c.screen);
        f.Show();
        for (int i = 0; i < 16; ++i) {
            const Label* found = f.find<Label>("Label2", i);
            ASSERT_TRUE(found);
            const Label& entry = *found;
            const QString text = entry.Caption();
            SCOPED_TRACE(text.toStdString());
            EXPECT_TRUE(items.contains(text));
            EXPECT_TRUE(entry.ToolTipText().isEmpty());
            EXPECT_EQ(entry.Width(), c.width);
            EXPECT_EQ(entry.Height(), 375);
            const double size = textfit::largestFitting(
                15, [&](double s) { return textfit::fitsBox(font("Arial", s, s < 15), text, c.width, 375); });
            EXPECT_EQ(entry.FontSize(), size);
            EXPECT_TRUE(entry.FontBold());
            // On the row's lines: longer than one, whole in the row.
            EXPECT_GT(textWidthTwips(entry.Font(), text), c.width);
            EXPECT_TRUE(textfit::fitsBox(entry.Font(), text, c.width, 375));
        }
        EXPECT_TRUE(tk::textFaults(f).isEmpty()) << tk::textFaults(f).join(u'\n').toStdString();
    }
}

TEST_F(ClockTest, ReturnShowsTheFrontPageAndClosesTheMatchScreen)
{
    setGeneratedData(3);
    tk::standIn("frmSoundMatchOut");
    F<frmTextClock>().Show();
    Forms::get("frmSoundMatchOut").Load();
    tk::click(F<frmTextClock>().Command3);
    EXPECT_TRUE(Forms::get("frmTextFront").Visible());
    EXPECT_FALSE(Forms::get("frmSoundMatchOut").loaded());
    EXPECT_FALSE(Forms::get("frmTextClock").loaded());
}

} // namespace
