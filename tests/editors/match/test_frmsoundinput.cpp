// The sound clip dialog and its callers.
#include "editors/FileCommands.h"
#include "editors/match/frmPSSoundIn.h"
#include "formats/ExerciseFile.h"
#include "editors/match/frmSoundInput.h"
#include "editors/match/frmSoundMatchIn.h"
#include "editors/text/frmMChSoundIn.h"
#include "runtime/Errors.h"
#include "shell/RORozoModule.h"
#include "testkit/SlowMedia.h"
#include "testkit/TestKit.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace rt;

namespace {

// Stands in for the Sound Match editor's rows (built or not).
class frmSepSoundInStandIn : public tk::StandInForm {
public:
    // Builds sixteen rows, each with a label captioned "None", a button and a text box, on a 6000
    // by 6000 client area. The delete test expects an emptied row to go back to this "None"
    // caption and to an empty tag.
    explicit frmSepSoundInStandIn(const char* name) : StandInForm(name)
    {
        setClientSize(6000, 6000);
        for (int i = 0; i < 16; ++i) {
            Label2.add(i).setCaption("None");
            Command1.add(i);
            Text1.add(i);
        }
    }
    // Each control array is registered on the form under this exact name, which is how rowControl
    // finds a row by name and index.
    ControlArray<Label> Label2{this, "Label2"};
    ControlArray<CommandButton> Command1{this, "Command1"};
    ControlArray<TextBox> Text1{this, "Text1"};
};

// Looks up the control of type T at this name and index on the form registered as "frmSepSoundIn".
// If there is no such control, it throws RuntimeError(340) instead of returning a null reference,
// so a test that asks for a missing row fails loudly.
template <class T>
T& rowControl(const QString& name, int index)
{
    if (T* c = Forms::get("frmSepSoundIn").find<T>(name, index))
        return *c;
    throw RuntimeError(340);
}

// Each test gets its own temporary directory, which is removed with the fixture. Clip files
// written by clip() and the module's DefaultFolder share this one root.
class SoundInputTest : public tk::ScreenTest {
protected:
    QTemporaryDir dir;
    std::unique_ptr<tk::StandIn> soundMatchEditor;

