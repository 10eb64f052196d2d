// The recorded test of an exercise on a share that stops answering (a FUSE folder that holds
// the operations a test names): Begin Test's check, the result's write and View Test Scores wait
// on the job layer while the window handles its events (a timer of the window fires), the
// screen's thread asks nothing of the share, past a second the window says what it waits for,
// and its Cancel ends the wait; a result whose wait was ended is kept for Retry.
#include "QuizFixture.h"

#include "quiz/frmMultiPass.h"
#include "quiz/frmTestResultReader.h"
#include "runtime/FileAccess.h"
#include "runtime/Seam.h"
#include "testkit/FuseShare.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

using namespace rt;
using namespace quiztest;

namespace {

const QByteArray kResultOnShare = " 3 \r\n 66 \r\n 1 ,True\r\n 2 ,False\r\n 3 ,True\r\n";
const QString kWaitEnded = QStringLiteral("The wait for the drive it is on was ended.");

class QuizOnShareTest : public QuizTest {
protected:
    void SetUp() override
    {
        QuizTest::SetUp();
        animals();
        RORozoModule.ExerciseFolder = share.path() + "/";
        timer.callOnTimeout([this] { ++ticks; });
        timer.start(10);
    }
    void TearDown() override
    {
        setFileWaitClock({});
        share.release();
        timer.stop();
        QuizTest::TearDown();
    }

    // The wait clock stands still until an operation waits on the share and the window's timer
    // has fired twice since, then moves on 100 ms a round; at 1.2 s what the wait's strip shows
    // (on whichever window shows it: the front one, as the window system says) is noted and its
    // Cancel clicked.
    void cancelOnceHeld()
    {
        now = 0;
        cancelledAt = -1;
        ticks = 0;
        setFileWaitClock([this] {
            const bool going = share.heldCount() > 0 && ticks >= 2;
            if (!going && ++rounds < 1200)
                return now;
            now += 100;
            if (now == 1200) {
                shown = tk::waitStripShown().text;
                if (!tk::clickWaitCancel())
                    now += kFileWaitNetMs;   // over at once
                cancelledAt = now;
            }
            return now;
        });
    }
    // The wait was shown, naming `folder`, and ended by its Cancel, the window's timer firing.
    void expectCancelledWaitFor(const QString& folder)
    {
        EXPECT_EQ(now, cancelledAt);
        EXPECT_GE(ticks, 2);
        EXPECT_EQ(shown, "Waiting for the folder " + folder);
    }

    QString results(const QString& name = QString()) const
    {
        return share.path("Test Results/Animals.QXM") + (name.isEmpty() ? QString() : "/" + name);
    }

