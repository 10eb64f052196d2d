// An exercise's media and the folders a chooser lists on a share that stops answering: every
// look at them runs on the job layer, and the screen's thread handles its events (a timer of the
// window fires) while the share holds its answer.
#include "activities/matching/frmNewPicOut.h"
#include "activities/matching/frmSoundMatchOut.h"
#include "editors/match/frmPicInput.h"
#include "editors/match/frmPicMatchIn.h"
#include "editors/match/frmSepSoundIn.h"
#include "runtime/Controls.h"
#include "runtime/FileAccess.h"
#include "runtime/Picture.h"
#include "shell/RORozoModule.h"
#include "shell/frmPicFront.h"
#include "shell/frmSoundFront.h"
#include "testkit/Exercises.h"
#include "testkit/FuseShare.h"
#include "testkit/SlowMedia.h"
#include "testkit/TestKit.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace rt;

namespace {

class MediaOnShareTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        RORozoModule.CaptionBanner = "Corvandel";
        RORozoModule.ExerciseFileName = "Unit1.QXL";
        forgetPictures();
    }

    // While `act` runs, the share holds `ops` on `names` until a timer of the screen's thread
    // finds one waiting there: then `whileHeld` runs, and the share answers again. The timer
    // fired, and the screen's thread itself asked nothing of the share.
    void heldWhile(std::uint32_t ops, const QStringList& names, const std::function<void()>& act,
                   const std::function<void()>& whileHeld = {})
    {
        int fired = 0;
        QTimer timer;
        timer.callOnTimeout([&] {
            if (share.heldCount() == 0)
                return;
            ++fired;
            if (whileHeld)
                whileHeld();
            share.release();
            timer.stop();   // the share may still count it held for a moment
        });
        timer.start(0);
        share.hold(ops, names);
        const int asked = share.callsFrom();
        act();
        timer.stop();
        share.release();
        EXPECT_EQ(fired, 1);
        EXPECT_EQ(share.callsFrom(), asked);
    }

    tk::FuseShare share;
};

// ▶ on a clip whose share holds its answer (the player's front page, Drag & Match, the Sound
// Match editor's row): the clip is opened and read on the job layer, and plays once the share
// answers; the file the player lets go of is closed there too (a close waits for the share).
class ClipOnShareTest : public MediaOnShareTest {
protected:
    void SetUp() override
    {
        MediaOnShareTest::SetUp();
        slow.install();
        setFileWaitClock({});
        tk::putFileBytes(share.folder("clip0.wav"), "RIFF");
    }
    void playsHeld(const std::function<void()>& play, MediaPlayer& player)
    {
        heldWhile(tk::share::Stat | tk::share::Open | tk::share::Read, {"clip0.wav"}, play);
        EXPECT_EQ(player.FileName(), clip);
    }

    tk::SlowMedia slow;
    const QString clip = share.path("clip0.wav");
};

TEST_F(ClipOnShareTest, OnThePlayersFrontPage)
{
    App::setProgram(App::Program::Play);
    tk::soundMatch({"a", "b"});
    RORozoModule.SoundPaths[0] = clip;
    Forms::get("frmSoundFront").Load();
    frmSoundFront& page = F<frmSoundFront>();
    playsHeld([&] { tk::click(page.Command4(0)); }, page.MediaPlayer1);
    EXPECT_TRUE(page.MediaPlayer1.playing());
}

TEST_F(ClipOnShareTest, InDragAndMatch)
{
    App::setProgram(App::Program::Play);
    tk::matchPairs({"a", "b"}, {"c", "d"});
    RORozoModule.TextMatchSoundName = "clip0.wav";
    RORozoModule.TextMatchSoundPath = clip;
    Forms::get("frmTextFront").Load();   // what the pupil started it from
    playsHeld([] { F<frmSoundMatchOut>().Show(); }, F<frmSoundMatchOut>().MediaPlayer1);
}