    void SetUp() override
    {
        tk::ScreenTest::SetUp();
        // Set after the base SetUp, so every test starts with the default folder inside its own
        // temporary directory.
        RORozoModule.DefaultFolder = dir.path();
    }
    QString clip(const QString& folder, const QString& name)
    {
        // Writes a clip at dir/folder/name through tk::writeClip and returns its path. Tests
        // compare stored paths against this value, for example clip("rows", "c5.wav") against
        // SoundPaths[4] in the delete test.
        return tk::writeClip(dir.filePath(folder + "/" + name));
    }
    frmSoundInput& dialog() { return F<frmSoundInput>(); }
    // Looks for an exact match of the name in File1 and selects that index through tk::selectItem,
    // the same way a user would. A missing name records a failure but does not stop the test, so
    // the later checks still report.
    void pick(const QString& name)
    {
        frmSoundInput& d = dialog();
        for (int i = 0; i < d.File1.ListCount(); ++i)
            if (d.File1.List(i) == name) {
                tk::selectItem(d.File1, i);
                return;
            }
        ADD_FAILURE() << "no file " << name.toStdString();
    }
    // Sound Match rows 0..count-1 with clips c0.wav ... and texts t0 ...
    void soundMatchRows(int count)
    {
        soundMatchEditor = tk::StandIn::of<frmSepSoundInStandIn>("frmSepSoundIn");
        Forms::get("frmSepSoundIn").Show();
        for (int i = 0; i < count; ++i) {
            RORozoModule.SoundNames[i] = QStringLiteral("c%1.wav").arg(i);
            RORozoModule.SoundPaths[i] = clip("rows", RORozoModule.SoundNames[i]);
            rowControl<Label>("Label2", i).setCaption(RORozoModule.SoundNames[i]);
            rowControl<CommandButton>("Command1", i).setTag("used");
            rowControl<TextBox>("Text1", i).setText(QStringLiteral("t%1").arg(i));
        }
    }
};

TEST_F(SoundInputTest, OpensOnTheLastFolderAndOkGivesTheClipToTheTextMatchEditor)
{
    clip("clips", "bell.wav");
    clip("clips", "song.MP3");
    clip("clips", "notes.txt");
    // Every kind of sound file the media module plays is offered, an Ogg recording too.
    for (const char* name : {"voice.ogg", "take.oga", "talk.opus", "tune.flac", "phone.m4a", "radio.aac", "old.wma"})
        clip("clips", QString::fromLatin1(name));
    // The editor is shown first, and MediaFolder is set before the menu click, because the dialog
    // reads that folder when it opens.
    F<frmSoundMatchIn>().Show();
    RORozoModule.MediaFolder = dir.filePath("clips");
    tk::clickMenu(F<frmSoundMatchIn>().mnuAddSoundItem);

    frmSoundInput& d = dialog();
    EXPECT_TRUE(d.Visible());
    EXPECT_EQ(RORozoModule.PickerCaller, "SoundMatchIn");
    EXPECT_EQ(d.Dir1.Path(), dir.filePath("clips"));
    // Nine files are listed: bell.wav, song.MP3 (an upper-case extension still counts) and the
    // seven names from the loop. notes.txt is left out.
    EXPECT_EQ(d.File1.ListCount(), 9);
    EXPECT_TRUE(d.Label2.Caption().isEmpty());
    EXPECT_TRUE(d.chosenPath().isEmpty());

    pick("bell.wav");
    EXPECT_EQ(d.Label2.Caption(), "bell.wav");
    EXPECT_EQ(d.MediaPlayer1.FileName(), dir.filePath("clips/bell.wav"));
    // The last media log entry starts with "open(", which shows that selecting a file loads the
    // clip without playing it.
    EXPECT_TRUE(tk::media().log.back().startsWith("open("));   // loaded, not played
    tk::click(d.Command1);

    // After OK, the dialog is unloaded and the clip reaches four places: the Text Match fields,
    // the editor's label, the editor's player and the remembered MediaFolder and MediaFileName.
    auto& m = RORozoModule;
    EXPECT_FALSE(dialog().loaded());
    EXPECT_EQ(m.TextMatchSoundName, "bell.wav");
    EXPECT_EQ(m.TextMatchSoundPath, dir.filePath("clips/bell.wav"));
    EXPECT_EQ(F<frmSoundMatchIn>().Label22.Caption(), "bell.wav");
    EXPECT_EQ(F<frmSoundMatchIn>().MediaPlayer1.FileName(), dir.filePath("clips/bell.wav"));
    EXPECT_EQ(m.MediaFolder, dir.filePath("clips"));
    EXPECT_EQ(m.MediaFileName, "bell.wav");
    EXPECT_FALSE(m.MediaDrive.isEmpty());

    // Opened again on the clip: its folder, its name, nothing selected; OK keeps it.
    m.MediaFolder = dir.path();
    // MediaFolder now points at the root, yet the dialog opens in "clips". The folder of the
    // stored clip wins over the remembered media folder.
    tk::clickMenu(F<frmSoundMatchIn>().mnuAddSoundItem);
    EXPECT_EQ(dialog().Dir1.Path(), dir.filePath("clips"));
    EXPECT_EQ(dialog().Label2.Caption(), "bell.wav");
    EXPECT_EQ(dialog().File1.ListIndex(), -1);
    // OK with no new selection keeps the stored clip but leaves MediaFileName empty, because
    // nothing was picked this time.
    tk::click(dialog().Command1);
    EXPECT_EQ(m.TextMatchSoundName, "bell.wav");
    EXPECT_EQ(m.TextMatchSoundPath, dir.filePath("clips/bell.wav"));
    EXPECT_TRUE(m.MediaFileName.isEmpty());

    // An Ogg clip is chosen as any other.
    tk::clickMenu(F<frmSoundMatchIn>().mnuAddSoundItem);
    pick("voice.ogg");
    tk::click(dialog().Command1);
    EXPECT_EQ(m.TextMatchSoundName, "voice.ogg");
    EXPECT_EQ(m.TextMatchSoundPath, dir.filePath("clips/voice.ogg"));
}

TEST_F(SoundInputTest, TheNameAlwaysComesFromTheChosenPathAndDeleteClipRemovesTheTextMatchClip)
{
    clip("clips", "bell.wav");
    clip("other", "x.wav");
    F<frmSoundMatchIn>().Show();
    RORozoModule.MediaFolder = dir.filePath("clips");
    tk::clickMenu(F<frmSoundMatchIn>().mnuAddSoundItem);
    pick("bell.wav");
    // Moving to another folder clears File1's selection there. OK below still stores bell.wav from
    // "clips", so the chosen path comes from the pick, not from File1 at OK time.
    dialog().Dir1.setPath(dir.filePath("other"));   // browsing on: no file selected there
    EXPECT_TRUE(dialog().File1.FileName().isEmpty());
    tk::click(dialog().Command1);
    EXPECT_EQ(RORozoModule.TextMatchSoundName, "bell.wav");
    EXPECT_EQ(RORozoModule.TextMatchSoundPath, dir.filePath("clips/bell.wav"));

    tk::clickMenu(F<frmSoundMatchIn>().mnuAddSoundItem);
    // Command3 is the delete-clip button. For the Text Match caller it closes the dialog, empties
    // both fields and puts the editor's label and player back to their empty state.
    tk::click(dialog().Command3);
    EXPECT_FALSE(dialog().loaded());
    EXPECT_TRUE(RORozoModule.TextMatchSoundName.isEmpty());
    EXPECT_TRUE(RORozoModule.TextMatchSoundPath.isEmpty());
    EXPECT_EQ(F<frmSoundMatchIn>().Label22.Caption(), "None");
    EXPECT_TRUE(F<frmSoundMatchIn>().MediaPlayer1.FileName().isEmpty());
}

TEST_F(SoundInputTest, DeleteClipOnASoundMatchRowMovesTheRowsBelowUpWithTheirTexts)
{
    soundMatchRows(6);
    // Row 7 holds text but no clip. At the end it is expected to be empty, so the shift also
    // clears text below the last clip.
    rowControl<TextBox>("Text1", 7).setText("typed below the clips");
    // EditRow picks the row the dialog is opened for. Its clip name then shows in Label2.
    RORozoModule.EditRow = 3;
    frmSoundInput::OpenFor("SepSoundIn");
    EXPECT_EQ(dialog().Label2.Caption(), "c3.wav");

    // Answering No keeps the dialog open with an empty label. The OK that follows has nothing
    // chosen, so it leaves row 3 as it was.
    tk::msgBox().answer(vbNo, "Do you want to continue?");
    tk::click(dialog().Command3);
    EXPECT_TRUE(dialog().Visible());
    EXPECT_TRUE(dialog().Label2.Caption().isEmpty());
    tk::click(dialog().Command1);   // nothing chosen: the row stays
    EXPECT_EQ(RORozoModule.SoundNames[3], "c3.wav");

    frmSoundInput::OpenFor("SepSoundIn");
    // Answering Yes removes row 3 and moves the rows below it up one. c0,c1,c2,c3,c4,c5 become
    // c0,c1,c2,c4,c5 and an empty row, and each text, label, tag and path moves with its clip.
    tk::msgBox().answer(vbYes, "If you remove the clip from the exercise");
    tk::click(dialog().Command3);
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Remove Sound Clip From Exercise?"));
    EXPECT_FALSE(dialog().loaded());
    auto& m = RORozoModule;
    const QString expected[6] = {"c0.wav", "c1.wav", "c2.wav", "c4.wav", "c5.wav", ""};
    const QString texts[6] = {"t0", "t1", "t2", "t4", "t5", ""};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(m.SoundNames[i], expected[i]) << i;
        EXPECT_EQ(rowControl<TextBox>("Text1", i).Text(), texts[i]) << i;
        EXPECT_EQ(rowControl<Label>("Label2", i).Caption(), expected[i].isEmpty() ? "None" : expected[i]) << i;
        // The last filled row is now 4, so tags stay "used" only for i < 5. Row 5 gets back an
        // empty tag and the "None" caption.
        EXPECT_EQ(rowControl<CommandButton>("Command1", i).Tag(), i < 5 ? "used" : "") << i;
    }
    EXPECT_EQ(m.SoundPaths[4], dir.filePath("rows/c5.wav"));
    EXPECT_TRUE(m.SoundPaths[5].isEmpty());
    EXPECT_TRUE(rowControl<TextBox>("Text1", 7).Text().isEmpty());
}

