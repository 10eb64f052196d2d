// The test kit itself: scoped stand-ins, the reset of every seam, the exercise builders
// and the capture check.
#include "testkit/TestKit.h"
#include "testkit/OtherProgram.h"

#include "activities/matching/frmSoundMatchOut.h"
#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "runtime/FileExecutor.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"
#include "shell/TeacherPasswords.h"

#include <QTemporaryDir>

#include <gtest/gtest-spi.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>

using namespace rt;

namespace {

using StandInTest = tk::ScreenTest;

// True only when the form registered under `name` is a tk::StandInForm.
bool isStandIn(const QString& name) { return dynamic_cast<tk::StandInForm*>(&Forms::get(name)) != nullptr; }

TEST_F(StandInTest, AStandInTakesABuiltScreensPlaceForItsScopeAndTheScreenComesBackAfter)
{
    // Building a sound-match exercise makes frmSoundMatchOut exist with data. The third list gives
    // "dog" first, which is the caption checked once the real form is back.
    tk::matchPairs({"miaow", "woof"}, {"cat", "dog"}, {"dog", "cat"});
    ASSERT_TRUE(Forms::exists("frmSoundMatchOut"));
    F<frmSoundMatchOut>().Show();
    {
        tk::StandIn standIn("frmSoundMatchOut", {.showsItself = true});
        ASSERT_TRUE(isStandIn("frmSoundMatchOut"));   // the real one loaded before is dropped
        EXPECT_FALSE(standIn.loaded());
        Forms::get("frmSoundMatchOut").Load();
        EXPECT_TRUE(standIn.shown());
        EXPECT_EQ(standIn.loads(), 1);
        EXPECT_EQ(standIn.activations(), 1);
        Forms::get("frmSoundMatchOut").Unload();
        EXPECT_EQ(standIn.unloads(), 1);
        Forms::get("frmSoundMatchOut").Show();   // a fresh instance counts on
        EXPECT_EQ(standIn.loads(), 2);
    }
    Form& real = Forms::get("frmSoundMatchOut");
    EXPECT_NE(dynamic_cast<frmSoundMatchOut*>(&real), nullptr);
    // The real form comes back unloaded. Showing it loads it again from the exercise built at the
    // start.
    EXPECT_FALSE(real.loaded());
    real.Show();
    EXPECT_EQ(F<frmSoundMatchOut>().Label3(0).Caption(), "dog");
}

TEST_F(StandInTest, AStandInForAScreenNotBuiltLastsItsScopeAndRunsItsLoadHook)
{
    const QString name = "frmNoSuchScreen";
    ASSERT_FALSE(Forms::exists(name));
    QStringList seen;
    {
        tk::StandIn standIn(name, {.onLoad = [&](Form& f) { seen << f.Name() + ":" + RORozoModule.LaunchCode.toString(); }});
        RORozoModule.LaunchCode = 3;
        Forms::get(name).Load();
        EXPECT_TRUE(standIn.loaded());
        EXPECT_FALSE(standIn.shown());
        EXPECT_EQ(seen, QStringList({"frmNoSuchScreen:3"}));
    }
    EXPECT_FALSE(Forms::exists(name));
}

TEST_F(StandInTest, AStandInThatFailsItsLoadMakesTheCallersShowThrow364)
{
    tk::StandIn refusing("frmNoSuchScreen", {.failsLoad = true});
    int error = 0;
    // The Show runs inside dispatch. The RuntimeError is caught there and only its number is kept.
    dispatch([&] {
        try {
            Forms::get("frmNoSuchScreen").Show();
        } catch (const RuntimeError& e) {
            error = e.number();
        }
    });
    EXPECT_EQ(error, 364);
    EXPECT_EQ(refusing.loads(), 1);
    // The load was tried once and left nothing loaded.
    EXPECT_FALSE(refusing.loaded());
}

TEST_F(StandInTest, ScopesEndingInAnyOrderGiveTheNameBackToTheScreenThatHadItFirst)
{
    {
        auto outer = std::make_unique<tk::StandIn>("frmSoundMatchOut");
        auto hidden = std::make_unique<tk::NotBuilt>("frmSoundMatchOut");
        EXPECT_FALSE(Forms::exists("frmSoundMatchOut"));
        auto inner = std::make_unique<tk::StandIn>("frmSoundMatchOut");
        outer.reset();   // out of order: the inner one still stands
        ASSERT_TRUE(isStandIn("frmSoundMatchOut"));
        inner.reset();
        EXPECT_FALSE(Forms::exists("frmSoundMatchOut"));
        hidden.reset();
    }
    EXPECT_FALSE(isStandIn("frmSoundMatchOut"));

    // The kit's stand-ins for the test: one per name, lasting through tk::reset().
    tk::StandIn& first = tk::standIn("frmSoundMatchOut");
    tk::reset();
    EXPECT_EQ(&tk::standIn("frmSoundMatchOut", {.showsItself = true}), &first);
    Forms::get("frmSoundMatchOut").Load();
    EXPECT_TRUE(first.shown());
    tk::endTestStandIns();
    EXPECT_FALSE(isStandIn("frmSoundMatchOut"));
}

// ---- Reset ----------------------------------------------------------------------------------

using ResetTest = tk::ScreenTest;

TEST_F(ResetTest, ResetPutsEverySeamBackToItsTestValue)
{
    QTemporaryDir dir;
    // An armed write failure is expected to be gone after reset, so the writeTextFile check at the
    // end does not throw.
    setWriteFailure(0, ENOSPC);
    TeacherPasswords::resetCost();
    App::setProgram(App::Program::Play);
    // The title is saved before it is changed. The check then compares against whatever the test
    // value is.
    const QString title = App::Title();
    App::setTitle("Another title");
    setScreenMousePointer(vbHourglass);
    tk::fakeRandom().script({0.5});
    tk::advance(5000);
    tk::settings().save("Corvandel", "Access", "Stem", "other");
    tk::msgBox().answer(vbOK);
    tk::fileDialog().answer("x");
    tk::answerModal([](Form&) {});
    tk::media().defaultDuration = 9;
    RORozoModule.ItemCount = 3;
    F<frmSoundMatchOut>().Load();

    tk::reset();
    EXPECT_EQ(App::program(), App::Program::Create);
    EXPECT_EQ(App::Title(), title);
    EXPECT_EQ(screenMousePointer(), 0);
    EXPECT_EQ(tk::virtualClock().now, 0);
    EXPECT_TRUE(tk::fakeRandom().scripted.empty());
    EXPECT_TRUE(tk::settings().values.empty());
    EXPECT_TRUE(tk::msgBox().answers.empty());
    EXPECT_TRUE(tk::fileDialog().answers.empty());
    EXPECT_EQ(tk::media().defaultDuration, 2.0);
    EXPECT_TRUE(RORozoModule.ItemCount.isEmpty());
    EXPECT_TRUE(Forms::loadedForms().empty());
    EXPECT_FALSE(tk::ended());
    EXPECT_NO_THROW(writeTextFile(dir.filePath("written.txt"), {"a line"}));
    TeacherPasswords::Slots held{};
    // A passwords file that has not been written yet. After reset, its first slot is expected to
    // carry the cost marker "$m=8,t=1,p=1$", whatever resetCost had left.
    TeacherPasswords passwords(held, dir.filePath("Zrc.dat"));
    passwords.load();
    EXPECT_TRUE(held[0].contains("$m=8,t=1,p=1$")) << held[0].toStdString();
}

// ---- Exercises ------------------------------------------------------------------------------

using ExercisesTest = tk::ScreenTest;

TEST_F(ExercisesTest, MediaFilesAreRealFilesInTheTestsOwnFolders)
{
    // A relative name lands under the documents folder. The test expects red at the corner (0,0)
    // and blue at the centre (15,10) of a 30×20 picture.
    const QString picture = tk::writePicture("pictures/red.png", Qt::red, QSize(30, 20), Qt::blue);
    EXPECT_EQ(picture, tk::system().documentsDir + "pictures/red.png");
    const QImage image(picture);
    ASSERT_EQ(image.size(), QSize(30, 20));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(15, 10), QColor(Qt::blue));

