// The Text Match editor on the match editor frame: File menu, questions, file errors,
// language, media folder and launching.
#include "formats/TextMatchFile.h"
#include "shell/frmAccents.h"
#include "shell/frmCVCreateStart.h"
#include "editors/match/frmSoundInput.h"
#include "editors/match/frmSoundMatchIn.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "testkit/TestKit.h"
#include "EditorFixture.h"
#include "shell/InstructionLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

using namespace rt;

namespace {

// Drives the Text Match editor form through its menus, buttons and dialogs, then checks the files
// it writes and the shared RORozoModule state it leaves behind. The tests queue replies on
// tk::msgBox() and tk::fileDialog() before the click that raises them. Results are read back with
// TextMatchFile or as raw bytes. TextMatchEditorTest provides helpers for typing rows, making and
// attaching clips, and Save and Open; TextMatchOpenTest adds a sixteen-row exercise for Open round
// trips. This string is the caption an untitled editor is expected to show after loading, after
// New and after a refused save.
const QString kFrmsoundmatchinUntitled = "Text Match - Edit/Create Exercises - Untitled";


// Fixture over EditorTest<frmSoundMatchIn>. Its helpers act on editor(), the form that shown()
// brings up, and on files named through path(), which the folder checks in these tests place in
// dir.
class TextMatchEditorTest : public EditorTest<frmSoundMatchIn> {
protected:
    // Clears the write failure that some tests arm with setWriteFailure, then leaves the rest of
    // the teardown to tk::ScreenTest.
    void TearDown() override
    {
        clearWriteFailure();
        tk::ScreenTest::TearDown();
    }