TEST_F(SoundInputTest, OpenedForAnotherRowWhileOpenItPreparesForThatRow)
{
    soundMatchRows(2);
    clip("clips", "new.wav");
    RORozoModule.MediaFolder = dir.filePath("clips");
    RORozoModule.EditRow = 0;
    frmSoundInput::OpenFor("SepSoundIn");
    EXPECT_EQ(dialog().Label2.Caption(), "c0.wav");

    RORozoModule.EditRow = 2;   // the next free row, clicked while the dialog is open
    // Opening again for row 2 while the dialog is still open resets the label and chosen path to
    // that row, which is empty. The OK below then writes into row 2 only and leaves row 0
    // untouched.
    frmSoundInput::OpenFor("SepSoundIn");
    EXPECT_TRUE(dialog().Label2.Caption().isEmpty());
    EXPECT_TRUE(dialog().chosenPath().isEmpty());
    pick("new.wav");
    tk::click(dialog().Command1);

    auto& m = RORozoModule;
    EXPECT_EQ(m.SoundNames[0], "c0.wav");
    EXPECT_EQ(m.SoundNames[2], "new.wav");
    EXPECT_EQ(m.SoundPaths[2], dir.filePath("clips/new.wav"));
    EXPECT_EQ(rowControl<Label>("Label2", 2).Caption(), "new.wav");
    EXPECT_EQ(rowControl<CommandButton>("Command1", 2).Tag(), "used");
}

