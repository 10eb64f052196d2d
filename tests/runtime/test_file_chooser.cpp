// The Open and Save As dialogs: the folder they open in, the files each type lists, the name
// chosen, their keys and buttons; and, with a share that stops answering or answers slowly (the
// test share, a FUSE folder), a list that shows the folder's names at once while the details
// that wait name the share, keys typed during a wait kept, and a Cancel that ends it at once.
#include "runtime/FileAccess.h"
#include "runtime/FileChooser.h"
#include "runtime/FolderListing.h"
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
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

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

void sendKey(QWidget* widget, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(widget, &release);
}

// Steps run in turn from the dialog's own loop, each once its condition holds; the dialog still
// open after a minute is closed and the test fails (a safety net: no test waits on it).
class Steps {
public:
    struct Step {
        std::function<bool(FileChooser&)> ready;
        std::function<void(FileChooser&)> act;
    };
    explicit Steps(std::vector<Step> steps) : steps_(std::move(steps))
    {
        poll_.setInterval(0);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            FileChooser* dlg = openChooser();
            if (!dlg || next_ >= steps_.size() || !steps_[next_].ready(*dlg))
                return;
            steps_[next_++].act(*dlg);
        });
        poll_.start();
        net_.setSingleShot(true);
        net_.setInterval(60'000);
        QObject::connect(&net_, &QTimer::timeout, [this] {
            ADD_FAILURE() << "the dialog was still open after a minute, at step " << next_;
            if (FileChooser* dlg = openChooser())
                dlg->reject();
        });
        net_.start();
    }
    size_t done() const { return next_; }

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
    QTimer poll_, net_;
};

QString stripText(FileChooser& dlg)
{
    const auto* text = dlg.findChild<QLabel*>(QStringLiteral("fileWaitText"));
    return text && text->isVisible() ? text->text() : QString();
}

QString noteOf(FileChooser& dlg, const char* name = "fileChooserNote")
{
    const auto* note = dlg.findChild<QLabel*>(QString::fromLatin1(name));
    return note && note->isVisible() ? note->text() : QString();
}

QTreeWidgetItem* itemNamed(FileChooser& dlg, const QString& name)
{
    const QList<QTreeWidgetItem*> found =
        dlg.findChild<QTreeWidget*>("fileChooserList")->findItems(name, Qt::MatchExactly, 0);
    return found.isEmpty() ? nullptr : found.front();
}

