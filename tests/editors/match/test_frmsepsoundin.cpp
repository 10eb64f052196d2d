// The Sound Match editor: rows of clips and texts, saving with the clips' total length,
// opening, and the front page.
#include "formats/MatchMedia.h"
#include "formats/SoundMatchFile.h"
#include "editors/match/frmSepSoundIn.h"
#include "editors/match/frmSoundInput.h"
#include "runtime/Seam.h"
#include "runtime/FileWaits.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/frmSoundFront.h"
#include "testkit/FuseShare.h"
#include "testkit/SlowMedia.h"
#include "testkit/ScreenFileGuard.h"
#include "testkit/TestKit.h"
#include "EditorFixture.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include <unistd.h>

using namespace rt;

namespace {

const QString kFrmsepsoundinUntitled = "Sound Match - Edit/Create Sound Exercise - Untitled";

class SoundMatchEditorTest : public EditorTest<frmSepSoundIn> {
protected:
    QString makeClip(const QString& folder, const QString& name, const QByteArray& content = "RIFF")
    {
        QDir(dir.path()).mkpath(folder);
        const QString p = dir.filePath(folder + "/" + name);
        tk::putFileBytes(p, content);
        return p;
    }
    // A clip for a row through its Edit button and the sound dialog.
    void setClip(int row, const QString& clipPath)
    {
        RORozoModule.MediaFolder = QFileInfo(clipPath).absolutePath();
        tk::click(editor().Command1(row));
        frmSoundInput& d = F<frmSoundInput>();
        // A row with a clip opens the dialog on that clip's folder.
        d.Dir1.setPath(QFileInfo(clipPath).absolutePath());
        const QString name = QFileInfo(clipPath).fileName();
        for (int i = 0; i < d.File1.ListCount(); ++i)
            if (d.File1.List(i) == name)
                tk::selectItem(d.File1, i);
        tk::click(d.Command1);
    }
    // Rows 0.. with clips made in `folder` and their texts.
    void rows(const QStringList& texts, const QString& folder = "clips")
    {
        for (int i = 0; i < texts.size(); ++i) {
            setClip(i, makeClip(folder, QStringLiteral("c%1.wav").arg(i), QByteArray::number(i)));
            tk::typeText(editor().Text1(i), texts[i]);
        }
    }
    void save(Menu& item, const QString& file = QString())
    {
        tk::msgBox().answer(vbOK, frmSepSoundIn::kDelayNotice);
        if (!file.isEmpty())
            tk::fileDialog().answer(file);
        tk::clickMenu(item);
    }
    void openFile(const QString& file)
    {
        tk::fileDialog().answer(file);
        tk::clickMenu(editor().mnuOpenItem);
    }
    QStringList fileLines(const QString& file) { return tk::readTextLines(file); }
};

TEST_F(SoundMatchEditorTest, TabGoesFromEachTextToTheNextSoABlankTypedNeverOpensTheSoundDialog)
{
    frmSepSoundIn& e = shown();
    e.Text1(0).SetFocus();
    for (int i = 0; i < 15; ++i) {
        tk::pressKey(e, vbKeyTab);
        ASSERT_EQ(Seam::window(e)->focusWidget(), Seam::widget(e.Text1(i + 1))) << i;
        // "a dog": the blank goes into the text, not onto a button.
        tk::typeCharacter(e, "a");
        tk::typeCharacter(e, " ");
        tk::typeCharacter(e, "d");
        EXPECT_EQ(e.Text1(i + 1).Text(), "a d") << i;
    }
    EXPECT_FALSE(tk::isLoaded("frmSoundInput"));
    // The instructions come first, the rows' buttons after the last text.
    EXPECT_LT(e.Text2.TabIndex(), e.Text1(0).TabIndex());
    EXPECT_LT(e.Text1(15).TabIndex(), e.Command1(0).TabIndex());
}

// Tab from the instructions goes to the first item in every match editor whose instructions
// stand above the rows, never through a button or the jumbled-words box, where "nos da" would
// press or tick it.
TEST_F(SoundMatchEditorTest, TabFromTheInstructionsGoesToTheFirstItemInEveryMatchEditor)
{
    struct Editor {
        const char* form;
        const char* instructions;
        std::vector<const char*> after;   // what Tab reaches after the instructions, in order
    } editors[] = {
        {"frmSepSoundIn", "Text2", {"Text1(0)", "Text1(1)"}},
        {"frmPicMatchIn", "Text2", {"Text1(0)", "Text1(1)"}},
        {"frmPicSoundIn", "Text1", {"Command2(0)", "Command3(0)"}},
        // Text Match's instructions lie below the rows: the box below them, then the buttons.
        {"frmSoundMatchIn", "Text3", {"Check1", "Command1", "Command3"}},
    };
    for (const Editor& ed : editors) {
        SCOPED_TRACE(ed.form);
        Form& f = Forms::get(ed.form);
        f.Show();
        QWidget* window = Seam::window(f);
        QWidget* instructions = window->findChild<QWidget*>(ed.instructions);
        ASSERT_TRUE(instructions);
        instructions->setFocus();
        for (const char* next : ed.after) {
            tk::pressKey(f, vbKeyTab);
            ASSERT_EQ(window->focusWidget()->objectName(), next);
        }
        if (QString(ed.form) == "frmSepSoundIn") {
            instructions->setFocus();
            tk::pressKey(f, vbKeyTab);
            for (const char* c : {"n", "o", "s", " ", "d", "a"})
                tk::typeCharacter(f, c);
            EXPECT_EQ(static_cast<frmSepSoundIn&>(f).Text1(0).Text(), "nos da");
            EXPECT_EQ(static_cast<frmSepSoundIn&>(f).Check1.Value(), vbUnchecked);
        }
        f.Unload();
    }
}

TEST_F(SoundMatchEditorTest, LoadsWithItsCaptionRowsAndMenus)
{
    frmSepSoundIn& e = shown();
    EXPECT_EQ(e.Caption(), kFrmsepsoundinUntitled);
    EXPECT_EQ(e.Text2.Text(), LoadResString(239));
    EXPECT_EQ(e.ScaleWidth(), 11880);
    EXPECT_EQ(e.ScaleHeight(), 7905);
    for (int i : {0, 15}) {
        EXPECT_EQ(e.Label1(i).Caption(), QString::number(i + 1));
        for (Control* c : std::initializer_list<Control*>{&e.Label1(i), &e.Command1(i), &e.Command2(i), &e.Label2(i),
                                                          &e.Text1(i)})
            EXPECT_EQ(c->Top(), 840 + 360 * i) << c->Name().toStdString();
        EXPECT_EQ(e.Label2(i).Caption(), "None");
        EXPECT_TRUE(e.Command1(i).Tag().isEmpty());
    }
    EXPECT_TRUE(e.MediaPlayer1.AutoStart());
    EXPECT_EQ(e.Check1.Value(), vbUnchecked);

    QStringList bar, file;
    for (Menu* m : e.menus())
        if (m->Visible())
            bar << m->Caption();
    for (Menu* m : e.mnuFile.items())
        file << m->Caption();
    EXPECT_EQ(bar, QStringList({"File", "View Exercises", "HELP", "Accents+", "[Output Language = English]"}));
    EXPECT_EQ(file, QStringList({"Open", "Save", "Save As", "New", "Close and Return to Corvandel front page"}));
}

TEST_F(SoundMatchEditorTest, EditStartsAtTheFirstFreeRowAndRowZeroAlwaysOpensTheDialog)
{
    shown();
    tk::msgBox().answer(vbOK, "You need to start with the first available Edit button.");
    tk::click(editor().Command1(5));
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Cannot add sound clip to this question."));
    EXPECT_FALSE(Forms::get("frmSoundInput").loaded());

    tk::click(editor().Command1(0));
    EXPECT_TRUE(F<frmSoundInput>().Visible());
    EXPECT_EQ(RORozoModule.PickerCaller, "SepSoundIn");
    EXPECT_EQ(RORozoModule.EditRow, 0);
    tk::click(F<frmSoundInput>().Command2);

    rows({"one"});
    EXPECT_EQ(editor().Label2(0).Caption(), "c0.wav");
    EXPECT_EQ(editor().Command1(0).Tag(), "used");
    tk::click(editor().Command1(1));
    EXPECT_EQ(RORozoModule.EditRow, 1);
    EXPECT_TRUE(F<frmSoundInput>().Visible());
}

TEST_F(SoundMatchEditorTest, PlayGivesTheRowsClipToThePlayer)
{
    shown();
    rows({"one"});
    tk::click(editor().Command2(0));
    EXPECT_EQ(editor().MediaPlayer1.FileName(), path("clips/c0.wav"));
    EXPECT_EQ(tk::media().log.back(), "play(" + path("clips/c0.wav") + ")");
    tk::click(editor().Command2(1));   // no clip: nothing plays
    EXPECT_TRUE(editor().MediaPlayer1.FileName().isEmpty());
}

TEST_F(SoundMatchEditorTest, TextsWithoutClipsAreNamedBeforeAnythingIsSavedLaunchedOrClosed)
{
    Forms::get("frmCVCreateStart").Load();
    shown();
    tk::typeText(editor().Text1(0), "text without a clip");
    tk::typeText(editor().Text1(1), "another");
    const QString rule = "A row counts only when it and every row above it have a sound clip.";
    // Yes to saving without them: nothing is left, and the editor says why.
    tk::msgBox().answer(vbYes, "Rows 1 and 2 will not be saved. " + rule);
    tk::msgBox().answer(vbOK, "Nothing can be saved yet. " + rule);
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_TRUE(tk::fileDialog().requests.empty());
    tk::msgBox().answer(vbOK, "You need to input more than one item.\r\r" + rule);
    tk::click(editor().Command3);
    EXPECT_TRUE(editor().Visible());
    tk::msgBox().answer(vbCancel, "Do you want to save changes to untitled ?");
    tk::click(editor().Command4);
    EXPECT_TRUE(editor().Visible());
    EXPECT_EQ(editor().Text1(1).Text(), "another");

    editor().Text1(0).setText(QString());
    editor().Text1(1).setText(QString());
    rows({"one"});
    tk::msgBox().answer(vbOK, "You need to input more than one item.");
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Too few items"));
    EXPECT_TRUE(tk::fileDialog().requests.empty());

    setClip(1, makeClip("clips", "c1.wav"));
    tk::typeText(editor().Text1(2), "orphan");
    tk::msgBox().answer(vbYes, "Row 3 will not be saved. " + rule);
    save(editor().mnuSaveItem, path("gap.QXS"));
    const SoundMatchExercise ex = SoundMatchFile::read(path("gap.QXS"));
    EXPECT_EQ(ex.texts, QStringList({"one", ""}));

    // Nor does the front page show it.
    editor().Text2.setText("Listen.");
    tk::click(editor().Command3);
    frmSoundFront& page = F<frmSoundFront>();
    EXPECT_FALSE(editor().Visible());
    EXPECT_TRUE(page.Visible());
    EXPECT_EQ(RORozoModule.ItemCount, 2);
    EXPECT_EQ(RORozoModule.MatchInstructions.toString(), "Listen.");
    EXPECT_EQ(page.Label4(0).Caption(), " one");
    EXPECT_FALSE(page.Label4(2).Visible());
}

// Records whether the media folder was there when the delay notice showed.
class NoticeWatchFrmsepsoundin : public tk::FakeMessageBox {
public:
    QString folder;
    std::optional<bool> folderAtNotice;
    int show(const QString& prompt, int style, const std::optional<QString>& title) override
    {
        if (prompt == frmSepSoundIn::kDelayNotice) {
            const tk::ScreenFileGuardOff tests;
            folderAtNotice = QDir(folder).exists();
        }
        return FakeMessageBox::show(prompt, style, title);
    }
};

// Records the editor's mouse pointer whenever a clip's length is read.
class PointerWatch : public tk::FakeMedia {
public:
    std::vector<int> pointers;
    class Clip : public tk::FakeClip {
    public:
        Clip(PointerWatch* w, int id) : FakeClip(w, id), watch(w) {}
        double duration() override
        {
            watch->pointers.push_back(F<frmSepSoundIn>().MousePointer());
            return FakeClip::duration();
        }
        PointerWatch* watch;
    };
    std::unique_ptr<rt::MediaClip> createClip() override { return std::make_unique<Clip>(this, ++created); }
};

TEST_F(SoundMatchEditorTest, SaveAsWritesTheFileAndCopiesEveryClipAfterTheDelayNotice)
{
    auto watch = std::make_unique<NoticeWatchFrmsepsoundin>();
    watch->folder = path("birds_sounds");
    NoticeWatchFrmsepsoundin& notice = *watch;
    services().messageBox = std::move(watch);
    auto media = std::make_unique<PointerWatch>();
    PointerWatch& measured = *media;
    services().media = std::move(media);

    shown();
    rows({"robin", "wren"});
    editor().Text2.setText("Which bird?");
    tk::click(editor().Check1);
    measured.pointers.clear();
    save(editor().mnuSaveAsItem, path("birds.QXS"));

    ASSERT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_EQ(tk::msgBox().history[0].title, std::optional<QString>("Corvandel Create"));
    EXPECT_EQ(tk::msgBox().history[0].style, vbOKOnly + vbExclamation);
    EXPECT_EQ(notice.folderAtNotice, std::optional<bool>(false));
    EXPECT_EQ(tk::fileDialog().requests.back().filter, "Sound Match Files (*.QXS)|*.QXS");
    EXPECT_EQ(fileLines(path("birds.QXS")), QStringList({" 2 ", "Which bird?", "c0.wav", "c1.wav", "robin", "wren", "",
                                                         "1", "4", " 0 "}));
    EXPECT_EQ(tk::fileBytes(path("birds_sounds/c0.wav")), "0");
    EXPECT_EQ(tk::fileBytes(path("birds_sounds/c1.wav")), "1");
    EXPECT_EQ(RORozoModule.SoundPaths[1], path("birds_sounds/c1.wav"));
    EXPECT_EQ(RORozoModule.SoundSeconds, 4);
    EXPECT_EQ(editor().Caption(), "Sound Match - Edit/Create Sound Match Exercise - birds.QXS");
    // Each clip is tried as it is copied, then measured under the hourglass, never played.
    EXPECT_EQ(measured.pointers, std::vector<int>({vbDefault, vbDefault, vbHourglass, vbHourglass}));
    EXPECT_TRUE(std::none_of(measured.log.begin(), measured.log.end(),
                             [](const QString& entry) { return entry.startsWith("play("); }));
    EXPECT_EQ(editor().MousePointer(), vbDefault);
    EXPECT_TRUE(editor().MediaPlayer1.AutoStart());
    EXPECT_TRUE(editor().MediaPlayer1.FileName().isEmpty());
}

TEST_F(SoundMatchEditorTest, TheTotalIsARunningSumMadeWholeAfterEachClipAndHeldAt32767)
{
    const struct {
        std::vector<double> lengths;
        QString stored;
    } cases[] = {
        {{2.5, 2.5}, "4"}, {{2.4, 2.4}, "4"}, {{3.5, 1.0}, "5"}, {{20000, 20000}, "32767"}, {{1.5, 0, 0.5}, "2"},
    };
    int round = 0;
    for (const auto& c : cases) {
        tk::reset();
        RORozoModule.DefaultFolder = dir.path();
        shown();
        QStringList texts;
        for (size_t i = 0; i < c.lengths.size(); ++i)
            texts << QString::number(i);
        const QString folder = QStringLiteral("set%1").arg(round++);
        rows(texts, folder);
        for (size_t i = 0; i < c.lengths.size(); ++i)
            tk::media().setDuration(QStringLiteral("c%1.wav").arg(i), c.lengths[i]);
        tk::msgBox().answer(vbOK, frmSepSoundIn::kDelayNotice);
        // A clip that has no length is no clip: it is not copied, is named, and adds nothing.
        if (std::count(c.lengths.begin(), c.lengths.end(), 0.0) > 0)
            tk::msgBox().answer(vbOK, "c1.wav could not be opened as a picture or a sound clip");
        tk::fileDialog().answer(path(folder + ".QXS"));
        tk::clickMenu(editor().mnuSaveAsItem);
        const QStringList lines = fileLines(path(folder + ".QXS"));
        EXPECT_EQ(lines.value(lines.size() - 2), c.stored) << c.lengths[0] << " + " << c.lengths[1];
        EXPECT_EQ(RORozoModule.SoundSeconds, c.stored.toInt());
    }
}

TEST_F(SoundMatchEditorTest, AClipThatCannotBeMeasuredAddsNothingAndIsReported)
{
    shown();
    rows({"a", "b", "c"});
    tk::media().defaultDuration = 3;
    QFile::remove(path("clips/c1.wav"));
    tk::msgBox().answer(vbOK, frmSepSoundIn::kDelayNotice);
    tk::fileDialog().answer(path("t.QXS"));
    tk::msgBox().answer(vbOK, "c1.wav could not be found");
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_EQ(fileLines(path("t.QXS")).value(10), "6");
    EXPECT_EQ(SoundMatchFile::read(path("t.QXS")).soundNames, QStringList({"c0.wav", "c1.wav", "c2.wav"}));
}

// Whether a clip plays is the media library's answer however late it comes: a clip it answers
// on ten times later than it once had to is taken by the chooser and copied by a save with
// nothing said; one it gives no answer on within the safety net is kept and copied too, and
// named as not checked each time.
TEST_F(SoundMatchEditorTest, ASlowClipIsKeptAndCopiedAndOneNotCheckedIsNamed)
{
    tk::SlowMedia slow;
    slow.install();
    slow.answer("late.wav", 2'500, tk::SlowMedia::kStepMs);
    slow.neverAnswer("silent.wav");
    shown();
    setClip(0, makeClip("clips", "late.wav", "LATE"));
    EXPECT_FALSE(tk::isLoaded("frmSoundInput"));
    EXPECT_TRUE(tk::msgBox().history.empty());
    tk::msgBox().answer(vbOK, "silent.wav could not be checked as a sound clip: it took too long to open. It is "
                              "kept; please play it to make sure it works.");
    setClip(1, makeClip("clips", "silent.wav", "SILENT"));
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Input Sound Clip"));
    EXPECT_FALSE(tk::isLoaded("frmSoundInput"));
    EXPECT_EQ(editor().Label2(1).Caption(), "silent.wav");
    tk::typeText(editor().Text1(0), "owl");
    tk::typeText(editor().Text1(1), "wren");

    tk::msgBox().answer(vbOK, frmSepSoundIn::kDelayNotice);
    tk::fileDialog().answer(path("birds.QXS"));
    tk::msgBox().answer(vbOK, "silent.wav could not be checked as a sound clip: it took too long to open. It was "
                              "copied into the exercise's media folder; please play it to make sure it works.");
    tk::clickMenu(editor().mnuSaveAsItem);
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("File Not Checked"));
    const SoundMatchExercise ex = SoundMatchFile::read(path("birds.QXS"));
    EXPECT_EQ(ex.soundNames, QStringList({"late.wav", "silent.wav"}));
    EXPECT_EQ(ex.soundSeconds, 2);   // 2.5 made whole; the clip not checked adds nothing
    EXPECT_EQ(tk::fileBytes(path("birds_sounds/late.wav")), "LATE");
    EXPECT_EQ(tk::fileBytes(path("birds_sounds/silent.wav")), "SILENT");
    EXPECT_EQ(slow.givenUp(), 3);   // the chooser, the length and the copy
}

// ---- A class folder on a share that stops answering -------------------------------------------

// Every file under `folder`, hidden ones too, as paths within it.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The safety net passes in a few rounds of a wait: the wait clock moves on 30 s at each look.
void shortNet()
{
    const auto now = std::make_shared<std::atomic<qint64>>(0);
    rt::setFileWaitClock([now] { return now->fetch_add(30'000); });
}

// A timer of the window that counts how often it fired while the share held an operation.
struct TimerWhileHeld {
    explicit TimerWhileHeld(const tk::FuseShare& share)
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this, &share] { fired += share.heldCount() > 0 ? 1 : 0; });
        timer.start();
    }
    QTimer timer;
    int fired = 0;
};

// A clip on a share that stops answering while a save copies it, the exercise's folder on the
// local disk: the copy waits on the job layer, the window drawing meanwhile and the screen's
// thread never touching the share, until the safety net ends the wait. The exercise is saved; only
// the clip is named as not copied, not the folder saved into; and nothing appears under its name,
// not even once the share answers again and the copy left behind ends.
TEST_F(SoundMatchEditorTest, ACopyFromAStalledShareLeavesTheWindowDrawingAndNothingUnderItsName)
{
    tk::FuseShare share;
    shown();
    tk::putFileBytes(share.folder("owl.wav"), "OWL");
    setClip(0, share.path("owl.wav"));
    setClip(1, makeClip("clips", "wren.wav", "WREN"));
    tk::typeText(editor().Text1(0), "owl");
    tk::typeText(editor().Text1(1), "wren");
    const auto opens = [&share] {
        return std::count(tk::media().log.begin(), tk::media().log.end(), "open(" + share.path("owl.wav") + ")");
    };
    const auto opensBefore = opens();
    // The copies of owl.wav that ended, the one left behind included.
    struct Ends {
        std::mutex mutex;
        std::condition_variable changed;
        int count = 0;
    };
    const auto ends = std::make_shared<Ends>();
    rt::setCopyWatch([ends, source = share.path("owl.wav")](const QString& from, bool ended) {
        if (!ended || from != source)
            return;
        std::lock_guard lock(ends->mutex);
        ++ends->count;
        ends->changed.notify_all();
    });

    shortNet();
    share.hold(tk::share::Read, {"owl.wav"});
    TimerWhileHeld timer(share);
    const int screensCalls = share.callsFrom();
    tk::msgBox().answer(vbOK, frmSepSoundIn::kDelayNotice);
    tk::fileDialog().answer(path("birds.QXS"));
    tk::msgBox().answer(vbOK, "owl.wav was not copied into the exercise's media folder: the folder it lies in gave "
                              "no answer for too long. Please save again once it can be reached.");
    tk::clickMenu(editor().mnuSaveAsItem);
    EXPECT_GT(timer.fired, 0);
    EXPECT_EQ(share.callsFrom(), screensCalls);
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("File Not Copied"));
    EXPECT_EQ(RORozoModule.ExerciseFileName, "birds.QXS");
    EXPECT_EQ(SoundMatchFile::read(path("birds.QXS")).soundNames, QStringList({"owl.wav", "wren.wav"}));
    // Checked once before the copy, and not measured after it: that would only wait again.
    EXPECT_EQ(opens(), opensBefore + 1);

