// The Pic-Sound editor: its grid of cells, saving with the clips' total length and the
// shared media folder, opening, the language, and the front page.
#include "formats/PicSoundFile.h"
#include "editors/match/frmPSPicIn.h"
#include "editors/match/frmPSSoundIn.h"
#include "editors/match/frmPicSoundIn.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/frmCVCreateStart.h"
#include "shell/frmPSFront.h"
#include "testkit/FuseShare.h"
#include "testkit/Metafiles.h"
#include "testkit/TestKit.h"
#include "EditorFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

#include <sys/stat.h>

using namespace rt;

namespace {

const QString kCaption = "Pic-Sound - Edit/Create Exercise - ";
const QString kNotice = "There is a short delay saving Pic-Sound files as the length";

// Fixture for the Pic-Sound editor tests; each helper drives the editor only through its controls,
// and queues answers for the message box and the file dialog before the click that shows them,
// since those dialogs appear during the click.
class PicSoundEditorTest : public EditorTest<frmPicSoundIn> {
protected:

    // Scans the chooser's file list for an exact name and selects it the way a click would; a
    // missing name records a non-fatal failure and returns without selecting, so the test goes on
    // and fails at its later checks.
    static void pick(FileListBox& list, const QString& name)
    {
        for (int i = 0; i < list.ListCount(); ++i)
            if (list.List(i) == name) {
                tk::selectItem(list, i);
                return;
            }
        ADD_FAILURE() << "no file " << name.toStdString();
    }
    // A cell's picture through its picture box and the picture chooser.
    void choosePicture(int row, const QString& file)
    {
        // An empty question's picture chooser opens on MediaFolder, so pointing it at the file's
        // folder puts the file in the chooser's list.
        RORozoModule.MediaFolder = QFileInfo(file).absolutePath();
        tk::click(editor().Image1(row));
        pick(F<frmPSPicIn>().File1, QFileInfo(file).fileName());
        tk::click(F<frmPSPicIn>().Command1);
    }
    // A cell's clip through its Edit Sound button and the sound chooser.
    void chooseClip(int row, const QString& file)
    {
        // The sound chooser opens on its own folder, PSSoundFolder, not on MediaFolder, so the
        // clip's folder is set there.
        RORozoModule.PSSoundFolder = QFileInfo(file).absolutePath();
        tk::click(editor().Command2(row));
        pick(F<frmPSSoundIn>().File1, QFileInfo(file).fileName());
        tk::click(F<frmPSSoundIn>().Command1);
    }
    // Pictures p<i>.png in rows 0.. and clips c<i>.wav in rows 0.., made in `folder`.
    void fill(int pictures, int clips, const QString& folder = "src")
    {
        // Rows are filled in increasing order, pictures before clips, because a chooser only opens
        // when every earlier cell already has its medium; each file differs by its colour or its
        // clip bytes, so copies can be told apart.
        for (int i = 0; i < pictures; ++i)
            choosePicture(i, tk::writePicture(path(QStringLiteral("%1/p%2.bmp").arg(folder).arg(i)), tk::itemColour(i)));
        for (int i = 0; i < clips; ++i)
            chooseClip(i, tk::writeClip(path(QStringLiteral("%1/c%2.wav").arg(folder).arg(i)), QByteArray::number(i)));
    }
    void saveAs(const QString& file)
    {
        // The file dialog's answer comes first, then the delay notice that shows once the name is
        // chosen and the save starts.
        tk::fileDialog().answer(file);
        tk::msgBox().answer(vbOK, kNotice);
        tk::clickMenu(editor().mnuSaveAsItem);
    }
    void save()
    {
        // A titled exercise saves in place, so only the delay notice needs an answer and no file
        // dialog is asked.
        tk::msgBox().answer(vbOK, kNotice);
        tk::clickMenu(editor().mnuSaveItem);
    }
    void openFile(const QString& file)
    {
        tk::fileDialog().answer(file);
        tk::clickMenu(editor().mnuOpenItem);
    }
    // A file of the given clip and picture names, 4 seconds, and a language line.
    void writeFile(const QString& name, const QStringList& clips, const QStringList& pictures,
                   const QString& language = " 0 ")
    {
        QStringList lines{"From the file."};
        for (int i = 0; i < 16; ++i)
            lines << clips.value(i) << pictures.value(i);
        lines << "4" << language;
        // The media folder is the file's base name plus "_files", e.g. "ex.QSS" gives "ex_files";
        // only the clips are made there, so pictures exist only where a test writes them itself.
        rt::writeTextFile(path(name), lines);
        // Its clips lie in its media folder.
        for (const QString& clip : clips)
            tk::writeClip(path(QFileInfo(name).completeBaseName() + "_files/" + clip));
    }
};

// The editor is reached from the start page, and its sixteen cells are laid out in a grid whose
// positions are checked on sample cells.
TEST_F(PicSoundEditorTest, TheStartPageOpensTheEditorWithItsGridOfCells)
{
    Forms::get("frmCVCreateStart").Show();
    // Clicking Label12 on the start form is what shows the editor here.
    tk::click(F<frmCVCreateStart>().Label12);
    frmPicSoundIn& e = editor();
    ASSERT_TRUE(e.Visible());
    EXPECT_EQ(e.Caption(), kCaption + "Untitled");
    EXPECT_EQ(e.ScaleWidth(), 11880);
    EXPECT_EQ(e.ScaleHeight(), 7905);
    // The instructions box starts with string 240 of the current language.
    EXPECT_EQ(e.Text1.Text(), LangString(240));
    // Cells 0, 5 and 15 cover the first cell, one inside the grid and the last one.
    for (int i : {0, 5, 15}) {
        // Four cells to a row, 2640 apart from a left of 120 and 1800 apart from a top of 720;
        // e.g. cell 5 is column 1, row 1, so x = 2760 and y = 2520, and cell 15 is column 3, row
        // 3, so x = 8040 and y = 6120.
        const double x = 120 + 2640 * (i % 4), y = 720 + 1800 * (i / 4);
        // Each control's expected place, as an offset from its cell's corner, and its expected
        // size.
        const struct {
            Control* control;
            double left, top, width, height;
        } placed[] = {{&e.Label1(i), x, y, 375, 375},          {&e.Label2(i), x + 480, y, 1815, 255},
                      {&e.Label3(i), x + 480, y + 240, 1815, 255}, {&e.Command2(i), x, y + 720, 1095, 375},
                      {&e.Command3(i), x, y + 1200, 1095, 375},    {&e.Image1(i), x + 1200, y + 600, 975, 975}};
        for (const auto& p : placed) {
            // Names the control and cell in any failure, since one loop checks all six controls of
            // three cells.
            SCOPED_TRACE(p.control->Name().toStdString() + " " + std::to_string(i));
            EXPECT_EQ(p.control->Left(), p.left);
            EXPECT_EQ(p.control->Top(), p.top);
            EXPECT_EQ(p.control->Width(), p.width);
            EXPECT_EQ(p.control->Height(), p.height);
        }
        EXPECT_EQ(e.Label1(i).Caption(), QString::number(i + 1));
        EXPECT_EQ(e.Label3(i).Caption(), "None");
        // 0xC0FFFF marks a label with no clip; a label with a clip turns 0xFFFF once the exercise
        // is reopened.
        EXPECT_EQ(e.Label3(i).BackColor(), 0xC0FFFF);
        EXPECT_EQ(e.Command2(i).Caption(), "Edit Sound");
        EXPECT_EQ(e.Command3(i).Caption(), "Play Sound");
    }
    QStringList bar;
    // Only the visible menus make up the menu bar, in their order.
    for (Menu* m : e.menus())
        if (m->Visible())
            bar << m->Caption();
    EXPECT_EQ(bar, QStringList({"File", "View Exercises", "HELP", "Accents+", "[Output Language = English]"}));
}

TEST_F(PicSoundEditorTest, AChooserOpensOnlyWhenEveryEarlierCellHasItsMedium)
{
    shown();
    // Rows 0 to 3 are filled, so row 4 is the first empty cell and row 6 has empty cells before
    // it.
    fill(4, 4);
    const struct {
        std::function<void(int)> click;
        QString message, title, chooser;
    } cases[] = {
        {[&](int i) { tk::click(editor().Image1(i)); }, "You must start with the first available image box.",
         "Cannot insert picture at this point.", "frmPSPicIn"},
        {[&](int i) { tk::click(editor().Command2(i)); }, "You must start with the first available sound button.",
         "Cannot insert sound at this point.", "frmPSSoundIn"},
    };
    // The same rule holds for both choosers: a click on row 6 is refused with a titled box and
    // loads no chooser, while a click on row 4 opens the chooser for question 5.
    for (const auto& c : cases) {
        // The answer is queued before the click because the box shows during it.
        tk::msgBox().answer(vbOK, c.message);
        c.click(6);
        EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>(c.title));
        EXPECT_FALSE(Forms::get(c.chooser).loaded());
        c.click(4);
        EXPECT_TRUE(Forms::get(c.chooser).Visible());
        EXPECT_EQ(Forms::get(c.chooser).Caption().right(10), QString("Question 5"));
        // Unloading the chooser lets the next case find it not loaded again.
        Forms::get(c.chooser).Unload();
    }
}