// A local folder of three exercises beside a link to a held share and a link to a file on it:
// its names are listed at once, the links' details wait and the dialog names the share for them;
// Enter on the share's link waits on the share, named by the strip, not the local folder; keys
// typed during that wait reach the name box after its Cancel, and the window's timer goes on.
TEST_F(FileChooserTest, ALinkIntoAHeldShareIsANameWhoseDetailsWaitAndEveryWaitNamesTheShare)
{
    tk::FuseShare held;
    tk::putFileBytes(held.folder("x.QXL"), "x");
    QTemporaryDir local;
    ASSERT_TRUE(local.isValid());
    for (const char* name : {"c.QXL", "a.QXL", "b.QXL"})
        tk::putFileBytes(local.filePath(QString::fromLatin1(name)), "x");
    ASSERT_TRUE(QFile::link(held.path(), local.filePath("school")));
    ASSERT_TRUE(QFile::link(held.path("x.QXL"), local.filePath("linked.QXL")));
    held.hold(share::All);

    services().clock = makeRealClock();
    frmChooserWait& f = F<frmChooserWait>();
    f.Show();
    f.Timer1.setEnabled(true);
    const int screensCalls = held.callsFrom();
    qint64 now = 0;
    setFileWaitClock([&] { return now += 100; });

    QStringList names, files, strips;
    int waiting = 0;
    QString detailsNote, strip, afterCancel;
    Steps steps({
        {[&](FileChooser& d) { return d.folder() == local.path(); },
         [&](FileChooser& d) {
             names = d.shownNames();
             files = d.shownFiles();
             waiting = d.detailsWaiting();
         }},
        {[&](FileChooser& d) { return !noteOf(d, "fileChooserDetailsWait").isEmpty(); },
         [&](FileChooser& d) {
             detailsNote = noteOf(d, "fileChooserDetailsWait");
             auto* list = d.findChild<QTreeWidget*>("fileChooserList");
             list->setFocus();
             list->setCurrentItem(itemNamed(d, "school"));
             // Posted: the wait runs in the dialog's loop, where these steps go on.
             QCoreApplication::postEvent(list, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
         }},
        {[&](FileChooser& d) { return !stripText(d).isEmpty() && f.ticks >= 2; },
         [&](FileChooser& d) {
             strip = stripText(d);
             typeInto(d.findChild<QLineEdit*>("fileChooserName"), "t2.QXS", true);
             tk::clickButton(d.findChild<QPushButton*>(QStringLiteral("fileWaitCancel")));
         }},
    });

    FileAction save;
    FileDialogRequest request;
    request.save = true;
    request.filter = "Text Match Files (*.QXL)|*.QXL";
    request.initDir = local.path();
    const QString chosen = services().fileDialog->choose(request);
    setFileWaitClock({});
    f.Timer1.setEnabled(false);

    EXPECT_EQ(steps.done(), 3u);
    EXPECT_EQ(names, QStringList({"a.QXL", "b.QXL", "c.QXL", "linked.QXL", "school"}));
    EXPECT_EQ(files, QStringList({"a.QXL", "b.QXL", "c.QXL"}));
    EXPECT_GE(waiting, 2);
    EXPECT_EQ(detailsNote.toStdString(), ("Waiting for the folder " + held.path()).toStdString());
    EXPECT_EQ(strip.toStdString(), ("Waiting for the folder " + held.path()).toStdString());
    EXPECT_EQ(chosen.toStdString(), local.filePath("t2.QXS").toStdString());
    EXPECT_EQ(held.callsFrom(), screensCalls);
    EXPECT_TRUE(save.unreached().empty());
    EXPECT_FALSE(save.cancelled());
    held.release();
}

// The folder that holds a held share's mount point lists at once, the mount point a folder whose
// date waits on the share, which the dialog names.
TEST_F(FileChooserTest, TheFolderHoldingAHeldSharesMountPointListsAtOnce)
{
    tk::FuseShare held;
    held.hold(share::All);
    const QString parent = QFileInfo(held.path()).absolutePath();
    const QString mountName = QFileInfo(held.path()).fileName();
    F<frmChooserWait>().Show();
    qint64 now = 0;
    setFileWaitClock([&] { return now += 100; });

    QStringList names;
    QString detailsNote;
    Steps steps({
        {[&](FileChooser& d) { return d.folder() == parent; }, [&](FileChooser& d) { names = d.shownNames(); }},
        {[&](FileChooser& d) { return !noteOf(d, "fileChooserDetailsWait").isEmpty(); },
         [&](FileChooser& d) {
             detailsNote = noteOf(d, "fileChooserDetailsWait");
             d.reject();
         }},
    });
    FileDialogRequest request;
    request.initDir = parent;
    EXPECT_EQ(services().fileDialog->choose(request), QString());
    setFileWaitClock({});
    EXPECT_TRUE(names.contains(mountName));
    EXPECT_EQ(detailsNote.toStdString(), ("Waiting for the folder " + held.path()).toStdString());
    held.release();
}

// 300 exercises on a share that answers each operation in 0.1 s: the names are listed, then
// every size and date fills in, and the share is never said to have given no answer.
TEST_F(FileChooserTest, ALongFolderOnASlowShareListsAndFillsInWithoutBeingTakenForDead)
{
    tk::FuseShare slow;
    ASSERT_TRUE(QDir(slow.folder()).mkdir("many"));
    for (int i = 0; i < 300; ++i)
        tk::putFileBytes(slow.folder(QStringLiteral("many/ex%1.QXL").arg(i)), "xyz");
    slow.slow(100);
    F<frmChooserWait>().Show();
    qint64 now = 0;
    setFileWaitClock([&] { return now += 100; });   // twice the pace of the rounds

    qsizetype listed = 0, sized = 0;
    QString noteSeen;
    Steps steps({
        {[&](FileChooser& d) { return d.folder() == slow.path("many"); },
         [&](FileChooser& d) { listed = d.shownFiles().size(); }},
        {[&](FileChooser& d) { return d.detailsWaiting() == 0; },
         [&](FileChooser& d) {
             auto* list = d.findChild<QTreeWidget*>("fileChooserList");
             for (int i = 0; i < list->topLevelItemCount(); ++i)
                 sized += !list->topLevelItem(i)->text(1).isEmpty() && !list->topLevelItem(i)->text(3).isEmpty();
             noteSeen = noteOf(d);
             d.reject();
         }},
    });
    FileDialogRequest request;
    request.filter = "Text Match Files (*.QXL)|*.QXL";
    request.initDir = slow.path("many");
    EXPECT_EQ(services().fileDialog->choose(request), QString());
    setFileWaitClock({});
    EXPECT_EQ(listed, 300);
    EXPECT_EQ(sized, 300);
    EXPECT_EQ(noteSeen, QString());
}

// The dialog's keys and buttons, each on a folder of its own: what it does, and where the dialog
// is, what it chose or what it says after.
struct KeyCase {
    const char* what;
    bool save;
    const char* startIn;   // below the fixture's folder
    std::function<void(FileChooser&, const QString& root)> act;
    const char* chosen;   // below the fixture's folder; "" when the dialog stays open
    const char* folderAfter;
    const char* noteAfter;   // "%1": the fixture's folder
    const char* nameAfter = nullptr;
};

TEST_F(FileChooserTest, KeysAndButtonsActAsADesktopsFileDialogDoes)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Welsh, QLocale::UnitedKingdom));
    const auto list = [](FileChooser& d) { return d.findChild<QTreeWidget*>("fileChooserList"); };
    const auto name = [](FileChooser& d) { return d.findChild<QLineEdit*>("fileChooserName"); };
    const auto highlight = [list](FileChooser& d, const char* entry) {
        list(d)->setFocus();
        list(d)->setCurrentItem(itemNamed(d, QString::fromUtf8(entry)));
    };
    const std::vector<KeyCase> cases{
        {"Enter in the list opens the folder highlighted", false, "",
         [&](FileChooser& d, const QString&) {
             highlight(d, "Cymraeg");
             sendKey(list(d), Qt::Key_Return);
         },
         "", "Cymraeg", ""},
        {"Enter in the list chooses the file highlighted", false, "",
         [&](FileChooser& d, const QString&) {
             highlight(d, "afal.QXL");
             sendKey(list(d), Qt::Key_Return);
         },
         "afal.QXL", "", ""},
        {"Enter in the name box takes the name", true, "",
         [&](FileChooser& d, const QString&) {
             name(d)->setText("newydd.QXL");
             sendKey(name(d), Qt::Key_Return);
         },
         "newydd.QXL", "", ""},
        {"a relative path into a subfolder is taken", true, "",
         [&](FileChooser& d, const QString&) {
             name(d)->setText("Cymraeg/new.QXL");
             sendKey(name(d), Qt::Key_Return);
         },
         "Cymraeg/new.QXL", "", ""},
        {"a missing folder typed says so and keeps the name", true, "",
         [&](FileChooser& d, const QString&) {
             name(d)->setText("Dim/new.QXL");
             sendKey(name(d), Qt::Key_Return);
         },
         "", "", "The folder %1/Dim does not exist.", "Dim/new.QXL"},
        {"Backspace in the list goes up", false, "Cymraeg",
         [&](FileChooser& d, const QString&) {
             list(d)->setFocus();
             sendKey(list(d), Qt::Key_Backspace);
         },
         "", "", ""},
        {"Backspace in the name box edits the name", true, "Cymraeg",
         [&](FileChooser& d, const QString&) {
             name(d)->setText("ab");
             name(d)->setFocus();
             sendKey(name(d), Qt::Key_Backspace);
         },
         "", "Cymraeg", "", "a"},
        {"Alt+Up goes up from the name box", false, "Cymraeg",
         [&](FileChooser& d, const QString&) { sendKey(name(d), Qt::Key_Up, Qt::AltModifier); }, "", "", ""},
        {"Alt+Left goes back", false, "",
         [&](FileChooser& d, const QString&) {
             highlight(d, "Cymraeg");
             sendKey(list(d), Qt::Key_Return);
             EXPECT_TRUE(d.folder().endsWith("/Cymraeg"));
             sendKey(name(d), Qt::Key_Left, Qt::AltModifier);
         },
         "", "", ""},
        {"Ctrl+H shows hidden files, and the list takes type-ahead", false, "",
         [&](FileChooser& d, const QString&) {
             EXPECT_FALSE(d.shownNames().contains(".cudd.QXL"));
             sendKey(name(d), Qt::Key_H, Qt::ControlModifier);
             EXPECT_TRUE(d.shownNames().contains(".cudd.QXL"));
             list(d)->setFocus();
             sendKey(list(d), Qt::Key_Z, Qt::NoModifier, "z");
             sendKey(list(d), Qt::Key_E, Qt::NoModifier, "e");
             ASSERT_NE(list(d)->currentItem(), nullptr);
             EXPECT_EQ(list(d)->currentItem()->text(0), "zebra.QXL");
         },
         "", "", ""},
        {"New Folder makes the folder named and highlights it", true, "",
         [&](FileChooser& d, const QString& root) {
             tk::msgBox().answerInput("Newydd");
             tk::clickButton(d.findChild<QToolButton*>("fileChooserNewFolder"));
             EXPECT_TRUE(QFileInfo(root + "/Newydd").isDir());
             ASSERT_NE(list(d)->currentItem(), nullptr);
             EXPECT_EQ(list(d)->currentItem()->text(0), "Newydd");
         },
         "", "", ""},
        {"names sort in the user's language's order, folders first either way", false, "",
         [&](FileChooser& d, const QString&) {
             EXPECT_EQ(d.shownNames(), QStringList({"Cloëdig", "Cymraeg", "Dogfennau", "afal.QXL", "item9.QXL", "item10.QXL",
                                                    "Ŵyau.QXL", "zebra.QXL"}));
             list(d)->header()->setSortIndicator(0, Qt::DescendingOrder);
             EXPECT_EQ(d.shownNames(), QStringList({"Dogfennau", "Cymraeg", "Cloëdig", "zebra.QXL", "Ŵyau.QXL",
                                                    "item10.QXL", "item9.QXL", "afal.QXL"}));
         },
         "", "", ""},
        {"a folder that may not be read says so, and a file in it cannot be read", false, "Cloëdig",
         [&](FileChooser& d, const QString& root) {
             EXPECT_EQ(noteOf(d), "The folder " + root + "/Cloëdig cannot be read: you may not see what it holds.");
             name(d)->setText("hen.QXL");
             sendKey(name(d), Qt::Key_Return);
         },
         "", "Cloëdig", "hen.QXL cannot be read."},
    };
    F<frmChooserWait>().Show();
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString root = dir.path();
        for (const char* folder : {"Cymraeg", "Dogfennau", "Cloëdig"})
            ASSERT_TRUE(QDir(root).mkdir(QString::fromUtf8(folder)));
        for (const char* file : {"zebra.QXL", "Ŵyau.QXL", "afal.QXL", "item10.QXL", "item9.QXL", ".cudd.QXL",
                                 "Cloëdig/hen.QXL"})
            tk::putFileBytes(root + "/" + QString::fromUtf8(file), "x");
        setUnreadableFolder(root + QString::fromUtf8("/Cloëdig"));
        const QString start = QDir::cleanPath(root + "/" + QString::fromUtf8(c.startIn));
        const QString folderAfter = QDir::cleanPath(root + "/" + QString::fromUtf8(c.folderAfter));
        QString folderSeen, noteSeen, nameSeen;
        Steps steps({{[&](FileChooser& d) { return d.folder() == start; },
                      [&](FileChooser& d) {
                          c.act(d, root);
                          if (!d.isVisible())
                              return;
                          folderSeen = d.folder();
                          noteSeen = noteOf(d);
                          nameSeen = name(d)->text();
                          d.reject();
                      }}});
        FileDialogRequest request;
        request.save = c.save;
        request.filter = "Text Match Files (*.QXL)|*.QXL";
        request.initDir = start;
        const QString chosen = services().fileDialog->choose(request);
        setUnreadableFolder(QString());
        EXPECT_EQ(steps.done(), 1u);
        if (*c.chosen) {
            EXPECT_EQ(chosen.toStdString(), (root + "/" + QString::fromUtf8(c.chosen)).toStdString());
            continue;
        }
        EXPECT_EQ(chosen.toStdString(), "");
        EXPECT_EQ(folderSeen.toStdString(),
                  (*c.folderAfter || *c.startIn == 0 ? folderAfter : QFileInfo(start).absolutePath()).toStdString());
        EXPECT_EQ(noteSeen.toStdString(), QString::fromUtf8(c.noteAfter).replace("%1", root).toStdString());
        if (c.nameAfter) {
            EXPECT_EQ(nameSeen.toStdString(), c.nameAfter);
        }
    }
    QLocale::setDefault(before);
}

} // namespace
