// What every activity shares through its base: Help with the clip stopped, Restart's fresh
// screen, Return to the front page with the family's match screen closed, and the player's
// single-game Close; run against a match screen and a small activity of the test's own.
#include "matching/MatchFixture.h"

#include "activities/ActivityScreen.h"
#include "activities/matching/frmSoundMatchOut.h"
#include "runtime/Errors.h"
#include "shell/StringTable.h"

using namespace rt;
using namespace matchtest;

namespace {

// The smallest activity: a help picture, Restart, Return and a clip; it returns to the Text
// Match front page and closes the Text Match screen.
class frmTrialActivity : public ActivityScreen {
public:
    static constexpr const char* FormName = "frmTrialActivity";
    // The constructor only wires each control to a base helper, so the tests below exercise
    // ActivityScreen's Help, Restart and Return rather than logic of this class.
    frmTrialActivity() : ActivityScreen(FormName, 0xC0E0FF)
    {
        designHelpPic(HelpPic, 11040, 6240);
        // The id 9856 must equal OnTrialActivity::helpId, because the Help test answers the
        // message box with LoadResString of that id.
        HelpPic.Click = [this] { showHelp(9856, &MediaPlayer1); };
        Command2.Click = [this] { restartScreen(true); };
        // The Return button and the close box make the same call: show the named front page, stop
        // this clip, and unload frmSoundMatchOut together with this screen, which the Return test
        // checks.
        Command3.Click = [this] { returnToFront("frmTextFront", &MediaPlayer1, "frmSoundMatchOut"); };
        closeBox = [this] { returnToFront("frmTextFront", &MediaPlayer1, "frmSoundMatchOut"); };
    }
    rt::Image HelpPic{this, "HelpPic"};
    rt::Image Image1{this, "Image1"};
    rt::CommandButton Command2{this, "Command2"};
    rt::CommandButton Command3{this, "Command3"};
    rt::MediaPlayer MediaPlayer1{this, "MediaPlayer1"};

    // This runs on every load, including the fresh screen Restart makes, so the clip and the
    // picture are opened again each time.
    void Form_Load() override
    {
        Command2.setCaption(LangString(102));
        // The tests expect returnCaption() to give "Return" by default and "Cau" in the player
        // with a single game and LanguageOffset 300.
        Command3.setCaption(returnCaption());
        playClip(MediaPlayer1, RORozoModule.TextMatchSoundPath);
        showPicture(Image1, RORozoModule.PicturePaths[0].toString());
    }
};

// Puts the trial activity under its name for one test.
class TrialActivityTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Forms::replace hands back the previous factory; old_ keeps it so that TearDown can put
        // it back once the test ends.
        old_ = Forms::replace(frmTrialActivity::FormName, [] { return std::make_unique<frmTrialActivity>(); });
        // The Restart test's expected order, "cow" then "dog", comes from these items and the
        // scripted draws.
        setMatchData({"miaow", "woof", "moo"}, {"dog", "cat", "cow"}, {"cat", "dog", "cow"});
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        Forms::replace(frmTrialActivity::FormName, old_);
    }
    // The screen is looked up on every call because Restart swaps the instance, so a reference
    // held before a click goes stale.
    static frmTrialActivity& trial() { return Forms::get<frmTrialActivity>(); }
    Forms::Factory old_;
};

// What a typed test needs to drive one activity.
struct OnMatchScreen {
    static constexpr const char* name = "frmSoundMatchOut";
    static frmSoundMatchOut& screen() { return F<frmSoundMatchOut>(); }
    // On the match screen Command2 is Return and Command3 is Restart; the trial activity has them
    // the other way round.
    static CommandButton& returnButton() { return screen().Command2; }
    static CommandButton& restartButton() { return screen().Command3; }
    static Image& helpPic() { return screen().HelpPic; }
    static MediaPlayer& player() { return screen().MediaPlayer1; }
    static constexpr int helpId = 9845;
};

struct OnTrialActivity {
    static constexpr const char* name = "frmTrialActivity";
    static frmTrialActivity& screen() { return Forms::get<frmTrialActivity>(); }
    static CommandButton& returnButton() { return screen().Command3; }
    static CommandButton& restartButton() { return screen().Command2; }
    static Image& helpPic() { return screen().HelpPic; }
    static MediaPlayer& player() { return screen().MediaPlayer1; }
    static constexpr int helpId = 9856;
};

// Deriving from TrialActivityTest registers the trial activity and sets the match data for both
// type parameters.
template <class On>
class EveryActivityTest : public TrialActivityTest {};

using Activities = ::testing::Types<OnMatchScreen, OnTrialActivity>;
TYPED_TEST_SUITE(EveryActivityTest, Activities);

