// Waits on a real share that stops answering (the test share, a FUSE folder): the window lives
// while a look at it waits, the user ends the wait at once, one action waits once for all the
// files that lie there, and looks given up keep no thread from later ones.
#include "runtime/ClipSource.h"
#include "runtime/FileAccess.h"
#include "runtime/Seam.h"
#include "runtime/Services.h"
#include "testkit/FuseShare.h"
#include "testkit/TestKit.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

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

// While a read waits on the held share the window's timer fires (the real clock, as the programs
// run); past a second the window names the share's folder, and Cancel ends the wait at once.
TEST_F(ShareWaitTest, TheWindowLivesWhileAReadWaitsOnAHeldShareAndCancelEndsItAtOnce)
{
    tk::FuseShare held;
    tk::putFileBytes(held.folder("one.wav"), "RIFF");
    held.hold(share::Read, {"one.wav"});
    services().clock = makeRealClock();
    frmShareWait& f = F<frmShareWait>();
    f.Show();
    f.Timer1.setEnabled(true);

    // The wait clock stands still until the read waits on the share and the timer has fired
    // twice (a minute of rounds at most), then moves on 100 ms a round.
    qint64 now = 0, endedAt = -1;
    int rounds = 0;
    QString shown;
    setFileWaitClock([&] {
        const bool going = held.heldCount() > 0 && f.ticks >= 2;
        if (!going && ++rounds < 1200)
            return now;
        now += 100;
        if (now == 1200) {
            const auto* text = Seam::window(f)->findChild<QLabel*>(QStringLiteral("fileWaitText"));
            shown = text ? text->text() : QString();
            auto* cancel = Seam::window(f)->findChild<QPushButton*>(QStringLiteral("fileWaitCancel"));
            if (cancel) {
                const QPointF at = QRectF(cancel->rect()).center();
                QMouseEvent press(QEvent::MouseButtonPress, at, cancel->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                                  Qt::NoModifier);
                QApplication::sendEvent(cancel, &press);
                QMouseEvent release(QEvent::MouseButtonRelease, at, cancel->mapToGlobal(at), Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(cancel, &release);
            }
            endedAt = now;
        }
        return now;
    });
    EXPECT_EQ(waitOnFiles(held.path("one.wav"), readOf(held.path("one.wav"))), FileWait::Cancelled);
    EXPECT_EQ(now, endedAt);
    EXPECT_GE(f.ticks, 2);
    EXPECT_EQ(shown, QStringLiteral("Waiting for the folder ") + held.path());
    EXPECT_EQ(held.heldCount(), 1);
    f.Timer1.setEnabled(false);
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

// Reads given up on the held share, more than the pool has threads, leave a local read its
// thread: it runs, and brings its bytes.
TEST_F(ShareWaitTest, AfterSixteenReadsGivenUpALocalReadStillRuns)
{
    tk::FuseShare held;
    held.hold(share::Read);
    const int givenUp = std::max(16, 2 * QThread::idealThreadCount());
    for (int i = 0; i < givenUp; ++i) {
        const QString name = QStringLiteral("%1.wav").arg(i);
        tk::putFileBytes(held.folder(name), "RIFF");
        // Each is given up once it waits on the share.
        qint64 now = 0;
        setFileWaitClock([&] { return held.heldCount() > i ? now += kFileWaitNetMs : now; });
        EXPECT_FALSE(runOnFiles(held.path(name), readOf(held.path(name)))) << i;
    }
    EXPECT_EQ(held.heldCount(), givenUp);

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
    held.release();
}

// The screen's thread asks for a part of a clip past its head (the library seeking there as it
// loads) while the share holds the clip's reads: the part is read on the job layer, never by the
// screen's thread, and waited for as any file is: the window's timer fires, past a second the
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
    f.Timer1.setEnabled(true);

    held.hold(share::Read, {"long.wav"});
    qint64 now = 0;
    QString shown;
    setFileWaitClock([&] {
        if (held.heldCount() == 0 || f.ticks < 2 || !shown.isEmpty())
            return now;
        now += 500;
        if (auto* cancel = Seam::window(f)->findChild<QPushButton*>(QStringLiteral("fileWaitCancel"))) {
            shown = Seam::window(f)->findChild<QLabel*>(QStringLiteral("fileWaitText"))->text();
            cancel->click();
        }
        return now;
    });
    const int asked = held.callsFrom();
    {
        FileAction action;
        ASSERT_TRUE(source.seek(8 * ClipSource::kPartBytes + 5));
        char byte = 0;
        EXPECT_EQ(source.read(&byte, 1), -1);
        EXPECT_EQ(shown, QStringLiteral("Waiting for the folder ") + held.path());
        EXPECT_GE(f.ticks, 2);
        EXPECT_TRUE(action.cancelled());
        // The share the action gave up on answers at once.
        const int waits = held.heldTotal();
        EXPECT_EQ(source.read(&byte, 1), -1);
        EXPECT_EQ(held.heldTotal(), waits);
    }
    EXPECT_EQ(held.callsFrom(), asked);
    held.release();
    setFileWaitClock({});
    char byte = 0;
    ASSERT_TRUE(source.seek(8 * ClipSource::kPartBytes + 5));
    EXPECT_EQ(source.read(&byte, 1), 1);
    EXPECT_EQ(byte, bytes[8 * ClipSource::kPartBytes + 5]);
}

} // namespace