TEST_F(PicSoundEditorTest, WithoutContentSaveDoesNothingAndOnePictureIsContent)
{
    shown();
    // On an empty, untitled exercise, Save and New do nothing: no box and no file dialog.
    tk::clickMenu(editor().mnuSaveItem);
    tk::clickMenu(editor().mnuNewItem);
    EXPECT_TRUE(tk::msgBox().history.empty());
    EXPECT_TRUE(tk::fileDialog().requests.empty());
    // Save As is not silent: it says there is nothing to save.
    tk::msgBox().answer(vbOK, "You have no pictures or sounds for this exercise.");
    tk::clickMenu(editor().mnuSaveAsItem);
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("No data to save."));
    // Command4 needs at least two pictures with sounds before the exercise can be tried.
    tk::msgBox().answer(vbOK, "You need to have at least 2 pictures and sounds to try the exercise.");
    tk::click(editor().Command4);
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Too few matches."));

    // A single picture already counts as a change, so New asks to save; answering No discards it
    // and empties both the stored path and the cell.
    fill(1, 0);
    tk::msgBox().answer(vbNo, "Do you want to save changes to untitled ?");
    tk::clickMenu(editor().mnuNewItem);
    EXPECT_TRUE(RORozoModule.PSPicturePaths[0].isEmpty());
    EXPECT_TRUE(editor().Image1(0).Picture().isNull());
}

