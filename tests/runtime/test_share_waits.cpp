// Waits on a real share that stops answering (the test share, a FUSE folder): the window lives
// while a look at it waits, the user ends the wait at once, one action waits once for all the
// files that lie there, and looks given up keep no thread from later ones.
#include "runtime/ClipSource.h"
#include "runtime/FileAccess.h"
#include "runtime/FileExecutor.h"
#include "runtime/Picture.h"
#include "runtime/Seam.h"
#include "runtime/Services.h"
#include "testkit/FuseShare.h"
#include "testkit/TestKit.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

using namespace rt;

namespace {

namespace share = tk::share;

// A window whose timer counts its ticks.
class frmShareWait : public Form {
    RT_FORM(frmShareWait)
public:
    frmShareWait() : Form(FormName)
    {
        setClientSize(6000, 3000);
        Timer1.setInterval(20);
        Timer1.setEnabled(false);
        Timer1.TimerEvent = [this] { ++ticks; };
    }
    Timer Timer1{this, "Timer1"};
    int ticks = 0;
};
RT_REGISTER_FORM(frmShareWait)

// A look at `path` on the job layer, owning all it touches: its bytes (a read that fails once
// the test is over says nothing).
std::function<void()> readOf(const QString& path)
{
    return [path] {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            (void)file.readAll();
    };
}

using ShareWaitTest = tk::ScreenTest;

// A second window, whose timer goes on while another window waits.
class frmShareOther : public Form {
    RT_FORM(frmShareOther)
public:
    frmShareOther() : Form(FormName)
    {
        setClientSize(3000, 2000);
        Timer1.setInterval(20);
        Timer1.setEnabled(false);
        Timer1.TimerEvent = [this] { ++ticks; };
    }
    Timer Timer1{this, "Timer1"};
    int ticks = 0;
};
RT_REGISTER_FORM(frmShareOther)

QString waitText(QWidget* window)
{
    const auto* text = window->findChild<QLabel*>(QStringLiteral("fileWaitText"));
    return text ? text->text() : QString();
}

// While a read waits on the held share another window's timer fires (the real clock, as the
// programs run) but the waiting window's does not: it fires once the wait is over. Past a
// second the window names the share's folder, and Cancel ends the wait at once.
TEST_F(ShareWaitTest, TheWindowLivesWhileAReadWaitsOnAHeldShareAndCancelEndsItAtOnce)
{
    tk::FuseShare held;
    tk::putFileBytes(held.folder("one.wav"), "RIFF");
    held.hold(share::Read, {"one.wav"});
    services().clock = makeRealClock();
    frmShareOther& other = F<frmShareOther>();
    other.Show();
    frmShareWait& f = F<frmShareWait>();
    f.Show();
    // The wait shows in the active window, which the window system names.
    tk::makeActive(f);
    other.Timer1.setEnabled(true);
    f.Timer1.setEnabled(true);

    // The wait clock stands still until the read waits on the share and the other window's
    // timer has fired twice (a minute of rounds at most), then moves on 100 ms a round.
    qint64 now = 0, endedAt = -1;
    int rounds = 0, ticksInWait = -1;
    QString shown;
    setFileWaitClock([&] {
        const bool going = held.heldCount() > 0 && other.ticks >= 2;
        if (!going && ++rounds < 1200)
            return now;
        now += 100;
        if (now == 1200) {
            shown = waitText(Seam::window(f));
            ticksInWait = f.ticks;
            if (!tk::clickWaitCancel(Seam::window(f)))
                now += kFileWaitNetMs;   // over at once
            endedAt = now;
        }
        return now;
    });
    EXPECT_EQ(waitOnFiles(held.path("one.wav"), readOf(held.path("one.wav"))), FileWait::Cancelled);
    EXPECT_EQ(now, endedAt);
    EXPECT_GE(other.ticks, 2);
    EXPECT_EQ(ticksInWait, 0);
    EXPECT_EQ(shown, QStringLiteral("Waiting for the folder ") + held.path());
    EXPECT_EQ(held.heldCount(), 1);
    // Once the wait is over, the waiting window's timer fires.
    for (int i = 0; i < 2000 && f.ticks == 0; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    EXPECT_GT(f.ticks, 0);
    f.Timer1.setEnabled(false);
    other.Timer1.setEnabled(false);
    held.release();
}

// One action waits once for the held share however many of its files it reads, names the
// share once, and still reads a file that lies elsewhere.
TEST_F(ShareWaitTest, OneActionWaitsOnceForSeveralFilesOnAHeldShare)
{
    tk::FuseShare held;
    const QStringList names = {"one.wav", "two.wav", "three.wav"};
    for (const QString& name : names)
        tk::putFileBytes(held.folder(name), "RIFF");
    held.hold(share::Read);
    QTemporaryDir local;
    ASSERT_TRUE(local.isValid());
    tk::putFileBytes(local.filePath("four.wav"), "RIFF");

    // The net passes in a few rounds once a read waits on the share.
    qint64 now = 0;
    setFileWaitClock([&] { return held.heldCount() > 0 ? now += 30'000 : now; });
    FileAction action;
    for (const QString& name : names)
        EXPECT_EQ(waitOnFiles(held.path(name), readOf(held.path(name))), FileWait::OutOfReach) << name.toStdString();
    EXPECT_EQ(held.heldTotal(), 1);
    EXPECT_LE(now, kFileWaitNetMs + 30'000);
    EXPECT_TRUE(runOnFiles(local.filePath("four.wav"), readOf(local.filePath("four.wav"))));
    const std::vector<FileAction::Unreached> unreached = action.unreached();
    ASSERT_EQ(unreached.size(), 1u);
    EXPECT_EQ(unreached[0].share, held.path());
    held.release();
}

// Reads given up on the held share, far more than a share has threads, keep that share's
// threads only, and no more of them than its bound: a local read runs at once, and once the
// share answers its threads take its work again.
TEST_F(ShareWaitTest, ReadsGivenUpOnAHeldShareKeepABoundedSetOfItsThreadsOnly)
{
    tk::FuseShare held;
    held.hold(share::Read);
    const int tasksBefore = int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
    const int givenUp = 2 * kThreadsPerShare + 4;
    for (int i = 0; i < givenUp; ++i) {
        const QString name = QStringLiteral("%1.wav").arg(i);
        tk::putFileBytes(held.folder(name), "RIFF");
        // Each is given up once it waits on the share, or once every thread of the share does.
        qint64 now = 0;
        setFileWaitClock([&] {
            return held.heldCount() > i || held.heldCount() >= kThreadsPerShare ? now += kFileWaitNetMs : now;
        });
        EXPECT_FALSE(runOnFiles(held.path(name), readOf(held.path(name)))) << i;
    }
    EXPECT_EQ(held.heldCount(), kThreadsPerShare);
    EXPECT_LE(fileThreadsOf(held.path()), kThreadsPerShare);
    const int tasksAfter = int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
    EXPECT_LE(tasksAfter - tasksBefore, kThreadsPerShare + 4);

    QTemporaryDir local;
    ASSERT_TRUE(local.isValid());
    tk::putFileBytes(local.filePath("clip.wav"), "RIFF local");
    qint64 now = 0;
    setFileWaitClock([&] { return now += 1'000; });
    const auto bytes = std::make_shared<QByteArray>();
    const QString clip = local.filePath("clip.wav");
    EXPECT_TRUE(runOnFiles(clip, [bytes, clip] {
        QFile file(clip);
        if (file.open(QIODevice::ReadOnly))
            *bytes = file.readAll();
    }));
    EXPECT_EQ(*bytes, QByteArray("RIFF local"));

    // The share answers: its threads are free again (the reads given up before they started
    // never ran), and a new read there is done.
    held.release();
    setFileWaitClock([&] { return now; });
    tk::putFileBytes(held.folder("again.wav"), "RIFF again");
    const auto again = std::make_shared<QByteArray>();
    const QString path = held.path("again.wav");
    EXPECT_TRUE(runOnFiles(path, [again, path] {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            *again = file.readAll();
    }));
    EXPECT_EQ(*again, QByteArray("RIFF again"));
    EXPECT_EQ(held.heldTotal(), kThreadsPerShare);
}

// A PNG of `size` pixels at `path`.
void putPicture(const QString& path, QSize size = QSize(40, 30))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(path, "PNG"));
}

// With Qt's shared pool at two threads, four picture reads given up on the held share leave
// that pool free: a picture scaled and painted right after is painted at once, without
// waiting for the share.
TEST_F(ShareWaitTest, ReadsGivenUpOnAHeldShareLeaveQtsPoolToThePainter)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(2);
    tk::FuseShare held;
    for (int i = 0; i < 4; ++i)
        putPicture(held.folder(QStringLiteral("p%1.png").arg(i)));
    held.hold(share::Read);
    frmShareWait& f = F<frmShareWait>();
    f.Show();
    for (int i = 0; i < 4; ++i) {
        qint64 now = 0;
        setFileWaitClock([&] { return held.heldCount() > i ? now += kFileWaitNetMs : now; });
        EXPECT_THROW(LoadPicture(held.path(QStringLiteral("p%1.png").arg(i)), QSize(40, 30)), RuntimeError) << i;
    }
    EXPECT_EQ(held.heldCount(), 4);
    EXPECT_EQ(pool->activeThreadCount(), 0);

    // A large picture scaled smoothly: Qt spreads the scaling over its shared pool.
    QImage big(3000, 2000, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::blue);
    QImage target(1500, 1000, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, 1500, 1000), big);
    }
    EXPECT_EQ(target.pixelColor(700, 500), QColor(Qt::blue));
    EXPECT_EQ(held.heldCount(), 4);   // painted while the reads still wait
    held.release();
    pool->setMaxThreadCount(threads);
}

// A screen's pictures, one of them a link into the held share and five local: the strip names
// the share's folder, and after Cancel the five local pictures are read and shown while the
// linked one is out of reach for the rest of the action, answered at once.
TEST_F(ShareWaitTest, ALinkIntoAHeldShareLeavesTheLocalPicturesShownAfterCancel)
{
    tk::FuseShare held;
    QDir(held.folder()).mkpath(QStringLiteral("pics"));
    putPicture(held.folder(QStringLiteral("pics/apple.png")));
    QTemporaryDir local;
    ASSERT_TRUE(local.isValid());
    QDir(local.path()).mkpath(QStringLiteral("fruit_pics"));
    std::vector<std::pair<QString, QSize>> pictures;
    const QString apple = local.filePath(QStringLiteral("fruit_pics/apple.png"));
    ASSERT_TRUE(QFile::link(held.path(QStringLiteral("pics/apple.png")), apple));
    pictures.emplace_back(apple, QSize(40, 30));
    for (const char* name : {"pear", "plum", "fig", "lime", "kiwi"}) {
        const QString path = local.filePath(QStringLiteral("fruit_pics/%1.png").arg(QLatin1String(name)));
        putPicture(path);
        pictures.emplace_back(path, QSize(40, 30));
    }
    held.hold(share::Read, {"apple.png"});
    frmShareWait& f = F<frmShareWait>();
    f.Show();

    FileAction action;
    const int decodes = bitmapDecodes();
    {
        const tk::UserEndsWaits user([&held] { return held.heldCount() > 0; });
        readPicturesAhead(pictures);
        EXPECT_EQ(user.ended(), 1);
        EXPECT_EQ(user.shownText(), QStringLiteral("Waiting for the folder ") + held.path(QStringLiteral("pics")));
    }
    EXPECT_EQ(bitmapDecodes() - decodes, 5);
    for (size_t i = 1; i < pictures.size(); ++i)
        EXPECT_FALSE(LoadPicture(pictures[i].first, pictures[i].second).isNull()) << i;
    EXPECT_EQ(bitmapDecodes() - decodes, 5);   // read ahead, not read again
    try {
        LoadPicture(apple, QSize(40, 30));
        ADD_FAILURE() << "the linked picture was read";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 68);
    }
    EXPECT_EQ(held.heldTotal(), 1);
    const std::vector<FileAction::Unreached> unreached = action.unreached();
    ASSERT_EQ(unreached.size(), 1u);
    EXPECT_EQ(unreached[0].share, held.path());
    EXPECT_EQ(unreached[0].folder, held.path(QStringLiteral("pics")));
    EXPECT_EQ(unreached[0].why, FileWait::Cancelled);
    held.release();
}

// The screen's thread asks for a part of a clip past its head (the library seeking there as it
// loads) while the share holds the clip's reads: the part is read on the job layer, never by the
// screen's thread, and waited for as any file is: past a second the
// strip names the share's folder, and its Cancel fails the read at once. Within the same action
// the share is not waited for again; once the share answers, a later action reads the part.
TEST_F(ShareWaitTest, AClipsPartPastItsHeadIsWaitedForWithTheStripAndCancel)
{
    tk::FuseShare held;
    QByteArray bytes(qsizetype(9 * ClipSource::kPartBytes), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    tk::putFileBytes(held.folder("long.wav"), bytes);
    const QString path = held.path("long.wav");
    const auto opened = std::make_shared<std::unique_ptr<ClipSource>>();
    ASSERT_TRUE(runOnFiles(path, [opened, path] { *opened = ClipSource::openFile(path); }));
    ClipSource& source = **opened;
    services().clock = makeRealClock();
    frmShareWait& f = F<frmShareWait>();
    f.Show();

    held.hold(share::Read, {"long.wav"});
    std::optional<tk::UserEndsWaits> user;
    user.emplace([&held] { return held.heldCount() > 0; }, tk::UserEndsWaits::By::Cancel, 500);
    const int asked = held.callsFrom();
    {
        FileAction action;
        ASSERT_TRUE(source.seek(8 * ClipSource::kPartBytes + 5));
        char byte = 0;
        EXPECT_EQ(source.read(&byte, 1), -1);
        EXPECT_EQ(user->ended(), 1);
        EXPECT_EQ(user->shownText(), QStringLiteral("Waiting for the folder ") + held.path());
        EXPECT_TRUE(action.cancelled());
        // The share the action gave up on answers at once.
        const int waits = held.heldTotal();
        EXPECT_EQ(source.read(&byte, 1), -1);
        EXPECT_EQ(held.heldTotal(), waits);
    }
    EXPECT_EQ(held.callsFrom(), asked);
    EXPECT_EQ(user->ended(), 1);
    held.release();
    user.reset();
    char byte = 0;
    ASSERT_TRUE(source.seek(8 * ClipSource::kPartBytes + 5));
    EXPECT_EQ(source.read(&byte, 1), 1);
    EXPECT_EQ(byte, bytes[8 * ClipSource::kPartBytes + 5]);
}

// The strip takes room of its own at the foot of the window: the window grows by it while it
// shows, so that nothing of the window is covered, and is as it was once the wait is over.
TEST_F(ShareWaitTest, TheStripTakesRoomOfItsOwnAndCoversNoControl)
{
    tk::FuseShare held;
    tk::putFileBytes(held.folder("one.wav"), "RIFF");
    held.hold(share::Read);
    frmShareWait& f = F<frmShareWait>();
    f.Show();
    QWidget* window = Seam::window(f);
    const QSize before = window->size();
    qint64 now = 0;
    QRect strip;
    QSize during;
    setFileWaitClock([&] {
        if (held.heldCount() == 0)
            return now;
        now += 100;
        if (now == 1200) {
            QCoreApplication::processEvents();
            if (auto* frame = window->findChild<QFrame*>(QStringLiteral("fileWait")))
                strip = frame->geometry();
            during = window->size();
            if (!tk::clickWaitCancel(window))
                now += kFileWaitNetMs;   // over at once
        }
        return now;
    });
    EXPECT_EQ(waitOnFiles(held.path("one.wav"), readOf(held.path("one.wav"))), FileWait::Cancelled);
    ASSERT_FALSE(strip.isEmpty());
    EXPECT_GE(strip.top(), before.height());
    EXPECT_EQ(during, QSize(before.width(), before.height() + strip.height()));
    EXPECT_EQ(window->size(), before);
    held.release();
}

// A wait for a lock another program holds says so, naming the file, not a folder.
TEST_F(ShareWaitTest, AWaitForALockSaysAnotherProgramHoldsIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("passwords.dat"));
    tk::putFileBytes(path, "x");
    QFile other(path);
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    ASSERT_EQ(lockWhole(other.handle(), LockKind::Exclusive, false), Locked::Held);
    // The tries wait for the test until it lets them go.
    const auto letGo = std::make_shared<std::atomic<bool>>(false);
    setLockPatience(1'000'000, [letGo] {
        while (!*letGo)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    frmShareWait& f = F<frmShareWait>();
    f.Show();
    qint64 now = 0;
    QString shown;
    setFileWaitClock([&] {
        now += 100;
        if (now == 1200) {
            shown = waitText(Seam::window(f));
            if (!tk::clickWaitCancel(Seam::window(f)))
                now += kFileWaitNetMs;   // over at once
        }
        return now;
    });
    EXPECT_THROW(LockFile lock(path), FileLocked);
    EXPECT_EQ(shown, QStringLiteral("Waiting for another program to let go of the file ") + path);
    *letGo = true;
    setLockPatience(0, nullptr);
}

} // namespace
