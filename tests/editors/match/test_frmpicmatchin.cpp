// The Picture Match editor on the match editor frame: rows of pictures and texts, the file
// with its media folder, Open of damaged and hostile files, and launching.
#include "formats/PictureMatchFile.h"
#include "editors/match/frmPicInput.h"
#include "editors/match/frmPicMatchIn.h"
#include "runtime/FileAccess.h"
#include "runtime/Picture.h"
#include "runtime/Seam.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "testkit/FuseShare.h"
#include "testkit/Metafiles.h"
#include "testkit/TestKit.h"
#include "EditorFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace rt;

namespace {

const QString kUntitled = "Picture Match - Edit/Create Picture Exercise - Untitled";
const QString kExample = "Match the pictures with the text by clicking on them in any order.";

class PicMatchEditorTest : public EditorTest<frmPicMatchIn> {
protected:

    // A small picture of one colour; JPEG or BMP by the name's extension.
    QString picture(const QString& folder, const QString& name, QColor colour)
    {
        QDir(dir.path()).mkpath(folder);
        const QString p = path(folder + "/" + name);
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(colour);
        EXPECT_TRUE(img.save(p, name.endsWith(".jpg") ? "JPEG" : "BMP"));
        return p;
    }
    static QColor colourOf(const Picture& p) { return p.isNull() ? QColor() : p.toImage().pixelColor(20, 15); }
    static bool near(const QColor& a, const QColor& b)
    {
        return a.isValid() && qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12 &&
               qAbs(a.blue() - b.blue()) < 12;
    }
    // Row `row` gets the picture through its picture box and the chooser.
    void choose(int row, const QString& picturePath)
    {
        RORozoModule.MediaFolder = QFileInfo(picturePath).absolutePath();
        tk::click(editor().Image1(row));
        frmPicInput& d = F<frmPicInput>();
        const QString name = QFileInfo(picturePath).fileName();
        for (int i = 0; i < d.File1.ListCount(); ++i)
            if (d.File1.List(i) == name)
                tk::selectItem(d.File1, i);
        tk::click(d.Command1);
    }
    // Rows from `from` on with pictures p<row>.bmp and the given texts.
    void fillRows(const QStringList& texts, int from = 0)
    {
        for (int k = 0; k < texts.size(); ++k) {
            const int i = from + k;
            choose(i, picture("src", QStringLiteral("p%1.bmp").arg(i), QColor::fromHsv(i * 20, 200, 200)));
            tk::typeText(editor().Text1(i), texts[k]);
        }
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
};

TEST_F(PicMatchEditorTest, LoadsWithItsCaptionDefaultsTwoColumnsOfRowsAndMenuBar)
{
    frmPicMatchIn& e = shown();
    EXPECT_EQ(e.Caption(), kUntitled);
    EXPECT_EQ(e.Text2.Text(), kExample);
    EXPECT_EQ(LoadResString(238), kExample);
    EXPECT_EQ(e.ScaleWidth(), 11880);
    EXPECT_EQ(e.ScaleHeight(), 7905);
    QStringList bar;
    for (Menu* m : e.menus())
        if (m->Visible())
            bar << m->Caption();
    EXPECT_EQ(bar, QStringList({"File", "View Exercises", "HELP", "Accents+", "[Output Language = English]",
                                "Worksheets"}));

    struct Row {
        int index;
        double numberLeft, pictureLeft, textLeft, top;
    } rows[] = {{0, 240, 720, 1680, 840}, {1, 5760, 6240, 7200, 840}, {6, 240, 720, 1680, 3360},
                {15, 5760, 6240, 7200, 6720}};
    for (const Row& r : rows) {
        EXPECT_EQ(e.Label1(r.index).Left(), r.numberLeft) << r.index;
        EXPECT_EQ(e.Label1(r.index).Top(), r.top) << r.index;
        EXPECT_EQ(e.Label1(r.index).Caption(), QString::number(r.index + 1));
        EXPECT_EQ(e.Image1(r.index).Left(), r.pictureLeft) << r.index;
        EXPECT_EQ(e.Image1(r.index).Top(), r.top - 120) << r.index;
        EXPECT_EQ(e.Image1(r.index).Width(), 855);
        EXPECT_EQ(e.Image1(r.index).Height(), 855);
        EXPECT_EQ(e.Text1(r.index).Left(), r.textLeft) << r.index;
        EXPECT_EQ(e.Text1(r.index).Top(), r.top) << r.index;
        EXPECT_TRUE(e.Image1(r.index).Tag().isEmpty());
    }
    EXPECT_EQ(e.Command2.Caption(), "View Exercises");
    EXPECT_EQ(e.Command1.Caption(), "Close and Return");
}

// Opening an exercise whose pictures lie on a share that holds their reads: the editor's window
// stays up while they are waited for, the strip shows at its foot, and Escape there ends the
// wait; the pictures not read are named once.
TEST_F(PicMatchEditorTest, AnOpenWhosePicturesAreHeldKeepsTheWindowUpAndEscapeEndsTheWait)
{
    tk::FuseShare share;
    shown();
    fillRows({"red", "green"});
    saveAs(share.path("fruit.QXP"));
    share.hold(tk::share::Read, {"p0.bmp", "p1.bmp"});
    tk::msgBox().answer(vbOK, "These picture files attached to this exercise could not be opened:\r\rp0.bmp\rp1.bmp\r\r"
                              "The wait for the folder " + share.path("fruit_pics") + "/ was cancelled.");
    {
        const tk::UserEndsWaits user([&share] { return share.heldCount() > 0; }, tk::UserEndsWaits::By::Escape, 500);
        openFile(share.path("fruit.QXP"));
        EXPECT_EQ(user.ended(), 1);
        EXPECT_EQ(user.shownOn(), Seam::window(editor())) << "the windows show:\n" << tk::windowsShown();
    }
    share.release();
    EXPECT_TRUE(editor().Visible());
    EXPECT_EQ(editor().Text1(0).Text(), "red");
}

TEST_F(PicMatchEditorTest, TheTwoItemExampleSavesWithItsPicturesAndASecondSaveCopiesNothing)
{
    shown();
    choose(0, picture("src", "cat.jpg", Qt::red));
    choose(1, picture("src", "dog.jpg", Qt::blue));
    tk::typeText(editor().Text1(0), "the cat");
    tk::typeText(editor().Text1(1), "the dog");

    tk::fileDialog().answer(path("animals.QXP"));
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_EQ(tk::fileDialog().requests.back().filter, "Pic Match Files (*.QXP)|*.QXP");
    const QByteArray example = " 2 \r\nMatch the pictures with the text by clicking on them in any order.\r\n"
                               "cat.jpg\r\ndog.jpg\r\nthe cat\r\nthe dog\r\n\r\n 0 \r\n";
    EXPECT_EQ(tk::fileBytes(path("animals.QXP")), example);
    EXPECT_EQ(files("animals_pics"), QStringList({"cat.jpg", "dog.jpg"}));
    EXPECT_EQ(tk::fileBytes(path("animals_pics/cat.jpg")), tk::fileBytes(path("src/cat.jpg")));
    auto& m = RORozoModule;
    EXPECT_EQ(m.PicturePaths[0].toString(), path("animals_pics/cat.jpg"));
    EXPECT_EQ(m.PicturePaths[1].toString(), path("animals_pics/dog.jpg"));
    EXPECT_EQ(editor().Caption(), "Picture Match - Edit/Create Pic Match Exercise - animals.QXP");

    // The rows point at the copies: the sources may go.
    QDir(path("src")).removeRecursively();
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_EQ(tk::fileDialog().requests.size(), 1u);
    EXPECT_EQ(tk::fileBytes(path("animals.QXP")), example);
    EXPECT_EQ(files("animals_pics"), QStringList({"cat.jpg", "dog.jpg"}));

    // Save As elsewhere copies into the new folder and leaves the old one alone.
    const QByteArray oldCat = tk::fileBytes(path("animals_pics/cat.jpg"));
    QDir(dir.path()).mkpath("other");
    saveAs(path("other/pets.QXP"));
    EXPECT_EQ(files("other/pets_pics"), QStringList({"cat.jpg", "dog.jpg"}));
    EXPECT_EQ(m.PicturePaths[1].toString(), path("other/pets_pics/dog.jpg"));
    EXPECT_EQ(files("animals_pics"), QStringList({"cat.jpg", "dog.jpg"}));
    EXPECT_EQ(tk::fileBytes(path("animals_pics/cat.jpg")), oldCat);
    EXPECT_EQ(editor().Caption(), "Picture Match - Edit/Create Pic Match Exercise - pets.QXP");
}

TEST_F(PicMatchEditorTest, ASaveAsThatFillsTheDiskTakesBackTheMediaItCopied)
{
    shown();
    choose(0, picture("src", "cat.jpg", Qt::red));
    choose(1, picture("src", "dog.jpg", Qt::blue));
    tk::typeText(editor().Text1(0), "the cat");
    tk::typeText(editor().Text1(1), "the dog");
    // A media folder of its own, and one that is a link to a folder other exercises share.
    picture("shared", "owl.jpg", Qt::green);
    ASSERT_TRUE(QFile::link(path("shared"), path("linked_pics")));
    for (const QString& name : {QString("animals"), QString("linked")}) {
        SCOPED_TRACE(name.toStdString());
        // The two pictures are copied, then the disk is full for the exercise file.
        setWriteFailure(0, ENOSPC, 2);
        tk::msgBox().answer(vbOK, name + ".QXP could not be saved.\r\rThe disk is full.");
        saveAs(path(name + ".QXP"));
        clearWriteFailure();
        EXPECT_FALSE(QFileInfo::exists(path(name + ".QXP")));
        EXPECT_EQ(editor().Caption(), kUntitled);
    }
    EXPECT_FALSE(QFileInfo::exists(path("animals_pics")));
    EXPECT_TRUE(QFileInfo(path("linked_pics")).isSymLink());
    EXPECT_EQ(files("shared"), QStringList({"owl.jpg"}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());

    // With room on the disk the same save goes through.
    saveAs(path("linked.QXP"));
    EXPECT_TRUE(QFileInfo::exists(path("linked.QXP")));
    EXPECT_EQ(files("shared"), QStringList({"cat.jpg", "dog.jpg", "owl.jpg"}));
}

TEST_F(PicMatchEditorTest, AMetafileIsPreviewedChosenSavedAndReopened)
{
    shown();
    const QString shape = tk::writeMetafile(path("src/shape.wmf"), tk::Metafile::RedRectangle);
    tk::writeMetafile(path("src/broken.wmf"), tk::Metafile::Truncated);
    RORozoModule.MediaFolder = path("src");
    tk::click(editor().Image1(0));
    frmPicInput& d = F<frmPicInput>();
    auto pick = [&d](const QString& name) {
        for (int i = 0; i < d.File1.ListCount(); ++i)
            if (d.File1.List(i) == name)
                tk::selectItem(d.File1, i);
    };
    pick("broken.wmf");
    tk::msgBox().answer(vbOK, "broken.wmf could not be opened as a picture.");
    tk::click(d.Command1);
    EXPECT_TRUE(d.Visible());

    pick("shape.wmf");
    EXPECT_TRUE(tk::showsRedRectangle(d, d.Image1));
    tk::click(d.Command1);
    EXPECT_FALSE(tk::isLoaded("frmPicInput"));
    EXPECT_EQ(RORozoModule.PicturePaths[0].toString(), shape);
    EXPECT_EQ(editor().Image1(0).Tag(), "used");
    EXPECT_TRUE(tk::showsRedRectangle(editor(), editor().Image1(0)));
    tk::typeText(editor().Text1(0), "a red box");
    choose(1, picture("src", "blue.bmp", Qt::blue));
    tk::typeText(editor().Text1(1), "blue");

    saveAs(path("shapes.QXP"));
    EXPECT_EQ(files("shapes_pics"), QStringList({"blue.bmp", "shape.wmf"}));
    tk::clickMenu(editor().mnuNewItem);
    EXPECT_TRUE(editor().Image1(0).Picture().isNull());
    openFile(path("shapes.QXP"));
    EXPECT_EQ(RORozoModule.PicturePaths[0].toString(), path("shapes_pics/shape.wmf"));
    EXPECT_EQ(editor().Text1(0).Text(), "a red box");
    EXPECT_TRUE(tk::showsRedRectangle(editor(), editor().Image1(0)));
}

TEST_F(PicMatchEditorTest, TheCountStopsAtTheFirstRowWithoutAPicture)
{
    shown();
    fillRows({"t0", "t1", "t2"});
    tk::typeText(editor().Text1(3), "only a text");
    tk::typeText(editor().Text1(5), "after the gap");
    // The rows the file cannot hold are named first; No goes back to the editor.
    const QString question = "Rows 4 and 6 will not be saved. A row counts only when it and every row above it "
                             "have a picture and a text.\r\rDo you want to save anyway?";
    tk::msgBox().answer(vbNo, question);
    tk::clickMenu(editor().mnuSaveAsItem);
    EXPECT_EQ(tk::msgBox().history.back().style, vbYesNo + vbQuestion);
    EXPECT_TRUE(tk::fileDialog().requests.empty());
    EXPECT_TRUE(editor().Visible());
    tk::msgBox().answer(vbYes, question);
    saveAs(path("count.QXP"));
    const PictureMatchExercise ex = PictureMatchFile::read(path("count.QXP"));
    EXPECT_TRUE(tk::fileBytes(path("count.QXP")).startsWith(" 3 \r\n"));
    EXPECT_EQ(ex.pictureNames, QStringList({"p0.bmp", "p1.bmp", "p2.bmp"}));
    EXPECT_EQ(ex.texts, QStringList({"t0", "t1", "t2"}));
    EXPECT_EQ(RORozoModule.ItemCount, 3);

    tk::msgBox().answer(vbOK, "You must start with the first available picture box.");
    tk::click(editor().Image1(4));
    EXPECT_EQ(tk::msgBox().history.back().title,
              std::optional<QString>("Cannot add picture at this point in the exercise."));
    EXPECT_FALSE(F<frmPicInput>().loaded());

    // A refused click while the chooser is open for row 3 leaves the chooser on row 3.
    tk::click(editor().Image1(3));
    EXPECT_TRUE(F<frmPicInput>().Visible());
    tk::msgBox().answer(vbOK, "You must start with the first available picture box.");
    tk::click(editor().Image1(5));
    frmPicInput& d = F<frmPicInput>();
    for (int i = 0; i < d.File1.ListCount(); ++i)
        if (d.File1.List(i) == "p0.bmp")
            tk::selectItem(d.File1, i);
    tk::click(d.Command1);
    EXPECT_EQ(RORozoModule.PictureNames[3].toString(), "p0.bmp");
    EXPECT_EQ(editor().Image1(3).Tag(), "used");
    EXPECT_TRUE(RORozoModule.PicturePaths[5].toString().isEmpty());
    EXPECT_TRUE(editor().Image1(5).Tag().isEmpty());
}

// A picture without its text would give pupils an empty answer: the row ends the count, is
// named before a save, and the front page shows only the rows above it.
TEST_F(PicMatchEditorTest, APictureWithoutItsTextIsNamedBeforeTheSaveAndEndsTheCount)
{
    shown();
    fillRows({"t0", "t1", "", "t3"});
    const QString question = "Rows 3 and 4 will not be saved. A row counts only when it and every row above it "
                             "have a picture and a text.\r\rDo you want to save anyway?";
    tk::msgBox().answer(vbNo, question);
    tk::clickMenu(editor().mnuSaveAsItem);
    EXPECT_TRUE(tk::fileDialog().requests.empty());
    tk::msgBox().answer(vbYes, question);
    saveAs(path("blank.QXP"));
    const PictureMatchExercise ex = PictureMatchFile::read(path("blank.QXP"));
    EXPECT_EQ(ex.pictureNames, QStringList({"p0.bmp", "p1.bmp"}));
    EXPECT_EQ(ex.texts, QStringList({"t0", "t1"}));
    EXPECT_EQ(files("blank_pics"), QStringList({"p0.bmp", "p1.bmp"}));
    // The rows stay in the editor for the teacher to finish.
    EXPECT_EQ(editor().Image1(2).Tag(), "used");
    EXPECT_EQ(editor().Text1(3).Text(), "t3");

    tk::click(editor().Command2);
    EXPECT_EQ(RORozoModule.ItemCount, 2);
    EXPECT_TRUE(Forms::get("frmPicFront").Visible());

    // Two pictures, neither with a text: nothing to save, and the teacher is told why.
    tk::reset();
    shown();
    fillRows({"", ""});
    const QString why = "A row counts only when it and every row above it have a picture and a text.";
    tk::msgBox().answer(vbYes, "Rows 1 and 2 will not be saved. " + why + "\r\rDo you want to save anyway?");
    tk::msgBox().answer(vbOK, "Nothing can be saved yet. " + why);
    tk::clickMenu(editor().mnuSaveAsItem);
    EXPECT_TRUE(tk::fileDialog().requests.empty());
    tk::msgBox().answer(vbOK, "You need to input more than one item.\r\r" + why);
    tk::click(editor().Command2);
    EXPECT_TRUE(editor().Visible());
}

TEST_F(PicMatchEditorTest, SaveAsOverTheSameExerciseUsesThePicturesAlreadyInItsFolder)
{
    shown();
    const QString cafe = QString::fromUtf8("café.jpg");
    choose(0, picture("src", cafe, Qt::red));
    choose(1, picture("src", "dog.jpg", Qt::blue));
    tk::typeText(editor().Text1(0), "le café");
    tk::typeText(editor().Text1(1), "le chien");
    saveAs(path("lesson.QXP"));
    // The teacher picks the same picture again and saves over the exercise, twice.
    for (int round = 0; round < 2; ++round) {
        choose(0, path("src/" + cafe));
        tk::msgBox().answer(vbYes, "lesson.QXP : This file already exists.");
        saveAs(path("lesson.QXP"));
    }
    EXPECT_EQ(files("lesson_pics"), QStringList({cafe, "dog.jpg"}));
    EXPECT_EQ(PictureMatchFile::read(path("lesson.QXP")).pictureNames, QStringList({cafe, "dog.jpg"}));
    EXPECT_EQ(RORozoModule.PicturePaths[0].toString(), path("lesson_pics/" + cafe));
}

TEST_F(PicMatchEditorTest, APictureNamedWithLettersTheFileCannotKeepIsSavedUnderItsPlainNameAndShows)
{
    shown();
    const QString welsh = QString::fromUtf8("t\u0177 bach \u00e9.jpg"), plain = QString::fromUtf8("ty bach \u00e9.jpg");
    choose(0, picture("src", welsh, Qt::red));
    choose(1, picture("src", "dog.jpg", Qt::blue));
    tk::typeText(editor().Text1(0), QString::fromUtf8("t\u0177"));
    tk::typeText(editor().Text1(1), "ci");
    // The warning names the picture stored under a new name, and no letter of the texts, which
    // the file keeps; it asks whether to save anyway over Yes and No, and No saves nothing.
    tk::fileDialog().answer(path("lesson.QXP"));
    tk::msgBox().answer(vbNo, welsh + "  as  " + plain);
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_FALSE(tk::msgBox().history.back().prompt.contains("These characters"));
    EXPECT_TRUE(tk::msgBox().history.back().prompt.endsWith("Do you want to save anyway?"));
    EXPECT_EQ(tk::msgBox().history.back().buttons, QStringList({"Yes", "No"}));
    EXPECT_FALSE(QFile::exists(path("lesson.QXP")));

    tk::fileDialog().answer(path("lesson.QXP"));
    tk::msgBox().answer(vbYes, welsh + "  as  " + plain);
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_EQ(files("lesson_pics"), QStringList({"dog.jpg", plain}));
    EXPECT_EQ(PictureMatchFile::read(path("lesson.QXP")).pictureNames, QStringList({plain, "dog.jpg"}));
    EXPECT_EQ(PictureMatchFile::read(path("lesson.QXP")).texts, QStringList({QString::fromUtf8("t\u0177"), "ci"}));
    EXPECT_EQ(RORozoModule.PicturePaths[0].toString(), path("lesson_pics/" + plain));

    // Saved again, nothing more is renamed or asked about the picture; reopened, it shows.
    editor().Text1(0).setText("ty");
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_EQ(files("lesson_pics"), QStringList({"dog.jpg", plain}));
    openFile(path("lesson.QXP"));
    EXPECT_TRUE(near(colourOf(editor().Image1(0).Picture()), Qt::red));
}

// A picture whose accent was typed as a mark of its own is saved under the composed name, which
// the file keeps as it is: nothing to ask about.
TEST_F(PicMatchEditorTest, APictureNamedWithAnAccentTypedApartIsSavedComposedWithoutAsking)
{
    shown();
    const QString typed = QString::fromUtf8("cafe\u0301.jpg"), composed = QString::fromUtf8("caf\u00e9.jpg");
    choose(0, picture("src", typed, Qt::red));
    choose(1, picture("src", "dog.jpg", Qt::blue));
    tk::typeText(editor().Text1(0), "le caf\u00e9");
    tk::typeText(editor().Text1(1), "le chien");
    saveAs(path("lesson.QXP"));
    EXPECT_TRUE(tk::msgBox().history.empty());
    EXPECT_EQ(files("lesson_pics"), QStringList({composed, "dog.jpg"}));
    EXPECT_EQ(PictureMatchFile::read(path("lesson.QXP")).pictureNames, QStringList({composed, "dog.jpg"}));
}

// A picture the teacher named plainly keeps its name beside one whose letters the file cannot
// keep: that one takes the number, and the question names every picture written under a name
// other than the one chosen.
TEST_F(PicMatchEditorTest, APlainNameIsKeptBesideOneMadePlainAndTheQuestionNamesEveryRename)
{
    const QString welsh = QString::fromUtf8("t\u0177.png");
    shown();
    choose(0, picture("src", welsh, Qt::red));
    choose(1, picture("src", "ty.png", Qt::blue));
    choose(2, picture("src", "cat.jpg", Qt::green));
    for (int i = 0; i < 3; ++i)
        tk::typeText(editor().Text1(i), QString::number(i));
    // Another exercise's cat.jpg lies in the folder already: the cat takes a number too.
    picture("house_pics", "cat.jpg", Qt::yellow);
    tk::fileDialog().answer(path("house.QXP"));
    tk::msgBox().answer(vbYes, welsh + "  as  ty_2.png\rcat.jpg  as  cat_2.jpg\r\rDo you want to save anyway?");
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_EQ(PictureMatchFile::read(path("house.QXP")).pictureNames, QStringList({"ty_2.png", "ty.png", "cat_2.jpg"}));
    EXPECT_EQ(tk::fileBytes(path("house_pics/ty.png")), tk::fileBytes(path("src/ty.png")));
    EXPECT_EQ(tk::fileBytes(path("house_pics/ty_2.png")), tk::fileBytes(path("src/" + welsh)));
}

TEST_F(PicMatchEditorTest, SameNamedPicturesFromTwoFoldersAreKeptApart)
{
    shown();
    choose(0, picture("a", "cat.jpg", Qt::red));
    tk::typeText(editor().Text1(0), "red cat");
    choose(1, picture("b", "cat.jpg", Qt::blue));
    tk::typeText(editor().Text1(1), "blue cat");
    saveAs(path("cats.QXP"));
    EXPECT_EQ(files("cats_pics"), QStringList({"cat.jpg", "cat_2.jpg"}));
    EXPECT_EQ(PictureMatchFile::read(path("cats.QXP")).pictureNames, QStringList({"cat.jpg", "cat_2.jpg"}));

    openFile(path("cats.QXP"));
    EXPECT_TRUE(near(colourOf(editor().Image1(0).Picture()), Qt::red));
    EXPECT_TRUE(near(colourOf(editor().Image1(1).Picture()), Qt::blue));
}

// Pictures whose names keep no letter all become "_": each is kept under a name of its own,
// and one that is not copied names none that another holds.
TEST_F(PicMatchEditorTest, PicturesOfOnePlainNameAreKeptApartAndOneNotCopiedTakesNoneOfTheirNames)
{
    const QString sun = QString::fromUtf8("太阳.jpg"), moon = QString::fromUtf8("月亮.jpg");
    const QString star = QString::fromUtf8("星星.jpg");
    shown();
    choose(0, picture("src", star, Qt::green));
    choose(1, picture("src", sun, Qt::red));
    choose(2, picture("src", moon, Qt::blue));
    for (int i = 0; i < 3; ++i)
        tk::typeText(editor().Text1(i), QString::number(i));
    QFile::remove(path("src/" + star));
    tk::fileDialog().answer(path("sky.QXP"));
    tk::msgBox().answer(vbYes, star + "  as  __3.jpg\r" + sun + "  as  __.jpg\r" + moon + "  as  __2.jpg");
    tk::msgBox().answer(vbOK, "__3.jpg could not be found");
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_EQ(PictureMatchFile::read(path("sky.QXP")).pictureNames, QStringList({"__3.jpg", "__.jpg", "__2.jpg"}));
    EXPECT_EQ(files("sky_pics"), QStringList({"__.jpg", "__2.jpg"}));

    tk::msgBox().answer(vbOK, "The picture file __3.jpg attached to this exercise could not be opened.");
    openFile(path("sky.QXP"));
    EXPECT_TRUE(near(colourOf(editor().Image1(1).Picture()), Qt::red));
    EXPECT_TRUE(near(colourOf(editor().Image1(2).Picture()), Qt::blue));
}

TEST_F(PicMatchEditorTest, AMissingSourceAtSaveIsReportedAndTheRestIsSaved)
{
    shown();
    fillRows({"a", "b", "c"});
    QFile::remove(path("src/p1.bmp"));
    tk::fileDialog().answer(path("t.QXP"));
    tk::msgBox().answer(vbOK, "p1.bmp could not be found");
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_EQ(PictureMatchFile::read(path("t.QXP")).pictureNames, QStringList({"p0.bmp", "p1.bmp", "p2.bmp"}));
    EXPECT_EQ(files("t_pics"), QStringList({"p0.bmp", "p2.bmp"}));
}

TEST_F(PicMatchEditorTest, SixMissingSourcesAtSaveAreNamedInOneMessage)
{
    shown();
    fillRows({"a", "b", "c", "d", "e", "f", "g"});
    for (int i = 0; i < 6; ++i)
        QFile::remove(path(QStringLiteral("src/p%1.bmp").arg(i)));
    tk::fileDialog().answer(path("t.QXP"));
    tk::msgBox().answer(vbOK, "These files could not be found");
    tk::clickMenu(editor().mnuSaveItem);
    ASSERT_EQ(tk::msgBox().history.size(), 1u);
    const auto& box = tk::msgBox().history.back();
    EXPECT_EQ(box.title.value_or(QString()), QString("File Not Found"));
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(box.prompt.contains(QStringLiteral("p%1.bmp").arg(i))) << i;
    EXPECT_FALSE(box.prompt.contains("p6.bmp"));
    EXPECT_EQ(files("t_pics"), QStringList({"p6.bmp"}));
}

TEST_F(PicMatchEditorTest, ViewExercisesAndWorksheetsCountPictures)
{
    shown();
    tk::click(editor().Command2);   // no picture: nothing at all
    EXPECT_TRUE(editor().Visible());
    tk::msgBox().answer(vbOK, "You need at least 2 matching items to print a worksheet.");
    tk::clickMenu(editor().mnuWorksheets);
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Too few items"));

    fillRows({"one"});
    tk::msgBox().answer(vbOK, "You need to input more than one item.");
    tk::click(editor().Command2);

    fillRows({"two", "three"}, 1);
    RORozoModule.AudienceMode = "pupil";
    RORozoModule.MatchInstructions = "kept";
    tk::clickMenu(editor().mnuWorksheets);
    auto& m = RORozoModule;
    EXPECT_EQ(m.AudienceMode, "teacher");
    EXPECT_EQ(m.MatchInstructions, "kept");
    EXPECT_EQ(drawnItems(3), QStringList({"one", "three", "two"}));

    editor().Show();
    editor().Text2.setText("Do it.");
    tk::click(editor().Command2);
    EXPECT_EQ(m.ItemCount, 3);
    EXPECT_EQ(m.JumbledItems[2].toString(), "three");
    EXPECT_EQ(m.MatchInstructions.toString(), "Do it.");
    EXPECT_FALSE(editor().Visible());
    EXPECT_TRUE(Forms::get("frmPicFront").Visible());
}

TEST_F(PicMatchEditorTest, NewAndCloseAndReturnLeaveNoPictureBehind)
{
    Forms::get("frmCVCreateStart").Load();
    shown();
    fillRows({"a", "b", "c"});
    tk::msgBox().answer(vbNo, "Do you want to save changes to untitled ?");
    tk::clickMenu(editor().mnuNewItem);
    EXPECT_EQ(editor().Caption(), kUntitled);
    EXPECT_TRUE(editor().Image1(0).Picture().isNull());
    EXPECT_TRUE(editor().Image1(0).Tag().isEmpty());
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(RORozoModule.PicturePaths[i].toString().isEmpty()) << i;

    fillRows({"a", "b"});
    tk::clickMenu(editor().mnuHelp);
    EXPECT_TRUE(Forms::get("frmHelpPMatch").Visible());
    tk::msgBox().answer(vbNo, "Do you want to save changes to untitled ?");
    tk::click(editor().Command1);
    EXPECT_FALSE(editor().loaded());
    EXPECT_FALSE(Forms::get("frmHelpPMatch").loaded());
    EXPECT_TRUE(Forms::get("frmCVCreateStart").Visible());
    EXPECT_EQ(RORozoModule.ItemCount, 0);
    EXPECT_TRUE(RORozoModule.PicturePaths[0].toString().isEmpty());
    EXPECT_TRUE(RORozoModule.JumbledItems.value(1).toString().isEmpty());
}

// ---- Open ---------------------------------------------------------------------------------

class PicMatchOpenTest : public PicMatchEditorTest {
protected:
    // An exercise file `file` with `names` in its media folder; texts T0 ...
    void writeExercise(const QString& file, const QStringList& names, const QStringList& present,
                       int language = 0)
    {
        PictureMatchExercise ex;
        ex.instructions = "Look.";
        for (int i = 0; i < names.size(); ++i) {
            ex.pictureNames << names[i];
            ex.texts << QStringLiteral("T%1").arg(i);
        }
        ex.exerciseImage = "cover.bmp";
        ex.languageOffset = language;
        const QString media = QFileInfo(file).completeBaseName() + "_pics";
        for (const QString& name : present)
            picture(QFileInfo(file).path() + "/" + media, name, Qt::green);
        PictureMatchFile::write(path(file), ex);
    }
};

TEST_F(PicMatchOpenTest, SixteenPicturesOpenWholeAndSaveBackByteIdentical)
{
    QStringList names;
    for (int i = 0; i < 16; ++i)
        names << QStringLiteral("p%1.jpg").arg(i);
    writeExercise("full.QXP", names, names, 300);
    const QByteArray written = tk::fileBytes(path("full.QXP"));
    shown();
    openFile(path("full.QXP"));

    frmPicMatchIn& e = editor();
    EXPECT_TRUE(e.Visible());
    EXPECT_EQ(e.Caption(), "Picture Match - Edit/Create Picture Exercise - full.QXP");
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(near(colourOf(e.Image1(i).Picture()), Qt::green)) << i;
        EXPECT_EQ(e.Image1(i).Tag(), "used");
        EXPECT_EQ(e.Text1(i).Text(), QStringLiteral("T%1").arg(i));
        EXPECT_EQ(RORozoModule.PicturePaths[i].toString(), path("full_pics/p%1.jpg").arg(i));
    }
    EXPECT_EQ(e.Text2.Text(), "Look.");
    EXPECT_EQ(e.mnuLang.Caption(), "[Output Language = Welsh]");
    EXPECT_EQ(RORozoModule.ExerciseImage.toString(), "cover.bmp");

    tk::clickMenu(e.mnuSaveItem);
    EXPECT_EQ(tk::fileBytes(path("full.QXP")), written);
    EXPECT_EQ(files("full_pics").size(), 16);
}

TEST_F(PicMatchOpenTest, AFileEndingAfterItsFirstLineIsRefusedAndTheEditorKeepsItsContent)
{
    writeExercise("good.QXP", {"a.jpg", "b.jpg"}, {"a.jpg", "b.jpg"});
    QByteArray lf = tk::fileBytes(path("good.QXP"));
    lf.replace("\r\n", "\n");
    tk::putFileBytes(path("lf.QXP"), lf);
    tk::putFileBytes(path("one.QXP"), " 2 \r\n");
    shown();
    fillRows({"mine", "too"});
    frmPicMatchIn* before = &editor();
    for (const QString file : {"lf.QXP", "one.QXP"}) {
        tk::msgBox().answer(vbNo, "Do you want to save changes to untitled ?");
        tk::msgBox().answer(vbOK, "The format of this exercise has been altered, typically due to internet download, "
                                  "and it cannot be opened.");
        openFile(path(file));
        EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Cannot open exercise."));
        EXPECT_EQ(&editor(), before);
        EXPECT_EQ(editor().Caption(), kUntitled);
        EXPECT_EQ(editor().Text1(1).Text(), "too");
        EXPECT_EQ(RORozoModule.PictureNames[1].toString(), "p1.bmp");
        EXPECT_TRUE(RORozoModule.ExerciseFileName.isEmpty());
        EXPECT_TRUE(editor().CommonDialog1.FileName().isEmpty());
    }
}

TEST_F(PicMatchOpenTest, ADamagedFileIsReportedAndLeavesTheOpenExerciseAsItWas)
{
    writeExercise("good.QXP", {"a.jpg", "b.jpg"}, {"a.jpg", "b.jpg"});
    tk::putFileBytes(path("many.QXP"), " 17 \r\n" + QByteArray("x.jpg\r\n").repeated(40));
    tk::putFileBytes(path("short.QXP"), " 4 \r\ni\r\na.jpg\r\n");
    shown();
    openFile(path("good.QXP"));
    for (const QString file : {"many.QXP", "short.QXP"}) {
        tk::msgBox().answer(vbOK, file + " could not be opened.");
        openFile(path(file));
        EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Cannot open exercise."));
        EXPECT_EQ(RORozoModule.ExercisePath.toString(), path("good.QXP"));
        EXPECT_EQ(editor().Caption(), "Picture Match - Edit/Create Picture Exercise - good.QXP");
        EXPECT_EQ(editor().Text1(1).Text(), "T1");
        EXPECT_EQ(RORozoModule.PicturePaths[1].toString(), path("good_pics/b.jpg"));
    }
}

TEST_F(PicMatchOpenTest, MissingOrCraftedPicturesShowEmptyWithOneMessageAndALinkedOneShows)
{
    QDir(dir.path()).mkpath("work/deep");
    picture("work/deep", "x.jpg", Qt::red);       // beside the file, outside its media folder
    picture("work", "kept.jpg", Qt::red);
    writeExercise("work/deep/lesson.QXP", {"a.jpg", "../x.jpg", "gone.jpg", "link.jpg", "b.jpg"}, {"a.jpg", "b.jpg"});
    QFile::link(path("work/kept.jpg"), path("work/deep/lesson_pics/link.jpg"));
    shown();
    tk::msgBox().answer(vbOK, "These picture files attached to this exercise could not be opened:\r\r../x.jpg\rgone.jpg");
    openFile(path("work/deep/lesson.QXP"));
    EXPECT_EQ(tk::msgBox().history.size(), 1u);

    frmPicMatchIn& e = editor();
    EXPECT_TRUE(e.Visible());
    EXPECT_EQ(e.Caption(), "Picture Match - Edit/Create Picture Exercise - lesson.QXP");
    for (int i = 0; i < 5; ++i) {
        const bool visible = i == 0 || i == 3 || i == 4;
        EXPECT_EQ(!e.Image1(i).Picture().isNull(), visible) << i;
        EXPECT_EQ(e.Image1(i).Tag(), "used") << i;
        EXPECT_EQ(e.Text1(i).Text(), QStringLiteral("T%1").arg(i)) << i;
    }
    EXPECT_EQ(RORozoModule.PicturePaths[1].toString(), path("work/deep/lesson_pics/x.jpg"));

    // Saving reads nothing outside the media folder but through the link, and keeps the link.
    tk::msgBox().answer(vbOK, "These files could not be found");
    tk::clickMenu(e.mnuSaveItem);
    for (const char* missing : {"x.jpg", "gone.jpg"})
        EXPECT_TRUE(tk::msgBox().history.back().prompt.contains(missing)) << missing;
    EXPECT_FALSE(tk::msgBox().history.back().prompt.contains("link.jpg"));
    EXPECT_EQ(PictureMatchFile::read(path("work/deep/lesson.QXP")).pictureNames,
              QStringList({"a.jpg", "x.jpg", "gone.jpg", "link.jpg", "b.jpg"}));
    EXPECT_EQ(QDir(path("work")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"deep", "kept.jpg"}));
    EXPECT_EQ(QDir(path("work/deep/lesson_pics")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList({"a.jpg", "b.jpg", "link.jpg"}));
    EXPECT_TRUE(QFileInfo(path("work/deep/lesson_pics/link.jpg")).isSymLink());
}

// An Open of an exercise whose media folder holds eight pictures of its own and eight links
// into a share that holds its answers, the wait cancelled: the eight local pictures show; the
// eight linked ones alone are named, with the share's folder and why, never the media folder.
TEST_F(PicMatchOpenTest, AnOpenShowsItsLocalPicturesAndNamesOnlyThoseLinkedIntoAShareGivenUp)
{
    tk::FuseShare share;
    QStringList names;
    for (int i = 0; i < 16; ++i)
        names << QStringLiteral("p%1.bmp").arg(i);
    writeExercise("mixed.QXP", names, names.mid(0, 8));
    for (int i = 8; i < 16; ++i) {
        tk::writePicture(share.folder(names[i]), Qt::blue);
        ASSERT_TRUE(QFile::link(share.path(names[i]), path("mixed_pics/" + names[i])));
    }
    shown();
    share.hold(tk::share::All);
    qint64 now = 0;
    QString waitedFor;
    setFileWaitClock([&] {
        if (share.heldCount() == 0 || !waitedFor.isEmpty())
            return now;
        now += 500;
        QWidget* window = Seam::window(editor());
        if (QWidget* strip = window ? window->findChild<QWidget*>(QStringLiteral("fileWait")) : nullptr) {
            for (QLabel* label : strip->findChildren<QLabel*>())
                waitedFor += label->text();
            EXPECT_TRUE(tk::clickWaitCancel(window)) << tk::windowsShown();
        }
        return now;
    });
    tk::msgBox().answer(vbOK, "These picture files attached to this exercise could not be opened:\r\r" +
                                  names.mid(8).join('\r') + "\r\rThe wait for the folder " + share.path() +
                                  "/ was cancelled.");
    openFile(path("mixed.QXP"));
    setFileWaitClock({});
    share.release();
    EXPECT_TRUE(waitedFor.contains(share.path())) << waitedFor.toStdString();
    EXPECT_FALSE(waitedFor.contains("mixed_pics")) << waitedFor.toStdString();
    EXPECT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Pictures Not Shown"));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(near(colourOf(editor().Image1(i).Picture()), Qt::green), i < 8) << i;
}

// A teacher keeps the pictures in one shared folder and makes the media folder a link to it.
// A file an older save wrote with a picture whose name holds a line break: the name is told as
// one that cannot be kept, not as a missing picture, and a save keeps the picture under its
// plain name, so that the file holds no line break in a name again.
TEST_F(PicMatchOpenTest, APictureNameHoldingALineBreakIsToldAsNotKeptAndSavedUnderItsPlainName)
{
    writeExercise("lesson.QXP", {"a.jpg", "new\nline.jpg"}, {"a.jpg", "new\nline.jpg"});
    shown();
    tk::msgBox().answer(vbOK, "The picture file \"new line.jpg\" attached to this exercise cannot be used: its name "
                              "holds a line break or another control character, which an exercise file cannot keep.");
    openFile(path("lesson.QXP"));
    EXPECT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_TRUE(editor().Image1(1).Picture().isNull());
    EXPECT_EQ(editor().Text1(1).Text(), "T1");

    tk::msgBox().answer(vbYes, "\"new line.jpg\"  as  new_line.jpg");
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_EQ(tk::msgBox().history.size(), 2u);
    EXPECT_EQ(PictureMatchFile::read(path("lesson.QXP")).pictureNames, QStringList({"a.jpg", "new_line.jpg"}));
    EXPECT_FALSE(tk::fileBytes(path("lesson.QXP")).contains("new\n"));
    openFile(path("lesson.QXP"));
    EXPECT_EQ(tk::msgBox().history.size(), 2u);
    EXPECT_TRUE(near(colourOf(editor().Image1(1).Picture()), Qt::green));
}

TEST_F(PicMatchOpenTest, ALinkedMediaFolderOpensWithItsPicturesAndASaveWritesIntoWhereItLeads)
{
    const QStringList fruit{"apple.jpg", "banana.jpg", "cherry.jpg", "grape.jpg", "lemon.jpg", "pear.jpg"};
    writeExercise("fruit.QXP", fruit, {});
    for (const QString& name : fruit)
        picture("shared", name, Qt::green);
    ASSERT_TRUE(QFile::link(path("shared"), path("fruit_pics")));
    shown();
    openFile(path("fruit.QXP"));
    EXPECT_TRUE(tk::msgBox().history.empty());
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(near(colourOf(editor().Image1(i).Picture()), Qt::green)) << i;

    choose(6, picture("src", "plum.jpg", Qt::blue));
    tk::typeText(editor().Text1(6), "plum");
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_TRUE(tk::msgBox().history.empty());
    EXPECT_TRUE(QFileInfo(path("fruit_pics")).isSymLink());
    EXPECT_EQ(files("shared"), QStringList(fruit) << "plum.jpg");
    EXPECT_EQ(RORozoModule.PicturePaths[6].toString(), path("fruit_pics/plum.jpg"));
    EXPECT_EQ(PictureMatchFile::read(path("fruit.QXP")).pictureNames, QStringList(fruit) << "plum.jpg");
}

// Temporaries that killed saves left, beside the exercise and in its media folder (a picture's
// copy), go at the next Open and Save; a name of that kind that this program does not make, or
// a teacher's file named like a temporary but without the mark a save writes on its own, stays.
TEST_F(PicMatchOpenTest, AnOpenAndASaveRemoveOnlyTheTemporariesKilledSavesOfThisProgramLeft)
{
    writeExercise("fruit.QXP", {"apple.jpg", "pear.jpg"}, {"apple.jpg", "pear.jpg"});
    // Left by saves killed an hour ago, one that may be a save starting now, and others' files.
    const QString stale[] = {".fruit.QXP.corvandel-tmp00001f3c", ".other.QXL.corvandel-tmp000000a0",
                             "fruit_pics/.plum.jpg.corvandel-tmp0badcafe"};
    const QString kept[] = {".fresh.QXP.corvandel-tmp0000002b", ".report.odt.tmp1", ".x.tmp1",
                            "fruit_pics/.x.tmp1", "fruit_pics/.pear.jpg.tmp1f3c",
                            "fruit_pics/.pic.png.corvandel-tmp0000abcd"};
    const auto plant = [&] {
        for (const QString& name : stale) {
            tk::putFileBytes(path(name), QByteArray(480 * 1024, 'p'));
            ASSERT_EQ(::setxattr(QFile::encodeName(path(name)).constData(), "user.corvandel.temporary", "", 0, 0), 0);
        }
        for (const QString& name : kept)
            tk::putFileBytes(path(name), "someone's");
        for (const QString& name : QStringList(std::begin(stale), std::end(stale)) + QStringList(std::begin(kept), std::end(kept))) {
            const timespec when{::time(nullptr) - (name == kept[0] ? 5 : 3600), 0};
            const timespec times[2] = {when, when};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path(name)).constData(), times, 0), 0);
        }
    };
    const auto check = [&](const char* by) {
        SCOPED_TRACE(by);
        for (const QString& name : stale)
            EXPECT_FALSE(QFileInfo::exists(path(name))) << name.toStdString();
        for (const QString& name : kept)
            EXPECT_TRUE(QFileInfo::exists(path(name))) << name.toStdString();
    };
    plant();
    shown();
    openFile(path("fruit.QXP"));
    EXPECT_TRUE(tk::msgBox().history.empty());
    EXPECT_EQ(RORozoModule.ExerciseFileName, "fruit.QXP");
    check("an open");

    plant();
    tk::clickMenu(editor().mnuSaveItem);   // copies no picture: the media folder is only cleaned
    EXPECT_TRUE(tk::msgBox().history.empty());
    check("a save");
}