// Records how many clips were opened when the notice showed.
class NoticeWatch : public tk::FakeMessageBox {
public:
    // The media log's size at the moment the notice showed; it stays empty if the notice never
    // showed.
    std::optional<size_t> opensAtNotice;
    int show(const QString& prompt, int style, const std::optional<QString>& title) override
    {
        // The notice is matched on its opening only, since the full prompt goes on about measuring
        // each clip.
        if (prompt.startsWith(kNotice))
            opensAtNotice = tk::media().log.size();
        // Passing the call on keeps queued answers and the history working as in the plain fake.
        return FakeMessageBox::show(prompt, style, title);
    }
};

TEST_F(PicSoundEditorTest, SaveAsWritesAllSixteenQuestionsAndCopiesTheMediaIntoOneFolder)
{
    // The watch is handed to the services as the message box, so a reference is kept before the
    // unique_ptr gives up ownership.
    auto watch = std::make_unique<NoticeWatch>();
    NoticeWatch& notice = *watch;
    services().messageBox = std::move(watch);
    shown();
    fill(3, 3);
    editor().Text1.setText("Which bird?");
    // With the log cleared, the count seen at the notice is the media work done by this save
    // alone; zero shows the notice comes before any clip is opened.
    tk::media().log.clear();
    saveAs(path("birds.QSS"));

    const auto& m = RORozoModule;
    // Only one box shows during Save As: the delay notice.
    ASSERT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_EQ(tk::msgBox().history[0].prompt,
              "There is a short delay saving Pic-Sound files as the length\rof each sound file has to be calculated.");
    EXPECT_EQ(tk::msgBox().history[0].title, std::optional<QString>("Corvandel Create"));
    EXPECT_EQ(notice.opensAtNotice, std::optional<size_t>(0));
    EXPECT_EQ(tk::fileDialog().requests.back().filter, "Pic-Sound Files (*.QSS)|*.QSS");
    const PicSoundExercise ex = PicSoundFile::read(path("birds.QSS"));
    EXPECT_EQ(ex.instructions, "Which bird?");
    EXPECT_EQ(ex.soundNames[2], "c2.wav");
    EXPECT_TRUE(ex.soundNames[3].isEmpty());
    EXPECT_EQ(ex.pictureNames[2], "p2.bmp");
    EXPECT_TRUE(ex.pictureNames[3].isEmpty());
    EXPECT_EQ(ex.soundSeconds, 6);   // three clips of the double's 2 seconds
    // Every medium is copied under its own name into "birds_files", the folder named after the
    // saved file.
    EXPECT_EQ(files("birds_files"), QStringList({"c0.wav", "c1.wav", "c2.wav", "p0.bmp", "p1.bmp", "p2.bmp"}));
    // After the save, the stored paths point at the copies rather than the sources.
    EXPECT_EQ(m.PSSoundPaths[1], path("birds_files/c1.wav"));
    EXPECT_EQ(m.PSPicturePaths[2], path("birds_files/p2.bmp"));
    EXPECT_EQ(editor().Caption(), kCaption + "birds.QSS");
    EXPECT_TRUE(editor().MediaPlayer1.AutoStart());

    // Again in place: the copies stay as they are.
    QFile::remove(path("src/p0.bmp"));
    // With a source picture gone, the save in place still finds all its media because the stored
    // paths already point into "birds_files", and the copies stay six.
    save();
    EXPECT_EQ(files("birds_files").size(), 6);
    EXPECT_EQ(editor().Caption(), kCaption + "birds.QSS");

    // Reopened: every cell shows its medium, and the front page has three questions.
    tk::clickMenu(editor().mnuNewItem);
    // New has emptied the cells before the file is opened again.
    EXPECT_EQ(editor().Label3(0).Caption(), "None");
    openFile(path("birds.QSS"));
    frmPicSoundIn& e = editor();
    EXPECT_EQ(e.Text1.Text(), "Which bird?");
    // Rows 0 to 2 show their picture, their clip's name and the 0xFFFF colour, and the rows after
    // them stay empty.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(!e.Image1(i).Picture().isNull(), i < 3) << i;
        EXPECT_EQ(e.Label3(i).Caption(), i < 3 ? QStringLiteral("c%1.wav").arg(i) : QStringLiteral("None")) << i;
        EXPECT_EQ(e.Label3(i).BackColor(), i < 3 ? 0xFFFF : 0xC0FFFF) << i;
    }
    tk::saveCapture(e, "picsound_editor_reopened");
    // Command4 hides the editor and shows the front page, which counts the three saved questions.
    tk::click(e.Command4);
    EXPECT_FALSE(e.Visible());
    EXPECT_TRUE(F<frmPSFront>().Visible());
    EXPECT_EQ(PicSoundItemCount(), 3);
}

