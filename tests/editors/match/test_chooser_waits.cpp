// The clip and picture choosers' folder list: a double-click on a folder shows that folder; a
// wait for a folder or a clip on a share that stops answering (the test share, a FUSE folder)
// that the user ends is no error, and a clip whose check was ended is not said to be slow.
#include "editors/match/frmPicInput.h"
#include "editors/match/frmSepSoundIn.h"
#include "editors/match/frmSoundInput.h"
#include "editors/match/frmSoundMatchIn.h"
#include "runtime/FileAccess.h"
#include "runtime/Seam.h"
#include "shell/RORozoModule.h"
#include "testkit/FuseShare.h"
#include "testkit/TestKit.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace rt;

namespace {

namespace share = tk::share;

// A double-click on the row of the folder list that shows `name`, as the mouse makes it.
void doubleClickFolder(DirListBox& list, const QString& name)
{
    auto* widget = qobject_cast<QListWidget*>(Seam::widget(list));
    ASSERT_NE(widget, nullptr);
    QListWidgetItem* row = nullptr;
    for (int i = 0; i < widget->count(); ++i)
        if (widget->item(i)->text().trimmed() == name)
            row = widget->item(i);
    ASSERT_NE(row, nullptr) << name.toStdString();
    QWidget* viewport = widget->viewport();
    const QPoint at = widget->visualItemRect(row).center();
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
    };
    // The window system's order: the second press comes as a press and then a double-click.
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

// While it lives, a wait on the share ends by the user's hand once its strip shows (past a
// second of the wait clock, which moves only while the share holds a call): through the strip's
// Cancel, or Escape in the window that shows it.
tk::UserEndsWaits endedByTheUser(const tk::FuseShare& share, bool escape)
{
    return tk::UserEndsWaits([&share] { return share.heldCount() > 0; },
                             escape ? tk::UserEndsWaits::By::Escape : tk::UserEndsWaits::By::Cancel);
}

class ChooserWaitTest : public tk::ScreenTest {
protected:
    QTemporaryDir dir;
    void SetUp() override
    {
        tk::ScreenTest::SetUp();
        RORozoModule.DefaultFolder = dir.path();
    }
};

// A double-click on a folder opens it: the folder list shows that folder as its current row (not
// the root), the file list its files.
// The sound chooser opened on a row whose clip lies in the folder it remembers, on a share: that
// folder is listed once, for the folder list and the file list alike, and the start folder not at
// all, for each listing costs round trips on a share that is slow to answer.
TEST_F(ChooserWaitTest, TheSoundChooserListsTheFolderOfItsClipOnce)
{
    tk::FuseShare held;
    QDir(held.folder()).mkpath("sounds");
    for (int i = 0; i < 4; ++i)
        tk::putFileBytes(held.folder(QStringLiteral("sounds/c%1.wav").arg(i)), "RIFF");
    auto& m = RORozoModule;
    m.DefaultFolder = held.path();
    m.MediaFolder = held.path("sounds");
    m.EditRow = 0;
    m.SoundPaths[0] = held.path("sounds/c0.wav");
    m.SoundNames[0] = "c0.wav";
    F<frmSepSoundIn>().Show();
    // Each listing is held until a timer of the window lets it go on, and counted.
    const QStringList folders{"sounds", QFileInfo(held.path()).fileName()};
    int listings = 0;
    QTimer timer;
    timer.callOnTimeout([&] {
        if (held.heldCount() == 0)
            return;
        ++listings;
        held.release();
        held.hold(share::Opendir, folders);
    });
    timer.start(0);
    held.hold(share::Opendir, folders);
    frmSoundInput::OpenFor("SepSoundIn");
    timer.stop();
    held.release();
    EXPECT_EQ(listings, 1);
    EXPECT_EQ(F<frmSoundInput>().File1.ListCount(), 4);
}

TEST_F(ChooserWaitTest, TheFolderListShowsTheFolderADoubleClickOpened)
{
    // A folder listed before it: the row the mouse is on shows another folder once it opens.
    ASSERT_TRUE(QDir(dir.path()).mkpath("clips/birds"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("audio"));
    tk::putFileBytes(dir.filePath("clips/owl.wav"), "RIFF");
    frmSoundInput& d = F<frmSoundInput>();
    d.Show();
    d.Dir1.setPath(dir.path());
    doubleClickFolder(d.Dir1, "clips");
    EXPECT_EQ(d.Dir1.Path(), dir.filePath("clips"));
    EXPECT_EQ(d.Dir1.Text().trimmed(), "clips");
    auto* widget = qobject_cast<QListWidget*>(Seam::widget(d.Dir1));
    ASSERT_NE(widget->currentItem(), nullptr);
    EXPECT_EQ(widget->currentItem()->text().trimmed(), "clips");
    EXPECT_EQ(widget->currentRow(), d.Dir1.ListIndex());
    // The release of the double-click lands on the new rows: the highlight stays on the folder.
    EXPECT_EQ(widget->selectedItems(), QList<QListWidgetItem*>({widget->currentItem()}));
    EXPECT_EQ(d.File1.Path(), dir.filePath("clips"));
    EXPECT_EQ(d.File1.ListCount(), 1);

    // And back up through a folder on the way.
    doubleClickFolder(d.Dir1, QFileInfo(dir.path()).fileName());
    EXPECT_EQ(d.Dir1.Path(), dir.path());
    EXPECT_EQ(widget->currentRow(), d.Dir1.ListIndex());
    EXPECT_EQ(widget->selectedItems(), QList<QListWidgetItem*>({widget->currentItem()}));
}

// A double-click on a folder of the held share, its wait ended by Cancel in the clip chooser and
// by Escape in the picture chooser: no error box, the chooser stays open on the folder it showed.
TEST_F(ChooserWaitTest, EndingTheWaitForAHeldFolderIsNoError)
{
    tk::FuseShare held;
    ASSERT_TRUE(QDir(held.folder()).mkpath("media/sub"));
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape in the picture chooser" : "Cancel in the clip chooser");
        Form& chooser = escape ? static_cast<Form&>(F<frmPicInput>()) : static_cast<Form&>(F<frmSoundInput>());
        DirListBox& folders = escape ? F<frmPicInput>().Dir1 : F<frmSoundInput>().Dir1;
        chooser.Show();
        folders.setPath(held.path("media"));
        held.hold(share::Stat | share::Listing, {"sub"});
        {
            const tk::UserEndsWaits user = endedByTheUser(held, escape);
            doubleClickFolder(folders, "sub");
            EXPECT_EQ(user.ended(), 1);
        }
        held.release();
        EXPECT_TRUE(tk::msgBox().history.empty());
        EXPECT_TRUE(chooser.loaded());
        EXPECT_EQ(folders.Path(), held.path("media"));
        chooser.Unload();
    }
}

// OK on a clip of the held share, the wait for its check ended by Cancel: nothing is said (least
// of all that it took too long to open), the chooser stays open and the clip is not taken.
TEST_F(ChooserWaitTest, EndingTheWaitForAClipsCheckSaysNothingAndKeepsTheChooserOpen)
{
    tk::FuseShare held;
    ASSERT_TRUE(QDir(held.folder()).mkpath("clips"));
    tk::putFileBytes(held.folder("clips/owl.wav"), "RIFF");
    F<frmSoundMatchIn>().Show();
    RORozoModule.MediaFolder = held.path("clips");
    tk::clickMenu(F<frmSoundMatchIn>().mnuAddSoundItem);
    frmSoundInput& d = F<frmSoundInput>();
    ASSERT_EQ(d.File1.ListCount(), 1);
    tk::selectItem(d.File1, 0);
    ASSERT_EQ(d.chosenPath(), held.path("clips/owl.wav"));

    held.hold(share::Stat, {"owl.wav"});
    {
        const tk::UserEndsWaits user = endedByTheUser(held, false);
        tk::click(d.Command1);
        EXPECT_EQ(user.ended(), 1);
    }
    held.release();
    EXPECT_TRUE(tk::msgBox().history.empty());
    EXPECT_TRUE(tk::isLoaded("frmSoundInput"));
    EXPECT_TRUE(RORozoModule.TextMatchSoundName.isEmpty());
}

} // namespace