    share.release();
    rt::setFileWaitClock({});
    {
        std::unique_lock lock(ends->mutex);
        EXPECT_TRUE(ends->changed.wait_for(lock, std::chrono::minutes(1), [&] { return ends->count > 0; }));
    }
    rt::setCopyWatch({});
    EXPECT_EQ(QDir(path("birds_sounds")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList({"wren.wav"}));
}

// Save As and Save into a class folder on a share that stops answering, whole or for its writes
// only: the window draws, the screen's thread never touches the share, the message says the
// exercise was not saved and names the share's folder (not the clips, which lie elsewhere), and
// once the share answers again nothing new stands under the exercise's name or in its folder.
TEST_F(SoundMatchEditorTest, ASaveIntoAShareThatStopsAnsweringSaysSoAndLeavesNothingNewThere)
{
    const struct {
        const char* what;
        bool saveAs;
        std::uint32_t held;
    } cases[] = {
        {"Save As, nothing answers", true, tk::share::All},
        {"Save As, writes wait", true, tk::share::Write},
        {"Save, nothing answers", false, tk::share::All},
        {"Save, writes wait", false, tk::share::Write},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tk::reset();
        tk::FuseShare share;
        RORozoModule.DefaultFolder = dir.path();
        shown();
        rows({"robin", "wren"});
        if (!c.saveAs)
            save(editor().mnuSaveAsItem, share.path("birds.QXS"));
        const QStringList before = filesUnder(share.folder());
        const QByteArray bytesBefore = c.saveAs ? QByteArray() : tk::fileBytes(share.folder("birds.QXS"));
        tk::typeText(editor().Text1(1), " and thrush");

        shortNet();
        share.hold(c.held);
        TimerWhileHeld timer(share);
        const int screensCalls = share.callsFrom();
        // A Save As whose folder does not answer ends before the notice of a slow save.
        if (!c.saveAs || c.held != tk::share::All)
            tk::msgBox().answer(vbOK, frmSepSoundIn::kDelayNotice);
        tk::msgBox().answer(vbOK, "birds.QXS could not be saved.\r\rThe folder " + share.path() +
                                      "/ gave no answer for too long. Please try again once it can be reached.");
        if (c.saveAs)
            tk::fileDialog().answer(share.path("birds.QXS"));
        tk::clickMenu(c.saveAs ? editor().mnuSaveAsItem : editor().mnuSaveItem);
        EXPECT_GT(timer.fired, 0);
        EXPECT_EQ(share.callsFrom(), screensCalls);
        EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Cannot save exercise."));
        EXPECT_EQ(RORozoModule.ExerciseFileName, c.saveAs ? "" : "birds.QXS");

        share.release();
        rt::setFileWaitClock({});
        // What was left waiting ends on its own: its temporaries go.
        for (int i = 0; i < 600 && filesUnder(share.folder()) != before; ++i)
            QThread::msleep(50);
        EXPECT_EQ(filesUnder(share.folder()), before);
        if (!c.saveAs) {
            EXPECT_EQ(tk::fileBytes(share.folder("birds.QXS")), bytesBefore);
        }
    }
}

// A save into a share that holds its writes for a while, then answers: what it writes is, byte
// for byte, what a save where nothing stalls writes.
TEST_F(SoundMatchEditorTest, ASaveIntoAShareThatHeldItsWritesWritesTheBytesOfOneWithoutAStall)
{
    tk::FuseShare share;
    shown();
    rows({"robin", "wren"});
    save(editor().mnuSaveAsItem, path("birds.QXS"));
    share.hold(tk::share::Write | tk::share::Create | tk::share::Rename);
    {
        const tk::ReleasedWhenHeld released(share);
        save(editor().mnuSaveAsItem, share.path("birds.QXS"));
        EXPECT_EQ(released.fired(), 1);
    }
    EXPECT_EQ(RORozoModule.ExercisePath, share.path("birds.QXS"));
    EXPECT_EQ(filesUnder(share.folder()), filesUnder(dir.path()).filter(QRegularExpression("^birds")));
    for (const QString& name : {QString("birds.QXS"), QString("birds_sounds/c0.wav"), QString("birds_sounds/c1.wav")})
        EXPECT_EQ(tk::fileBytes(share.folder(name)), tk::fileBytes(path(name))) << name.toStdString();
}

// Opening an exercise on a share that stops answering: the window draws, the screen's thread
// never touches the share, and the message names the folder; the editor keeps what it held.
TEST_F(SoundMatchEditorTest, AnOpenFromAShareThatStopsAnsweringSaysSoAndChangesNothing)
{
    tk::FuseShare share;
    shown();
    rows({"robin", "wren"});
    save(editor().mnuSaveAsItem, share.path("birds.QXS"));

    shortNet();
    share.hold(tk::share::All);
    TimerWhileHeld timer(share);
    const int screensCalls = share.callsFrom();
    tk::msgBox().answer(vbOK, "birds.QXS could not be opened.\r\rThe folder " + share.path() +
                                  "/ gave no answer for too long. Please try again once it can be reached.");
    openFile(share.path("birds.QXS"));
    EXPECT_GT(timer.fired, 0);
    EXPECT_EQ(share.callsFrom(), screensCalls);
    EXPECT_EQ(editor().Text1(0).Text(), "robin");
    EXPECT_EQ(RORozoModule.ExerciseFileName, "birds.QXS");
    share.release();
}

// Six clips on a share that stops answering cost one wait, not six: each is named as not copied,
// and the exercise is saved beside its other clip.
TEST_F(SoundMatchEditorTest, SixClipsOnAShareThatStopsAnsweringAreWaitedForOnce)
{
    tk::FuseShare share;
    shown();
    for (int i = 0; i < 6; ++i) {
        tk::putFileBytes(share.folder(QStringLiteral("s%1.wav").arg(i)), QByteArray::number(i));
        setClip(i, share.path(QStringLiteral("s%1.wav").arg(i)));
        tk::typeText(editor().Text1(i), QStringLiteral("bird %1").arg(i));
    }
    setClip(6, makeClip("clips", "wren.wav", "WREN"));
    tk::typeText(editor().Text1(6), "wren");

    shortNet();
    share.hold(tk::share::All);
    TimerWhileHeld timer(share);
    tk::msgBox().answer(vbOK, frmSepSoundIn::kDelayNotice);
    tk::fileDialog().answer(path("birds.QXS"));
    tk::msgBox().answer(vbOK, "These files were not copied into the exercise's media folder: the folders they lie in "
                              "gave no answer for too long. Please save again once they can be reached:\r\r"
                              "s0.wav\rs1.wav\rs2.wav\rs3.wav\rs4.wav\rs5.wav");
    tk::clickMenu(editor().mnuSaveAsItem);
    EXPECT_GT(timer.fired, 0);
    // One look waited on the share: every later one knew it out of reach.
    EXPECT_EQ(share.heldTotal(), share.heldCount());
    EXPECT_LE(share.heldTotal(), 2);
    share.release();
    rt::setFileWaitClock({});
    EXPECT_EQ(SoundMatchFile::read(path("birds.QXS")).soundNames.size(), 7);
    EXPECT_EQ(filesUnder(path("birds_sounds")), QStringList({"wren.wav"}));
}

// An exercise whose clips folder is a link into a share that stops answering, saved as another
// exercise on the local disk, its clips copied: the save waits once, on the share's folder (not
// the one saved into), names the six linked clips as not copied, and writes the exercise with
// its local clip. So when the safety net passes, and when the teacher cancels the wait.
TEST_F(SoundMatchEditorTest, ClipsLinkedIntoAStalledShareAreNamedNotCopiedAndTheRestIsSaved)
{
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "Cancel" : "the safety net");
        tk::reset();
        tk::FuseShare share;
        shown();
        QDir(share.folder()).mkpath("sounds16");
        const QString out = cancel ? "c6" : "s6";   // the exercise saved
        QDir(dir.path()).mkpath("t6");
        QDir(dir.path()).mkpath("out");
        QFile::remove(path("t6/t6_sounds"));
        ASSERT_TRUE(QFile::link(share.path("sounds16"), path("t6/t6_sounds")));
        for (int i = 0; i < 6; ++i) {
            const QString name = QStringLiteral("s%1.wav").arg(i);
            tk::putFileBytes(share.folder("sounds16/" + name), QByteArray::number(i));
            setClip(i, path("t6/t6_sounds/" + name));
            tk::typeText(editor().Text1(i), QStringLiteral("bird %1").arg(i));
        }
        setClip(6, makeClip("clips", "wren.wav", "WREN"));
        tk::typeText(editor().Text1(6), "wren");