// A question is a picture with its clip: a cell after the last whole question is named before a
// save and left out, so that the file holds what the pupils' games show.
TEST_F(PicSoundEditorTest, CellsAfterTheLastWholeQuestionAreNamedBeforeTheSaveAndLeftOut)
{
    // Both prompts in this test end with the same reason, so it is built once.
    const QString why =
        "A question counts only when it and every question before it have both a picture and a sound clip.";
    shown();
    fill(2, 3);   // a clip without its picture
    // Question 3 is row 2, which has a clip but no picture.
    const QString question = "Question 3 will not be saved. " + why + "\r\rDo you want to save anyway?";
    // Answering No stops the save before any file dialog is asked.
    tk::msgBox().answer(vbNo, question);
    tk::clickMenu(editor().mnuSaveAsItem);
    EXPECT_TRUE(tk::fileDialog().requests.empty());
    // Yes goes on, and saveAs answers the file dialog and the delay notice that follow.
    tk::msgBox().answer(vbYes, question);
    saveAs(path("two.QSS"));
    const PicSoundExercise ex = PicSoundFile::read(path("two.QSS"));
    EXPECT_EQ(ex.soundNames[1], "c1.wav");
    EXPECT_TRUE(ex.soundNames[2].isEmpty());
    // Only the two whole questions count: two clips of 2 seconds each.
    EXPECT_EQ(ex.soundSeconds, 4);
    EXPECT_EQ(files("two_files"), QStringList({"c0.wav", "c1.wav", "p0.bmp", "p1.bmp"}));
    // The cells stay in the editor, where they were chosen, for the teacher to finish.
    const auto& m = RORozoModule;
    EXPECT_EQ(m.PSSoundPaths[2], path("src/c2.wav"));
    EXPECT_EQ(editor().Label3(2).Caption(), "c2.wav");

    // Pictures alone make no question: nothing can be saved yet.
    tk::clickMenu(editor().mnuNewItem);
    // Two pictures without clips make no whole question.
    fill(2, 0);
    // The prompt about questions 1 and 2 is answered Yes, but the save still ends with a box
    // saying nothing can be saved, and no file dialog follows.
    tk::msgBox().answer(vbYes, "Questions 1 and 2 will not be saved. " + why + "\r\rDo you want to save anyway?");
    tk::msgBox().answer(vbOK, "Nothing can be saved yet. " + why);
    tk::clickMenu(editor().mnuSaveItem);
    // The request count was not reset by New, so the one request is the earlier Save As.
    EXPECT_EQ(tk::fileDialog().requests.size(), 1u);   // only the Save As above
}