    QTemporaryDir dir;
    // Missing folders on the way ("deep/er") are expected to be made. A clip given no content
    // holds "RIFF".
    const QString clip = tk::writeClip(dir.filePath("deep/er/bell.wav"), "BELL");
    EXPECT_EQ(tk::fileBytes(clip), "BELL");
    EXPECT_EQ(tk::fileBytes(tk::writeClip("plain.wav")), "RIFF");
}

TEST_F(ExercisesTest, EachBuilderFillsTheStateWithinItsBounds)
{
    auto& m = RORozoModule;
    // Three items give ItemCount 3 but four JumbledItems. Picture 2 is coloured tk::itemColour(2)
    // and named "picture2.png".
    tk::pictureMatch({"red", "green", "blue"}, {"blue", "red", "green"});
    EXPECT_EQ(m.ItemCount, 3);
    ASSERT_EQ(m.JumbledItems.size(), 4);
    EXPECT_EQ(m.ShuffledItems[0], "blue");
    EXPECT_TRUE(m.FixedItems[0].toString().isEmpty());
    EXPECT_EQ(QImage(m.PicturePaths[2].toString()).pixel(0, 0), tk::itemColour(2).rgb());
    EXPECT_EQ(m.PictureNames[2], "picture2.png");

    // tk::numbered counts from 1, so "word 5" sits at JumbledItems[4]. Building a sound match also
    // clears the ShuffledItems the picture match left.
    tk::soundMatch(tk::numbered("word %1", 5));
    EXPECT_EQ(m.JumbledItems[4], "word 5");
    EXPECT_EQ(tk::fileBytes(m.SoundPaths[4]), "RIFF");
    EXPECT_TRUE(m.ShuffledItems[0].toString().isEmpty());

    tk::picSound(5, 3);
    EXPECT_EQ(PicSoundItemCount(), 3);
    EXPECT_FALSE(QImage(m.PSPicturePaths[4]).isNull());

    // These word arrays count from 1: TextWords[1] is "the" and WordLengths[2] is 3 for "cat".
    // Gaps {2, 6} make the second gap "mat" at position 6.
    tk::mixGapText("the cat sat on the mat", {2, 6});
    EXPECT_EQ(m.WordCount, 6);
    EXPECT_EQ(m.TextWords[1], "the");
    EXPECT_EQ(m.WordLengths[2], 3);
    EXPECT_EQ(m.GapCount, 2);
    EXPECT_EQ(m.GapWords[2], "mat");
    EXPECT_EQ(m.GapPositions[2], 6);

    tk::dialogue({"Hello.", "Fine, thanks."}, {"How are you?"});
    EXPECT_EQ(m.SpeakerACount, 2);
    EXPECT_EQ(m.SpeakerBCount, 1);
    EXPECT_EQ(m.SpeakerBLines[0], "How are you?");

    // Correctness is stored as "True"/"False" text. A slot with no answer (the second question's
    // second) stays empty.
    tk::multiChoice("Capitals", {{"France?", {"Lyon", "Paris"}, 1}, {"Wales?", {"Cardiff"}, 0}});
    EXPECT_EQ(m.QuestionCount, 2);
    EXPECT_EQ(m.QuestionTexts[1], "Wales?");
    EXPECT_EQ(m.AnswerCounts[0], 2);
    EXPECT_EQ(m.AnswerTexts[0][1], "Paris");
    EXPECT_EQ(m.AnswerCorrect[0][1].toString(), "True");
    EXPECT_EQ(m.AnswerCorrect[0][0].toString(), "False");
    EXPECT_TRUE(m.AnswerCorrect[1][1].isEmpty());
}