        // The wait clock stands still until the share holds an operation, then runs on half a
        // second a look; once the wait shows its strip, its Cancel is clicked.
        std::optional<tk::UserEndsWaits> user;
        if (cancel)
            user.emplace([&share] { return share.heldCount() > 0; }, tk::UserEndsWaits::By::Cancel, 500);
        else
            shortNet();
        share.hold(tk::share::All);
        TimerWhileHeld timer(share);
        const int screensCalls = share.callsFrom();
        tk::msgBox().answer(vbOK, frmSepSoundIn::kDelayNotice);
        tk::fileDialog().answer(path("out/" + out + ".QXS"));
        tk::msgBox().answer(vbOK, QString("These files were not copied into the exercise's media folder: ") +
                                      (cancel ? "the wait for the folders they lie in was cancelled."
                                              : "the folders they lie in gave no answer for too long.") +
                                      " Please save again once they can be reached:\r\r"
                                      "s0.wav\rs1.wav\rs2.wav\rs3.wav\rs4.wav\rs5.wav");
        tk::clickMenu(editor().mnuSaveAsItem);
        EXPECT_GT(timer.fired, 0);
        EXPECT_EQ(share.callsFrom(), screensCalls);
        EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("File Not Copied"));
        // One look waited on the share: every later one knew it out of reach.
        EXPECT_EQ(share.heldTotal(), share.heldCount());
        EXPECT_LE(share.heldTotal(), 2);
        if (user) {
            EXPECT_EQ(user->ended(), 1);
        }
        share.release();
        user.reset();
        rt::setFileWaitClock({});
        EXPECT_EQ(RORozoModule.ExerciseFileName, out + ".QXS");
        EXPECT_EQ(SoundMatchFile::read(path("out/" + out + ".QXS")).soundNames.size(), 7);
        EXPECT_EQ(filesUnder(path("out/" + out + "_sounds")), QStringList({"wren.wav"}));
    }
}