TYPED_TEST(EveryActivityTest, InThePlayerASingleGameClosesTheActivityItsMatchScreenAndTheFrontPage)
{
    using On = TypeParam;
    App::setProgram(App::Program::Play);
    RORozoModule.SingleGameCode = "_mat_";
    RORozoModule.LanguageOffset = 300;
    Forms::get("frmTextFront").Load();
    Forms::get("frmSoundMatchOut").Load();
    On::screen().Show();
    EXPECT_EQ(On::returnButton().Caption(), "Cau");
    // In the player, with SingleGameCode set, this click unloads the activity, the match screen
    // and the front page.
    tk::click(On::returnButton());
    App::setProgram(App::Program::Create);
    EXPECT_FALSE(Forms::get(On::name).loaded());
    EXPECT_FALSE(Forms::get("frmSoundMatchOut").loaded());
    EXPECT_FALSE(Forms::get("frmTextFront").loaded());
}

TYPED_TEST(EveryActivityTest, ReturnShowsTheFrontPageAndClosesTheActivityWithItsMatchScreen)
{
    using On = TypeParam;
    RORozoModule.TextMatchSoundPath = writeClip("farm.wav");
    Forms::get("frmSoundMatchOut").Load();   // hidden, as when the activity came from its menu
    Forms::get("frmSoundMatchOut").Hide();
    On::screen().Show();
    EXPECT_EQ(On::returnButton().Caption(), "Return");
    tk::click(On::returnButton());
    EXPECT_FALSE(Forms::get(On::name).loaded());
    EXPECT_FALSE(Forms::get("frmSoundMatchOut").loaded());
    EXPECT_TRUE(Forms::get("frmTextFront").Visible());
    // Unlike the single-game case, Return leaves the program running.
    EXPECT_FALSE(tk::ended());
}

TYPED_TEST(EveryActivityTest, HelpStopsTheClipAndShowsTheHelpTextAsInstructions)
{
    using On = TypeParam;
    RORozoModule.TextMatchSoundPath = writeClip("farm.wav");
    On::screen().Show();
    // The clip has to be playing first, or the stop check below would prove nothing.
    ASSERT_TRUE(On::player().playing());
    // The answer is queued before the click because the help box is shown during the click; it
    // expects the activity's own help text as its prompt.
    tk::msgBox().answer(vbOK, LoadResString(On::helpId));
    tk::click(On::helpPic());
    EXPECT_FALSE(On::player().playing());
    EXPECT_EQ(tk::msgBox().history.back().title.value(), "Instructions");
    EXPECT_TRUE(On::screen().Visible());
}

TYPED_TEST(EveryActivityTest, RestartDrawsANewOrderAndShowsAFreshScreen)
{
    using On = TypeParam;
    // The old address is kept so that the check below can confirm Restart built a new instance.
    auto* before = &On::screen();
    before->Show();
    tk::fakeRandom().script({0.9, 0.1, 0.5});   // draws JumbledItems 2, 0, 1
    tk::click(On::restartButton());
    EXPECT_NE(&On::screen(), before);
    EXPECT_TRUE(On::screen().Visible());
    EXPECT_EQ(RORozoModule.ShuffledItems[0], "cow");
    EXPECT_EQ(RORozoModule.ShuffledItems[1], "dog");
}

TEST_F(TrialActivityTest, MediaThatCannotBeOpenedLeaveTheClipSilentAndThePictureEmptyAndAreNamed)
{
    RORozoModule.TextMatchSoundPath = tk::system().documentsDir + "missing.wav";
    RORozoModule.PicturePaths[0] = tk::system().documentsDir + "missing.png";
    // The answers are queued in Form_Load's order: the clip's error first, then the picture's.
    tk::msgBox().answer(vbOK, "missing.wav cannot be played: the file is not there.");
    tk::msgBox().answer(vbOK, "missing.png cannot be shown: the file is not there.");
    trial().Show();
    EXPECT_TRUE(trial().Visible());
    EXPECT_FALSE(trial().MediaPlayer1.playing());
    EXPECT_TRUE(trial().Image1.Picture().isNull());

    RORozoModule.PicturePaths[0] = writePicture("red.png", Qt::red);
    // Only the picture is mended, so the fresh screen reports the missing clip once more.
    tk::msgBox().answer(vbOK, "missing.wav cannot be played: the file is not there.");   // a fresh screen
    tk::click(trial().Command2);
    EXPECT_FALSE(trial().Image1.Picture().isNull());
}

TEST(IgnoreFailure, AFailingStepEndsThereAndTheCallerGoesOn)
{
    QStringList steps;
    // The throw ends this step, so "never" is not added, yet ignoreFailure returns and the
    // following call still runs.
    rt::ignoreFailure([&] {
        steps << "first";
        throw RuntimeError(53);
        steps << "never";
    });
    rt::ignoreFailure([&] { steps << "second"; });
    EXPECT_EQ(steps, (QStringList{"first", "second"}));
}

} // namespace