TEST_F(PicSoundEditorTest, AMetafilePictureIsChosenSavedReopenedAndShownOnTheFrontPage)
{
    shown();
    choosePicture(0, tk::writeMetafile(path("src/shape.wmf"), tk::Metafile::RedRectangle));
    // OK on the chooser unloads it and stores the metafile's path as chosen.
    EXPECT_FALSE(Forms::get("frmPSPicIn").loaded());
    EXPECT_EQ(RORozoModule.PSPicturePaths[0], path("src/shape.wmf"));
    EXPECT_TRUE(tk::showsRedRectangle(editor(), editor().Image1(0)));
    choosePicture(1, tk::writePicture(path("src/blue.bmp"), Qt::blue));
    chooseClip(0, tk::writeClip(path("src/c0.wav"), "0"));
    chooseClip(1, tk::writeClip(path("src/c1.wav"), "1"));
    saveAs(path("shapes.QSS"));
    // The metafile is copied into the media folder like any other picture.
    EXPECT_EQ(files("shapes_files"), QStringList({"blue.bmp", "c0.wav", "c1.wav", "shape.wmf"}));

    tk::clickMenu(editor().mnuNewItem);
    EXPECT_TRUE(editor().Image1(0).Picture().isNull());
    openFile(path("shapes.QSS"));
    EXPECT_TRUE(tk::showsRedRectangle(editor(), editor().Image1(0)));
    tk::click(editor().Command4);
    frmPSFront& front = F<frmPSFront>();
    ASSERT_TRUE(front.Visible());
    // The front page draws the metafile in its first picture as well.
    EXPECT_TRUE(tk::showsRedRectangle(front, front.Image2(0)));
}

TEST_F(PicSoundEditorTest, TheTotalIsARunningSumMadeWholeAfterEachClipAndAMissingClipAddsNothing)
{
    shown();
    fill(1, 0);
    const QString first = tk::writeClip(path("src/one.wav")), second = tk::writeClip(path("src/two.wav"));
    // Each duration is registered under both the full path and the bare file name.
    tk::media().setDuration(first, 1.5);
    tk::media().setDuration(second, 2.5);
    tk::media().setDuration("one.wav", 1.5);
    tk::media().setDuration("two.wav", 2.5);
    chooseClip(0, first);
    // The first save measures one clip of 1.5 seconds, which becomes 2.
    saveAs(path("t.QSS"));
    fill(2, 0);
    // Choosing pictures leaves the stored total alone.
    EXPECT_EQ(RORozoModule.SoundSeconds, 2);
    chooseClip(1, second);
    // Choosing a clip resets the total to 0.
    EXPECT_EQ(RORozoModule.SoundSeconds, 0);   // measured again at the next save
    save();
    // 1.5 becomes 2, then 2 + 2.5 = 4.5 becomes 4, so the expected total shows halves going to the
    // even whole number.
    EXPECT_EQ(RORozoModule.SoundSeconds, 4);
    // Index 33 is the seconds line: one instruction line plus 16 pairs of lines comes before it.
    EXPECT_EQ(tk::readTextLines(path("t.QSS"))[33], "4");

    // A clip that is gone is reported, the rest saved.
    choosePicture(2, tk::writePicture(path("src/p2.bmp"), Qt::red));
    // The clip is chosen while it exists and removed before the save, so only the save finds it
    // missing.
    chooseClip(2, tk::writeClip(path("src/three.wav")));
    QFile::remove(path("src/three.wav"));
    tk::msgBox().answer(vbOK, kNotice);
    // The missing clip is reported by name, and the total stays 4 because it adds nothing, while
    // its name is still written.
    tk::msgBox().answer(vbOK, "three.wav could not be found");
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_EQ(RORozoModule.SoundSeconds, 4);
    EXPECT_EQ(PicSoundFile::read(path("t.QSS")).soundNames[2], "three.wav");
}

