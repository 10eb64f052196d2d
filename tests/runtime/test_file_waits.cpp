// Waits for files that may lie on a share: what the window shows and takes while one lasts, one
// wait per share in a user's action, and what work given up leaves behind.
#include "runtime/ButtonWords.h"
#include "runtime/FileAccess.h"
#include "runtime/Picture.h"
#include "runtime/Seam.h"
#include "runtime/Services.h"
#include "shell/StringTable.h"
#include "testkit/TestKit.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

using namespace rt;

namespace {

// Jobs that hold until released, as looks at a share that gives no answer do. Each job owns
// it with the test: a job given up may start after the test is done.
class Stall : public std::enable_shared_from_this<Stall> {
public:
    static std::shared_ptr<Stall> make() { return std::make_shared<Stall>(); }
    std::function<void()> job()
    {
        return [self = shared_from_this()] {
            std::unique_lock lock(self->mutex_);
            ++self->entered_;
            self->changed_.wait(lock, [&] { return self->released_; });
            ++self->ended_;
            self->changed_.notify_all();
        };
    }
    int entered()
    {
        std::lock_guard lock(mutex_);
        return entered_;
    }
    // Lets every job go and waits until the `n` that entered have ended (a minute at most).
    bool release(int n)
    {
        std::unique_lock lock(mutex_);
        released_ = true;
        changed_.notify_all();
        return changed_.wait_for(lock, std::chrono::minutes(1), [&] { return ended_ >= n; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    int entered_ = 0, ended_ = 0;
};

// A window with a text box, a button that counts its clicks and a timer that counts its ticks.
class frmWaiting : public Form {
    RT_FORM(frmWaiting)
public:
    frmWaiting() : Form(FormName)
    {
        setClientSize(6000, 3000);
        Text1.Move(120, 120, 3000, 400);
        Command1.Move(120, 1200, 1500, 495);
        Command1.Click = [this] { ++clicks; };
        Timer1.setInterval(20);
        Timer1.setEnabled(false);
        Timer1.TimerEvent = [this] { ++ticks; };
    }
    TextBox Text1{this, "Text1"};
    CommandButton Command1{this, "Command1"};
    Timer Timer1{this, "Timer1"};
    int clicks = 0;
    int ticks = 0;
};
RT_REGISTER_FORM(frmWaiting)

// A second window, in front while another's timer runs.
class frmFront : public Form {
    RT_FORM(frmFront)
public:
    frmFront() : Form(FormName) { setClientSize(3000, 2000); }
};
RT_REGISTER_FORM(frmFront)

// What the wait shows on `f` now: its words, empty when nothing is shown.
QString shownWait(Form& f)
{
    const auto* text = Seam::window(f)->findChild<QLabel*>(QStringLiteral("fileWaitText"));
    return text ? text->text() : QString();
}

// A click on the wait's Cancel as the mouse makes it.
void clickCancel(Form& f)
{
    auto* button = Seam::window(f)->findChild<QPushButton*>(QStringLiteral("fileWaitCancel"));
    ASSERT_NE(button, nullptr);
    const QPointF at = QRectF(button->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(button, &release);
}

// Input as the window system gives it: to the window, which passes it on to its widget.
void sendToWindow(QWidget& widget, QEvent& e)
{
    QWindow* window = widget.window()->windowHandle();
    ASSERT_NE(window, nullptr);
    QApplication::sendEvent(window, &e);
}

void clickCancelThroughTheWindow(Form& f)
{
    auto* button = Seam::window(f)->findChild<QPushButton*>(QStringLiteral("fileWaitCancel"));
    ASSERT_NE(button, nullptr);
    const QPointF at = QPointF(button->mapTo(button->window(), button->rect().center()));
    const QPointF global = QPointF(button->mapToGlobal(button->rect().center()));
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    sendToWindow(*button, press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    sendToWindow(*button, release);
}

void pressEscapeThroughTheWindow(Form& f)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    sendToWindow(*Seam::window(f), press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    sendToWindow(*Seam::window(f), release);
}

// A share that gives no answer: /proc is a mount of its own wherever the tests run.
const QString kHeldFolder = QStringLiteral("/proc/corvandel-held/class");

using FileWaitTest = tk::ScreenTest;

// Past a second by the wait clock the window shows what it waits for, in its own language,
// with a Cancel; Cancel, Escape or closing the window ends the wait at once, and the share is
// out of reach for the rest of the action. Meanwhile a click on another control is not acted
// on, and text typed is kept for its box.
TEST_F(FileWaitTest, AWaitPastASecondNamesItsFolderAndEndsAtOnceWhenTheUserSaysSo)
{
    const struct {
        const char* how;
        bool french;
        std::function<void(frmWaiting&)> end;
    } cases[] = {
        {"Cancel", false, [](frmWaiting& f) { clickCancel(f); }},
        {"Escape", true, [](frmWaiting& f) { tk::pressKey(f, vbKeyEscape); }},
        {"closing the window", false, [](frmWaiting& f) { tk::closeWindow(f); }},
        {"Cancel clicked as the window system gives it", false, [](frmWaiting& f) { clickCancelThroughTheWindow(f); }},
        {"Escape pressed as the window system gives it", false, [](frmWaiting& f) { pressEscapeThroughTheWindow(f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        tk::reset();
        frmWaiting& f = F<frmWaiting>();
        f.Show();
        if (c.french)
            setButtonWords(f, [] {
                ButtonWords w;
                w.cancel = LangString(280, 600);
                w.waitingFor = LangString(298, 600);
                return w;
            });
        const auto stall = Stall::make();
        // The clock moves on 100 ms at each round of the wait; the test acts in it.
        qint64 now = 0, endedAt = -1;
        QString shownEarly, shown;
        setFileWaitClock([&] {
            now += 100;
            if (now < kFileWaitShownMs && shownWait(f) != QString())
                shownEarly = shownWait(f);
            if (now == 1200) {
                shown = shownWait(f);
                tk::typeText(f.Text1, QStringLiteral("ab"));
                tk::click(f.Command1);
                c.end(f);
                endedAt = now;
            }
            return now;
        });
        FileAction action;
        EXPECT_EQ(waitOnFiles(kHeldFolder + QStringLiteral("/one.wav"), stall->job()), FileWait::Cancelled);
        EXPECT_EQ(now, endedAt);
        EXPECT_EQ(shownEarly, QString());
        EXPECT_EQ(shown, (c.french ? QStringLiteral("En attente du dossier ") : QStringLiteral("Waiting for the folder ")) +
                             kHeldFolder);
        EXPECT_EQ(shownWait(f), QString());
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(f.clicks, 0);
        EXPECT_EQ(f.Text1.Text(), QStringLiteral("ab"));

        // The same share later in the action answers at once, its job never run.
        EXPECT_EQ(waitOnFiles(kHeldFolder + QStringLiteral("/two.wav"), stall->job()), FileWait::Cancelled);
        EXPECT_TRUE(action.cancelled());
        EXPECT_EQ(stall->entered(), 1);
        EXPECT_TRUE(stall->release(1));
    }
}

// Keys typed during a wait in a handler reach their box once the handler is done, in order
// with what follows, not in the middle of it.
TEST_F(FileWaitTest, KeysTypedDuringAWaitInAHandlerReachTheirBoxWhenItIsDone)
{
    frmWaiting& f = F<frmWaiting>();
    f.Show();
    const auto stall = Stall::make();
    QString inHandler;
    f.Command1.Click = [&] {
        waitOnFiles(kHeldFolder + QStringLiteral("/one.wav"), stall->job());
        inHandler = f.Text1.Text();
    };
    qint64 now = 0;
    setFileWaitClock([&] {
        now += 100;
        if (now == 300)
            tk::typeText(f.Text1, QStringLiteral("xy"));
        return now >= 500 ? now + kFileWaitNetMs : now;
    });
    tk::click(f.Command1);
    EXPECT_EQ(inHandler, QString());
    EXPECT_EQ(f.Text1.Text(), QStringLiteral("xy"));
    EXPECT_TRUE(stall->release(1));
}

// In one action a share that gave no answer within the net costs one wait, however many files
// lie there (an inner action joins the outer one), and is named once; other shares are still
// reached, and the next action tries the share again.
TEST_F(FileWaitTest, OneActionWaitsOneNetPerShare)
{
    QTemporaryDir local;
    ASSERT_TRUE(local.isValid());
    ASSERT_NE(shareOf(kHeldFolder), shareOf(local.path()));
    qint64 now = 0;
    setFileWaitClock([&] { return now += 30'000; });
    const auto stall = Stall::make();
    {
        FileAction action;
        for (const char* name : {"one.wav", "two.wav", "three.wav"}) {
            FileAction inner;
            EXPECT_EQ(waitOnFiles(kHeldFolder + QLatin1Char('/') + QLatin1String(name), stall->job()), FileWait::OutOfReach)
                << name;
        }
        EXPECT_EQ(stall->entered(), 1);
        EXPECT_LE(now, kFileWaitNetMs + 30'000);
        bool ran = false;
        EXPECT_EQ(waitOnFiles(local.filePath("clip.wav"), [&ran] { ran = true; }), FileWait::Done);
        EXPECT_TRUE(ran);
        const std::vector<FileAction::Unreached> unreached = action.unreached();
        ASSERT_EQ(unreached.size(), 1u);
        EXPECT_EQ(unreached[0].share, QStringLiteral("/proc"));
        EXPECT_EQ(unreached[0].folder, kHeldFolder);
        EXPECT_EQ(unreached[0].why, FileWait::OutOfReach);
        EXPECT_FALSE(action.cancelled());
    }
    FileAction next;
    EXPECT_FALSE(runOnFiles(kHeldFolder + QStringLiteral("/one.wav"), stall->job()));
    EXPECT_EQ(stall->entered(), 2);
    EXPECT_TRUE(stall->release(2));
}

// A share is the mount a path lies under, found from the path's words alone.
TEST(FileShares, AShareIsTheMountAPathLiesUnder)
{
    const QString root = shareOf(QStringLiteral("/"));
    const struct {
        const char* path;
        QString share;
    } cases[] = {
        {"/proc", QStringLiteral("/proc")},
        {"/proc/corvandel-none/a.wav", QStringLiteral("/proc")},
        {"/proc/../proc/x", QStringLiteral("/proc")},
        {"/procfs/a.wav", root},
        {"/corvandel-none/a.wav", root},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shareOf(QString::fromLatin1(c.path)), c.share) << c.path;
}

// Jobs given up keep no thread from later ones: after more given-up jobs than the pool has
// threads, a new job still runs.
TEST_F(FileWaitTest, AfterManyGivenUpJobsANewJobStillRuns)
{
    qint64 now = 0;
    setFileWaitClock([&] { return now += kFileWaitNetMs; });
    const auto stall = Stall::make();
    const int givenUp = std::max(16, 2 * QThread::idealThreadCount());
    for (int i = 0; i < givenUp; ++i)
        EXPECT_FALSE(runOnFiles(kHeldFolder + QStringLiteral("/%1.wav").arg(i), stall->job()));
    bool ran = false;
    now = 0;
    setFileWaitClock([&] { return now += 100; });
    EXPECT_TRUE(runOnFiles(QStringLiteral("/tmp/local.wav"), [&ran] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(stall->release(stall->entered()));
}

// A picture read given up gives its share of the picture memory back at once: a picture the
// screen loads next, as large, is read while the given-up one still holds.
TEST_F(FileWaitTest, APictureReadGivenUpGivesItsMemoryBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each takes all the budget of pictures read at once.
    QImage image(2400, 2400, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString first = dir.filePath("first.png"), second = dir.filePath("second.png");
    ASSERT_TRUE(image.save(first));
    image.fill(Qt::darkRed);
    ASSERT_TRUE(image.save(second));

    // The read off the screen's thread holds before it decodes, as one from a share that
    // stops answering; it is let go after a minute at most, should the screen's read wait.
    struct Hold {
        std::mutex mutex;
        std::condition_variable changed;
        bool entered = false, released = false, left = false;
    };
    const auto hold = std::make_shared<Hold>();
    bool laterReadWhileHeld = false;
    setBeforeDecode([hold, &laterReadWhileHeld](QSize) {
        std::unique_lock lock(hold->mutex);
        if (hold->entered) {   // only the first read holds
            laterReadWhileHeld = !hold->released;
            return;
        }
        hold->entered = true;
        hold->changed.notify_all();
        hold->changed.wait_for(lock, std::chrono::minutes(1), [&] { return hold->released; });
        hold->released = true;
        hold->left = true;
        hold->changed.notify_all();
    });
    qint64 now = 0;
    setFileWaitClock([&] {
        std::lock_guard lock(hold->mutex);
        // The net passes once the read holds.
        return hold->entered ? now += kFileWaitNetMs : now;
    });
    EXPECT_FALSE(readPictureAhead(first, QSize(2400, 2400)));

    // The whole budget is there for the next picture while the first read still holds.
    setFileWaitClock({});
    const Picture loaded = LoadPicture(second, QSize(2400, 2400));
    EXPECT_TRUE(laterReadWhileHeld);
    EXPECT_EQ(loaded.toImage().pixelColor(10, 10), QColor(Qt::darkRed));
    {
        std::unique_lock lock(hold->mutex);
        hold->released = true;
        hold->changed.notify_all();
        EXPECT_TRUE(hold->changed.wait_for(lock, std::chrono::minutes(1), [&] { return hold->left; }));
    }
    setBeforeDecode(nullptr);
}

// Another window's timers fire while a wait lasts (the real clock, as the programs run); those
// of the window the wait belongs to (the front one) fire only once it is over.
TEST_F(FileWaitTest, OtherWindowsTimersFireWhileAWaitLasts)
{
    services().clock = makeRealClock();
    frmWaiting& f = F<frmWaiting>();
    f.Show();
    f.Timer1.setEnabled(true);
    F<frmFront>().Show();
    const auto stall = Stall::make();
    // The wait ends once the timer has fired twice (or after 1200 rounds, a minute, should it
    // never fire).
    int rounds = 0;
    setFileWaitClock([&] { return f.ticks >= 2 || ++rounds >= 1200 ? kFileWaitNetMs : 0; });
    EXPECT_FALSE(runOnFiles(kHeldFolder + QStringLiteral("/one.wav"), stall->job()));
    EXPECT_GE(f.ticks, 2);
    f.Timer1.setEnabled(false);
    EXPECT_TRUE(stall->release(1));
}

} // namespace