TEST_F(SoundInputTest, OkAndDeleteClipReachOnlyTheExerciseAndEditorTheDialogWasOpenedFor)
{
    clip("clips", "old.wav");
    clip("clips", "pick.wav");
    const QString next = clip("next_sounds", "next.wav");
    auto& m = RORozoModule;
    // Runs the same sequence twice, ending once with OK (Command1) and once with delete clip
    // (Command3).
    for (bool deleteClip : {false, true}) {
        F<frmSoundMatchIn>().Show();
        m.TextMatchSoundName = "old.wav";
        m.TextMatchSoundPath = dir.filePath("clips/old.wav");
        m.MediaFolder = dir.filePath("clips");
        tk::clickMenu(F<frmSoundMatchIn>().mnuAddSoundItem);
        pick("pick.wav");
        // Another exercise begins while the dialog stays open (a caller that does not
        // close it), and it has a clip of its own.
        FileCommands::leaveExercise({});
        m.TextMatchSoundName = "next.wav";
        m.TextMatchSoundPath = next;
        tk::click(deleteClip ? dialog().Command3 : dialog().Command1);
        EXPECT_FALSE(dialog().loaded());
        EXPECT_EQ(m.TextMatchSoundName, "next.wav");
        EXPECT_EQ(m.TextMatchSoundPath, next);
    }

    // Another caller tag set while the dialog is open does not redirect its OK.
    m.TextMatchSoundName.clear();
    m.TextMatchSoundPath.clear();
    tk::clickMenu(F<frmSoundMatchIn>().mnuAddSoundItem);
    pick("pick.wav");
    // The caller tag changes after the dialog opened. OK still fills the Text Match name and
    // leaves the Mix & Gap name empty, so the target is fixed when the dialog opens.
    m.PickerCaller = "LongTextIn";
    tk::click(dialog().Command1);
    EXPECT_EQ(m.TextMatchSoundName, "pick.wav");
    EXPECT_TRUE(m.MixGapSoundName.isEmpty());
}

TEST_F(SoundInputTest, TheDriveBoxShowsTheListedDriveThatHoldsTheFolderShown)
{
    frmSoundInput& d = dialog();
    d.Show();
    // The longest listed drive root a folder lies under.
    auto driveHolding = [&](const QString& folder) {
        QString best;
        for (int i = 0; i < d.Drive1.ListCount(); ++i) {
            const QString root = d.Drive1.List(i);
            const QString prefix = root.endsWith('/') ? root : root + '/';
            if ((folder == root || folder.startsWith(prefix)) && root.size() > best.size())
                best = root;
        }
        return best;
    };
    // Uses three folders: home, the temporary directory and the file system root. Dir1 must report
    // each path unchanged, and the drive box must follow it.
    for (const QString& folder : {QDir::homePath(), dir.path(), QStringLiteral("/")}) {
        d.Dir1.setPath(folder);
        EXPECT_EQ(d.Dir1.Path(), folder);
        EXPECT_EQ(d.Drive1.Drive(), driveHolding(folder)) << folder.toStdString();
    }
}