    // Puts each pair into the first and second box of one row, starting at row from: from = 1 with
    // two pairs fills rows 1 and 2. Typing an empty string leaves a box unchanged, and the gap
    // test relies on that to keep its earlier "orphan".
    void typeRows(const std::vector<std::pair<QString, QString>>& rows, int from = 0)
    {
        for (size_t i = 0; i < rows.size(); ++i) {
            tk::typeText(editor().Text1(from + int(i)), rows[i].first);
            tk::typeText(editor().Text2(from + int(i)), rows[i].second);
        }
    }
    // Writes a clip file into a subfolder of the fixture folder and returns its path. The content
    // is passed in so that copies made by saves can be compared byte for byte.
    QString makeClip(const QString& folder, const QString& name, const QByteArray& content = "RIFF")
    {
        return tk::writeClip(dir.filePath(folder + "/" + name), content);
    }
    // The clip through the Sound menu and the sound dialog.
    void attachClip(const QString& clipPath)
    {
        // The media folder is pointed at the clip's own folder first, so the sound dialog's File1
        // list can hold the clip's name.
        RORozoModule.MediaFolder = QFileInfo(clipPath).absolutePath();
        tk::clickMenu(editor().mnuAddSoundItem);
        frmSoundInput& d = F<frmSoundInput>();
        const QString name = QFileInfo(clipPath).fileName();
        // Selects the entry whose name matches. If no entry matches, nothing is selected and
        // Command1 is clicked anyway.
        for (int i = 0; i < d.File1.ListCount(); ++i)
            if (d.File1.List(i) == name)
                tk::selectItem(d.File1, i);
        tk::click(d.Command1);
    }
    // The file answer is queued before Save is clicked. It is used only when Save asks for a name,
    // which a titled exercise's Save does not do.
    void saveAs(const QString& file)
    {
        tk::fileDialog().answer(file);
        tk::clickMenu(editor().mnuSaveItem);
    }
    // The file answer is queued before Open is clicked, so Open's file dialog takes it.
    void openFile(const QString& file)
    {
        tk::fileDialog().answer(file);
        tk::clickMenu(editor().mnuOpenItem);
    }
    // Counts CR LF pairs, so an exercise the editor writes with N rows gives 2N + 6: two rows give
    // 10, three give 12, four give 14. A file with LF-only breaks counts 0.
    int lineCount(const QString& file) { return int(tk::fileBytes(file).count("\r\n")); }
};

TEST_F(TextMatchEditorTest, LoadsWithItsCaptionDefaultsAndMenuBar)
{
    frmSoundMatchIn& e = shown();
    EXPECT_EQ(e.Caption(), kFrmsoundmatchinUntitled);
    EXPECT_EQ(e.Text3.Text(), LoadResString(237));
    EXPECT_EQ(RORozoModule.MatchInstructions.toString(), LoadResString(237));
    EXPECT_EQ(e.Label22.Caption(), "None");
    EXPECT_EQ(e.Check1.Value(), vbUnchecked);
    // Only visible menus are gathered, so the hidden French and Italian items stay off the
    // expected bar.
    QStringList bar;
    for (Menu* m : e.menus())
        if (m->Visible())
            bar << m->Caption();
    EXPECT_EQ(bar, QStringList({"File", "View Exercises", "Sound", "HELP", "Accents+", "[Output Language = English]",
                                "Worksheets"}));
    EXPECT_FALSE(e.mnuFrenchItem.Visible());
    EXPECT_FALSE(e.mnuItalianItem.Visible());
    EXPECT_EQ(e.ScaleWidth(), 11880);
    EXPECT_EQ(e.ScaleHeight(), 7905);
}

TEST_F(TextMatchEditorTest, SaveNeedsTwoRowsAndARowWithAnEmptyFirstBoxEndsTheExercise)
{
    shown();
    // An empty editor is saved first. The check at the end of this part, that no file was
    // requested, covers this click too.
    tk::clickMenu(editor().mnuSaveItem);   // nothing at all
    typeRows({{"one", "1"}});
    // Row index 1 gets only a second box, which breaks the run of filled first boxes. The warning
    // counts rows from one, so it names this row as Row 2.
    tk::typeText(editor().Text2(1), "orphan");
    const QString rule = " will not be saved. A row counts only when it and every row above it have a fixed item.";
    tk::msgBox().answer(vbYes, "Row 2" + rule);
    // After Yes, only row 0 counts. One row is too few, so the save stops with the "Too few items"
    // box and no file dialog.
    tk::msgBox().answer(vbOK, "You need to input more than one item.");
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Too few items"));
    EXPECT_TRUE(tk::fileDialog().requests.empty());

    // Row 2 filled below an empty row 1 (index 2 after 0, 1): only rows 0-1 count.
    typeRows({{"two", ""}}, 1);
    // Row index 3 comes after the empty row index 2, so it is warned about as Row 4 and dropped.
    // The saved run is rows 0 and 1, and row 1 keeps "orphan" as its second box.
    tk::typeText(editor().Text1(3), "after the gap");
    tk::msgBox().answer(vbYes, "Row 4" + rule);
    saveAs(path("gap.QXL"));
    const TextMatchExercise ex = TextMatchFile::read(path("gap.QXL"));
    EXPECT_EQ(ex.fixedItems, QStringList({"one", "two"}));
    EXPECT_EQ(ex.jumbledItems, QStringList({"1", "orphan"}));
}

TEST_F(TextMatchEditorTest, UntitledSaveChoosesAFileCopiesTheClipAndASecondSaveAsksNothing)
{
    shown();
    typeRows({{"cat", "gato"}, {"dog", "perro"}, {"bird", "pájaro"}});
    // The checked Check1 is saved as jumbledWordsAvailable 1, which is read back below.
    tk::click(editor().Check1);
    const QString source = makeClip("clips", "bell.wav", "BELL");
    attachClip(source);
    // Before saving, the sound path still points at the source clip in clips.
    ASSERT_EQ(RORozoModule.TextMatchSoundPath, source);

    saveAs(path("animals.QXL"));
    EXPECT_EQ(tk::fileDialog().requests.back().filter, "Match Files (*.QXL)|*.QXL");
    EXPECT_EQ(tk::fileDialog().requests.back().initDir, dir.path());
    // The clip is copied into a folder named after the exercise's base name plus _sounds, next to
    // the exercise. The module's sound path then follows the copy.
    const QString copy = path("animals_sounds/bell.wav");
    EXPECT_EQ(tk::fileBytes(copy), "BELL");
    EXPECT_EQ(RORozoModule.TextMatchSoundPath, copy);
    EXPECT_EQ(editor().Caption(), "Text Match - Edit/Create Exercises - animals.QXL");
    EXPECT_EQ(RORozoModule.ExerciseFileName, "animals.QXL");
    EXPECT_EQ(RORozoModule.ExercisePath.toString(), path("animals.QXL"));
    EXPECT_EQ(RORozoModule.ExerciseFolder.toString(), dir.path() + "/");
    // Three rows: 3 x 2 + 6 = 12 lines.
    EXPECT_EQ(lineCount(path("animals.QXL")), 12);
    const TextMatchExercise ex = TextMatchFile::read(path("animals.QXL"));
    EXPECT_EQ(ex.jumbledItems[2], QString::fromUtf8("pájaro"));
    EXPECT_EQ(ex.jumbledWordsAvailable, 1);
    EXPECT_EQ(ex.soundName, "bell.wav");

    // The second Save writes in place; the clip is already in its folder.
    tk::typeText(editor().Text1(3), "fish");
    tk::typeText(editor().Text2(3), "pez");
    tk::clickMenu(editor().mnuSaveItem);
    // Still one file request in total, the one from the first save, because the exercise now has a
    // name.
    EXPECT_EQ(tk::fileDialog().requests.size(), 1u);
    // Four rows now: 4 x 2 + 6 = 14 lines.
    EXPECT_EQ(lineCount(path("animals.QXL")), 14);
    EXPECT_EQ(tk::fileBytes(copy), "BELL");
    // Only bell.wav is in the sound folder, so the second save added no copy under another name.
    EXPECT_EQ(QDir(path("animals_sounds")).entryList(QDir::Files), QStringList({"bell.wav"}));
}

TEST_F(TextMatchEditorTest, ItsBoxesTakeNoMoreThanTheFileReadsSoASavedExerciseOpensAgain)
{
    shown();
    for (int i = 0; i < 2; ++i) {
        // 40000 characters exceeds both limits. Each stored item is cut to
        // TextMatchFile::kMaxItemChars and the instructions to instructionlimit::kMatchChars, and
        // the file must then read back.
        editor().Text1(i).setText(QString(40000, u'f'));
        editor().Text2(i).setText(QString(40000, u'j'));
    }
    editor().Text3.setText(QString(40000, u'i'));
    saveAs(path("long.QXL"));
    const TextMatchExercise read = TextMatchFile::read(path("long.QXL"));
    EXPECT_EQ(read.fixedItems, QStringList(2, QString(TextMatchFile::kMaxItemChars, u'f')));
    EXPECT_EQ(read.jumbledItems, QStringList(2, QString(TextMatchFile::kMaxItemChars, u'j')));
    // The instructions, as many as the activities show whole.
    EXPECT_EQ(read.instructions, QString(instructionlimit::kMatchChars, u'i'));
}

TEST_F(TextMatchEditorTest, TheReplaceQuestionShowsTheDialogAgainOnNoAndReplacesOnYes)
{
    tk::putFileBytes(path("old.QXL"), "old");
    shown();
    typeRows({{"a", "1"}, {"b", "2"}});
    tk::fileDialog().answer(path("old.QXL"));
    // No brings the file dialog back. Its second request starts with an empty file name.
    tk::msgBox().answer(vbNo, "old.QXL : This file already exists. Do you want to replace the existing file?");
    tk::fileDialog().answer(path("old.QXL"));
    tk::msgBox().answer(vbYes, "old.QXL : This file already exists.");
    tk::clickMenu(editor().mnuSaveAsItem);
    ASSERT_EQ(tk::fileDialog().requests.size(), 2u);
    EXPECT_TRUE(tk::fileDialog().requests[1].fileName.isEmpty());
    EXPECT_EQ(tk::msgBox().history[0].title, std::optional<QString>("Replace exisiting file?"));
    EXPECT_EQ(tk::msgBox().history[0].style, vbYesNo + vbExclamation);
    // Two rows: 2 x 2 + 6 = 10 lines, replacing the three bytes that were there before.
    EXPECT_EQ(lineCount(path("old.QXL")), 10);
}

TEST_F(TextMatchEditorTest, NewAsksToSaveAndCancelChangesNothing)
{
    shown();
    typeRows({{"a", "1"}, {"b", "2"}});
    // The form's address shows whether New replaced the editor. It is unchanged after Cancel and
    // after a cancelled file choice, and different after No.
    frmSoundMatchIn* before = &editor();

    tk::msgBox().answer(vbCancel, "Do you want to save changes to untitled ?");
    tk::clickMenu(editor().mnuNewItem);
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Save Changes?"));
    EXPECT_EQ(tk::msgBox().history.back().style, vbYesNoCancel + vbExclamation);
    EXPECT_EQ(&editor(), before);
    EXPECT_EQ(editor().Text1(1).Text(), "b");

    // Yes, then cancelling the file choice abandons New too.
    tk::msgBox().answer(vbYes, "untitled");
    tk::fileDialog().answer("");
    tk::clickMenu(editor().mnuNewItem);
    EXPECT_EQ(&editor(), before);
    EXPECT_EQ(editor().Text1(1).Text(), "b");

    // No drops the rows: a fresh editor.
    editor().Text3.setText("typed instructions");
    tk::msgBox().answer(vbNo, "untitled");
    tk::clickMenu(editor().mnuNewItem);
    EXPECT_NE(&editor(), before);
    EXPECT_TRUE(editor().Visible());
    EXPECT_TRUE(editor().Text1(0).Text().isEmpty());
    EXPECT_EQ(editor().Text3.Text(), LoadResString(237));
    EXPECT_EQ(editor().Caption(), kFrmsoundmatchinUntitled);
    // The shared module's ItemCount is reset along with the form.
    EXPECT_EQ(RORozoModule.ItemCount, 0);
}

TEST_F(TextMatchEditorTest, SaveBeforeOfATitledExerciseWritesInPlaceAndOneRowAsksToo)
{
    shown();
    typeRows({{"a", "1"}, {"b", "2"}});
    saveAs(path("t.QXL"));
    tk::typeText(editor().Text1(2), "c");
    // The exercise already has a name, so Yes saves straight into t.QXL. The file request count
    // stays at the one from saveAs, and three rows are written.
    tk::msgBox().answer(vbYes, "Do you want to save changes to t.QXL ?");
    tk::clickMenu(editor().mnuNewItem);
    EXPECT_EQ(tk::fileDialog().requests.size(), 1u);
    EXPECT_EQ(TextMatchFile::read(path("t.QXL")).fixedItems.size(), 3);
    EXPECT_EQ(editor().Caption(), kFrmsoundmatchinUntitled);

    // A single row still brings the save question, even though one row is too few to save.
    typeRows({{"only", "one"}});
    tk::msgBox().answer(vbNo, "Do you want to save changes to untitled ?");
    tk::clickMenu(editor().mnuNewItem);
    EXPECT_TRUE(editor().Text1(0).Text().isEmpty());
}

TEST_F(TextMatchEditorTest, ASlashInTheSaveAsNameIsRefusedAndTheDialogShowsAgain)
{
    shown();
    typeRows({{"a", "1"}, {"b", "2"}});
    // The name holds a slash after the fixture folder. It is refused with an OK box naming the
    // text after that folder, and the file dialog asks again.
    tk::fileDialog().answer(path(QString::fromUtf8("leçon 1/2")));
    tk::msgBox().answer(vbOK, QString::fromUtf8("leçon 1/2 : A file name cannot hold \"/\"."));
    tk::fileDialog().answer(path("lesson.QXL"));
    tk::clickMenu(editor().mnuSaveAsItem);
    EXPECT_EQ(tk::fileDialog().requests.size(), 2u);
    EXPECT_EQ(TextMatchFile::read(path("lesson.QXL")).fixedItems, QStringList({"a", "b"}));
    EXPECT_EQ(editor().Caption(), "Text Match - Edit/Create Exercises - lesson.QXL");
}

TEST_F(TextMatchEditorTest, ASaveBeforeThatFailsStopsTheCommandAndKeepsTheRows)
{
    shown();
    typeRows({{"a", "1"}, {"b", "2"}});
    saveAs(path("t.QXL"));
    const QByteArray good = tk::fileBytes(path("t.QXL"));
    frmSoundMatchIn* before = &editor();
    tk::typeText(editor().Text1(2), "c");
    // ENOSPC makes the save fail with the disk-full message. The exercise file keeps its earlier
    // bytes, and New does not go on.
    setWriteFailure(5, ENOSPC);
    tk::msgBox().answer(vbYes, "t.QXL");
    tk::msgBox().answer(vbOK, "t.QXL could not be saved.\r\rThe disk is full.");
    tk::clickMenu(editor().mnuNewItem);
    EXPECT_EQ(&editor(), before);
    EXPECT_EQ(editor().Text1(2).Text(), "c");
    EXPECT_EQ(tk::fileBytes(path("t.QXL")), good);
}

TEST_F(TextMatchEditorTest, PermissionDeniedKeepsTheNameAndCaption)
{
    shown();
    typeRows({{"a", "1"}, {"b", "2"}});
    // EACCES on the save: the untitled name and caption stay, and no file is created.
    setWriteFailure(0, EACCES);
    tk::fileDialog().answer(path("locked.QXL"));
    tk::msgBox().answer(vbOK, "Cannot save to the specified location.");
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Path/File Access Error"));
    EXPECT_TRUE(RORozoModule.ExerciseFileName.isEmpty());
    EXPECT_EQ(editor().Caption(), kFrmsoundmatchinUntitled);
    EXPECT_FALSE(QFile::exists(path("locked.QXL")));
}

TEST_F(TextMatchEditorTest, AClipWhoseSourceIsGoneIsReportedAndTheRestIsSaved)
{
    shown();
    typeRows({{"a", "1"}, {"b", "2"}});
    const QString source = makeClip("clips", "gone.wav");
    attachClip(source);
    // The source is removed after being attached. The save reports the missing clip but still
    // writes the rows and keeps the clip's name in the file, the module and the label.
    QFile::remove(source);
    tk::fileDialog().answer(path("t.QXL"));
    tk::msgBox().answer(vbOK, "gone.wav could not be found");
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_EQ(TextMatchFile::read(path("t.QXL")).soundName, "gone.wav");
    EXPECT_EQ(RORozoModule.TextMatchSoundName, "gone.wav");
    EXPECT_EQ(editor().Label22.Caption(), "gone.wav");
}

TEST_F(TextMatchEditorTest, RemoveSoundFileWritesAnEmptyClipLineAndLeavesTheOldCopy)
{
    shown();
    typeRows({{"a", "1"}, {"b", "2"}});
    attachClip(makeClip("clips", "bell.wav"));
    saveAs(path("t.QXL"));
    // Removing the sound clears the label and the player, but t_sounds/bell.wav stays on disk.
    tk::clickMenu(editor().mnuRemoveSoundItem);
    EXPECT_EQ(editor().Label22.Caption(), "None");
    EXPECT_TRUE(editor().MediaPlayer1.FileName().isEmpty());
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_TRUE(TextMatchFile::read(path("t.QXL")).soundName.isEmpty());
    EXPECT_TRUE(QFile::exists(path("t_sounds/bell.wav")));
}

// ---- Open ---------------------------------------------------------------------------------

TEST_F(TextMatchEditorTest, SaveAsANameWithoutExtensionWritesAQxlFileThatOpenListsWithItsMediaFolder)
{
    shown();
    typeRows({{"cat", "gato"}, {"dog", "perro"}});
    attachClip(makeClip("clips", "bell.wav", "BELL"));
    // A name without an extension gets .QXL added, and no file named plain animals is created.
    tk::fileDialog().answer(path("animals"));
    tk::clickMenu(editor().mnuSaveAsItem);

    EXPECT_EQ(QDir(dir.path()).entryList({"*.QXL"}, QDir::Files), QStringList({"animals.QXL"}));
    EXPECT_FALSE(QFile::exists(path("animals")));
    EXPECT_EQ(tk::fileBytes(path("animals_sounds/bell.wav")), "BELL");
    EXPECT_EQ(editor().Caption(), "Text Match - Edit/Create Exercises - animals.QXL");
    EXPECT_EQ(RORozoModule.ExercisePath.toString(), path("animals.QXL"));
    EXPECT_EQ(RORozoModule.ExerciseBaseName.toString(), "animals");
    EXPECT_EQ(RORozoModule.TextMatchSoundPath, path("animals_sounds/bell.wav"));

    // The same name typed again is the same file: the replace question names it.
    tk::fileDialog().answer(path("animals"));
    // The question names animals.QXL, so the extension was added before the check for an existing
    // file.
    tk::msgBox().answer(vbNo, "animals.QXL : This file already exists.");
    // A lower-case .qxl extension is kept as typed, and the clip is copied again, now into
    // farm_sounds.
    tk::fileDialog().answer(path("farm.qxl"));
    tk::clickMenu(editor().mnuSaveAsItem);
    EXPECT_TRUE(QFile::exists(path("farm.qxl")));
    EXPECT_EQ(tk::fileBytes(path("farm_sounds/bell.wav")), "BELL");

    // Opening animals.QXL again brings back its rows and its clip from animals_sounds.
    openFile(path("animals.QXL"));
    EXPECT_EQ(editor().Text1(1).Text(), "dog");
    EXPECT_EQ(editor().Label22.Caption(), "bell.wav");
}

TEST_F(TextMatchEditorTest, LettersWindows1252LacksAreSavedInUtf8AndAFileOfItsLettersStaysWindows1252)
{
    shown();
    // Ł and ő have no Windows-1252 byte, so the file is written with the UTF-8 byte order mark.
    typeRows({{QString::fromUtf8("Łódź"), "city"}, {"grape", QString::fromUtf8("szőlő")}});
    tk::fileDialog().answer(path("pl.QXL"));
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_TRUE(tk::fileBytes(path("pl.QXL")).startsWith("\xEF\xBB\xBF"));
    const TextMatchExercise ex = TextMatchFile::read(path("pl.QXL"));
    EXPECT_EQ(ex.fixedItems[0], QString::fromUtf8("Łódź"));
    EXPECT_EQ(ex.jumbledItems[1], QString::fromUtf8("szőlő"));
    EXPECT_EQ(editor().Text1(0).Text(), QString::fromUtf8("Łódź"));

    // With only letters that Windows-1252 holds, the next save goes back to single-byte text
    // without a byte order mark.
    editor().Text1(0).setText(QString::fromUtf8("Lodz"));
    editor().Text2(1).setText(QString::fromUtf8("szölö"));
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_TRUE(tk::fileBytes(path("pl.QXL")).contains("\r\nsz\xF6l\xF6\r\n"));   // Windows-1252 again
    EXPECT_EQ(TextMatchFile::read(path("pl.QXL")).jumbledItems[1], QString::fromUtf8("szölö"));
}

TEST_F(TextMatchEditorTest, TheClipDialogGoesWithItsExerciseAndTheNextOneHasNoClip)
{
    // The start page is loaded first so that its Label3 can bring the editor back later in the
    // test.
    Forms::get("frmCVCreateStart").Load();
    const QString bell = makeClip("clips", "bell.wav");
    RORozoModule.MediaFolder = QFileInfo(bell).absolutePath();

    // New and Open end the dialog too, also when the Open dialog is then cancelled.
    for (bool open : {false, true}) {
        // Each round shows the editor and opens the sound dialog before New or Open is clicked.
        shown();
        tk::clickMenu(editor().mnuAddSoundItem);
        ASSERT_TRUE(F<frmSoundInput>().Visible());
        if (open)
            tk::fileDialog().answer("");
        tk::clickMenu(open ? editor().mnuOpenItem : editor().mnuNewItem);
        EXPECT_FALSE(F<frmSoundInput>().loaded());
    }

    tk::clickMenu(editor().mnuAddSoundItem);
    frmSoundInput& d = F<frmSoundInput>();
    for (int i = 0; i < d.File1.ListCount(); ++i)
        if (d.File1.List(i) == "bell.wav")
            tk::selectItem(d.File1, i);
    ASSERT_EQ(d.chosenPath(), bell);
    // Command3 unloads the sound dialog along with the editor, even with a clip chosen in it.
    tk::click(editor().Command3);
    EXPECT_FALSE(F<frmSoundInput>().loaded());

    // The editor shown again from the start page has no clip: the label reads None, and the sound
    // path and player file are empty.
    tk::click(F<frmCVCreateStart>().Label3);
    EXPECT_TRUE(editor().Visible());
    EXPECT_EQ(editor().Label22.Caption(), "None");
    EXPECT_TRUE(RORozoModule.TextMatchSoundPath.isEmpty());
    EXPECT_TRUE(editor().MediaPlayer1.FileName().isEmpty());
}

TEST_F(TextMatchEditorTest, TheAccentsPaletteLeavesWithTheEditorAndComesBackWhenAskedFor)
{
    Forms::get("frmCVCreateStart").Load();
    shown();
    tk::clickMenu(editor().mnuAccentsItem);
    EXPECT_TRUE(F<frmAccents>().Visible());
    // Command3 unloads the accents palette and shows the start page again.
    tk::click(editor().Command3);
    EXPECT_FALSE(F<frmAccents>().loaded());
    EXPECT_TRUE(Forms::get("frmCVCreateStart").Visible());

    // Coming back through Label3, the palette opens again when its menu item is clicked.
    tk::click(F<frmCVCreateStart>().Label3);
    tk::clickMenu(editor().mnuAccentsItem);
    EXPECT_TRUE(F<frmAccents>().Visible());
    tk::click(F<frmAccents>().Label1(28));
    EXPECT_EQ(tk::system().clipboard, QString::fromUtf8("é"));
}

// Adds a builder for a full exercise, which TextMatchFile writes and the editor then opens.
class TextMatchOpenTest : public TextMatchEditorTest {
protected:
    // A 16-row exercise with its clip in its media folder.
    TextMatchExercise sixteen(const QString& base = "full")
    {
        TextMatchExercise ex;
        // Leading and trailing spaces, commas and quotes in the instructions and items check that
        // Open and Save keep the text exactly.
        ex.instructions = " Match, \"then\" check ";
        for (int i = 0; i < 16; ++i) {
            ex.fixedItems << QStringLiteral(" item %1, \"quoted\" ").arg(i);
            // Row 7 has an empty jumbled item, which must come through Open and Save unchanged.
            ex.jumbledItems << (i == 7 ? QString() : QStringLiteral("match %1 ").arg(i));
        }
        ex.exerciseImage = "cover.bmp";
        ex.jumbledWordsAvailable = 1;
        ex.soundName = "bell.wav";
        // Offset 300 is the Welsh setting, as the language caption checks in these tests show.
        ex.languageOffset = 300;
        // The clip goes into base_sounds, where Open finds the clip named in the file.
        makeClip(base + "_sounds", "bell.wav");
        return ex;
    }
};

TEST_F(TextMatchOpenTest, ASixteenRowExerciseOpensWholeAndSavesBackByteIdentical)
{
    // The file is written by TextMatchFile itself, so saving from the editor without changes must
    // give the same bytes.
    TextMatchFile::write(path("full.QXL"), sixteen());
    const QByteArray original = tk::fileBytes(path("full.QXL"));
    shown();
    openFile(path("full.QXL"));

    frmSoundMatchIn& e = editor();
    EXPECT_TRUE(e.Visible());
    EXPECT_EQ(e.Caption(), "Text Match - Edit/Create Exercises - full.QXL");
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(e.Text1(i).Text(), QStringLiteral(" item %1, \"quoted\" ").arg(i));
        EXPECT_EQ(e.Text2(i).Text(), i == 7 ? QString() : QStringLiteral("match %1 ").arg(i));
    }
    EXPECT_EQ(e.Text3.Text(), " Match, \"then\" check ");
    EXPECT_EQ(e.Check1.Value(), vbChecked);
    EXPECT_EQ(e.Label22.Caption(), "bell.wav");
    EXPECT_EQ(RORozoModule.TextMatchSoundPath, path("full_sounds/bell.wav"));
    EXPECT_EQ(e.MediaPlayer1.FileName(), path("full_sounds/bell.wav"));
    EXPECT_EQ(e.mnuLang.Caption(), "[Output Language = Welsh]");
    EXPECT_EQ(RORozoModule.ExerciseImage.toString(), "cover.bmp");
    EXPECT_TRUE(e.CommonDialog1.FileName().isEmpty());