TEST_F(PicSoundEditorTest, SameNamedMediaAreKeptApartAndAnEmptyMediaFolderIsUsed)
{
    // An empty media folder made in advance is used as it is.
    QDir(dir.path()).mkpath("set_files");
    shown();
    choosePicture(0, tk::writePicture(path("a/x.bmp"), Qt::red));
    choosePicture(1, tk::writePicture(path("b/x.bmp"), Qt::blue));
    chooseClip(0, tk::writeClip(path("a/x.wav"), "1"));
    chooseClip(1, tk::writeClip(path("b/x.wav"), "2"));
    saveAs(path("set.QSS"));
    // A second file with a name already in the folder gets "_2" before its suffix.
    EXPECT_EQ(files("set_files"), QStringList({"x.bmp", "x.wav", "x_2.bmp", "x_2.wav"}));
    const PicSoundExercise ex = PicSoundFile::read(path("set.QSS"));
    EXPECT_EQ(ex.pictureNames[1], "x_2.bmp");
    EXPECT_EQ(ex.soundNames[1], "x_2.wav");
    // The renamed clip holds b's bytes, so the files were not swapped.
    EXPECT_EQ(tk::fileBytes(path("set_files/x_2.wav")), "2");
    EXPECT_EQ(RORozoModule.PSSoundNames[1], "x_2.wav");
}

TEST_F(PicSoundEditorTest, AFailedSaveKeepsTheOldFileAndSaysWhy)
{
    shown();
    fill(2, 2);
    saveAs(path("keep.QSS"));
    const QByteArray before = tk::fileBytes(path("keep.QSS"));
    editor().Text1.setText("changed");
    // A write failure is armed for this save only and cleared after it, so later writes work
    // again.
    rt::setWriteFailure(10);
    tk::msgBox().answer(vbOK, kNotice);
    tk::msgBox().answer(vbOK, "keep.QSS could not be saved.");
    tk::clickMenu(editor().mnuSaveItem);
    rt::clearWriteFailure();
    // The failed save leaves the earlier file byte for byte as it was.
    EXPECT_EQ(tk::fileBytes(path("keep.QSS")), before);
}

TEST_F(PicSoundEditorTest, RefusedOrDamagedFilesLeaveTheOpenExerciseAsItWas)
{
    writeFile("good.QSS", {"a.wav", "b.wav"}, {"a.png", "b.png"});
    // The same file with bare line feeds is refused as altered.
    QByteArray lf = tk::fileBytes(path("good.QSS"));
    lf.replace("\r\n", "\n");
    tk::putFileBytes(path("lf.QSS"), lf);
    // The instructions, one clip and one picture, then the end: the file stops before question 2's
    // clip.
    tk::putFileBytes(path("short.QSS"), "Listen.\r\na.wav\r\na.png\r\n");
    // A named pipe has no writer, so opening it for reading would wait; the editor must refuse it
    // without reading.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.QSS")).constData(), 0600), 0);
    shown();
    // The good file is opened first, so each refused open can be checked against it.
    openFile(path("good.QSS"));
    const struct {
        QString file, message;
    } cases[] = {
        {"lf.QSS", "The format of this exercise has been altered, typically due to internet download, and it cannot "
                   "be opened."},
        {"short.QSS", "short.QSS could not be opened.\r\rThis exercise file is damaged: it ends before the clip of "
                      "question 2 of 16."},
        {"pipe.QSS", "pipe.QSS could not be opened.\r\rIt is a folder, a pipe or a device, not an exercise file."},
    };
    // Each refused open shows a box titled "Cannot open exercise." and leaves the path, caption,
    // stored paths and cells of the good file.
    for (const auto& c : cases) {
        tk::msgBox().answer(vbOK, c.message);
        openFile(path(c.file));
        EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Cannot open exercise."));
        EXPECT_EQ(RORozoModule.ExercisePath.toString(), path("good.QSS"));
        EXPECT_EQ(editor().Caption(), kCaption + "good.QSS");
        EXPECT_EQ(RORozoModule.PSSoundPaths[1], path("good_files/b.wav"));
        EXPECT_EQ(editor().Label3(1).Caption(), "b.wav");
    }
}