// A Save As into a share that stops answering, reached through a link: a save folder that is a
// link into the share is blamed by its own name, as the exercise's folder; a local save folder
// whose media folder is a link into the share names the folder on the share where the wait
// stopped, as the wait's strip did, not the local link nor the folder saved into. Alike when the
// safety net ends the wait and when the teacher's Cancel does.
TEST_F(SoundMatchEditorTest, ASaveThroughALinkIntoAStalledShareNamesTheFolderTheWaitStoppedAt)
{
    const struct {
        const char* what;
        const char* linked;   // the link into the share
        const char* saved;    // the exercise saved
        bool cancel;          // the teacher ends the wait (else the safety net does)
    } cases[] = {
        {"the save folder a link", "linked", "linked/birds.QXS", false},
        {"its media folder a link", "local/birds_sounds", "local/birds.QXS", false},
        {"its media folder a link, the wait cancelled", "lesson/birds_sounds", "lesson/birds.QXS", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tk::reset();
        tk::FuseShare share;
        shown();
        rows({"robin", "wren"});
        QDir(share.folder()).mkpath("class");
        const bool mediaLinked = QString(c.linked).endsWith("_sounds");
        if (mediaLinked)
            QDir(dir.path()).mkpath(QFileInfo(c.saved).path());
        ASSERT_TRUE(QFile::link(share.path("class"), path(c.linked)));
        // The exercise's folder as chosen, or the folder on the share the media folder leads to.
        const QString named = mediaLinked ? share.path("class") : path("linked");

        std::optional<tk::UserEndsWaits> teacher;
        if (c.cancel)
            teacher.emplace([&share] { return share.heldCount() > 0; });
        else
            shortNet();
        share.hold(tk::share::All);
        TimerWhileHeld timer(share);
        const int screensCalls = share.callsFrom();
        tk::msgBox().answer(vbOK, frmSepSoundIn::kDelayNotice);
        tk::msgBox().answer(vbOK, "birds.QXS could not be saved.\r\r" +
                                      (c.cancel ? "The wait for the folder " + named + "/ was cancelled."
                                                : "The folder " + named +
                                                      "/ gave no answer for too long. Please try again once it can "
                                                      "be reached."));
        tk::fileDialog().answer(path(c.saved));
        tk::clickMenu(editor().mnuSaveAsItem);
        EXPECT_GT(timer.fired, 0);
        EXPECT_EQ(share.callsFrom(), screensCalls);
        EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Cannot save exercise."));
        EXPECT_EQ(RORozoModule.ExerciseFileName, "");
        if (teacher) {
            EXPECT_EQ(teacher->ended(), 1);
            EXPECT_EQ(teacher->shownText().toStdString(), ("Waiting for the folder " + named).toStdString());
        }
        teacher.reset();
        share.release();
        rt::setFileWaitClock({});
    }
}

TEST_F(SoundMatchEditorTest, SameNamedClipsFromTwoFoldersEndAsTwoFiles)
{
    shown();
    setClip(0, makeClip("x", "a.wav", "XXX"));
    setClip(1, makeClip("y", "a.wav", "YYY"));
    save(editor().mnuSaveAsItem, path("birds.QXS"));
    const SoundMatchExercise ex = SoundMatchFile::read(path("birds.QXS"));
    ASSERT_EQ(ex.soundNames.size(), 2);
    EXPECT_NE(ex.soundNames[0], ex.soundNames[1]);
    EXPECT_EQ(tk::fileBytes(path("birds_sounds/" + ex.soundNames[0])), "XXX");
    EXPECT_EQ(tk::fileBytes(path("birds_sounds/" + ex.soundNames[1])), "YYY");
    EXPECT_EQ(editor().Label2(1).Caption(), ex.soundNames[1]);
}

TEST_F(SoundMatchEditorTest, SaveKeepsTheDialogsFileNameAndSaveAsClearsIt)
{
    shown();
    rows({"a", "b"});
    editor().CommonDialog1.setFileName(path("offered.QXS"));
    save(editor().mnuSaveItem, path("first.QXS"));
    EXPECT_EQ(tk::fileDialog().requests.back().fileName, path("offered.QXS"));

    save(editor().mnuSaveAsItem, path("second.QXS"));
    EXPECT_TRUE(tk::fileDialog().requests.back().fileName.isEmpty());
    EXPECT_EQ(RORozoModule.ExerciseFileName, "second.QXS");

    // A titled Save asks nothing but the notice and keeps the caption.
    save(editor().mnuSaveItem);
    EXPECT_EQ(tk::fileDialog().requests.size(), 2u);
    EXPECT_EQ(editor().Caption(), "Sound Match - Edit/Create Sound Match Exercise - second.QXS");
}

TEST_F(SoundMatchEditorTest, WelshSetsItsDefaultInstructions)
{
    shown();
    editor().Text2.setText("my own words");
    tk::clickMenu(editor().mnuWelshItem);
    EXPECT_EQ(editor().Text2.Text(), LoadResString(539));
    EXPECT_EQ(RORozoModule.MatchInstructions.toString(), LoadResString(539));
    EXPECT_EQ(editor().mnuLang.Caption(), "[Output Language = Welsh]");
}

// ---- Open ---------------------------------------------------------------------------------

class SoundMatchOpenTest : public SoundMatchEditorTest {
protected:
    // A 16-row exercise with its clips in its media folder.
    void writeSixteen(const QString& file, int seconds = 32)
    {
        SoundMatchExercise ex;
        ex.instructions = " Hear, \"then\" match ";
        for (int i = 0; i < 16; ++i) {
            ex.soundNames << QStringLiteral("s%1.wav").arg(i);
            ex.texts << (i == 7 ? QString() : QStringLiteral(" text %1 ").arg(i));
            makeClip(MatchMedia::baseName(file) + "_sounds", ex.soundNames.last(), QByteArray::number(i));
        }
        ex.exerciseImage = "cover.bmp";
        ex.jumbledWordsAvailable = 1;
        ex.soundSeconds = seconds;
        ex.languageOffset = 300;
        SoundMatchFile::write(path(file), ex);
    }

    // birds.QXS on `share`, of `clips` rows, each clip in birds_sounds holding `bytes(i)`.
    static SoundMatchExercise birdsOnShare(tk::FuseShare& share, int clips, const std::function<QByteArray(int)>& bytes)
    {
        QDir(share.folder()).mkpath("birds_sounds");
        SoundMatchExercise ex;
        for (int i = 0; i < clips; ++i) {
            ex.soundNames << QStringLiteral("s%1.wav").arg(i);
            ex.texts << QStringLiteral("bird %1").arg(i);
            tk::putFileBytes(share.folder("birds_sounds/" + ex.soundNames.last()), bytes(i));
        }
        SoundMatchFile::write(share.folder("birds.QXS"), ex);
        return ex;
    }
};

TEST_F(SoundMatchOpenTest, ALongAnswerShowsItsStartInABoxWithoutTheFocus)
{
    const QString answer = "Last Saturday my grandmother walked all the way to the market in town and back "
                           "again with two heavy baskets of apples.";
    SoundMatchExercise ex;
    ex.soundNames = {"s0.wav", "s1.wav"};
    ex.texts = {answer, "short"};
    for (const QString& name : ex.soundNames)
        makeClip("long_sounds", name);
    SoundMatchFile::write(path("long.QXS"), ex);
    shown();
    openFile(path("long.QXS"));
    TextBox& box = editor().Text1(0);
    EXPECT_EQ(box.Text(), answer);
    EXPECT_EQ(box.SelStart(), 0);
}

TEST_F(SoundMatchOpenTest, ASixteenRowFileOpensWholeAndReSavingCopiesNothingAndWritesTheSameLines)
{
    writeSixteen("full.QXS");
    const QByteArray written = tk::fileBytes(path("full.QXS"));
    shown();
    openFile(path("full.QXS"));

    frmSepSoundIn& e = editor();
    EXPECT_TRUE(e.Visible());
    EXPECT_EQ(e.Caption(), "Sound Match - Edit/Create Sound Exercise - full.QXS");
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(e.Label2(i).Caption(), QStringLiteral("s%1.wav").arg(i));
        EXPECT_EQ(e.Text1(i).Text(), i == 7 ? QString() : QStringLiteral(" text %1 ").arg(i));
        EXPECT_EQ(e.Command1(i).Tag(), "used");
    }
    EXPECT_EQ(e.Text2.Text(), " Hear, \"then\" match ");
    EXPECT_EQ(e.Check1.Value(), vbChecked);
    EXPECT_EQ(e.mnuLang.Caption(), "[Output Language = Welsh]");
    EXPECT_EQ(RORozoModule.SoundPaths[15], path("full_sounds/s15.wav"));
    EXPECT_EQ(RORozoModule.SoundSeconds, 32);

    // A second name for a clip's file: a copy over it would leave the name on the old file.
    ASSERT_EQ(::link(QFile::encodeName(path("full_sounds/s3.wav")).constData(),
                     QFile::encodeName(path("s3-link")).constData()),
              0);
    save(e.mnuSaveItem);   // sixteen clips of two seconds
    EXPECT_EQ(tk::fileBytes(path("full.QXS")), written);
    EXPECT_EQ(QDir(path("full_sounds")).entryList(QDir::Files).size(), 16);
    EXPECT_TRUE(sameFile(path("full_sounds/s3.wav"), path("s3-link")));
}