    tk::FuseShare share;
    QTimer timer;
    int ticks = 0;
    int rounds = 0;
    qint64 now = 0, cancelledAt = -1;
    QString shown;
};

void beginTestOnShare(const QString& name)
{
    tk::msgBox().answerInput(name, "Please enter your first name and surname.");
    tk::click(quiz().Command8);
}

TEST_F(QuizOnShareTest, BeginTestWaitsForTheShareWithTheWindowLiveAndCancelBeginsNoTest)
{
    quiz().Show();
    const int asked = share.callsFrom();
    cancelOnceHeld();
    share.hold(tk::share::All);
    tk::msgBox().answer(vbOK, "The results of this test cannot be saved in\r" + share.path() + "\r\r" + kWaitEnded);
    tk::click(quiz().Command8);
    expectCancelledWaitFor(share.path());
    ASSERT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_EQ(lastTitle(), "Path/File Access Error");
    EXPECT_FALSE(F<frmMultiPass>().loaded());
    EXPECT_EQ(RORozoModule.TestMode, 0);

    // The share answers while the next Begin Test waits for it: the test begins.
    setFileWaitClock({});
    {
        const tk::ReleasedWhenHeld released(share);
        beginTestOnShare("Ann");
        EXPECT_GE(released.fired(), 1);
    }
    EXPECT_EQ(RORozoModule.TestMode, -1);
    EXPECT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_EQ(share.callsFrom(), asked);
}

// The share stops answering as the last question is answered: while looking for the result's
// place (all held) or while writing the file. Cancel ends the wait, the message names the folder
// waited for and keeps the result; Retry once the share answers writes it, once, whole.
TEST_F(QuizOnShareTest, AResultWhoseWaitWasEndedIsWrittenOnceByRetryWhenTheShareAnswers)
{
    const struct {
        const char* what;
        std::uint32_t held;
        bool atResults;   // the wait names the results folder, not the exercise's
    } cases[] = {
        {"the folders looked at", tk::share::All, false},
        {"the file written", tk::share::Write, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tk::reset();
        animals();
        RORozoModule.ExerciseFolder = share.path() + "/";
        QDir(share.folder("Test Results")).removeRecursively();
        quiz().Show();
        beginTestOnShare("Ann");
        ASSERT_EQ(RORozoModule.TestMode, -1);
        answer(0);
        answer(1);
        const int asked = share.callsFrom();

        const QString place = c.atResults ? results() : share.path();
        cancelOnceHeld();
        share.hold(c.held);
        tk::msgBox().answer(vbRetry, "The result of this test could not be saved in\r" + place + "\r\r" + kWaitEnded +
                                         "\r\rIt is kept until it is saved",
                            [this] {
                                EXPECT_TRUE(QDir(share.folder("Test Results/Animals.QXM"))
                                                .entryList({"*.TRS"}, QDir::Files)
                                                .isEmpty());
                                EXPECT_EQ(RORozoModule.TestMode, -1);
                                setFileWaitClock({});
                                share.release();
                            });
        answer(0);
        expectCancelledWaitFor(place);
        ASSERT_EQ(tk::msgBox().history.size(), 1u);
        EXPECT_EQ(lastTitle(), "Result Not Saved");
        EXPECT_EQ(RORozoModule.TestMode, 0);
        EXPECT_EQ(tk::fileBytes(share.folder("Test Results/Animals.QXM/Ann.TRS")), kResultOnShare);
        // Written once: the write given up took no name, so there is no second result.
        EXPECT_EQ(QDir(share.folder("Test Results/Animals.QXM")).entryList({"*.TRS"}, QDir::AllEntries),
                  QStringList{"Ann.TRS"});
        EXPECT_EQ(share.callsFrom(), asked);
    }
}

// View Test Scores comes up at once and lists the results once the share answers.
TEST_F(QuizOnShareTest, ViewTestScoresWaitsForTheShareWithTheWindowLiveAndCancelListsNothing)
{
    QDir().mkpath(share.folder("Test Results/Animals.QXM"));
    tk::putFileBytes(share.folder("Test Results/Animals.QXM/Ann.TRS"), kResultOnShare);
    RORozoModule.ResultFileCount = 0;
    const int asked = share.callsFrom();
    frmTestResultReader& reader = F<frmTestResultReader>();
    cancelOnceHeld();
    share.hold(tk::share::Listing | tk::share::Read);
    tk::msgBox().answer(vbOK, "The test results of this exercise cannot be read in\r" + share.path() + "\r\r" + kWaitEnded);
    EXPECT_THROW(reader.Load(), RuntimeError);   // it unloads itself in its load
    expectCancelledWaitFor(share.path());
    EXPECT_EQ(lastTitle(), "Path/File Access Error");
    EXPECT_FALSE(tk::isLoaded("frmTestResultReader"));
    EXPECT_TRUE(editor().shown());

    setFileWaitClock({});
    {
        const tk::ReleasedWhenHeld released(share);
        F<frmTestResultReader>().Load();
        EXPECT_GE(released.fired(), 1);
    }
    ASSERT_EQ(F<frmTestResultReader>().List1.ListCount(), 1);
    EXPECT_TRUE(F<frmTestResultReader>().List1.List(0).startsWith("Ann "));
    EXPECT_TRUE(F<frmTestResultReader>().List1.List(0).contains("\t66%\t"));
    EXPECT_EQ(share.callsFrom(), asked);
}

} // namespace
