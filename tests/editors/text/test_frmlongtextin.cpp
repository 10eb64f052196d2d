// The Mix & Gap editor on the text editors' frame: the word split into the state, the File
// menu with its questions, checks and file errors, the clip's media folder, the language
// and the launchers.
#include "editors/match/EditorFixture.h"
#include "editors/match/frmSoundInput.h"
#include "formats/MixGapFile.h"
#include "editors/text/frmGapInput.h"
#include "editors/text/frmLongTextIn.h"
#include "runtime/TextFile.h"
#include "shell/StringTable.h"
#include "shell/frmCVCreateStart.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>

using namespace rt;

namespace {

// Caption of the editor while the exercise has no file name.
const QString kFrmlongtextinUntitled = "Mix & Gap - Text Input : Untitled";

// Words are the prefix plus their number, e.g. wordsText(3) = "word1 word2 word3". Even word250 is
// only 7 characters, so these texts test the word counts and never the 30-character limit.
QString wordsText(int n, const QString& word = "word")
{
    QStringList words;
    for (int i = 1; i <= n; ++i)
        words << word + QString::number(i);
    return words.join(' ');
}

class MixGapEditorTest : public EditorTest<frmLongTextIn> {
protected:
    // Clears any write failure a test set before the base TearDown runs, so it cannot affect the
    // teardown or later tests.
    void TearDown() override
    {
        clearWriteFailure();
        EditorTest::TearDown();
    }
    void type(const QString& text) { shown().Text1.setText(text); }
    // The dialog answer is queued before the menu click because the menu asks for the file name
    // while it runs. openFile works the same way.
    void saveAs(const QString& file)
    {
        tk::fileDialog().answer(file);
        tk::clickMenu(editor().mnuSaveAsItem);
    }
    void openFile(const QString& file)
    {
        tk::fileDialog().answer(file);
        tk::clickMenu(editor().mnuOpenItem);
    }
    // MediaFolder is pointed at the clip's folder so the sound dialog lists it. The entry whose
    // name matches is selected, then Command1 confirms it. If nothing matches, nothing is selected
    // before the click.
    void attachClip(const QString& clipPath)
    {
        RORozoModule.MediaFolder = QFileInfo(clipPath).absolutePath();
        tk::clickMenu(editor().mnuAddSoundItem);
        frmSoundInput& d = F<frmSoundInput>();
        for (int i = 0; i < d.File1.ListCount(); ++i)
            if (d.File1.List(i) == QFileInfo(clipPath).fileName())
                tk::selectItem(d.File1, i);
        tk::click(d.Command1);
    }
    // Title of the most recent message box. The history must not be empty when this is called.
    std::optional<QString> lastTitle() const { return tk::msgBox().history.back().title; }
};

TEST_F(MixGapEditorTest, LoadsWithItsCaptionDefaultInstructionsAndMenus)
{
    frmLongTextIn& e = shown();
    EXPECT_EQ(e.Caption(), kFrmlongtextinUntitled);
    EXPECT_TRUE(e.Text1.Text().isEmpty());
    EXPECT_EQ(e.Text2.Text(), LangString(242));
    EXPECT_EQ(e.Text3.Text(), LangString(243));
    EXPECT_EQ(e.Label22.Caption(), "None");
    // Collects the visible top-level menu captions in order, then the exercise item captions
    // joined by '|', so one comparison checks both the order and the wording.
    QStringList bar, exercises;
    for (Menu* m : e.menus())
        if (m->Visible())
            bar << m->Caption();
    EXPECT_EQ(bar, QStringList({"File", "View Exercises", "Exercise", "Sound", "HELP", "Accents+",
                                "[Output Language = English]", "Worksheets"}));
    for (Menu* item : {&e.mnuTile3x3Item, &e.mnuTile4x4Item, &e.mnuTile5x5Item, &e.mnuClozeItem, &e.mnu1in3Item,
                       &e.mnuMixSingleItem, &e.mnuTextMixItem, &e.mnuLetter1Item, &e.mnuLetter2Item,
                       &e.mnuMillionaireItem, &e.mnuSpacedOutItem, &e.mnuClickerItem})
        exercises << item->Caption();
    EXPECT_EQ(exercises.join('|'), "Tile 3 x 3|Tile 4 x 4|Tile 5 x 5|Create Cloze|1 in 3|Mix Single|Text Mix|"
                                   "Next Letter 1|Next Letter 2|Millionaire|Space|Next Word");
    EXPECT_FALSE(e.mnuFrenchItem.Visible());
    EXPECT_FALSE(e.mnuItalianItem.Visible());
    EXPECT_EQ(e.ScaleWidth(), 11880);
    EXPECT_EQ(e.ScaleHeight(), 7905);
}

TEST_F(MixGapEditorTest, SaveWritesTheSplitWordsAndOpenRebuildsTheBoxOnOneLine)
{
    // Leading, trailing and double spaces, a CRLF and double quotes. The split gives "The",
    // "'cat.'" and "Sat", so WordLengths is {0, 3, 6, 3}, with index 0 unused and the quotes
    // turned into single quotes.
    type("  The  \"cat.\"\r\nSat  ");
    editor().Text2.setText("Tiles!");
    saveAs(path("story.QTX"));
    EXPECT_EQ(tk::fileDialog().requests.back().filter, "Mix & Gap Files (*.QTX)|*.QTX");
    EXPECT_EQ(editor().Caption(), "Mix & Gap - Text Input : story.QTX");
    EXPECT_EQ(RORozoModule.WordLengths, QVector<int>({0, 3, 6, 3}));
    EXPECT_TRUE(editor().CommonDialog1.FileName().isEmpty());
    const MixGapExercise saved = MixGapFile::read(path("story.QTX"), QString()).fields;
    EXPECT_EQ(saved.words, QStringList({"The", "'cat.'", "Sat"}));
    EXPECT_EQ(saved.tileInstructions, "Tiles!");
    EXPECT_EQ(saved.mixInstructions, LangString(243));
    // Saving leaves the box as typed. Only the file holds the split words.
    EXPECT_EQ(editor().Text1.Text(), "  The  \"cat.\"\r\nSat  ");   // the box keeps what was typed

    openFile(path("story.QTX"));
    // Open rebuilds the box as the words on one line, each with a space before it, so it starts
    // with a space.
    EXPECT_EQ(editor().Text1.Text(), " The 'cat.' Sat");
    EXPECT_EQ(editor().Text2.Text(), "Tiles!");
    EXPECT_EQ(editor().Caption(), "Mix & Gap - Text Input : story.QTX");
    EXPECT_TRUE(editor().Visible());
}

TEST_F(MixGapEditorTest, NewAsksWheneverAWordWasTypedAndCancelOrACancelledSaveKeepsEverything)
{
    type("");
    // With an empty box New asks nothing, so no answer is queued.
    tk::clickMenu(editor().mnuNewItem);   // nothing typed: nothing to ask
    type("one");
    // One word cannot be saved: Yes says why and keeps it; No drops it.
    tk::msgBox().answer(vbYes, "Do you want to save changes to untitled ?");
    tk::msgBox().answer(vbOK, "You need to enter a minimum of 2 words.");
    tk::clickMenu(editor().mnuNewItem);
    EXPECT_EQ(editor().Text1.Text(), "one");
    tk::msgBox().answer(vbNo, "Do you want to save changes to untitled ?");
    tk::clickMenu(editor().mnuNewItem);
    EXPECT_TRUE(editor().Text1.Text().isEmpty());

    // Sets the language offset so the test can later check that New keeps it.
    RORozoModule.LanguageOffset = 300;
    type("two words");
    tk::msgBox().answer(vbCancel, "Do you want to save changes to untitled ?");
    tk::clickMenu(editor().mnuNewItem);
    EXPECT_EQ(lastTitle(), std::optional<QString>("Save Changes?"));
    EXPECT_EQ(tk::msgBox().history.back().style, vbYesNoCancel + vbExclamation);
    EXPECT_EQ(editor().Text1.Text(), "two words");

    // Yes leads to the file dialog. Answering it with an empty name cancels the save, and New then
    // leaves the text alone.
    tk::msgBox().answer(vbYes, "untitled");
    tk::fileDialog().answer("");
    tk::clickMenu(editor().mnuNewItem);
    EXPECT_EQ(editor().Text1.Text(), "two words");

    // A clip, a gap and edited tile text are set up. Answering No resets all of them, but Text2
    // gets the default in the current language and the offset stays 300.
    tk::putFileBytes(path("clip.wav"), "RIFF");
    RORozoModule.MixGapSoundName = "clip.wav";
    RORozoModule.MixGapSoundPath = path("clip.wav");
    tk::mixGapText("two words", {2});
    editor().Text2.setText("mine");
    tk::msgBox().answer(vbNo, "untitled");
    tk::clickMenu(editor().mnuNewItem);
    EXPECT_TRUE(editor().Text1.Text().isEmpty());
    EXPECT_EQ(editor().Text2.Text(), LangString(242, 300));   // the language stays
    EXPECT_EQ(RORozoModule.LanguageOffset, 300);
    EXPECT_EQ(RORozoModule.GapCount, 0);
    EXPECT_TRUE(RORozoModule.MixGapSoundPath.isEmpty());
    EXPECT_EQ(editor().Label22.Caption(), "None");
    EXPECT_EQ(editor().Caption(), kFrmlongtextinUntitled);
}

TEST_F(MixGapEditorTest, SaveChecksTheWordCountAndTheWordLength)
{
    const struct {
        QString text;
        QString message;
        QString title;
    } cases[] = {
        {"alone", "You need to enter a minimum of 2 words.", "Too few words."},
        {wordsText(251), "The maximum number of words permitted is 250", "Too Many Words."},
        {"short " + QString(31, 'x'), "The maximum word length is 30 characters.", "One or more words too long."},
    };
    // Each case must stop the Save with its own message and title. None of them reaches the file
    // dialog, which is checked after the loop.
    for (const auto& c : cases) {
        type(c.text);
        tk::msgBox().answer(vbOK, c.message);
        tk::clickMenu(editor().mnuSaveItem);
        EXPECT_EQ(lastTitle(), std::optional<QString>(c.title));
    }
    EXPECT_TRUE(tk::fileDialog().requests.empty());

    // The save offered by New runs the length check too and ends New with it.
    type("short " + QString(31, 'x'));
    tk::msgBox().answer(vbYes, "untitled");
    tk::msgBox().answer(vbOK, "The maximum word length is 30 characters.");
    tk::clickMenu(editor().mnuNewItem);
    EXPECT_FALSE(editor().Text1.Text().isEmpty());
    // 250 counted words plus one of exactly 30 characters makes 251. The length check passes and
    // the count check refuses Save As.
    type(wordsText(250) + " " + QString(30, 'x'));   // 251 words of at most 30: too many
    tk::msgBox().answer(vbOK, "permitted is 250");
    tk::clickMenu(editor().mnuSaveAsItem);
}

TEST_F(MixGapEditorTest, EachLauncherChecksItsRangeTakesItsInstructionsAndOpensItsWindow)
{
    shown();
    struct Case {
        Menu* menu;
        QString target;
        int words;
        QString refusal;   // empty: the window opens
    };
    frmLongTextIn& e = editor();
    // Each launcher is listed just below its limit and, for some, at a count it accepts. For
    // example, Tile 3 x 3 is refused at 7 words and opens at 8. An empty refusal means the target
    // window must open.
    const Case cases[] = {
        {&e.mnuTile3x3Item, "frmTile3x3", 7, "You need to enter at least 8 words for this exercise."},
        {&e.mnuWorksheets, "frmMagWS", 7, "You need to enter at least 8 words to print any of the worksheet formats."},
        {&e.mnuTile4x4Item, "frmTile4x4", 14, "You need to enter at least 15 words for this exercise."},
        {&e.mnuTile5x5Item, "frmTile5x5", 23, "You need to enter at least 24 words for this exercise."},
        {&e.mnu1in3Item, "frmMaG1in3", 9, "You need to enter at least 10 words for this exercise."},
        {&e.mnuClickerItem, "frmClicker", 9, "You need to enter at least 10 words for this exercise."},
        {&e.mnuMillionaireItem, "frmMagMillion", 15, "You need to enter at least 16 words for this exercise."},
        {&e.mnuLetter1Item, "frmLetters", 1, "You need to enter at least 2 words for this exercise."},
        {&e.mnuTextMixItem, "frmTextMix", 1, "You need to enter a minimum of 2 words."},
        {&e.mnuMixSingleItem, "frmMixSingle", 81, "The maximum number of words permitted is 80"},
        {&e.mnuClozeItem, "frmGapInput", 201, "The maximum number of words permitted is 200"},
        {&e.mnuView, "frmExampPupStart", 251, "The maximum number of words permitted is 250"},
        {&e.mnuLetter1Item, "frmLetters", 7, ""},
        {&e.mnuSpacedOutItem, "frmSpacedOut", 7, ""},
        {&e.mnuTextMixItem, "frmTextMix", 7, ""},
        {&e.mnuMixSingleItem, "frmMixSingle", 7, ""},
        {&e.mnuLetter2Item, "frmLetters2", 250, ""},
        {&e.mnuTile3x3Item, "frmTile3x3", 8, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString() + " with " + std::to_string(c.words) + " words");
        tk::StandIn target(c.target);
        e.Show();
        // The editor is shown again each time because a launch that succeeds hides it.
        e.Text1.setText(wordsText(c.words));
        e.Text2.setText("tile " + c.target);
        if (!c.refusal.isEmpty())
            tk::msgBox().answer(vbOK, c.refusal);
        tk::clickMenu(*c.menu);
        EXPECT_EQ(target.shown(), c.refusal.isEmpty());
        EXPECT_EQ(e.Visible(), !c.refusal.isEmpty());
        // Every launch that opens its window copies Text2 into TileInstructions, except Mix Single
        // and Text Mix, which the test does not check for this.
        if (c.refusal.isEmpty() && c.target != "frmMixSingle" && c.target != "frmTextMix") {
            EXPECT_EQ(RORozoModule.TileInstructions, "tile " + c.target);
        }
        // Stops at the first failing case so later cases do not add failures on top of it.
        ASSERT_FALSE(HasFailure());
    }

    // A word of 31 letters stops every launcher.
    e.Show();
    // 30 short words and one of 31 letters. Each launcher listed shows the length message and the
    // editor stays visible.
    e.Text1.setText(wordsText(30) + " " + QString(31, 'y'));
    for (Menu* m : {&e.mnuTile3x3Item, &e.mnuClozeItem, &e.mnuView, &e.mnuWorksheets, &e.mnuClickerItem}) {
        tk::msgBox().answer(vbOK, "The maximum word length is 30 characters.");
        tk::clickMenu(*m);
        EXPECT_TRUE(e.Visible());
    }

    // A window not in this build does nothing: the editor stays.
    tk::NotBuilt absent("frmSpacedOut");
    e.Text1.setText(wordsText(5));
    tk::clickMenu(e.mnuSpacedOutItem);
    EXPECT_TRUE(e.Visible());
}

TEST_F(MixGapEditorTest, ViewExercisesAndWorksheetsHandOverTheirInstructionsAndAudience)
{
    tk::StandIn front("frmExampPupStart", {.showsItself = true});
    tk::StandIn sheets("frmMagWS");
    type(wordsText(8));
    editor().Text2.setText("tiles");
    editor().Text3.setText("mix");
    RORozoModule.AudienceMode = "pupil";
    // Command1 with 8 words opens the exercise start window, hides the editor and copies both
    // instruction boxes into the module.
    tk::click(editor().Command1);
    EXPECT_TRUE(front.shown());
    EXPECT_FALSE(editor().Visible());
    EXPECT_EQ(RORozoModule.TileInstructions, "tiles");
    EXPECT_EQ(RORozoModule.MixInstructions, "mix");

    editor().Show();
    tk::clickMenu(editor().mnuWorksheets);
    EXPECT_TRUE(sheets.shown());
    // Opening the worksheets sets AudienceMode to "teacher", replacing the "pupil" set above.
    EXPECT_EQ(RORozoModule.AudienceMode.toString(), "teacher");
    // The next command closes the worksheet window.
    editor().Show();
    // Answering No to New clears the exercise and also unloads the worksheet window.
    tk::msgBox().answer(vbNo, "untitled");
    tk::clickMenu(editor().mnuNewItem);
    EXPECT_FALSE(sheets.loaded());
}

TEST_F(MixGapEditorTest, TheClipIsCopiedBesideEachNameItIsSavedUnder)
{
    type("a clip here");
    const QString source = tk::writeClip(path("clips/bell.wav"), "BELL");
    attachClip(source);
    ASSERT_EQ(editor().Label22.Caption(), "bell.wav");

    // Save As copies the clip into a folder named after the exercise file plus "_sounds" and
    // points MixGapSoundPath at the copy.
    saveAs(path("story.QTX"));
    EXPECT_EQ(tk::fileBytes(path("story_sounds/bell.wav")), "BELL");
    EXPECT_EQ(RORozoModule.MixGapSoundPath, path("story_sounds/bell.wav"));
    // A second Save to the same name leaves exactly one file in that folder.
    tk::clickMenu(editor().mnuSaveItem);   // the clip already lies in its folder
    EXPECT_EQ(QDir(path("story_sounds")).entryList(QDir::Files), QStringList({"bell.wav"}));

    // Saving under a new name copies the clip again into that name's folder and records only the
    // clip's file name in the exercise.
    saveAs(path("tale.QTX"));
    EXPECT_EQ(tk::fileBytes(path("tale_sounds/bell.wav")), "BELL");
    EXPECT_EQ(RORozoModule.MixGapSoundPath, path("tale_sounds/bell.wav"));
    EXPECT_EQ(MixGapFile::read(path("tale.QTX"), QString()).fields.soundName, "bell.wav");

    // A clip gone from its place is reported; the exercise is written all the same.
    RORozoModule.MixGapSoundPath = path("clips/gone.wav");
    RORozoModule.MixGapSoundName = "gone.wav";
    tk::msgBox().answer(vbOK, "gone.wav could not be found");
    saveAs(path("third.QTX"));
    EXPECT_TRUE(QFile::exists(path("third.QTX")));

    tk::clickMenu(editor().mnuRemoveSoundItem);
    EXPECT_EQ(editor().Label22.Caption(), "None");
    EXPECT_TRUE(RORozoModule.MixGapSoundName.isEmpty());
}

TEST_F(MixGapEditorTest, OpenOfAFolderAPipeOrADeviceNamesTheFileAndWhy)
{
    type("kept words");
    saveAs(path("kept.QTX"));
    ASSERT_TRUE(QDir().mkdir(path("folder.QTX")));
    // Creates a named pipe with owner read/write. Together with the folder and /dev/null, each
    // target must be refused with a message that names it, and the loaded text and file name must
    // stay as they were.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.QTX")).constData(), 0600), 0);
    for (const QString& file : {path("folder.QTX"), path("pipe.QTX"), QString("/dev/null")}) {
        SCOPED_TRACE(file.toStdString());
        const QString prompt = QFileInfo(file).fileName() +
                               " could not be opened.\r\rIt is a folder, a pipe or a device, not an exercise file.";
        tk::msgBox().answer(vbOK, prompt);
        openFile(file);
        EXPECT_EQ(tk::msgBox().history.back().prompt, prompt);
        EXPECT_EQ(lastTitle(), std::optional<QString>("Cannot open exercise."));
        EXPECT_EQ(editor().Text1.Text(), "kept words");
        EXPECT_EQ(RORozoModule.ExerciseFileName, "kept.QTX");
    }
}

TEST_F(MixGapEditorTest, AFailedOpenKeepsTheExerciseAndAFailedSaveKeepsTheOldFile)
{
    type("kept words");
    saveAs(path("kept.QTX"));
    const QByteArray before = tk::fileBytes(path("kept.QTX"));

    // A damaged file and then a missing one are opened. Both fail, and the loaded exercise, its
    // name and its path stay unchanged.
    tk::putFileBytes(path("broken.QTX"), "5\r\none\r\n");
    tk::msgBox().answer(vbOK, "broken.QTX could not be opened.");
    openFile(path("broken.QTX"));
    tk::msgBox().answer(vbOK, "File Not Found");
    openFile(path("missing.QTX"));
    EXPECT_EQ(lastTitle(), std::optional<QString>(""));
    EXPECT_EQ(editor().Text1.Text(), "kept words");
    EXPECT_EQ(RORozoModule.ExerciseFileName, "kept.QTX");
    EXPECT_EQ(RORozoModule.ExercisePath.toString(), path("kept.QTX"));

    // The disk fills: the message, and the file as it was.
    type("new words here");
    // Writing is made to fail. The message names the file and the full disk, and the file on disk
    // keeps its earlier bytes.
    setWriteFailure(3);
    tk::msgBox().answer(vbOK, "kept.QTX could not be saved.\r\rThe disk is full.");
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_EQ(lastTitle(), std::optional<QString>("Cannot save exercise."));
    EXPECT_EQ(tk::fileBytes(path("kept.QTX")), before);
    clearWriteFailure();
    // After the failure is cleared the same Save succeeds and writes the three words.
    tk::clickMenu(editor().mnuSaveItem);   // once the cause is gone the save goes through
    EXPECT_EQ(MixGapFile::read(path("kept.QTX"), QString()).fields.words.size(), 3);

    // A target that may not be written: the access message, the old file kept, the name
    // unchanged.
    tk::putFileBytes(path("ro.QTX"), "old");
    // Writing fails with EACCES during Save As over an existing file. After the overwrite
    // question, the access message appears, the old file keeps "old", and the name and caption
    // stay on kept.QTX.
    setWriteFailure(0, EACCES);
    tk::fileDialog().answer(path("ro.QTX"));
    tk::msgBox().answer(vbYes, "ro.QTX : This file already exists.");
    tk::msgBox().answer(vbOK, "Cannot save to the specified location.");
    tk::clickMenu(editor().mnuSaveAsItem);
    EXPECT_EQ(lastTitle(), std::optional<QString>("Path/File Access Error"));
    EXPECT_EQ(tk::fileBytes(path("ro.QTX")), "old");
    EXPECT_EQ(RORozoModule.ExerciseFileName, "kept.QTX");
    EXPECT_EQ(editor().Caption(), "Mix & Gap - Text Input : kept.QTX");
}

TEST_F(MixGapEditorTest, OpenRefusesAWordOfMegabytesAndPlaysAClipLinkedFromElsewhere)
{
    shown();
    const QByteArray tail = "\r\nTiles.\r\nMix.\r\nstory.wav\r\n0\r\n";
    // The second word fills almost all of kMaxFileBytes, which is far above 32,767 characters, so
    // the open is refused and nothing is loaded.
    tk::putFileBytes(path("huge.QTX"), "2\r\nThe\r\n" + QByteArray(textfmt::kMaxFileBytes - 64, 'w') + tail);
    tk::msgBox().answer(vbOK, "huge.QTX could not be opened.\r\rThis exercise file is damaged: word 2 of 2 is longer "
                              "than 32,767 characters.");
    openFile(path("huge.QTX"));
    EXPECT_TRUE(RORozoModule.ExerciseFileName.isEmpty());
    EXPECT_TRUE(editor().Text1.Text().isEmpty());

    // The same text with a word of its size, and a clip that is a link to a file elsewhere.
    tk::putFileBytes(path("story.QTX"), "2\r\nThe\r\ncat" + tail);
    tk::writeClip(path("elsewhere/story.wav"));
    QDir().mkpath(path("story_sounds"));
    // The clip in story_sounds is a symbolic link to a file elsewhere. After the open, the player
    // is given the link's own path.
    ASSERT_TRUE(QFile::link(path("elsewhere/story.wav"), path("story_sounds/story.wav")));
    openFile(path("story.QTX"));
    EXPECT_EQ(RORozoModule.ExerciseFileName, "story.QTX");
    EXPECT_EQ(editor().Text1.Text().trimmed(), "The cat");
    EXPECT_EQ(editor().MediaPlayer1.FileName(), path("story_sounds/story.wav"));   // the link is followed
}

TEST_F(MixGapEditorTest, CloseAndReturnSendsTheStartPageDialogToTheRightFolder)
{
    // A name containing ']' makes the start page's dialog start in DefaultFolder. Otherwise it
    // starts in the exercise's folder with a trailing '/'.
    for (const QString& name : {QStringLiteral("lesson[1].QTX"), QStringLiteral("lesson.QTX")}) {
        SCOPED_TRACE(name.toStdString());
        QDir().mkpath(path("cache"));
        F<frmCVCreateStart>().Load();   // its load starts with no exercise
        type("two words");
        saveAs(path("cache/" + name));
        // A file name is set first so the test can show that returning clears it.
        F<frmCVCreateStart>().CommonDialog1.setFileName("x");
        tk::click(editor().Command2);
        const QString expected = name.contains(']') ? RORozoModule.DefaultFolder : path("cache") + "/";
        EXPECT_EQ(F<frmCVCreateStart>().CommonDialog1.InitDir(), expected);
        EXPECT_TRUE(F<frmCVCreateStart>().CommonDialog1.FileName().isEmpty());
        EXPECT_TRUE(F<frmCVCreateStart>().Visible());
        EXPECT_FALSE(editor().loaded());
        // Returning also clears the exercise name, the word count and the tile instructions in the
        // module.
        EXPECT_TRUE(RORozoModule.ExerciseFileName.isEmpty());
        EXPECT_EQ(RORozoModule.WordCount, 0);
        EXPECT_TRUE(RORozoModule.TileInstructions.isEmpty());
    }
}

TEST_F(MixGapEditorTest, WelshReplacesBothInstructionBoxes)
{
    shown().Text2.setText("typed");
    // Welsh sets the offset to 300 and replaces both boxes, discarding the typed text. The ids 542
    // and 543 are the defaults 242 and 243 plus 300, read at offset 0.
    tk::clickMenu(editor().mnuWelshItem);
    EXPECT_EQ(editor().mnuLang.Caption(), "[Output Language = Welsh]");
    EXPECT_EQ(RORozoModule.LanguageOffset, 300);
    EXPECT_EQ(editor().Text2.Text(), LangString(542, 0));
    EXPECT_EQ(editor().Text3.Text(), LangString(543, 0));
}

TEST_F(MixGapEditorTest, TheGapEditorTakesTheSplitAndItsReturnShowsTheEditorAgain)
{
    type("The cat sat on the mat.");
    // Command3 hands the split words to the gap editor and hides this one. Word 6 keeps its full
    // stop.
    tk::click(editor().Command3);
    frmGapInput& gaps = F<frmGapInput>();
    ASSERT_TRUE(gaps.Visible());
    EXPECT_FALSE(editor().Visible());
    EXPECT_EQ(gaps.Label2(6).Caption(), "mat.");
    tk::click(gaps.Label2(2));
    tk::msgBox().answer(vbOK, "Please note that any changes you make to your existing text");
    // Command8 returns after its notice, with the text box unchanged. The gap made on word 2 is
    // then saved as "cat" with the default gap instructions.
    tk::click(gaps.Command8);
    EXPECT_TRUE(editor().Visible());
    EXPECT_EQ(editor().Text1.Text(), "The cat sat on the mat.");

    saveAs(path("gaps.QTX"));
    const MixGapExercise saved = MixGapFile::read(path("gaps.QTX"), QString()).fields;
    ASSERT_EQ(saved.gaps.size(), 1u);
    EXPECT_EQ(saved.gaps[0].word, "cat");
    EXPECT_EQ(saved.gapInstructions, LangString(248));
}

} // namespace