    tk::clickMenu(e.mnuSaveItem);
    EXPECT_EQ(tk::fileBytes(path("full.QXL")), original);
}

TEST_F(TextMatchOpenTest, EmptyInstructionsOpenEmptyAndSaveBackUnchanged)
{
    // The ten CR LF lines are the count, empty instructions, two fixed items, two jumbled items,
    // image, jumbled flag, sound and language offset.
    const QByteArray file = " 2 \r\n\r\na\r\nb\r\n1\r\n2\r\n\r\n0\r\n\r\n 0 \r\n";
    tk::putFileBytes(path("bare.QXL"), file);
    shown();
    openFile(path("bare.QXL"));
    EXPECT_EQ(editor().Text3.Text(), "");
    EXPECT_EQ(RORozoModule.MatchInstructions.toString(), "");
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_EQ(tk::fileBytes(path("bare.QXL")), file);
}

TEST_F(TextMatchOpenTest, FrenchOpensAsEnglishAndNoLanguageLineAsZero)
{
    // A 600 line and a missing last line both open as offset 0 with English in the caption.
    for (const QByteArray& language : {QByteArray(" 600 \r\n"), QByteArray()}) {
        tk::putFileBytes(path("fr.QXL"), " 2 \r\ni\r\na\r\nb\r\n1\r\n2\r\n\r\n0\r\n\r\n" + language);
        // LanguageOffset is set to the Welsh value first, so the reset to 0 can be seen.
        RORozoModule.LanguageOffset = 300;
        shown();
        openFile(path("fr.QXL"));
        EXPECT_EQ(RORozoModule.LanguageOffset, 0);
        EXPECT_EQ(editor().mnuLang.Caption(), "[Output Language = English]");
        EXPECT_EQ(editor().Label22.Caption(), "None");
        EXPECT_TRUE(RORozoModule.TextMatchSoundPath.isEmpty());
        // Leave without a question for the next round.
        for (int i = 0; i < 2; ++i) {
            editor().Text1(i).setText(QString());
            editor().Text2(i).setText(QString());
        }
    }
}