TEST_F(SoundInputTest, ALongClipNameIsShortenedInTheMiddleWithTheWholeNameAsTooltip)
{
    const QString longName = "week_twelve_listening_practice_for_the_spring_term_recording.wav";
    clip("clips", longName);
    clip("clips", "bell.wav");
    F<frmSoundMatchIn>().Show();
    RORozoModule.MediaFolder = dir.filePath("clips");
    tk::clickMenu(F<frmSoundMatchIn>().mnuAddSoundItem);
    pick(longName);
    frmSoundInput& d = dialog();
    // The shortened caption keeps the start and the end of the name with "..." between them. The
    // tooltip and the chosen path keep the whole name.
    EXPECT_TRUE(d.Label2.Caption().startsWith("week_"));
    EXPECT_TRUE(d.Label2.Caption().endsWith("recording.wav"));
    EXPECT_TRUE(d.Label2.Caption().contains("..."));
    EXPECT_EQ(d.Label2.ToolTipText(), longName);
    EXPECT_EQ(d.chosenPath(), dir.filePath("clips/" + longName));

    // A name short enough to fit shows in full and brings back the label's default tooltip text.
    pick("bell.wav");
    EXPECT_EQ(d.Label2.Caption(), "bell.wav");
    EXPECT_EQ(d.Label2.ToolTipText(), "Displays the name of the sound file which is currently selected.");

    pick(longName);
    tk::click(d.Command1);
    frmSoundMatchIn& e = F<frmSoundMatchIn>();
    EXPECT_EQ(RORozoModule.TextMatchSoundName, longName);
    // After OK, the editor's label is shortened too and keeps the full name as its tooltip.
    // Removing the sound puts back "None" and the editor's own default tooltip.
    EXPECT_NE(e.Label22.Caption(), longName);
    EXPECT_EQ(e.Label22.ToolTipText(), longName);
    tk::clickMenu(e.mnuRemoveSoundItem);
    EXPECT_EQ(e.Label22.Caption(), "None");
    EXPECT_EQ(e.Label22.ToolTipText(), "Displays the name of the sound file linked to this exercise.");
}

TEST_F(SoundInputTest, CancelChangesNothing)
{
    clip("clips", "bell.wav");
    F<frmSoundMatchIn>().Show();
    RORozoModule.MediaFolder = dir.filePath("clips");
    tk::clickMenu(F<frmSoundMatchIn>().mnuAddSoundItem);
    pick("bell.wav");
    // Command2 is Cancel. It unloads the dialog and stores nothing, so the editor still shows
    // "None".
    tk::click(dialog().Command2);
    EXPECT_FALSE(dialog().loaded());
    EXPECT_TRUE(RORozoModule.TextMatchSoundName.isEmpty());
    EXPECT_EQ(F<frmSoundMatchIn>().Label22.Caption(), "None");
}