// ---- Captures -------------------------------------------------------------------------------

TEST(CaptureTest, APictureShowsSomethingOnlyWithMoreThanOneColour)
{
    QImage plain(40, 30, QImage::Format_RGB32);
    plain.fill(Qt::white);
    QImage marked = plain;
    // Only the last pixel differs, so showsSomething must look as far as the far corner.
    marked.setPixelColor(39, 29, Qt::black);
    EXPECT_FALSE(tk::showsSomething(QImage()));
    EXPECT_FALSE(tk::showsSomething(plain));
    EXPECT_TRUE(tk::showsSomething(marked));
}

// ---- Helpers that fail at once ---------------------------------------------------------------

// The messages of the failures that `body` gives.
std::vector<std::string> failuresOf(const std::function<void()>& body)
{
    testing::TestPartResultArray results;
    {
        // Only failures on this thread are caught. Once the reporter's scope ends, they are
        // returned instead of failing the test.
        const testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        body();
    }
    std::vector<std::string> failures;
    for (int i = 0; i < results.size(); ++i)
        failures.emplace_back(results.GetTestPartResult(i).message());
    return failures;
}

// A job on the file executor that holds its thread until the test lets it go.
struct HeldJob {
    std::promise<void> letGo;
    // The job captures copies of this shared future and the flag below. set_value on `letGo` then
    // frees every copy of the job, and the job holds nothing that lives only in HeldJob.
    std::shared_future<void> gone = letGo.get_future().share();
    std::shared_ptr<std::atomic<bool>> started = std::make_shared<std::atomic<bool>>(false);
    std::function<void()> job()
    {
        return [gone = gone, started = started] {
            *started = true;
            gone.wait();
        };
    }
};