TEST_F(TextMatchOpenTest, AnLfOnlyCopyOpensWithItsContentAndTheClipMessageOnce)
{
    TextMatchFile::write(path("full.QXL"), sixteen());
    // The CR LF file is rewritten with LF-only breaks before it is opened.
    QByteArray lf = tk::fileBytes(path("full.QXL"));
    lf.replace("\r\n", "\n");
    tk::putFileBytes(path("full.QXL"), lf);
    shown();
    tk::msgBox().answer(vbOK, "The soundfile attached to this exercise could not be located.");
    openFile(path("full.QXL"));
    // Exactly one message, with no title, and all sixteen rows, the checkbox, the language and the
    // clip path are still read.
    EXPECT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_FALSE(tk::msgBox().history[0].title.has_value());
    EXPECT_EQ(editor().Text1(15).Text(), " item 15, \"quoted\" ");
    EXPECT_EQ(editor().Text2(15).Text(), "match 15 ");
    EXPECT_EQ(editor().Check1.Value(), vbChecked);
    EXPECT_EQ(editor().mnuLang.Caption(), "[Output Language = Welsh]");
    EXPECT_EQ(RORozoModule.TextMatchSoundPath, path("full_sounds/bell.wav"));
}

TEST_F(TextMatchOpenTest, AnLfOnlyCopyNamingAMissingClipTellsOfItOnce)
{
    TextMatchExercise ex = sixteen("lf");
    ex.soundName = "clip.wav";   // not in lf_sounds
    TextMatchFile::write(path("lf.QXL"), ex);
    QByteArray lf = tk::fileBytes(path("lf.QXL"));
    lf.replace("\r\n", "\n");
    tk::putFileBytes(path("lf.QXL"), lf);
    shown();
    tk::msgBox().answer(vbOK, "The soundfile attached to this exercise could not be located.");
    openFile(path("lf.QXL"));
    EXPECT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_EQ(editor().Text1(0).Text(), " item 0, \"quoted\" ");

    // The same file with CR LF tells of the clip that cannot be played, once, by its name.
    TextMatchFile::write(path("crlf.QXL"), ex);
    tk::msgBox().answer(vbOK, "The sound file clip.wav attached to this exercise cannot be played.");
    openFile(path("crlf.QXL"));
    // Two messages in all, one for each Open.
    EXPECT_EQ(tk::msgBox().history.size(), 2u);
}