TEST_F(PicSoundEditorTest, MissingMediaShowEmptyAndStaySilentAndLinkedOnesShowAndPlay)
{
    // Files outside the media folder, for the links made below to point at.
    tk::writePicture(path("kept.png"), Qt::red);
    tk::writeClip(path("kept.wav"));
    // Three pictures and two clips; the two clips are removed right after, so one is missing and
    // the other is replaced by a link.
    writeFile("ex.QSS", {"gone.wav", "link.wav"}, {"gone.png", "link.png", "ok.png"});
    for (const char* clip : {"gone.wav", "link.wav"})
        QFile::remove(path("ex_files/") + clip);
    tk::writePicture(path("ex_files/ok.png"), Qt::blue);
    QFile::link(path("kept.png"), path("ex_files/link.png"));
    QFile::link(path("kept.wav"), path("ex_files/link.wav"));
    shown();
    // The missing clip is reported while the file opens.
    tk::msgBox().answer(vbOK, "The sound file gone.wav attached to this exercise cannot be played.");
    openFile(path("ex.QSS"));
    frmPicSoundIn& e = editor();
    // Row 0's picture was never written, row 1's is a link and row 2's is a plain file.
    EXPECT_TRUE(e.Image1(0).Picture().isNull());
    EXPECT_FALSE(e.Image1(1).Picture().isNull());
    EXPECT_FALSE(e.Image1(2).Picture().isNull());
    // A missing clip keeps its name in the cell.
    EXPECT_EQ(e.Label3(0).Caption(), "gone.wav");
    tk::media().log.clear();
    tk::click(e.Command3(0));
    // The missing clip is looked for on the job layer, and nothing plays.
    EXPECT_TRUE(std::none_of(tk::media().log.begin(), tk::media().log.end(),
                             [](const QString& entry) { return entry.startsWith("play("); }));
    tk::click(e.Command3(1));
    // The linked clip plays by its path in the media folder.
    EXPECT_EQ(tk::media().log.back(), "play(" + path("ex_files/link.wav") + ")");
}

// An Open whose pictures are links into a share: the pictures are read side by side, so that
// the looks at all six wait on the share at once, and they show once it answers.
TEST_F(PicSoundEditorTest, AnOpenReadsItsPicturesOnAShareSideBySide)
{
    tk::FuseShare share;
    QStringList clips, pictures;
    for (int i = 0; i < 6; ++i) {
        clips << QStringLiteral("c%1.wav").arg(i);
        pictures << QStringLiteral("p%1.png").arg(i);
        // The six pictures are written into the share, and the media folder holds only links to
        // them.
        tk::writePicture(share.folder(pictures.last()), tk::itemColour(i));
    }
    writeFile("held.QSS", clips, pictures);
    for (const QString& picture : pictures)
        ASSERT_TRUE(QFile::link(share.path(picture), path("held_files/" + picture)));
    shown();
    // Looks at the six pictures on the share wait until released.
    share.hold(tk::share::Stat, pictures);
    // The share is released once six looks are waiting at the same moment; firing once shows all
    // six were in flight together.
    tk::ReleasedWhenHeld released(share, 6);
    openFile(path("held.QSS"));
    EXPECT_EQ(released.fired(), 1);
    // No box shows, so no picture was taken for missing.
    EXPECT_TRUE(tk::msgBox().history.empty());
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(editor().Image1(i).Picture().isNull()) << i;
}