using WaitHelperTest = tk::ScreenTest;

// A wait that shows no strip (no window is there to show it): the user's helper says so once
// the wait is past the time a strip shows, naming what the windows show, and the wait ends
// then instead of running to the end of its net; the Cancel and Escape helpers fail at once.
TEST_F(WaitHelperTest, HelpersThatFindNoStripFailAtOnceSayingWhatShows)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    HeldJob held;
    rt::FileWait how = rt::FileWait::Done;
    qint64 endedAt = 0;
    const std::vector<std::string> failures = failuresOf([&] {
        // The user is made inside failuresOf, so its failure is caught along with the rest. It is
        // given a test that turns true once the held job has started.
        const tk::UserEndsWaits user([started = held.started] { return started->load(); });
        how = rt::waitOnFiles(dir.filePath(QStringLiteral("a.wav")), held.job());
        endedAt = user.now();
        EXPECT_EQ(user.ended(), 0);
    });
    // The job is let go only after the wait has returned. Without this, the file executor's thread
    // would stay blocked to the end of the run.
    held.letGo.set_value();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("without a strip; the windows show:\n  no window"), std::string::npos) << failures[0];
    EXPECT_EQ(how, rt::FileWait::OutOfReach);
    // The wait must have ended within the time a strip shows, plus 300 ms, plus the wait's net.
    EXPECT_LE(endedAt, rt::kFileWaitShownMs + 300 + rt::kFileWaitNetMs);

    for (const auto& helper : std::vector<std::function<bool()>>{[] { return tk::clickWaitCancel(); },
                                                                 [] { return tk::pressEscapeInWait(); }}) {
        bool found = true;
        // Each helper must report exactly one failure and return false.
        const std::vector<std::string> missed = failuresOf([&] { found = helper(); });
        EXPECT_FALSE(found);
        ASSERT_EQ(missed.size(), 1u);
        EXPECT_NE(missed[0].find("no wait strip shows; the windows show:"), std::string::npos) << missed[0];
    }
}

// The other program tells how it ended: one stopped at a point reads the end of its input and
// goes without going on (its save not made), and a command line it does not know ends it at
// once, saying so.
TEST(OtherProgramTest, TheOtherProgramTellsHowItEndedAndGoesWhenItsInputEnds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("a.QXL");
    writeFileAtomically(file, "old");
    {
        // This run is told to stop at the point named "made" during the save. The 's' is what it
        // sends on its way there.
        tk::OtherProgram held({"at-step=hold:made", "save", file, "new"});
        EXPECT_EQ(held.receive(), 's');
        // Ending its input is what makes the stopped run go. 2 is the ending this test expects
        // from such a run.
        held.endInput();
        EXPECT_EQ(held.ended(), 2);
        EXPECT_EQ(held.receive(), 0);   // its output ended with it
    }
    // The stopped run never made its save, so the file still holds "old".
    EXPECT_EQ(readFileBytes(file), "old");
    tk::OtherProgram unknown({"no-such-seam", "save", file, "new"});
    // A command line the program does not know ends it at once with 64. Only a plain save writes
    // "new".
    EXPECT_EQ(unknown.ended(), 64);
    tk::OtherProgram saved({"save", file, "new"});
    EXPECT_EQ(saved.ended(), 0);
    EXPECT_EQ(readFileBytes(file), "new");
}

} // namespace