TEST_F(TextMatchOpenTest, AClipNameThatIsNoBareFileNameCountsAsMissingAndNothingIsWrittenOutside)
{
    QDir(dir.path()).mkpath("work/deep");
    makeClip(".", "x.wav", "OUTSIDE");
    TextMatchExercise ex = sixteen();
    // This name would reach from work/deep up to the fixture folder, where x.wav sits.
    ex.soundName = "../../x.wav";
    TextMatchFile::write(path("work/deep/crafted.QXL"), ex);
    shown();
    tk::msgBox().answer(vbOK, "The soundfile attached to this exercise could not be located.");
    openFile(path("work/deep/crafted.QXL"));
    EXPECT_EQ(editor().Label22.Caption(), "None");
    EXPECT_TRUE(RORozoModule.TextMatchSoundPath.isEmpty());
    EXPECT_TRUE(RORozoModule.TextMatchSoundName.isEmpty());

    // Saving writes an empty clip name, leaves x.wav with its bytes and creates no sound folder
    // under work.
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_TRUE(TextMatchFile::read(path("work/deep/crafted.QXL")).soundName.isEmpty());
    EXPECT_EQ(tk::fileBytes(path("x.wav")), "OUTSIDE");
    EXPECT_EQ(QDir(path("work")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"deep"}));
    EXPECT_EQ(QDir(path("work/deep")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"crafted.QXL"}));
}

