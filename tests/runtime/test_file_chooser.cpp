// The Open and Save As dialogs: the folder they open in, the files each type lists, the name
// chosen; and, in a folder holding a link into a share that stops answering (the test share, a
// FUSE folder), a window that lives while the dialog waits, keys typed meanwhile kept, and a
// Cancel that ends the wait at once and leaves the share in reach for what follows.
#include "runtime/FileAccess.h"
#include "runtime/FileChooser.h"
#include "runtime/Seam.h"
#include "runtime/Services.h"
#include "testkit/FuseShare.h"
#include "testkit/TestKit.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace rt;

namespace {

namespace share = tk::share;

// A window whose timer counts its ticks.
class frmChooserWait : public Form {
    RT_FORM(frmChooserWait)
public:
    frmChooserWait() : Form(FormName)
    {
        setClientSize(6000, 3000);
        Timer1.setInterval(20);
        Timer1.setEnabled(false);
        Timer1.TimerEvent = [this] { ++ticks; };
    }
    Timer Timer1{this, "Timer1"};
    int ticks = 0;
};
RT_REGISTER_FORM(frmChooserWait)

FileChooser* openChooser() { return dynamic_cast<FileChooser*>(QApplication::activeModalWidget()); }

// Keys typed into `widget` as the keyboard types them.
void typeInto(QWidget* widget, const QString& text, bool thenReturn)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
    if (thenReturn) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }
}

// Runs `step` on the dialog once it shows `folder` listed, from the dialog's own loop; a dialog
// still open after a minute is closed and the test fails (a safety net: no test waits on it).
class WhenListed {
public:
    WhenListed(const QString& folder, std::function<void(FileChooser&)> step)
    {
        poll_.setInterval(0);
        QObject::connect(&poll_, &QTimer::timeout, [this, folder, step] {
            FileChooser* dlg = openChooser();
            if (!dlg || dlg->folder() != folder)
                return;
            poll_.stop();
            step(*dlg);
        });
        poll_.start();
        net_.setSingleShot(true);
        net_.setInterval(60'000);
        QObject::connect(&net_, &QTimer::timeout, [] {
            ADD_FAILURE() << "the dialog was still open after a minute";
            if (FileChooser* dlg = openChooser())
                dlg->reject();
        });
        net_.start();
    }

private:
    QTimer poll_, net_;
};

// The real dialogs in the place of the file dialog double, which the test's end looks at again.
class FileChooserTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        tk::ScreenTest::SetUp();
        double_ = std::move(services().fileDialog);
        services().fileDialog = makeRealFileDialog();
    }
    void TearDown() override
    {
        services().fileDialog = std::move(double_);
        tk::ScreenTest::TearDown();
    }

private:
    std::unique_ptr<FileDialogService> double_;
};

// The dialog opens in the first folder asked for (or the proposed name's own), lists the files
// of the type chosen in any letter case with the folders, and gives the name chosen as a full
// path; Cancel gives nothing. An Open dialog takes no name that is not there; a Save As dialog
// takes it as typed, with no extension added.
TEST_F(FileChooserTest, OpensInTheFolderAskedForListsTheTypeChosenAndGivesTheNameChosen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"verbs.QXL", "nouns.qxl", "notes.txt", "quiz.QXM"})
        tk::putFileBytes(dir.filePath(QString::fromLatin1(name)), "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir("older"));
    tk::putFileBytes(dir.filePath("older/old.QXL"), "x");
    F<frmChooserWait>().Show();

    FileDialogRequest open;
    open.title = "Open Exercise";
    open.filter = "Text Match Files (*.QXL)|*.QXL|Multi-Choice Files (*.QXM)|*.QXM";
    open.initDir = dir.path();
    QString title;
    QStringList listed, listedSecond, listedOlder;
    {
        WhenListed step(dir.path(), [&](FileChooser& dlg) {
            title = dlg.windowTitle();
            listed = dlg.shownFiles();
            dlg.findChild<QComboBox*>("fileChooserFilter")->setCurrentIndex(1);
            listedSecond = dlg.shownFiles();
            auto* name = dlg.findChild<QLineEdit*>("fileChooserName");
            name->setText("gone.QXM");
            tk::clickButton(dlg.findChild<QPushButton*>("fileChooserOk"));   // not there: the dialog stays
            EXPECT_TRUE(dlg.findChild<QLabel*>("fileChooserNote")->isVisible());
            name->setText("older");   // a folder's name opens it
            tk::clickButton(dlg.findChild<QPushButton*>("fileChooserOk"));
            EXPECT_EQ(dlg.folder(), dir.filePath("older"));
            dlg.findChild<QComboBox*>("fileChooserFilter")->setCurrentIndex(0);
            listedOlder = dlg.shownFiles();
            name->setText(dir.filePath("quiz.QXM"));
            tk::clickButton(dlg.findChild<QPushButton*>("fileChooserOk"));
        });
        EXPECT_EQ(services().fileDialog->choose(open), dir.filePath("quiz.QXM"));
    }
    EXPECT_EQ(title, "Open Exercise");
    EXPECT_EQ(listed, QStringList({"nouns.qxl", "verbs.QXL"}));
    EXPECT_EQ(listedSecond, QStringList({"quiz.QXM"}));
    EXPECT_EQ(listedOlder, QStringList({"old.QXL"}));

    // Save As: the proposed name's folder, the second type first, the name as typed.
    FileDialogRequest save;
    save.save = true;
    save.filter = open.filter;
    save.filterIndex = 2;
    save.initDir = QDir::homePath();
    save.fileName = dir.filePath("older/old.QXL");
    QString proposed;
    {
        WhenListed step(dir.filePath("older"), [&](FileChooser& dlg) {
            title = dlg.windowTitle();
            listed = dlg.shownFiles();
            auto* name = dlg.findChild<QLineEdit*>("fileChooserName");
            proposed = name->text();
            name->setText("new one");
            tk::clickButton(dlg.findChild<QPushButton*>("fileChooserOk"));
        });
        EXPECT_EQ(services().fileDialog->choose(save), dir.filePath("older/new one"));
    }
    EXPECT_EQ(title, "Save As");
    EXPECT_EQ(proposed, "old.QXL");
    EXPECT_TRUE(listed.isEmpty());   // the folder holds no .QXM

    {
        WhenListed step(dir.path(), [](FileChooser& dlg) { tk::clickButton(dlg.findChild<QPushButton*>("fileChooserCancel")); });
        EXPECT_EQ(services().fileDialog->choose(open), QString());
    }
}