// A Save As killed before it wrote its exercise leaves a media folder of temporaries beside it:
// the next save in that folder takes them away, and the folder too when it holds nothing else.
// A teacher's file there, an empty folder, a link to a folder (not looked through: it may lead
// to a share that stalls) and the media folder of an exercise that is there stay.
TEST_F(PicMatchOpenTest, ASaveTakesAwayTheMediaFolderAKilledSaveAsLeftBesideIt)
{
    writeExercise("fruit.QXP", {"apple.jpg", "pear.jpg"}, {"apple.jpg", "pear.jpg"});
    writeExercise("veg.QXP", {"leek.jpg"}, {"leek.jpg"});
    for (const char* folder : {"empty_pics", "shared", "killed_pics", "kept_pics"})
        QDir(dir.path()).mkpath(folder);
    ASSERT_TRUE(QFile::link(path("shared"), path("linked_pics")));
    const QString stale[] = {"killed_pics/.apple.jpg.corvandel-tmp00001f3c", "killed_pics/.pear.jpg.corvandel-tmp0000a0a0",
                             "kept_pics/.plum.jpg.corvandel-tmp0badcafe"};
    const QString linked = "shared/.fig.jpg.corvandel-tmp00c0ffee";
    QStringList planted{linked};
    for (const QString& name : stale)
        planted << name;
    for (const QString& name : planted) {
        tk::putFileBytes(path(name), QByteArray(64 * 1024, 'p'));
        ASSERT_EQ(::setxattr(QFile::encodeName(path(name)).constData(), "user.corvandel.temporary", "", 0, 0), 0);
        const timespec when{::time(nullptr) - 3600, 0};
        const timespec times[2] = {when, when};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path(name)).constData(), times, 0), 0);
    }
    tk::putFileBytes(path("kept_pics/teacher.jpg"), "mine");
    shown();
    openFile(path("fruit.QXP"));
    tk::clickMenu(editor().mnuSaveItem);
    EXPECT_TRUE(tk::msgBox().history.empty());
    for (const QString& name : stale)
        EXPECT_FALSE(QFileInfo::exists(path(name))) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("killed_pics")));
    EXPECT_TRUE(QFileInfo::exists(path("kept_pics/teacher.jpg")));
    EXPECT_TRUE(QFileInfo(path("empty_pics")).isDir());
    EXPECT_TRUE(QFileInfo(path("linked_pics")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(path(linked)));
    EXPECT_EQ(files("veg_pics"), QStringList({"leek.jpg"}));
}