TEST_F(TextMatchOpenTest, AReadThatFailsHalfWayKeepsTheEditorSoTheNextSaveWritesTheGoodExercise)
{
    TextMatchFile::write(path("good.QXL"), sixteen("good"));
    const QByteArray good = tk::fileBytes(path("good.QXL"));
    // The short copy stops just before the text "match 3", partway through the jumbled items.
    tk::putFileBytes(path("short.QXL"), good.left(good.indexOf("match 3")));
    shown();
    openFile(path("good.QXL"));
    frmSoundMatchIn* before = &editor();

    tk::fileDialog().answer(path("short.QXL"));
    tk::msgBox().answer(vbOK, "short.QXL could not be opened.");
    tk::clickMenu(editor().mnuOpenItem);
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Cannot open exercise."));
    // The failed Open keeps the same form, along with good.QXL's caption, path and rows.
    EXPECT_EQ(&editor(), before);
    EXPECT_EQ(editor().Caption(), "Text Match - Edit/Create Exercises - good.QXL");
    EXPECT_EQ(RORozoModule.ExercisePath.toString(), path("good.QXL"));
    EXPECT_EQ(editor().Text1(15).Text(), " item 15, \"quoted\" ");

    // Saving afterwards writes good.QXL's own bytes again.
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_EQ(tk::fileBytes(path("good.QXL")), good);
}