// Random bytes, a header with no sound, a text and a file gone before OK: every sound chooser
// names the clip and stays open, the clip it stood on kept; a clip that plays is taken.
// ... and a clip whose name holds a line break, which no exercise file can keep, for that reason.
TEST_F(SoundInputTest, EverySoundChooserRefusesAClipThatCannotBePlayed)
{
    auto& m = RORozoModule;
    // Describes one chooser: name is the form looked up with Forms::get, caller is used only in
    // the trace, open shows the form for that caller, and stored reads what the exercise holds for
    // it.
    struct Chooser {
        const char* name;
        const char* caller;
        std::function<void()> open;
        std::function<QString()> stored;   // the clip the exercise holds
    };
    // Lists seven cases over three forms. The stored slots use row 0 and question 1, matching
    // EditRow and EditorQuestion set inside the loop.
    const Chooser choosers[] = {
        {"frmSoundInput", "Text Match", [] { frmSoundInput::OpenFor("SoundMatchIn"); }, [&] { return m.TextMatchSoundPath; }},
        {"frmSoundInput", "Sound Match", [] { frmSoundInput::OpenFor("SepSoundIn"); }, [&] { return m.SoundPaths[0]; }},
        {"frmSoundInput", "Mix & Gap", [] { frmSoundInput::OpenFor("LongTextIn"); }, [&] { return m.MixGapSoundPath; }},
        {"frmSoundInput", "Dialogue", [] { frmSoundInput::OpenFor("DialogueIn"); }, [&] { return m.DialogueSoundPath; }},
        {"frmPSSoundIn", "Pic-Sound", [] { Forms::get("frmPSSoundIn").Show(); }, [&] { return m.PSSoundPaths[0]; }},
        {"frmMChSoundIn", "the whole quiz", [] { frmMChSoundIn::OpenFor("WhQuiz"); }, [&] { return m.QuizSoundPath; }},
        {"frmMChSoundIn", "a question", [] { frmMChSoundIn::OpenFor("ThisQ"); }, [&] { return m.QuestionSoundPaths[1]; }},
    };
    for (const Chooser& c : choosers) {
        SCOPED_TRACE(std::string(c.name) + " for " + c.caller);
        tk::reset();
        // The default folder is set again after tk::reset, as SetUp does, so every case starts the
        // same way.
        RORozoModule.DefaultFolder = dir.path();
        m.EditRow = 0;
        m.EditorQuestion = 1;
        // Puts the unplayable files (cat.wav, dog.wav and apple.mp3, picked below) beside playable
        // ones in "bad". Both MediaFolder and PSSoundFolder point there, so every chooser opens on
        // it.
        tk::writeUnplayableClips(dir.filePath("bad"));
        const QString bell = clip("bad", "bell.wav");
        clip("bad", "gone.wav");
        clip("bad", "new\nline.wav");
        m.MediaFolder = dir.filePath("bad");
        m.PSSoundFolder = dir.filePath("bad");
        c.open();
        Form& chooser = Forms::get(c.name);
        // File1 and Command1 are found by name on whichever form is under test and are
        // dereferenced without a check.
        auto& files = *chooser.find<FileListBox>("File1");
        auto& ok = *chooser.find<CommandButton>("Command1");
        auto pickFile = [&](const QString& name) {
            for (int i = 0; i < files.ListCount(); ++i)
                if (files.List(i) == name)
                    return tk::selectItem(files, i);
            ADD_FAILURE() << "no file " << name.toStdString();
        };
        // gone.wav is deleted after it is picked but before OK, so the missing file is only found
        // when OK checks it. Each refusal must keep the chooser visible, show a box titled with
        // the chooser's caption and store nothing.
        for (const QString name : {"cat.wav", "dog.wav", "apple.mp3", "gone.wav"}) {
            pickFile(name);
            if (name == "gone.wav")
                QFile::remove(dir.filePath("bad/gone.wav"));
            const QString why = name == "gone.wav" ? "the file is not there"
                                                   : "no sound that the programs can play was found in it";
            tk::msgBox().answer(vbOK, name + " cannot be played as a sound clip: " + why + ". Please choose another.");
            tk::click(ok);
            EXPECT_TRUE(Forms::get(c.name).Visible()) << name.toStdString();
            EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>(chooser.Caption()));
            EXPECT_TRUE(c.stored().isEmpty()) << name.toStdString();
        }
        pickFile("new\nline.wav");
        // The message shows the file name with a space where the line break is.
        tk::msgBox().answer(vbOK, "\"new line.wav\" cannot be used: its name holds a line break or another control "
                                  "character, which an exercise file cannot keep. Please rename it or choose another.");
        tk::click(ok);
        EXPECT_TRUE(Forms::get(c.name).Visible());
        EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>(chooser.Caption()));
        EXPECT_TRUE(c.stored().isEmpty());
        // A playable clip is taken: the chooser unloads and the stored path equals the one clip()
        // returned.
        pickFile("bell.wav");
        tk::click(ok);
        EXPECT_FALSE(Forms::get(c.name).loaded());
        EXPECT_EQ(c.stored(), bell);
    }
}