// Save As takes into the new media folder only what opens as a picture: a link in the media
// folder to a private file, or to a text of the folder under a picture's name, stays behind,
// and the teacher is told so; the class folder receives no byte of either.
TEST_F(PicMatchOpenTest, SaveAsCopiesOnlyPicturesAndNamesLinkedFilesThatAreNone)
{
    writeExercise("lesson.QXP", {"a.jpg", "key.jpg", "x.jpg"}, {"a.jpg"});
    QDir(dir.path()).mkpath("bait");
    tk::putFileBytes(path("bait/secret"), "-----BEGIN PRIVATE KEY-----\n");
    ASSERT_TRUE(QFile::setPermissions(path("bait/secret"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_EQ(::symlink("../bait/secret", QFile::encodeName(path("lesson_pics/key.jpg")).constData()), 0);
    tk::putFileBytes(path("lesson_pics/notes.txt"), "my notes\n");
    ASSERT_EQ(::symlink("notes.txt", QFile::encodeName(path("lesson_pics/x.jpg")).constData()), 0);
    shown();
    tk::msgBox().answer(vbOK, "These picture files attached to this exercise could not be opened:\r\rkey.jpg\rx.jpg");
    openFile(path("lesson.QXP"));

    QDir(dir.path()).mkpath("class");
    tk::msgBox().answer(vbOK, "These files could not be opened as pictures or sound clips, so they were not copied "
                              "into the exercise's media folder:\r\rkey.jpg\rx.jpg");
    saveAs(path("class/copy.QXP"));
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("File Not Copied"));
    EXPECT_EQ(QDir(path("class/copy_pics")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList({"a.jpg"}));
    EXPECT_EQ(QDir(path("class")).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList({"copy.QXP"}));
    EXPECT_EQ(PictureMatchFile::read(path("class/copy.QXP")).pictureNames, QStringList({"a.jpg", "key.jpg", "x.jpg"}));
}

// Pictures on a share that stops answering while a save into a local folder reads them: they
// are waited for with the window drawing, the screen's thread never touching the share, until
// the safety net ends the wait; the exercise is saved, the pictures (not the folder saved into)
// are named as not copied, and nothing is left under their names.
TEST_F(PicMatchOpenTest, SaveAsOfPicturesThatDoNotComeWithinTheSafetyNetCopiesNothingUnderTheirNames)
{
    tk::FuseShare share;
    writeExercise("lesson.QXP", {"a.jpg", "b.jpg"}, {"a.jpg", "b.jpg"});
    QDir().mkpath(share.folder("lesson_pics"));
    for (const QString& name : QStringList{"lesson.QXP", "lesson_pics/a.jpg", "lesson_pics/b.jpg"})
        tk::putFileBytes(share.folder(name), tk::fileBytes(path(name)));
    shown();
    openFile(share.path("lesson.QXP"));
    ASSERT_EQ(RORozoModule.ExerciseFileName, "lesson.QXP");
    rt::forgetPictures();
    // The safety net passes in a few rounds of a wait: the wait clock moves on 30 s at each look.
    auto now = std::make_shared<std::atomic<qint64>>(0);
    rt::setFileWaitClock([now] { return now->fetch_add(30'000); });
    share.hold(tk::share::Read, {"a.jpg", "b.jpg"});
    int firedWhileHeld = 0;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] { firedWhileHeld += share.heldCount() > 0 ? 1 : 0; });
    timer.start();
    QDir(dir.path()).mkpath("class");
    const int asked = share.callsFrom();
    tk::msgBox().answer(vbOK, "These files were not copied into the exercise's media folder: the folders they lie in "
                              "gave no answer for too long. Please save again once they can be reached:\r\ra.jpg\rb.jpg");
    saveAs(path("class/copy.QXP"));
    timer.stop();
    EXPECT_GT(firedWhileHeld, 0);
    EXPECT_EQ(share.callsFrom(), asked);
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("File Not Copied"));
    share.release();
    rt::setFileWaitClock({});
    EXPECT_FALSE(QFileInfo::exists(path("class/copy_pics/a.jpg")));
    EXPECT_FALSE(QFileInfo::exists(path("class/copy_pics/b.jpg")));
    EXPECT_EQ(PictureMatchFile::read(path("class/copy.QXP")).pictureNames, QStringList({"a.jpg", "b.jpg"}));
}

TEST_F(PicMatchOpenTest, TheLanguageTravelsInTheFileAndFrenchOpensAsEnglish)
{
    writeExercise("fr.QXP", {"a.jpg", "b.jpg"}, {"a.jpg", "b.jpg"}, 600);
    RORozoModule.LanguageOffset = 300;
    shown();
    openFile(path("fr.QXP"));
    EXPECT_EQ(RORozoModule.LanguageOffset, 0);
    EXPECT_EQ(editor().mnuLang.Caption(), "[Output Language = English]");

    tk::clickMenu(editor().mnuWelshItem);
    EXPECT_EQ(editor().Text2.Text(), LoadResString(538));
    EXPECT_EQ(editor().mnuLang.Caption(), "[Output Language = Welsh]");
    saveAs(path("cy.QXP"));
    EXPECT_TRUE(tk::fileBytes(path("cy.QXP")).endsWith("\r\n 300 \r\n"));

    tk::clickMenu(editor().mnuEnglishItem);
    tk::msgBox().answer(vbNo, "Do you want to save changes to cy.QXP ?");
    openFile(path("cy.QXP"));
    EXPECT_EQ(editor().mnuLang.Caption(), "[Output Language = Welsh]");
    EXPECT_EQ(editor().Text2.Text(), LoadResString(538));
}

} // namespace