TEST_F(TextMatchOpenTest, OpenCancelledKeepsTheRowsAndAMissingFileSaysSo)
{
    shown();
    typeRows({{"only", "one"}});
    // No to the save question, then an empty file answer cancels Open, and the typed row stays.
    tk::msgBox().answer(vbNo, "Do you want to save changes to untitled ?");
    tk::fileDialog().answer("");
    tk::clickMenu(editor().mnuOpenItem);
    EXPECT_EQ(editor().Text1(0).Text(), "only");

    tk::msgBox().answer(vbNo, "Do you want to save changes to untitled ?");
    // A path with no file behind it gives File Not Found with an empty title. CommonDialog1 has no
    // file name afterwards.
    tk::fileDialog().answer(path("nowhere.QXL"));
    tk::msgBox().answer(vbOK, "File Not Found");
    tk::clickMenu(editor().mnuOpenItem);
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>(""));
    EXPECT_TRUE(editor().CommonDialog1.FileName().isEmpty());
    EXPECT_EQ(editor().Text1(0).Text(), "only");
}

// ---- Close and Return, language, launching -------------------------------------------------

TEST_F(TextMatchEditorTest, CloseAndReturnAfterABrowserCacheNameGoesBackToTheDefaultFolder)
{
    // The start page is loaded (and hidden) while an editor is open.
    Forms::get("frmCVCreateStart").Load();
    // DefaultFolder is the fixture folder during the save and is then moved. The checks below show
    // that Close and Return resets ExerciseFolder to the new default.
    RORozoModule.DefaultFolder = dir.path();
    shown();
    typeRows({{"a", "1"}, {"b", "2"}});
    attachClip(makeClip("clips", "bell.wav"));
    saveAs(path("cache].QXL"));
    RORozoModule.DefaultFolder = path("default");
    tk::click(editor().Command3);

    auto& m = RORozoModule;
    EXPECT_FALSE(editor().loaded());
    EXPECT_TRUE(Forms::get("frmCVCreateStart").Visible());
    EXPECT_TRUE(m.ExerciseFileName.isEmpty());
    EXPECT_EQ(m.ExerciseFolder.toString(), path("default"));
    EXPECT_EQ(m.ItemCount, 0);
    EXPECT_TRUE(m.FixedItems.value(0).toString().isEmpty());
    EXPECT_TRUE(m.JumbledItems.value(1).toString().isEmpty());
    EXPECT_TRUE(m.MatchInstructions.toString().isEmpty());
    EXPECT_TRUE(m.TextMatchSoundName.isEmpty());
    EXPECT_TRUE(m.TextMatchSoundPath.isEmpty());
    // The start page's CommonDialog1 is checked only when the start page has a control by that
    // name.
    if (auto* dialog = Forms::get("frmCVCreateStart").find<CommonDialog>("CommonDialog1")) {
        EXPECT_EQ(dialog->InitDir(), path("default"));
        EXPECT_TRUE(dialog->FileName().isEmpty());
    }
}