// A clip on a shared folder that stalls: the chooser's window draws while the clip loads (a
// timer of its fires, and lets the read go on), and a clip whose file does not come within the
// safety net is not loaded, in the chooser nor, once OK takes it, in the editor.
TEST_F(SoundInputTest, TheWindowDrawsWhileAClipLoadsAndOneThatNeverComesIsNotLoaded)
{
    tk::SlowMedia slow;
    // Installs the slow media reader and holds every read of owl.wav and wren.wav, so loading
    // either clip stalls.
    slow.install();
    clip("clips", "owl.wav");
    clip("clips", "wren.wav");
    slow.holdReads("owl.wav");
    slow.holdReads("wren.wav");
    F<frmSoundMatchIn>().Show();
    RORozoModule.MediaFolder = dir.filePath("clips");
    tk::clickMenu(F<frmSoundMatchIn>().mnuAddSoundItem);
    frmSoundInput& d = dialog();
    {
        // While this object is in scope, a window redraw releases owl.wav's held read. fired()
        // counts those redraws, so at least one shows the window kept drawing during the load.
        tk::ReleasedWhileDrawing drawing(slow, "owl.wav");
        pick("owl.wav");
        EXPECT_EQ(slow.readsHeld(), 1);
        EXPECT_GE(drawing.fired(), 1);
    }
    EXPECT_EQ(d.Label2.Caption(), "owl.wav");
    EXPECT_EQ(d.MediaPlayer1.FileName(), dir.filePath("clips/owl.wav"));
    d.MediaPlayer1.Play();
    EXPECT_TRUE(d.MediaPlayer1.playing());

    // wren.wav is never released, so its read counts as held without loading. The name still
    // shows, but the player stays empty and nothing plays.
    pick("wren.wav");
    EXPECT_EQ(slow.readsHeld(), 2);
    EXPECT_EQ(d.Label2.Caption(), "wren.wav");
    EXPECT_TRUE(d.MediaPlayer1.FileName().isEmpty());
    EXPECT_FALSE(d.MediaPlayer1.playing());
    tk::click(d.Command1);   // the library says it is a clip
    EXPECT_FALSE(dialog().loaded());
    EXPECT_EQ(RORozoModule.TextMatchSoundName, "wren.wav");
    // A third held read shows the editor tried to load the clip too. Its player is also left
    // empty.
    EXPECT_EQ(slow.readsHeld(), 3);
    EXPECT_TRUE(F<frmSoundMatchIn>().MediaPlayer1.FileName().isEmpty());
}

TEST_F(SoundInputTest, EscapeCancelsEverySoundAndPictureChooser)
{
    // Covers six sound and picture choosers. Each is shown and must be unloaded by a single Escape
    // key press.
    for (const char* name : {"frmSoundInput", "frmPicInput", "frmPSSoundIn", "frmPSPicIn", "frmMChSoundIn",
                             "frmMChPicIn"}) {
        SCOPED_TRACE(name);
        Form& chooser = Forms::get(name);
        chooser.Show();
        ASSERT_TRUE(chooser.Visible());
        tk::pressKey(chooser, vbKeyEscape);
        EXPECT_FALSE(Forms::get(name).loaded());
    }
}

} // namespace

namespace {

// Writes the screens as a user sees them (CORVANDEL_CAPTURE_DIR).
TEST_F(SoundInputTest, Captures)
{
    // The long name is picked below so the captured dialog shows a shortened caption.
    clip("clips", "a_rather_long_clip_name_for_the_lesson.wav");
    clip("clips", "bell.wav");
    frmSoundMatchIn& e = F<frmSoundMatchIn>();
    e.Show();
    // Fills all sixteen fixed and jumbled items and ticks Check1, so the editor capture shows a
    // full form.
    for (int i = 0; i < 16; ++i) {
        e.Text1(i).setText(QStringLiteral("Fixed item number %1").arg(i + 1));
        e.Text2(i).setText(QStringLiteral("Jumbled item number %1").arg(i + 1));
    }
    e.Check1.setValue(vbChecked);
    RORozoModule.MediaFolder = dir.filePath("clips");
    tk::clickMenu(e.mnuAddSoundItem);
    pick("a_rather_long_clip_name_for_the_lesson.wav");
    // The dialog is captured before OK and the editor after it, so each screen shows the long clip
    // name in its own label.
    tk::saveCapture(dialog(), "frmSoundInput");
    tk::click(dialog().Command1);
    tk::saveCapture(e, "frmSoundMatchIn");
    EXPECT_EQ(e.Label22.ToolTipText(), "a_rather_long_clip_name_for_the_lesson.wav");
}

} // namespace