TEST_F(ClipOnShareTest, InTheSoundMatchEditorsRow)
{
    tk::soundMatch({"a", "b"});
    RORozoModule.SoundPaths[0] = clip;
    frmSepSoundIn& editor = F<frmSepSoundIn>();
    editor.Show();
    playsHeld([&] { tk::click(editor.Command2(0)); }, editor.MediaPlayer1);
}

// The player opening an exercise whose picture lies on a share that holds its answer: its front
// page is up while the picture is waited for, and shows it once the share answers.
TEST_F(MediaOnShareTest, ThePlayersFrontPageIsUpWhileItsPictureIsWaitedFor)
{
    App::setProgram(App::Program::Play);
    tk::pictureMatch({"a", "b"});
    tk::writePicture(share.folder("picture0.png"), Qt::red);
    RORozoModule.PicturePaths[0] = share.path("picture0.png");
    bool upWhileHeld = false;
    heldWhile(tk::share::Stat | tk::share::Open | tk::share::Read, {"picture0.png"},
              [] { Forms::get("frmPicFront").Load(); },
              [&] { upWhileHeld = Forms::get("frmPicFront").Visible(); });
    EXPECT_TRUE(upWhileHeld);
    const Picture& shown = F<frmPicFront>().Image2.Picture();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.toImage().pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));
}

// A single game the player was started on, its pictures on a share that holds its answer: the
// game's window is up while they are waited for (the front page stays hidden), and they fill it
// once the share answers.
TEST_F(MediaOnShareTest, ASingleGamesWindowIsUpWhileItsPicturesAreWaitedFor)
{
    App::setProgram(App::Program::Play);
    tk::pictureMatch({"a", "b"});
    for (int i = 0; i < 2; ++i) {
        const QString name = QStringLiteral("picture%1.png").arg(i);
        tk::writePicture(share.folder(name), Qt::red);
        RORozoModule.PicturePaths[i] = share.path(name);
    }
    RORozoModule.SingleGameCode = "_mat_";
    bool upWhileHeld = false;
    heldWhile(tk::share::Stat | tk::share::Open | tk::share::Read, {"picture0.png", "picture1.png"},
              [] { Forms::get("frmPicFront").Load(); },
              [&] { upWhileHeld = tk::isLoaded("frmNewPicOut") && Forms::get("frmNewPicOut").Visible(); });
    EXPECT_TRUE(upWhileHeld);
    EXPECT_FALSE(Forms::get("frmPicFront").Visible());
    frmNewPicOut& game = F<frmNewPicOut>();
    EXPECT_TRUE(game.Visible());
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(game.Image1(i).Picture().isNull()) << i;
}