// An Open of sixteen clips on a share looks at them side by side: the looks at all sixteen wait
// on the share at once, so that a slow share costs the round trips of one clip, not of sixteen.
TEST_F(SoundMatchOpenTest, AnOpenLooksAtItsSixteenClipsSideBySide)
{
    tk::FuseShare share;
    const SoundMatchExercise ex = birdsOnShare(share, 16, [](int i) { return QByteArray::number(i); });
    shown();
    share.hold(tk::share::Stat, ex.soundNames);
    tk::ReleasedWhenHeld released(share, 16);
    openFile(share.path("birds.QXS"));
    EXPECT_EQ(released.fired(), 1);
    EXPECT_TRUE(tk::msgBox().history.empty());
    EXPECT_EQ(RORozoModule.itemCount(), 16);
    EXPECT_EQ(editor().Label2(15).Caption(), "s15.wav");
}

// An Open from a share reads the exercise while it sweeps the exercise's folders of what killed
// saves left (the reads of both wait on the share at once), checks the clips with the media
// module, and waits for no file's close: the closes still wait on the share once the exercise
// is open, every clip checked.
TEST_F(SoundMatchOpenTest, AnOpenReadsItsFileWhileItSweepsItsFoldersAndWaitsForNoClose)
{
    tk::FuseShare share;
    birdsOnShare(share, 3, [](int) { return QByteArray("RIFF"); });
    tk::SlowMedia slow;
    slow.install();
    shown();

    share.hold(tk::share::Readdir, {"birds_sounds"});
    share.hold(tk::share::Read, {"birds.QXS"});
    {
        tk::ReleasedWhenHeld released(share, 2);
        openFile(share.path("birds.QXS"));
        EXPECT_EQ(released.fired(), 1);
    }
    EXPECT_TRUE(tk::msgBox().history.empty());
    EXPECT_EQ(RORozoModule.itemCount(), 3);

    share.hold(tk::share::Flush);
    openFile(share.path("birds.QXS"));
    EXPECT_TRUE(tk::msgBox().history.empty());
    EXPECT_EQ(slow.probes(), 6);
    EXPECT_EQ(editor().Label2(2).Caption(), "s2.wav");
    EXPECT_GE(share.heldCount(), 1);
    share.release();
}

