// The walk of a path, name by name from an open folder: a wait names the share (and the folder
// on it) where the walk stopped, whatever link led there; links are followed to a bound; the
// walk and the waits around it leave no descriptor open; a Cancel ends only the action of its
// own window; and a program ended from inside a wait ends cleanly.
#include "runtime/FileAccess.h"
#include "runtime/FileExecutor.h"
#include "runtime/FileWaits.h"
#include "runtime/Form.h"
#include "runtime/Seam.h"
#include "testkit/FuseShare.h"
#include "testkit/TestKit.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace rt;

namespace {

namespace share = tk::share;

class frmWalkFront : public Form {
    RT_FORM(frmWalkFront)
public:
    frmWalkFront() : Form(FormName) { setClientSize(6000, 3000); }
};
RT_REGISTER_FORM(frmWalkFront)

// A second window whose timer's handler runs while the first waits.
class frmWalkOther : public Form {
    RT_FORM(frmWalkOther)
public:
    frmWalkOther() : Form(FormName)
    {
        setClientSize(3000, 2000);
        Timer1.setInterval(20);
        Timer1.setEnabled(false);
        Timer1.TimerEvent = [this] {
            if (onTick)
                onTick();
        };
    }
    Timer Timer1{this, "Timer1"};
    std::function<void()> onTick;
};
RT_REGISTER_FORM(frmWalkOther)

QString stripText(QWidget* window)
{
    const auto* text = window->findChild<QLabel*>(QStringLiteral("fileWaitText"));
    return text ? text->text() : QString();
}

// The descriptors the program has open now, once the executor's threads have ended: what a
// job held is let go before its thread takes the next.
int openDescriptors()
{
    EXPECT_TRUE(endFileThreads(std::chrono::seconds(60)));
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

using FileWalkTest = tk::ScreenTest;

// However a local path leads into the held share (a linked media folder, a linked file, a link
// to a link), the wait's strip and the action's memory name the share and the folder on it
// where the walk stopped, never the local folder the link lies in.
TEST_F(FileWalkTest, ALocalPathLinkedIntoAHeldShareBlamesTheShare)
{
    struct Case {
        const char* name;
        QString (*lay)(const QString& local, const tk::FuseShare& held);   // the path looked at
    };
    const Case cases[] = {
        {"a linked media folder",
         [](const QString& local, const tk::FuseShare& held) {
             EXPECT_TRUE(QFile::link(held.path(QStringLiteral("pics")), local + QStringLiteral("/media")));
             return local + QStringLiteral("/media/apple.wav");
         }},
        {"a linked file",
         [](const QString& local, const tk::FuseShare& held) {
             EXPECT_TRUE(QFile::link(held.path(QStringLiteral("pics/apple.wav")), local + QStringLiteral("/apple.wav")));
             return local + QStringLiteral("/apple.wav");
         }},
        {"a link to a linked folder",
         [](const QString& local, const tk::FuseShare& held) {
             EXPECT_TRUE(QFile::link(held.path(QStringLiteral("pics")), local + QStringLiteral("/inner")));
             EXPECT_TRUE(QFile::link(local + QStringLiteral("/inner"), local + QStringLiteral("/outer")));
             return local + QStringLiteral("/outer/apple.wav");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tk::FuseShare held;
        ASSERT_TRUE(QDir(held.folder()).mkpath(QStringLiteral("pics")));
        tk::putFileBytes(held.folder(QStringLiteral("pics/apple.wav")), "RIFF");
        QTemporaryDir local;
        ASSERT_TRUE(local.isValid());
        const QString path = c.lay(local.path(), held);
        held.hold(share::Lookup, {QStringLiteral("apple.wav")});
        frmWalkFront& f = F<frmWalkFront>();
        f.Show();
        qint64 now = 0;
        int rounds = 0;
        QString shown;
        setFileWaitClock([&] {
            if (held.heldCount() == 0 && ++rounds < 1200)
                return now;
            now += now < 3'000 ? 1'000 : 30'000;
            if (now == 3'000)   // the strip shows from the round after a second's wait
                shown = stripText(Seam::window(f));
            return now;
        });
        FileAction action;
        EXPECT_EQ(waitOnFiles(path, [] {}), FileWait::OutOfReach);
        EXPECT_EQ(shown.toStdString(), (QStringLiteral("Waiting for the folder ") + held.path(QStringLiteral("pics"))).toStdString());
        const std::vector<FileAction::Unreached> unreached = action.unreached();
        ASSERT_EQ(unreached.size(), 1u);
        EXPECT_EQ(unreached[0].share.toStdString(), held.path().toStdString());
        EXPECT_EQ(unreached[0].folder.toStdString(), held.path(QStringLiteral("pics")).toStdString());
        EXPECT_EQ(unreached[0].why, FileWait::OutOfReach);
        setFileWaitClock(nullptr);
        held.release();
        f.Unload();
    }
}

// Links are followed as the system follows them, to the same bound: a chain of 40 reaches its
// file, one more link (or a loop) is refused, by the walk and by an open alike.
TEST_F(FileWalkTest, LinksAreFollowedToTheSystemsBoundAndALoopIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("file.txt"));
    tk::putFileBytes(file, "text");
    // A chain of `links` links, the first named `name`, the last leading to the file.
    const auto chain = [&](const QString& name, int links) {
        QString to = file;
        for (int i = links - 1; i >= 0; --i) {
            const QString link = dir.filePath(name + QString::number(i));
            EXPECT_TRUE(QFile::link(to, link));
            to = link;
        }
        return to;
    };
    EXPECT_TRUE(QFile::link(dir.filePath(QStringLiteral("b")), dir.filePath(QStringLiteral("a"))));
    EXPECT_TRUE(QFile::link(dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("b"))));
    struct Case {
        QString path;
        bool reached;
    };
    const Case cases[] = {
        {chain(QStringLiteral("forty"), detail::kMostLinks), true},
        {chain(QStringLiteral("fortyOne"), detail::kMostLinks + 1), false},
        {dir.filePath(QStringLiteral("a")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const detail::Walked walked = detail::walkHere(c.path);
        EXPECT_EQ(walked.whole, c.reached);
        EXPECT_EQ(walked.loop, !c.reached);
        bool regular = false;
        FileWait why = FileWait::Cancelled;
        const QString after = pathAfterLinks(c.path, &why, &regular);
        EXPECT_EQ(why, FileWait::Done);
        EXPECT_EQ(regular, c.reached);
        if (c.reached) {
            EXPECT_EQ(after, file);
            EXPECT_EQ(RegularFile(c.path).size(), 4);
        } else {
            EXPECT_THROW(RegularFile{c.path}, RuntimeError);
        }
    }
}

// Every way a look ends (a file refused, a walk that stops at a loop, a lock waited for in vain,
// a look at an open file) leaves the descriptors as they were.
TEST_F(FileWalkTest, NoWayALookEndsLeavesADescriptorOpen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("file.txt"));
    tk::putFileBytes(file, "text");
    EXPECT_TRUE(QFile::link(dir.filePath(QStringLiteral("b")), dir.filePath(QStringLiteral("a"))));
    EXPECT_TRUE(QFile::link(dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("b"))));
    const int other = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    const int before = openDescriptors();
    EXPECT_THROW(RegularFile{dir.path()}, RefusedFile);
    EXPECT_THROW(RegularFile{dir.filePath(QStringLiteral("missing"))}, RuntimeError);
    EXPECT_THROW(RegularFile{dir.filePath(QStringLiteral("a"))}, RuntimeError);
    EXPECT_EQ(pathAfterLinks(dir.filePath(QStringLiteral("a")) + u'/'), dir.filePath(QStringLiteral("a")) + u'/');
    EXPECT_TRUE(runOnFiles(file, [file] { (void)RegularFile(file).size(); }));
    {
        // Held by another open file: the tries run out, and then the lock is free again.
        EXPECT_EQ(lockWhole(other, LockKind::Exclusive, false), Locked::Held);
        setLockPatience(3, [] {});
        RegularFile waiting(file, RegularFile::ReadWrite);
        EXPECT_THROW(lockWhole(waiting.fd(), LockKind::Exclusive), FileLocked);
        std::vector<FileLook> looks;
        looks.push_back({file, [] {}, waiting.fd()});
        EXPECT_EQ(waitOnEach(std::move(looks)).front(), FileWait::Done);
        setLockPatience(0, nullptr);
    }
    EXPECT_EQ(openDescriptors(), before);
    ::close(other);
}

// While the front window waits on the held share, the other window's timer starts a wait of
// its own there and the user cancels that one: the front window's action goes on, not
// cancelled, and reaches the share once it answers.
TEST_F(FileWalkTest, ACancelInOneWindowLeavesAnotherWindowsActionAlone)
{
    tk::FuseShare held;
    tk::putFileBytes(held.folder(QStringLiteral("front.wav")), "RIFF");
    tk::putFileBytes(held.folder(QStringLiteral("other.wav")), "RIFF");
    held.hold(share::Read, {QStringLiteral("front.wav"), QStringLiteral("other.wav")});
    frmWalkOther& other = F<frmWalkOther>();
    other.Show();
    frmWalkFront& front = F<frmWalkFront>();
    front.Show();   // in front: the action below is its
    const auto read = [](const QString& path) {
        return [path] {
            RegularFile file(path);
            char byte;
            (void)file.read(&byte, 1);
        };
    };
    std::optional<FileWait> otherWait;
    bool otherCancelled = false;
    other.onTick = [&] {
        other.Timer1.setEnabled(false);
        FileAction own;
        otherWait = waitOnFiles(held.path(QStringLiteral("other.wav")), read(held.path(QStringLiteral("other.wav"))));
        otherCancelled = own.cancelled();
    };
    other.Timer1.setEnabled(true);
    qint64 now = 0;
    int rounds = 0;
    bool ticked = false;
    QString otherStrip;
    setFileWaitClock([&] {
        if (held.heldCount() == 0 && ++rounds < 1200)
            return now;
        now += 100;
        if (!ticked) {
            ticked = true;
            tk::advance(20);   // the other window's timer: its handler waits inside this wait
        } else if (!otherWait && stripText(Seam::window(other)).size() > 0 && otherStrip.isEmpty()) {
            otherStrip = stripText(Seam::window(other));
            EXPECT_TRUE(tk::clickWaitCancel(Seam::window(other)));
        } else if (otherWait) {
            held.release();
        }
        return now;
    });
    FileAction action;
    EXPECT_EQ(waitOnFiles(held.path(QStringLiteral("front.wav")), read(held.path(QStringLiteral("front.wav")))),
              FileWait::Done);
    ASSERT_TRUE(otherWait.has_value());
    EXPECT_EQ(*otherWait, FileWait::Cancelled);
    EXPECT_TRUE(otherCancelled);
    EXPECT_EQ(otherStrip.toStdString(), (QStringLiteral("Waiting for the folder ") + held.path()).toStdString());
    EXPECT_FALSE(action.cancelled());
    EXPECT_TRUE(action.unreached().empty());
    // The front window's action still reaches the share where the other window's was cancelled.
    EXPECT_EQ(waitOnFiles(held.path(QStringLiteral("other.wav")), read(held.path(QStringLiteral("other.wav")))),
              FileWait::Done);
    setFileWaitClock(nullptr);
}

// A handler that the event loop of a wait runs ends the program: the end never crosses the
// loop's own frames; the waiting handler unwinds once the loop returns, its look given up, and
// the program ends as from any handler.
TEST_F(FileWalkTest, AProgramEndedFromInsideAWaitEndsCleanly)
{
    tk::FuseShare held;
    tk::putFileBytes(held.folder(QStringLiteral("clip.wav")), "RIFF");
    held.hold(share::Read, {QStringLiteral("clip.wav")});
    frmWalkFront& front = F<frmWalkFront>();
    front.Show();
    bool endRan = false, backInQt = false, afterWait = false, unwound = false;
    dispatch([&] {
        try {
            // Run by the wait's own event loop, as a timer's or a window's event is: what the
            // handler throws would go on into Qt's frames, from this one.
            QTimer::singleShot(0, [&] {
                dispatch([&] {
                    endRan = true;
                    End();
                });
                backInQt = true;
            });
            (void)waitOnFiles(held.path(QStringLiteral("clip.wav")), [path = held.path(QStringLiteral("clip.wav"))] {
                RegularFile file(path);
                char byte;
                (void)file.read(&byte, 1);
            });
            afterWait = true;
        } catch (const ProgramEnded&) {
            unwound = true;
            throw;
        }
    });
    EXPECT_TRUE(endRan);
    EXPECT_TRUE(backInQt);
    EXPECT_TRUE(unwound);
    EXPECT_FALSE(afterWait);
    EXPECT_TRUE(tk::ended());
    held.release();
}

} // namespace