TEST_F(TextMatchEditorTest, HelpShowsTheTextMatchPageAndCloseAndReturnUnloadsIt)
{
    // The help form must exist for this test to mean anything.
    ASSERT_TRUE(Forms::exists("frmHelpTMatch"));
    Forms::get("frmCVCreateStart").Load();
    shown();
    tk::clickMenu(editor().mnuHelp);
    EXPECT_TRUE(Forms::get("frmHelpTMatch").Visible());
    EXPECT_EQ(Forms::get("frmHelpTMatch").Caption(), "How to Make Text Match Exercises");

    tk::click(editor().Command3);
    EXPECT_FALSE(Forms::get("frmHelpTMatch").loaded());
    EXPECT_TRUE(Forms::get("frmCVCreateStart").Visible());
}

TEST_F(TextMatchEditorTest, WelshReplacesTheInstructionsWithItsDefault)
{
    shown();
    editor().Text3.setText("my own words");
    tk::clickMenu(editor().mnuWelshItem);
    EXPECT_EQ(editor().Text3.Text(), LoadResString(537));
    EXPECT_EQ(RORozoModule.MatchInstructions.toString(), LoadResString(537));
    EXPECT_EQ(RORozoModule.LanguageOffset, 300);
    EXPECT_EQ(editor().mnuLang.Caption(), "[Output Language = Welsh]");
    tk::clickMenu(editor().mnuEnglishItem);
    EXPECT_EQ(editor().Text3.Text(), LoadResString(237));
}

TEST_F(TextMatchEditorTest, ViewExercisesGathersTheRowsAndOpensTheFrontPage)
{
    shown();
    tk::click(editor().Command1);   // no rows: nothing
    typeRows({{"a", "1"}});
    tk::msgBox().answer(vbOK, "You need to input more than one item.");
    // One row is too few for View Exercises from the menu as well.
    tk::clickMenu(editor().mnuView);

    typeRows({{"b", "2"}, {"c", "3"}}, 1);
    editor().Text3.setText("Do it.");
    tk::click(editor().Check1);
    // Three rows are gathered into the module: ItemCount 3, lists holding four entries, the typed
    // instructions, and the checkbox as jumbledWordsAvailable 1. The editor hides and frmTextFront
    // shows.
    tk::click(editor().Command1);
    auto& m = RORozoModule;
    EXPECT_EQ(m.ItemCount, 3);
    EXPECT_EQ(m.FixedItems.size(), 4);
    EXPECT_EQ(m.FixedItems[2].toString(), "c");
    EXPECT_EQ(m.JumbledItems[1].toString(), "2");
    EXPECT_EQ(m.MatchInstructions.toString(), "Do it.");
    EXPECT_EQ(m.JumbledWordsAvailable, 1);
    EXPECT_FALSE(editor().Visible());
    EXPECT_TRUE(Forms::get("frmTextFront").Visible());
}

TEST_F(TextMatchEditorTest, WorksheetsNeedTwoRowsAndDrawAFreshShuffle)
{
    tk::StandIn worksheet("frmTextWS");
    shown();
    tk::msgBox().answer(vbOK, "You need to input more than one item to print a worksheet.");
    tk::clickMenu(editor().mnuWorksheets);
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Too few items"));

    typeRows({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}});
    // AudienceMode is set to pupil first, to show that the worksheet switches it to teacher. The
    // MatchInstructions value set here is left unchanged.
    RORozoModule.AudienceMode = "pupil";
    RORozoModule.MatchInstructions = "kept";
    tk::clickMenu(editor().mnuWorksheets);
    auto& m = RORozoModule;
    EXPECT_EQ(m.AudienceMode, "teacher");
    EXPECT_EQ(m.MatchInstructions, "kept");
    EXPECT_EQ(drawnItems(4), QStringList({"1", "2", "3", "4"}));
    EXPECT_FALSE(editor().Visible());
    EXPECT_TRUE(worksheet.shown());
}

} // namespace