// A picture read for a smaller box than the one that shows it is read again at the size shown
// off the screen's thread: while the share holds the file the window paints what it holds and
// handles its events, and once the file is read it shows the picture whole.
TEST_F(MediaOnShareTest, APictureReadAgainWhileItIsPaintedLeavesTheWindowHandlingItsEvents)
{
    App::setProgram(App::Program::Play);
    tk::pictureMatch({"a", "b"});
    Forms::get("frmPicFront").Load();
    frmPicFront& page = F<frmPicFront>();
    Image& image = page.Image2;
    const QSize shown = image.pictureBox();
    // Black and white columns a pixel wide at the size shown, in a file eight times that size:
    // read for a box of an eighth of it, they average to grey; read again at the size shown,
    // they stay apart.
    QImage stripes(shown * 8, QImage::Format_RGB32);
    for (int x = 0; x < stripes.width(); ++x)
        for (int y = 0; y < stripes.height(); ++y)
            stripes.setPixel(x, y, (x / 8) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    ASSERT_TRUE(stripes.save(share.folder("stripes.png")));
    image.setPicture(LoadPicture(share.path("stripes.png"), shown / 8));
    ASSERT_LT(image.Picture().width(), shown.width());
    // Black and white side by side where the picture is shown.
    const auto apart = [&](const QImage& window) {
        bool black = false, white = false;
        const QRect box(QPoint(qRound(image.Left() / 15), qRound(image.Top() / 15)), shown);
        for (int x = box.left() + 2; x < box.right() - 2; ++x) {
            const int grey = qGray(window.pixel(x, box.center().y()));
            black = black || grey < 40;
            white = white || grey > 215;
        }
        return black && white;
    };
    QImage first, last;
    heldWhile(tk::share::Stat | tk::share::Open | tk::share::Read, {"stripes.png"}, [&] {
        first = tk::capture(page);
        // The window handles its events until it shows the picture whole (a safety net against
        // a read that never ends).
        QEventLoop loop;
        QTimer poll;
        const QDeadlineTimer net(30'000);
        poll.callOnTimeout([&] {
            last = tk::capture(page);
            if (apart(last) || net.hasExpired())
                loop.quit();
        });
        poll.start(0);
        loop.exec();
    });
    EXPECT_FALSE(apart(first));
    EXPECT_TRUE(apart(last));
}

// The picture chooser opening on a folder of the share that holds its listing: the folder is
// listed on the job layer, once for both lists, and what it holds shows once the share answers.
TEST_F(MediaOnShareTest, AChoosersListingOfAHeldFolderLeavesTheWindowHandlingItsEvents)
{
    QDir(share.folder()).mkpath("pics/Animals");
    for (const char* name : {"a.png", "b.png"})
        tk::writePicture(share.folder("pics/" + QString(name)), Qt::blue);
    RORozoModule.MediaFolder = share.path("pics");
    F<frmPicMatchIn>().Show();
    heldWhile(tk::share::Listing, {"pics"}, [] { tk::click(F<frmPicMatchIn>().Image1(0)); });
    frmPicInput& chooser = F<frmPicInput>();
    EXPECT_EQ(chooser.Dir1.Path(), share.path("pics"));
    ASSERT_EQ(chooser.File1.ListCount(), 2);
    EXPECT_EQ(chooser.File1.List(1), "b.png");
    ASSERT_EQ(chooser.Dir1.DirListCount(), 1);
    EXPECT_EQ(chooser.Dir1.DirList(0), share.path("pics/Animals"));
}

// ---- A word after a wait that ended without the file ----------------------------------------

// A wait that ended without its files leaves a word naming them, each once, and the folder: the ▶
// of a front page and Click & Match whose share passed the safety net; the Picture Match front
// page whose picture's wait was cancelled.
class WordAfterAWaitTest : public MediaOnShareTest {
protected:
    void TearDown() override
    {
        setFileWaitClock({});
        share.release();
        MediaOnShareTest::TearDown();
    }
    // The wait clock runs on 30 s a round while the share holds an operation: the safety net
    // passes in a few rounds.
    void netPasses()
    {
        setFileWaitClock([this] { return now += share.heldCount() > 0 ? 30'000 : 0; });
    }
    // The wait clock runs on half a second a round while the share holds an operation; once the
    // strip shows, its Cancel is clicked, once.
    void cancelledOnceShown()
    {
        setFileWaitClock([this] {
            if (share.heldCount() == 0)
                return now;
            // A wait after the one ended passes the safety net at once: no test hangs on it.
            if (ended)
                return now += 120'000;
            now += 500;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* cancel = window->findChild<QPushButton*>(QStringLiteral("fileWaitCancel"));
                if (!cancel)
                    continue;
                ended = true;
                cancel->click();
                break;
            }
            return now;
        });
    }
    QString gaveNoAnswer() const
    {
        return "The folder " + share.path() + "/ gave no answer for too long. Please try again once it can be reached.";
    }
    QString cancelled() const { return "The wait for the folder " + share.path() + "/ was cancelled."; }

    qint64 now = 0;
    bool ended = false;
};

TEST_F(WordAfterAWaitTest, AFrontPagesPlayWhoseClipsShareGaveNoAnswer)
{
    tk::SlowMedia slow;
    slow.install();
    App::setProgram(App::Program::Play);
    tk::soundMatch({"a", "b"});
    tk::putFileBytes(share.folder("clip0.wav"), "RIFF");
    RORozoModule.SoundPaths[0] = share.path("clip0.wav");
    Forms::get("frmSoundFront").Load();
    frmSoundFront& page = F<frmSoundFront>();
    netPasses();
    share.hold(tk::share::All);
    tk::msgBox().answer(vbOK, "clip0.wav cannot be played.\r\r" + gaveNoAnswer());
    tk::click(page.Command4(0));
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Cannot Play Sound"));
    EXPECT_FALSE(page.MediaPlayer1.playing());
    EXPECT_EQ(share.heldTotal(), share.heldCount());
    EXPECT_LE(share.heldTotal(), 2);
}

TEST_F(WordAfterAWaitTest, ClickAndMatchWhosePicturesShareGaveNoAnswer)
{
    App::setProgram(App::Program::Play);
    tk::pictureMatch(tk::numbered("word %1", 16));
    QStringList names;
    for (int i = 0; i < 16; ++i) {
        names << QStringLiteral("picture%1.png").arg(i);
        tk::writePicture(share.folder(names.back()), tk::itemColour(i));
        RORozoModule.PicturePaths[i] = share.path(names.back());
    }
    netPasses();
    share.hold(tk::share::All);
    tk::msgBox().answer(vbOK, "These pictures could not be shown:\r\r" + names.join('\r') + "\r\r" + gaveNoAnswer());
    F<frmNewPicOut>().Show();
    // One wait: the looks went to the share side by side, each picture once, and one word
    // names them all.
    EXPECT_EQ(share.heldTotal(), share.heldCount());
    EXPECT_LE(share.heldTotal(), 16);
    ASSERT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Pictures Not Shown"));
    EXPECT_TRUE(F<frmNewPicOut>().Visible());
}

TEST_F(WordAfterAWaitTest, ThePictureMatchFrontPageWhosePicturesWaitWasCancelled)
{
    App::setProgram(App::Program::Play);
    tk::pictureMatch({"a", "b"});
    tk::writePicture(share.folder("picture0.png"), Qt::red);
    RORozoModule.PicturePaths[0] = share.path("picture0.png");
    cancelledOnceShown();
    share.hold(tk::share::All);
    tk::msgBox().answer(vbOK, "picture0.png could not be shown.\r\r" + cancelled());
    Forms::get("frmPicFront").Load();
    EXPECT_TRUE(ended);
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Pictures Not Shown"));
    EXPECT_TRUE(F<frmPicFront>().Image2.Picture().isNull());
}

// A share the front page gave up on stays given up while the page is up: Next onto its other
// pictures neither waits for it again nor names them again.
TEST_F(WordAfterAWaitTest, ThePictureMatchFrontPagesNextOntoASharesGivenUpWaitsNoMore)
{
    App::setProgram(App::Program::Play);
    tk::pictureMatch({"a", "b", "c"});
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("picture%1.png").arg(i);
        tk::writePicture(share.folder(name), tk::itemColour(i));
        RORozoModule.PicturePaths[i] = share.path(name);
    }
    cancelledOnceShown();
    share.hold(tk::share::All);
    tk::msgBox().answer(vbOK, "picture0.png could not be shown.\r\r" + cancelled());
    Forms::get("frmPicFront").Load();
    ASSERT_TRUE(ended);
    const int held = share.heldTotal();
    frmPicFront& page = F<frmPicFront>();
    tk::click(page.Command3);
    tk::click(page.Command3);
    EXPECT_EQ(share.heldTotal(), held);
    EXPECT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_TRUE(page.Image2.Picture().isNull());
}

} // namespace