TEST_F(PicSoundEditorTest, TheLanguageTravelsInTheFileAndWelshStaysThroughNew)
{
    // The language line " 300 " keeps its spaces.
    writeFile("cy.QSS", {"a.wav", "b.wav"}, {"a.png", "b.png"}, " 300 ");
    shown();
    openFile(path("cy.QSS"));
    // An offset of 300 selects Welsh, which the language menu names.
    EXPECT_EQ(RORozoModule.LanguageOffset, 300);
    EXPECT_EQ(editor().mnuLang.Caption(), "[Output Language = Welsh]");
    // The instructions come from the file, not from the language's default text.
    EXPECT_EQ(editor().Text1.Text(), "From the file.");
    // The media are written so both questions are whole and the save keeps them.
    tk::writePicture(path("cy_files/a.png"), Qt::red);
    tk::writePicture(path("cy_files/b.png"), Qt::red);
    tk::writeClip(path("cy_files/a.wav"));
    tk::writeClip(path("cy_files/b.wav"));
    save();
    // The save writes the language line back as read, spaces included.
    EXPECT_EQ(tk::readTextLines(path("cy.QSS")).last(), " 300 ");

    // Switching to English and back to Welsh sets the instructions to string 540.
    tk::clickMenu(editor().mnuEnglishItem);
    tk::clickMenu(editor().mnuWelshItem);
    EXPECT_EQ(editor().Text1.Text(), LoadResString(540));
    // New after declining to save keeps Welsh and its default instructions.
    tk::msgBox().answer(vbNo, "Do you want to save changes to cy.QSS ?");
    tk::clickMenu(editor().mnuNewItem);
    EXPECT_EQ(editor().Text1.Text(), LoadResString(540));
}

TEST_F(PicSoundEditorTest, NewAndCloseAndReturnEmptyTheExerciseAndItsPath)
{
    // The start form is loaded so returning from the editor can show it.
    Forms::get("frmCVCreateStart").Load();
    writeFile("ex.QSS", {"a.wav", "b.wav"}, {"a.png", "b.png"});
    shown();
    // Round 0 ends the exercise with New, round 1 with Command1; both must empty the exercise and
    // its path.
    for (int round = 0; round < 2; ++round) {
        openFile(path("ex.QSS"));
        // A chooser is left open, so the check below shows New and Command1 unload it.
        tk::click(editor().Image1(0));
        EXPECT_TRUE(F<frmPSPicIn>().loaded());
        if (round == 0)
            tk::clickMenu(editor().mnuNewItem);
        else
            tk::click(editor().Command1);
        const auto& m = RORozoModule;
        EXPECT_FALSE(Forms::get("frmPSPicIn").loaded());
        EXPECT_TRUE(m.ExercisePath.toString().isEmpty());
        EXPECT_TRUE(m.ExerciseFileName.isEmpty());
        EXPECT_TRUE(m.PSSoundPaths[0].isEmpty() && m.PSPictureNames[1].isEmpty());
        EXPECT_EQ(m.SoundSeconds, 0);
        if (round == 1) {
            // Command1 goes back to the start page and unloads the editor, which is shown again
            // for the cell check.
            EXPECT_TRUE(Forms::get("frmCVCreateStart").Visible());
            EXPECT_FALSE(editor().loaded());
            editor().Show();
        }
        EXPECT_EQ(editor().Label3(0).Caption(), "None");
    }
}

TEST_F(PicSoundEditorTest, PlaySoundPlaysTheCellsClipAndACellWithoutOneLeavesItPlaying)
{
    shown();
    // Row 0 gets a clip only.
    fill(0, 1);
    tk::click(editor().Command3(0));
    EXPECT_EQ(tk::media().log.back(), "play(" + path("src/c0.wav") + ")");
    const size_t logged = tk::media().log.size();
    // Row 1 has no clip: nothing is logged, and the player keeps row 0's clip.
    tk::click(editor().Command3(1));
    EXPECT_EQ(tk::media().log.size(), logged);
    EXPECT_EQ(editor().MediaPlayer1.FileName(), path("src/c0.wav"));
}

} // namespace