// A media library slow to make out a clip is no share that gave no answer: an Open whose library
// answers late on one clip and never on another names neither, blames no folder, and opens whole.
TEST_F(SoundMatchOpenTest, AnOpenWhoseLibraryIsSlowNamesNoFolder)
{
    tk::SlowMedia slow;
    slow.install();
    slow.answer("late.wav", 2'500, tk::SlowMedia::kStepMs);
    slow.neverAnswer("silent.wav");
    SoundMatchExercise ex;
    ex.soundNames = {"late.wav", "silent.wav", "plain.wav"};
    ex.texts = {"owl", "wren", "robin"};
    for (const QString& name : ex.soundNames)
        makeClip("slow_sounds", name);
    SoundMatchFile::write(path("slow.QXS"), ex);
    shown();
    openFile(path("slow.QXS"));
    EXPECT_TRUE(tk::msgBox().history.empty());
    EXPECT_EQ(RORozoModule.itemCount(), 3);
    EXPECT_EQ(editor().Text1(2).Text(), "robin");
}

// An Open whose clips lie on a share (the media folder a link into it) that holds its answers,
// its wait ended with Escape: the clips not checked are named with that share and why; a Save As
// that follows, while the share still holds, keeps the total the file held rather than writing
// what it could not measure.
TEST_F(SoundMatchOpenTest, EscapeAtAnOpenNamesTheClipsNotCheckedAndASaveKeepsTheFilesTotal)
{
    tk::FuseShare share;
    QDir(share.folder()).mkpath("sounds");
    SoundMatchExercise ex;
    for (int i = 0; i < 16; ++i) {
        ex.soundNames << QStringLiteral("s%1.wav").arg(i);
        ex.texts << QStringLiteral("text %1").arg(i);
        tk::putFileBytes(share.folder("sounds/" + ex.soundNames.last()), QByteArray::number(i));
    }
    ex.soundSeconds = 30;
    SoundMatchFile::write(path("held.QXS"), ex);
    ASSERT_TRUE(QFile::link(share.path("sounds"), path("held_sounds")));
    QDir(dir.path()).mkpath("out");
    shown();

    // Each wait is ended with Escape once its strip shows.
    share.hold(tk::share::All);
    qint64 now = 0;
    int escaped = 0;
    setFileWaitClock([&] {
        if (share.heldCount() == 0)
            return now;
        now += 500;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->findChild<QWidget*>(QStringLiteral("fileWait"))) {
                ++escaped;
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(window, &press);
                break;
            }
        return now;
    });
    const QString waitEnded = "The wait for the folder " + share.path() + "/sounds/ was cancelled.";
    tk::msgBox().answer(vbOK, "These sound files attached to this exercise could not be checked:\r\r" +
                                  ex.soundNames.join('\r') + "\r\r" + waitEnded);
    openFile(path("held.QXS"));
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Sound Not Checked"));
    EXPECT_EQ(RORozoModule.SoundSeconds, 30);
    const int escapedAtOpen = escaped;
    EXPECT_GE(escapedAtOpen, 1);

    tk::msgBox().answer(vbOK, frmSepSoundIn::kDelayNotice);
    tk::msgBox().answer(vbOK, "These files were not copied into the exercise's media folder: the wait for the folders "
                              "they lie in was cancelled. Please save again once they can be reached:\r\r" +
                                  ex.soundNames.join('\r'));
    tk::fileDialog().answer(path("out/copy.QXS"));
    tk::clickMenu(editor().mnuSaveAsItem);
    setFileWaitClock({});
    share.release();
    EXPECT_GT(escaped, escapedAtOpen);
    EXPECT_EQ(SoundMatchFile::read(path("out/copy.QXS")).soundSeconds, 30);
    EXPECT_EQ(RORozoModule.SoundSeconds, 30);
}