// Save As in a folder that holds a link into a share that stops answering: the listing waits on
// the job layer, the window's timer fires and the screen's thread never touches the share; past a
// second the dialog itself says what it waits for, with a Cancel; keys typed meanwhile are kept
// and reach the name box once the wait is over (a name and Return save under that name); Cancel
// ends the wait at once, and the save that showed the dialog finds nothing out of reach.
TEST_F(FileChooserTest, InAFolderLinkingIntoAHeldShareTheWindowLivesAndCancelEndsTheWaitAtOnce)
{
    tk::FuseShare held;
    ASSERT_TRUE(QDir(held.folder()).mkdir("sounds16"));
    tk::putFileBytes(held.folder("sounds16/c1.wav"), "RIFF");
    QTemporaryDir local;
    ASSERT_TRUE(local.isValid());
    tk::putFileBytes(local.filePath("t1.QXS"), "x");
    ASSERT_TRUE(QFile::link(held.path("sounds16"), local.filePath("t1_sounds")));
    held.hold(share::Stat, {"sounds16"});

    services().clock = makeRealClock();
    frmChooserWait& f = F<frmChooserWait>();
    f.Show();
    f.Timer1.setEnabled(true);
    const int screensCalls = held.callsFrom();

    // The wait clock stands still until the listing waits on the share and the timer has fired
    // twice (a minute of rounds at most), then moves on 100 ms a round.
    qint64 now = 0, endedAt = -1;
    int rounds = 0, lateRounds = 0;
    QString shown;
    bool stripInDialog = false;
    setFileWaitClock([&] {
        // A round of the listing's wait after its Cancel.
        if (endedAt >= 0 && openChooser() && openChooser()->folder().isEmpty())
            ++lateRounds;
        const bool going = held.heldCount() > 0 && f.ticks >= 2;
        if (!going && ++rounds < 1200)
            return now;
        now += 100;
        if (now == 1200) {
            FileChooser* dlg = openChooser();
            if (!dlg) {
                ADD_FAILURE() << "no chooser open; the windows show:\n" << tk::windowsShown();
                return now += kFileWaitNetMs;
            }
            const auto* text = dlg->findChild<QLabel*>(QStringLiteral("fileWaitText"));
            shown = text ? text->text() : QString();
            typeInto(dlg->findChild<QLineEdit*>("fileChooserName"), "t2.QXS", true);
            if (auto* cancel = dlg->findChild<QPushButton*>(QStringLiteral("fileWaitCancel"))) {
                stripInDialog = true;
                tk::clickButton(cancel);
            } else {
                ADD_FAILURE() << "no wait strip in the chooser; the windows show:\n" << tk::windowsShown();
                now += kFileWaitNetMs;   // over at once
            }
            endedAt = now;
        }
        return now;
    });

    FileAction save;
    FileDialogRequest request;
    request.save = true;
    request.filter = "Sound Match Files (*.QXS)|*.QXS";
    request.initDir = local.path();
    const QString chosen = services().fileDialog->choose(request);
    setFileWaitClock({});
    f.Timer1.setEnabled(false);

    EXPECT_EQ(chosen, local.filePath("t2.QXS"));
    EXPECT_TRUE(stripInDialog);
    EXPECT_EQ(shown, QStringLiteral("Waiting for the folder ") + local.path());
    EXPECT_EQ(lateRounds, 0);   // the listing's wait ended with the Cancel
    EXPECT_GE(f.ticks, 2);
    EXPECT_EQ(held.callsFrom(), screensCalls);
    EXPECT_TRUE(save.unreached().empty());
    EXPECT_FALSE(save.cancelled());
    held.release();
}

} // namespace
