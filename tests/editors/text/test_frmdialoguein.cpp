// The Dialogue editor: the boxes in speaking order, the launchers and their refusals, the
// file steps on the text editors' frame, the language and Close and Return.
#include "editors/match/EditorFixture.h"
#include "editors/match/frmSoundInput.h"
#include "formats/DialogueFile.h"
#include "editors/text/frmDialogueIn.h"
#include "runtime/TextFile.h"
#include "shell/InstructionLimit.h"
#include "shell/StringTable.h"
#include "shell/frmCVCreateStart.h"

#include <QDir>
#include <QFile>

using namespace rt;

namespace {

const QString kFrmdialogueinUntitled = "Dialogue Input - Untitled";

// Each helper drives the editor through its menus. The file dialog's answer is queued before the
// menu click, because the click asks the dialog for its file.
class DialogueEditorTest : public EditorTest<frmDialogueIn> {
protected:
    // The lines in speaking order: A1, B1, A2 ...; an empty text leaves its box empty.
    void type(const QStringList& lines)
    {
        // Even indexes go to speaker A's Text1(i / 2) and odd ones to speaker B's Text2(i / 2).
        // For example, {"x", "", "y"} sets A1 to "x", B1 to empty and A2 to "y". Boxes past the
        // end of the list keep what they held.
        for (int i = 0; i < lines.size(); ++i)
            (i % 2 == 0 ? editor().Text1(i / 2) : editor().Text2(i / 2)).setText(lines[i]);
    }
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
    // Reads the saved bytes as Windows-1252 text and splits them into lines, so indexes here count
    // from the file's first line.
    QStringList fileLines(const QString& file) { return rt::splitTextLines(rt::fromCp1252(tk::fileBytes(file))); }
    // Needs at least one message in the history, since it reads the last one shown.
    std::optional<QString> lastTitle() const { return tk::msgBox().history.back().title; }
};

TEST_F(DialogueEditorTest, TheStartPageOpensItInSpeakingOrderWithTheDefaultInstructions)
{
    F<frmCVCreateStart>().Show();
    tk::click(F<frmCVCreateStart>().Label9);
    frmDialogueIn& e = editor();
    ASSERT_TRUE(e.Visible());
    EXPECT_FALSE(F<frmCVCreateStart>().Visible());
    EXPECT_EQ(e.Caption(), kFrmdialogueinUntitled);
    EXPECT_EQ(e.Label22.Caption(), "None");
    const QStringList defaults{e.Text3.Text(), e.Text4.Text(), e.Text5.Text(), e.Text6.Text()};
    EXPECT_EQ(defaults, QStringList({LangString(244), LangString(245), LangString(246), LangString(247)}));
    QStringList bar, exercises;
    // Only visible menus are collected, so the hidden French item is left out of the bar.
    for (Menu* m : e.menus())
        if (m->Visible())
            bar << m->Caption();
    EXPECT_EQ(bar, QStringList({"File", "View Exercises", "Exercise", "Sound", "HELP", "Accents+",
                                "[Output Language = English]", "Worksheets"}));
    for (Menu* item : {&e.mnuLineJumbleItem, &e.mnuHalfLinesItem, &e.mnuWordJumbleItem, &e.mnuGapDialogueItem})
        exercises << item->Caption();
    EXPECT_EQ(exercises.join('|'), "Line Jumble|Half Lines|Word Jumble|Gap Dialogue");
    EXPECT_FALSE(e.mnuFrenchItem.Visible());

    // The Tab key runs A1, B1, A2, B2 ... and then through the instructions.
    for (int k = 0; k < frmDialogueIn::kRows; ++k) {
        // Tab order pairs each row: row k gives A the index 2k and B the index 2k + 1. Row 3, for
        // example, is 6 then 7.
        EXPECT_EQ(e.Text1(k).TabIndex(), 2 * k);
        EXPECT_EQ(e.Text2(k).TabIndex(), 2 * k + 1);
        // The last row has no next A box, so it is compared with 1e9, which any Top passes.
        EXPECT_LT(e.Text2(k).Top(), k + 1 < frmDialogueIn::kRows ? e.Text1(k + 1).Top() : 1e9);
    }
    // With seven rows (the open test below expects seven per speaker), the lines take tab indexes
    // 0 to 13, so the first instruction box follows at 14.
    EXPECT_EQ(e.Text3.TabIndex(), 14);
    tk::saveCapture(e, "dialogue_editor");
}

TEST_F(DialogueEditorTest, OneLineBeforeAnEmptyBoxIsTheWholeDialogueForEveryLauncherAndTheSave)
{
    // A1 is filled, B1 is empty and A2 is filled. The dialogue is counted only up to its first
    // empty box, so A2 is never part of it.
    shown();
    type({"Hello there.", "", "Are you well?"});   // A1, an empty B1, A2
    struct Case {
        Menu* menu;
        QString target;
        QString refusal;   // empty: the target opens
    };
    frmDialogueIn& e = editor();
    const QString tooFew = "You need to input at least two lines of dialogue.";
    // Line Jumble, Half Lines and the worksheet refuse a single line, each with its own message.
    // Word Jumble, Gap Dialogue and View Exercises take it and open.
    const Case cases[] = {
        {&e.mnuLineJumbleItem, "frmDialogueOut", tooFew},
        {&e.mnuHalfLinesItem, "frmDialogueHalves", tooFew},
        {&e.mnuWorksheets, "frmDialWS", "You need to input at least two lines of dialogue to print a worksheet."},
        {&e.mnuWordJumbleItem, "frmDialogueSepMix", ""},
        {&e.mnuGapDialogueItem, "frmDialogueDDStart", ""},
        {&e.mnuView, "frmDialFront2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        tk::StandIn target(c.target, {.showsItself = true});
        // The editor is shown again each round, because a launcher that opens its target hides the
        // editor.
        e.Show();
        // The answer is queued only for a refusal, since only a refusal shows a message here.
        if (!c.refusal.isEmpty())
            tk::msgBox().answer(vbOK, c.refusal);
        tk::clickMenu(*c.menu);
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(tk::msgBox().history.back().prompt, c.refusal);
            EXPECT_EQ(lastTitle(), std::optional<QString>("Too few lines!"));
        }
        EXPECT_EQ(target.shown(), c.refusal.isEmpty());
        EXPECT_EQ(e.Visible(), !c.refusal.isEmpty());
        // Every launcher reads the same counts from the boxes, one A line and no B line, whether
        // it opens or refuses.
        EXPECT_EQ(RORozoModule.SpeakerACount, 1);
        EXPECT_EQ(RORozoModule.SpeakerBCount, 0);
    }
    e.Show();
    // The save names the line it leaves out first.
    tk::msgBox().answer(vbYes, "Line A2 will not be saved. The dialogue ends at its first empty line.");
    saveAs(path("one.QXD"));
    const QStringList lines = fileLines(path("one.QXD"));
    // The file holds the two counts, the four instructions, the dialogue lines, the language
    // number and the clip name. That is 6 + 1 + 2 = 9 lines for one line of dialogue, with A1 at
    // index 6.
    EXPECT_EQ(lines.size(), 9);
    EXPECT_EQ(lines.mid(0, 2), QStringList({" 1 ", " 0 "}));
    EXPECT_EQ(lines[6], "Hello there.");
    EXPECT_EQ(e.Text1(1).Text(), "Are you well?");   // the box keeps what it held
    EXPECT_EQ(e.Caption(), "Dialogue Input - one.QXD");
}

TEST_F(DialogueEditorTest, AnEmptyDialogueSavesNothingAndNewAndCloseAskNothing)
{
    // Only an instruction box holds text, so the dialogue counts as empty. Neither save opens a
    // file dialog, and neither activity loads.
    shown().Text3.setText("mine");
    tk::clickMenu(editor().mnuSaveItem);
    tk::clickMenu(editor().mnuSaveAsItem);
    EXPECT_TRUE(tk::fileDialog().requests.empty());
    {
        tk::StandIn jumble("frmDialogueSepMix", {.showsItself = true});
        tk::StandIn lines("frmDialogueOut", {.showsItself = true});
        tk::clickMenu(editor().mnuWordJumbleItem);
        tk::clickMenu(editor().mnuLineJumbleItem);
        EXPECT_EQ(jumble.loads() + lines.loads(), 0);
    }
    // The worksheet still refuses, with a message ending in this text.
    tk::msgBox().answer(vbOK, "to print a worksheet.");
    tk::clickMenu(editor().mnuWorksheets);

    // New asks nothing for an empty dialogue and puts the default instruction back in place of
    // "mine".
    tk::clickMenu(editor().mnuNewItem);   // no question
    EXPECT_EQ(editor().Text3.Text(), LangString(244));
    EXPECT_TRUE(editor().Visible());
    EXPECT_EQ(editor().Caption(), kFrmdialogueinUntitled);
}

TEST_F(DialogueEditorTest, InstructionsLoseTheirLineBreaksAndWelshReplacesAllFour)
{
    shown();
    type({"A line", "B line"});
    editor().Text5.setText("two\r\nwords");
    saveAs(path("ins.QXD"));
    EXPECT_EQ(fileLines(path("ins.QXD"))[4], "twowords");
    EXPECT_EQ(RORozoModule.WordJumbleInstructions, "twowords");

    // Choosing Welsh replaces all four instructions, including the one typed here, with the Welsh
    // defaults.
    tk::clickMenu(editor().mnuWelshItem);
    EXPECT_EQ(editor().mnuLang.Caption(), "[Output Language = Welsh]");
    const QStringList welsh{editor().Text3.Text(), editor().Text4.Text(), editor().Text5.Text(),
                            editor().Text6.Text()};
    EXPECT_EQ(welsh, QStringList({LangString(544, 0), LangString(545, 0), LangString(546, 0), LangString(547, 0)}));
    tk::clickMenu(editor().mnuSaveItem);
    // With two dialogue lines, the language number sits at index 6 + 2 = 8.
    EXPECT_EQ(fileLines(path("ins.QXD"))[8], " 300 ");
}

TEST_F(DialogueEditorTest, ItsBoxesTakeNoMoreThanTheFileReadsSoASavedDialogueOpensAgain)
{
    shown();
    // Every box gets 40000 characters. Reading the file back shows each line cut to kMaxLineChars
    // and each instruction cut to kDialogueChars, so the boxes hold no more than the reader
    // accepts.
    for (int k = 0; k < 7; ++k) {
        editor().Text1(k).setText(QString(40000, u'a'));
        editor().Text2(k).setText(QString(40000, u'b'));
    }
    for (TextBox* box : {&editor().Text3, &editor().Text4, &editor().Text5, &editor().Text6})
        box->setText(QString(40000, u'i'));
    saveAs(path("long.QXD"));
    const DialogueExercise read = DialogueFile::read(path("long.QXD"), QString()).fields;
    EXPECT_EQ(read.speakerB.value(6), QString(DialogueFile::kMaxLineChars, u'b'));
    // The instructions, as many as the activities show whole.
    EXPECT_EQ(read.gapDialogueInstructions, QString(instructionlimit::kDialogueChars, u'i'));
}

TEST_F(DialogueEditorTest, InstructionsLongerThanTheBoxesTakeReadFromAFileStayWholeThroughOpenAndSave)
{
    DialogueExercise ex;
    ex.speakerA = {"a1", "a2"};
    ex.speakerB = {"b1", "b2"};
    // The instruction is written straight to the file at three times the box limit, so it never
    // passes through a box's MaxLength while it is typed.
    const QString longer = QString(3 * instructionlimit::kDialogueChars, u'h');
    ex.lineJumbleInstructions = "order";
    ex.halfLinesInstructions = longer;
    ex.wordJumbleInstructions = "words";
    ex.gapDialogueInstructions = "gaps";
    DialogueFile::write(path("long.QXD"), ex);
    shown();
    openFile(path("long.QXD"));
    EXPECT_EQ(editor().Text4.Text(), longer);
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_EQ(DialogueFile::read(path("long.QXD"), QString()).fields.halfLinesInstructions, longer);
    // A new dialogue's boxes take the usual length again.
    tk::clickMenu(editor().mnuNewItem);
    // New sets the instruction boxes back to the usual limit, after the longer text widened them.
    EXPECT_EQ(editor().Text4.MaxLength(), instructionlimit::kDialogueChars);
}

TEST_F(DialogueEditorTest, OpenFillsTheBoxesEmptiesTheRestAndTakesTheClipFromItsFolder)
{
    DialogueExercise ex;
    ex.speakerA = {"a1", "a2", "a3", "a4"};
    ex.speakerB = {"b1", "b2", "b3"};
    ex.lineJumbleInstructions = "order";
    ex.halfLinesInstructions = "halves";
    ex.wordJumbleInstructions = "words";
    ex.gapDialogueInstructions = "gaps";
    // The reader takes the unknown offset 600 as English, so the editor shows English and the
    // offset becomes 0.
    ex.languageOffset = 600;   // never offered here: read as English
    ex.soundName = "talk.wav";
    DialogueFile::write(path("talk.QXD"), ex);
    // The clip is looked for in the folder named after the file's stem with "_dialsound", beside
    // the file.
    tk::writeClip(path("talk_dialsound/talk.wav"), "TALK");

    shown();
    for (int k = 0; k < frmDialogueIn::kRows; ++k) {
        editor().Text1(k).setText("old");
        editor().Text2(k).setText("old");
    }
    // The "old" text makes the editor count as changed, so Open asks first. Answering No drops the
    // old text.
    tk::msgBox().answer(vbNo, "Do you want to save changes to untitled ?");
    openFile(path("talk.QXD"));
    frmDialogueIn& e = editor();
    ASSERT_TRUE(e.Visible());
    EXPECT_EQ(e.Caption(), "Dialogue Input - talk.QXD");
    QStringList a, b;
    for (int k = 0; k < frmDialogueIn::kRows; ++k) {
        a << e.Text1(k).Text();
        b << e.Text2(k).Text();
    }
    // Rows past the file's counts of 4 and 3 are emptied, not left holding "old".
    EXPECT_EQ(a, QStringList({"a1", "a2", "a3", "a4", "", "", ""}));
    EXPECT_EQ(b, QStringList({"b1", "b2", "b3", "", "", "", ""}));
    EXPECT_EQ(e.Text4.Text(), "halves");
    EXPECT_EQ(e.mnuLang.Caption(), "[Output Language = English]");
    EXPECT_EQ(RORozoModule.LanguageOffset, 0);
    EXPECT_EQ(e.Label22.Caption(), "talk.wav");
    EXPECT_EQ(e.MediaPlayer1.FileName(), path("talk_dialsound/talk.wav"));

    // Save As elsewhere takes the clip along.
    QDir().mkpath(path("copy"));
    saveAs(path("copy/again.QXD"));
    // Save As copies the clip into the new file's own "again_dialsound" folder and points the
    // exercise state there.
    EXPECT_EQ(tk::fileBytes(path("copy/again_dialsound/talk.wav")), "TALK");
    EXPECT_EQ(RORozoModule.DialogueSoundPath, path("copy/again_dialsound/talk.wav"));
    // Four A lines and three B lines give 6 + 7 + 2 = 15 lines.
    EXPECT_EQ(fileLines(path("copy/again.QXD")).size(), 6 + 7 + 2);
}

// Random bytes, a header with no sound, a text and a missing file: Open names the clip, and
// the editor keeps it for the teacher to replace.
TEST_F(DialogueEditorTest, OpenNamesAClipThatCannotBePlayed)
{
    for (const char* clip : {"cat.wav", "dog.wav", "apple.mp3", "gone.wav"}) {
        SCOPED_TRACE(clip);
        // Each clip gets a fresh round. The default folder is set again after the reset, and the
        // exercise is written again with that clip's name.
        tk::reset();
        RORozoModule.DefaultFolder = dir.path();
        tk::writeUnplayableClips(path("talk_dialsound"));
        shown();
        DialogueExercise ex;
        ex.speakerA = {"a1"};
        ex.speakerB = {"b1"};
        ex.soundName = clip;
        DialogueFile::write(path("talk.QXD"), ex);
        tk::msgBox().answer(vbOK, QStringLiteral("The sound file %1 attached to this exercise cannot be played.").arg(clip));
        openFile(path("talk.QXD"));
        // Only the one message naming the clip is shown, and the editor still opens the file.
        EXPECT_EQ(tk::msgBox().history.size(), 1u);
        EXPECT_EQ(editor().Caption(), "Dialogue Input - talk.QXD");
        EXPECT_EQ(editor().Label22.Caption(), clip);
    }
}

TEST_F(DialogueEditorTest, AnLfOnlyFileShowsTheNameOfTheClipItKeepsAndSavesAgain)
{
    DialogueExercise ex;
    ex.speakerA = {"a1"};
    ex.speakerB = {"b1"};
    ex.soundName = "talk.wav";
    DialogueFile::write(path("lf.QXD"), ex);
    QByteArray lf = tk::fileBytes(path("lf.QXD"));
    // The file is rewritten with LF line ends only, as some editors leave it. Open still reads its
    // lines and clip name, though it reports the clip as not accessed.
    lf.replace("\r\n", "\n");
    tk::putFileBytes(path("lf.QXD"), lf);
    tk::writeClip(path("lf_dialsound/talk.wav"), "TALK");

    shown();
    tk::msgBox().answer(vbOK, "The sound file attached to this exercise could not be accessed.");
    openFile(path("lf.QXD"));
    EXPECT_EQ(editor().Label22.Caption(), "talk.wav");
    saveAs(path("again.QXD"));
    // The kept clip name is written again as the file's last line.
    EXPECT_EQ(fileLines(path("again.QXD")).last(), "talk.wav");
}

TEST_F(DialogueEditorTest, ASlashInTheSaveNameIsRefusedAndTheDialogShowsAgain)
{
    shown();
    type({"Hello.", "Hi."});
    // The first answer holds a slash and is refused. The dialog then asks again with an empty
    // name, and the second answer is the one saved.
    tk::fileDialog().answer(path(QString::fromUtf8("leçon 1/2")));
    tk::msgBox().answer(vbOK, QString::fromUtf8("leçon 1/2 : A file name cannot hold \"/\". Please choose another name."));
    saveAs(path(QString::fromUtf8("leçon 1-2")));
    EXPECT_EQ(lastTitle(), std::optional<QString>("Cannot save exercise."));
    EXPECT_EQ(tk::fileDialog().requests.size(), 2u);
    EXPECT_TRUE(tk::fileDialog().requests.back().fileName.isEmpty());
    EXPECT_EQ(fileLines(path(QString::fromUtf8("leçon 1-2.QXD"))).value(6), "Hello.");
    // No folder named by the part before the slash is made.
    EXPECT_FALSE(QFileInfo::exists(path(QString::fromUtf8("leçon 1"))));
    EXPECT_EQ(editor().Caption(), QString::fromUtf8("Dialogue Input - leçon 1-2.QXD"));
}

TEST_F(DialogueEditorTest, AFileThatStopsEarlyIsRefusedWholeAndTheEditorKeepsItsDialogue)
{
    shown();
    type({"kept A", "kept B"});
    saveAs(path("kept.QXD"));
    // Counts of 3 and 2, but the file ends after the second A line.
    tk::putFileBytes(path("cut.QXD"), " 3 \r\n 2 \r\none\r\ntwo\r\nthree\r\nfour\r\nfirst\r\nsecond\r\n");
    tk::msgBox().answer(vbOK, "cut.QXD could not be opened.\r\rThis exercise file is damaged: it ends before line 3 of 3 "
                              "of speaker A.");
    openFile(path("cut.QXD"));
    frmDialogueIn& e = editor();
    EXPECT_EQ(lastTitle(), std::optional<QString>("Cannot open exercise."));
    // A refused open changes nothing. The caption, the boxes and the file name stay those of
    // kept.QXD.
    EXPECT_EQ(e.Caption(), "Dialogue Input - kept.QXD");
    EXPECT_EQ(e.Text1(0).Text(), "kept A");
    EXPECT_EQ(e.Text2(0).Text(), "kept B");
    EXPECT_TRUE(e.Text1(1).Text().isEmpty());
}

TEST_F(DialogueEditorTest, AnActivityThatRefusesTheDialogueLeavesTheEditorInView)
{
    // The Half Lines form fails to load, and the editor stays in view instead of hiding.
    tk::StandIn halves("frmDialogueHalves", {.failsLoad = true});
    shown();
    type({"one", "two"});
    tk::clickMenu(editor().mnuHalfLinesItem);
    EXPECT_EQ(halves.loads(), 1);
    EXPECT_TRUE(editor().Visible());

    // A Gap Dialogue form that is not built at all also leaves the editor in view.
    tk::NotBuilt absent("frmDialogueDDStart");
    tk::clickMenu(editor().mnuGapDialogueItem);
    EXPECT_TRUE(editor().Visible());
}

TEST_F(DialogueEditorTest, CloseAndReturnAsksClearsTheDialogueAndResetsTheGapLevel)
{
    F<frmCVCreateStart>().Load();
    shown();
    type({"one", "two"});
    RORozoModule.GapDialogueLevel = 3;
    // Cancel stops Close and Return. The editor stays open and the gap level keeps its value.
    tk::msgBox().answer(vbCancel, "Do you want to save changes to untitled ?");
    tk::closeWindow(editor());   // the close box runs Close and Return
    EXPECT_TRUE(editor().Visible());
    EXPECT_EQ(RORozoModule.GapDialogueLevel, 3);

    tk::msgBox().answer(vbNo, "untitled");
    // Answering No closes the editor, shows the start page and clears the level, the counts and
    // the instructions.
    tk::click(editor().Command2);
    EXPECT_FALSE(editor().loaded());
    EXPECT_TRUE(F<frmCVCreateStart>().Visible());
    EXPECT_EQ(RORozoModule.GapDialogueLevel, 0);
    EXPECT_EQ(RORozoModule.SpeakerACount, 0);
    EXPECT_TRUE(RORozoModule.LineJumbleInstructions.isEmpty());
}

TEST_F(DialogueEditorTest, TheSoundDialogSetsAndRemovesTheClip)
{
    const QString clip = tk::writeClip(path("clips/hello.wav"), "HI");
    shown();
    RORozoModule.MediaFolder = path("clips");
    // The sound dialog lists the files in MediaFolder. Choosing hello.wav and Command1 attaches
    // it, and Remove sets the label back to "None".
    tk::clickMenu(editor().mnuAddSoundItem);
    frmSoundInput& d = F<frmSoundInput>();
    for (int i = 0; i < d.File1.ListCount(); ++i)
        if (d.File1.List(i) == "hello.wav")
            tk::selectItem(d.File1, i);
    tk::click(d.Command1);
    EXPECT_EQ(editor().Label22.Caption(), "hello.wav");
    EXPECT_EQ(RORozoModule.DialogueSoundPath, clip);
    tk::clickMenu(editor().mnuRemoveSoundItem);
    EXPECT_EQ(editor().Label22.Caption(), "None");
    EXPECT_TRUE(RORozoModule.DialogueSoundName.isEmpty());
}

} // namespace