// Random bytes, a header with no sound, a text and a missing file: Open names them in one
// message, and the rows keep them for the teacher to replace.
TEST_F(SoundMatchOpenTest, OpenNamesTheClipsThatCannotBePlayedInOneMessage)
{
    SoundMatchExercise ex;
    ex.soundNames = {"bell.wav", "cat.wav", "dog.wav", "apple.mp3", "gone.wav"};
    ex.texts = {"bell", "cat", "dog", "apple", "gone"};
    tk::writeUnplayableClips(path("farm_sounds"));
    makeClip("farm_sounds", "bell.wav");
    SoundMatchFile::write(path("farm.QXS"), ex);
    shown();
    tk::msgBox().answer(vbOK, "These sound files attached to this exercise cannot be played:\r\r"
                              "cat.wav\rdog.wav\rapple.mp3\rgone.wav");
    openFile(path("farm.QXS"));
    EXPECT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_EQ(editor().Caption(), "Sound Match - Edit/Create Sound Exercise - farm.QXS");
    EXPECT_EQ(editor().Label2(2).Caption(), "dog.wav");
}

TEST_F(SoundMatchOpenTest, NoLanguageLineOpensAsEnglishAndFrenchToo)
{
    shown();
    for (const QByteArray& language : {QByteArray(), QByteArray(" 600 \r\n")}) {
        tk::putFileBytes(path("x.QXS"), " 2 \r\ni\r\na.wav\r\nb.wav\r\nA\r\nB\r\n\r\n0\r\n5\r\n" + language);
        makeClip("x_sounds", "a.wav");
        makeClip("x_sounds", "b.wav");
        RORozoModule.LanguageOffset = 300;
        if (!language.isEmpty())
            tk::msgBox().answer(vbNo, "Do you want to save changes to x.QXS ?");
        openFile(path("x.QXS"));
        EXPECT_EQ(RORozoModule.LanguageOffset, 0);
        EXPECT_EQ(editor().mnuLang.Caption(), "[Output Language = English]");
        EXPECT_EQ(editor().Label2(1).Caption(), "b.wav");
    }
}

TEST_F(SoundMatchOpenTest, AnLfOnlyOrDamagedFileIsRefusedAndTheExerciseShownStays)
{
    writeSixteen("full.QXS");
    QByteArray lf = tk::fileBytes(path("full.QXS"));
    lf.replace("\r\n", "\n");
    tk::putFileBytes(path("lf.QXS"), lf);
    tk::putFileBytes(path("big.QXS"), " 17 \r\ni\r\n");
    shown();
    rows({"one", "two"});
    save(editor().mnuSaveAsItem, path("mine.QXS"));
    frmSepSoundIn* before = &editor();

    tk::msgBox().answer(vbOK, ExerciseFile::kAlteredMessage);
    openFile(path("lf.QXS"));
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Cannot open exercise."));

    tk::msgBox().answer(vbOK, "big.QXS could not be opened.");
    openFile(path("big.QXS"));

    EXPECT_EQ(&editor(), before);
    EXPECT_EQ(editor().Text1(1).Text(), "two");
    EXPECT_EQ(editor().Label2(1).Caption(), "c1.wav");
    EXPECT_EQ(RORozoModule.ExerciseFileName, "mine.QXS");
    EXPECT_EQ(RORozoModule.SoundPaths[1], path("mine_sounds/c1.wav"));
    EXPECT_TRUE(RORozoModule.SoundPaths[2].isEmpty());
}

TEST_F(SoundMatchOpenTest, SettingChangingOrRemovingAClipMakesTheTotalBeMeasuredAgain)
{
    writeSixteen("full.QXS", 37);
    shown();
    openFile(path("full.QXS"));
    ASSERT_EQ(RORozoModule.SoundSeconds, 37);
    setClip(2, makeClip("other", "new.wav"));
    EXPECT_EQ(RORozoModule.SoundSeconds, 0);
    EXPECT_EQ(editor().Label2(2).Caption(), "new.wav");

    RORozoModule.SoundSeconds = 37;
    tk::click(editor().Command1(4));
    tk::msgBox().answer(vbYes, "Do you want to continue?");
    tk::click(F<frmSoundInput>().Command3);
    EXPECT_EQ(RORozoModule.SoundSeconds, 0);
    EXPECT_EQ(editor().Label2(4).Caption(), "s5.wav");
    EXPECT_EQ(editor().Text1(4).Text(), " text 5 ");
    EXPECT_EQ(editor().Label2(15).Caption(), "None");
}

// ---- New and Close and Return ---------------------------------------------------------------

TEST_F(SoundMatchEditorTest, NewSavesATitledExerciseInPlaceThenClearsTheRowsAndTheTotal)
{
    shown();
    rows({"a", "b"});
    save(editor().mnuSaveAsItem, path("t.QXS"));
    setClip(2, makeClip("clips", "c2.wav"));
    tk::msgBox().answer(vbYes, "Do you want to save changes to t.QXS ?");
    tk::msgBox().answer(vbOK, frmSepSoundIn::kDelayNotice);
    tk::clickMenu(editor().mnuNewItem);
    EXPECT_EQ(SoundMatchFile::read(path("t.QXS")).itemCount(), 3);

    auto& m = RORozoModule;
    EXPECT_EQ(editor().Caption(), kFrmsepsoundinUntitled);
    EXPECT_EQ(editor().Label2(0).Caption(), "None");
    EXPECT_TRUE(editor().Text1(0).Text().isEmpty());
    EXPECT_TRUE(m.SoundPaths[0].isEmpty());
    EXPECT_TRUE(m.SoundNames[2].isEmpty());
    EXPECT_EQ(m.SoundSeconds, 0);
    EXPECT_EQ(m.ItemCount, 0);
    EXPECT_EQ(m.ExercisePath.toString(), path("t.QXS"));
}

TEST_F(SoundMatchEditorTest, CloseAndReturnClearsTheExerciseAndShowsTheStartPage)
{
    Forms::get("frmCVCreateStart").Load();
    shown();
    rows({"only"});
    // One row cannot be saved: Yes says so and the editor stays; No closes.
    tk::msgBox().answer(vbYes, "Do you want to save changes to untitled ?");
    tk::msgBox().answer(vbOK, "You need to input more than one item.");
    tk::click(editor().Command4);
    EXPECT_TRUE(editor().Visible());
    tk::msgBox().answer(vbNo, "Do you want to save changes to untitled ?");
    tk::click(editor().Command4);
    auto& m = RORozoModule;
    EXPECT_FALSE(editor().loaded());
    EXPECT_TRUE(Forms::get("frmCVCreateStart").Visible());
    EXPECT_TRUE(m.SoundPaths[0].isEmpty());
    EXPECT_TRUE(m.SoundNames[0].isEmpty());
    EXPECT_EQ(m.SoundSeconds, 0);
    EXPECT_EQ(m.ItemCount, 0);
}

} // namespace

TEST_F(SoundMatchEditorTest, TwoClipsOfOnePlainNameAreBothKeptUnderNamesOfTheirOwn)
{
    const QString cat = QString::fromUtf8("猫.ogg"), dog = QString::fromUtf8("犬.ogg");
    shown();
    setClip(0, makeClip("x", cat, "CAT"));
    setClip(1, makeClip("x", dog, "DOG"));
    tk::typeText(editor().Text1(0), "cat");
    tk::typeText(editor().Text1(1), "dog");
    // The total is measured on the copies.
    tk::media().setDuration("_.ogg", 4);
    tk::media().setDuration("_2.ogg", 7);
    // The message names the names really written.
    tk::msgBox().answer(vbYes, cat + "  as  _.ogg\r" + dog + "  as  _2.ogg");
    save(editor().mnuSaveAsItem, path("pets.QXS"));

    EXPECT_EQ(SoundMatchFile::read(path("pets.QXS")).soundNames, QStringList({"_.ogg", "_2.ogg"}));
    EXPECT_EQ(tk::fileBytes(path("pets_sounds/_.ogg")), "CAT");
    EXPECT_EQ(tk::fileBytes(path("pets_sounds/_2.ogg")), "DOG");
    EXPECT_EQ(RORozoModule.SoundSeconds, 11);
    EXPECT_EQ(editor().Label2(1).Caption(), "_2.ogg");
}

TEST_F(SoundMatchEditorTest, ASaveAfterAnEarlierOneKeepsItsNamesAndNoOtherClipTakesThem)
{
    const QString cat = QString::fromUtf8("猫.ogg"), dog = QString::fromUtf8("犬.ogg");
    const QString fish = QString::fromUtf8("鱼.ogg"), bird = QString::fromUtf8("鸟.ogg");
    shown();
    setClip(0, makeClip("x", cat, "CAT"));
    setClip(1, makeClip("x", dog, "DOG"));
    tk::typeText(editor().Text1(0), "cat");
    tk::typeText(editor().Text1(1), "dog");
    tk::msgBox().answer(vbYes, cat + "  as  _.ogg\r" + dog + "  as  _2.ogg");
    save(editor().mnuSaveAsItem, path("pets.QXS"));

    // Row 1 holds the first save's _2.ogg and keeps it; a different clip on row 0 does not take
    // the _.ogg lying there, nor does a clip whose file is gone by the save (row 2) keep a name
    // a file there holds.
    setClip(0, makeClip("y", fish, "FISH"));
    setClip(2, makeClip("y", bird, "BIRD"));
    tk::typeText(editor().Text1(2), "bird");
    QFile::remove(path("y/" + bird));
    tk::msgBox().answer(vbYes, fish + "  as  _3.ogg\r" + bird + "  as  _4.ogg");
    tk::msgBox().answer(vbOK, frmSepSoundIn::kDelayNotice);
    tk::msgBox().answer(vbOK, "_4.ogg could not be found");
    tk::clickMenu(editor().mnuSaveItem);

    EXPECT_EQ(SoundMatchFile::read(path("pets.QXS")).soundNames, QStringList({"_3.ogg", "_2.ogg", "_4.ogg"}));
    EXPECT_EQ(files("pets_sounds"), QStringList({"_.ogg", "_2.ogg", "_3.ogg"}));
    EXPECT_EQ(tk::fileBytes(path("pets_sounds/_.ogg")), "CAT");
    EXPECT_EQ(tk::fileBytes(path("pets_sounds/_2.ogg")), "DOG");
    EXPECT_EQ(tk::fileBytes(path("pets_sounds/_3.ogg")), "FISH");
}
