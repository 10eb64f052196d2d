// The picture chooser of the Picture Match editor.
#include "editors/FileCommands.h"
#include "editors/match/frmPicInput.h"
#include "editors/match/frmPicMatchIn.h"
#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "shell/RORozoModule.h"
#include "testkit/TestKit.h"
#include "EditorFixture.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include <sys/stat.h>

using namespace rt;

namespace {

class PicInputTest : public EditorTest<frmPicMatchIn> {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        editor().Show();
    }
    frmPicInput& chooser() { return F<frmPicInput>(); }

    // A small picture of one colour; the format follows the name's extension.
    QString picture(const QString& folder, const QString& name, QColor colour)
    {
        QDir(dir.path()).mkpath(folder);
        const QString p = dir.filePath(folder + "/" + name);
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(colour);
        EXPECT_TRUE(img.save(p, name.section('.', -1).toUpper() == "JPG" ? "JPEG" : "BMP"));
        return p;
    }
    static QColor rowColour(int row) { return QColor::fromHsv(60 + row * 25, 200, 200); }
    static QColor colourOf(const Picture& p) { return p.isNull() ? QColor() : p.toImage().pixelColor(20, 15); }
    static bool near(const QColor& a, const QColor& b)
    {
        return a.isValid() && b.isValid() && qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12 &&
               qAbs(a.blue() - b.blue()) < 12;
    }
    void pick(const QString& name)
    {
        frmPicInput& d = chooser();
        for (int i = 0; i < d.File1.ListCount(); ++i)
            if (d.File1.List(i) == name) {
                tk::selectItem(d.File1, i);
                return;
            }
        ADD_FAILURE() << "no file " << name.toStdString();
    }
    // Row i through the editor's picture box and the chooser.
    void choose(int row, const QString& path)
    {
        RORozoModule.MediaFolder = QFileInfo(path).absolutePath();
        tk::click(editor().Image1(row));
        pick(QFileInfo(path).fileName());
        tk::click(chooser().Command1);
    }
    // Rows 0..count-1 with pictures r0.bmp ... of their own colours and texts t0 ...
    void fillRows(int count)
    {
        for (int i = 0; i < count; ++i) {
            choose(i, picture("rows", QStringLiteral("r%1.bmp").arg(i), rowColour(i)));
            tk::typeText(editor().Text1(i), QStringLiteral("t%1").arg(i));
        }
    }
};

TEST_F(PicInputTest, AnEmptyRowOpensOnTheStartFolderAndOkWithoutAFileChangesNothing)
{
    picture("pics", "cat.jpg", Qt::red);
    tk::putFileBytes(dir.filePath("notes.txt"), "text");
    tk::click(editor().Image1(0));

    frmPicInput& d = chooser();
    EXPECT_TRUE(d.Visible());
    EXPECT_EQ(d.Caption(), "Picture input");
    EXPECT_EQ(d.ScaleWidth(), 6510);
    EXPECT_EQ(d.ScaleHeight(), 5640);
    EXPECT_EQ(d.File1.Pattern(), kPicturePattern);
    EXPECT_EQ(d.Dir1.Path(), dir.path());
    EXPECT_EQ(d.File1.ListCount(), 0);
    EXPECT_TRUE(d.Label2.Caption().isEmpty());
    EXPECT_TRUE(d.Image1.Picture().isNull());
    EXPECT_EQ(RORozoModule.EditRow, 0);

    tk::click(d.Command1);
    EXPECT_FALSE(chooser().loaded());
    EXPECT_TRUE(RORozoModule.PicturePaths[0].toString().isEmpty());
    EXPECT_TRUE(editor().Image1(0).Tag().isEmpty());
    EXPECT_TRUE(RORozoModule.MediaFolder.isEmpty());
}

// Every kind of picture the programs show is listed, whatever the case of its ending.
TEST_F(PicInputTest, TheListShowsEveryKindOfPictureInAnyCase)
{
    const QStringList pictures{"a.png", "b.PNG", "c.jpeg", "d.JPG", "e.Jpe", "f.gif", "g.bmp", "h.dib", "i.WMF",
                               "j.jfif"};
    QDir(dir.path()).mkpath("pics");
    for (const QString& name : pictures)
        tk::putFileBytes(dir.filePath("pics/" + name), "x");
    for (const char* name : {"notes.txt", "song.wav", "photo.tiff", "png"})
        tk::putFileBytes(dir.filePath("pics/" + QString(name)), "x");
    RORozoModule.MediaFolder = dir.filePath("pics");
    tk::click(editor().Image1(0));
    QStringList listed;
    for (int i = 0; i < chooser().File1.ListCount(); ++i)
        listed << chooser().File1.List(i);
    EXPECT_EQ(listed, pictures);

    // A PNG the player shows can be chosen.
    tk::writePicture(dir.filePath("pics/red.png"), Qt::red);
    chooser().File1.Refresh();
    pick("red.png");
    EXPECT_TRUE(near(colourOf(chooser().Image1.Picture()), Qt::red));
    tk::click(chooser().Command1);
    EXPECT_EQ(RORozoModule.PictureNames[0].toString(), "red.png");
}

// What cannot be chosen is not listed: a link to a pipe or to a device shows neither as a folder
// nor as a picture (a read of it would never end); a teacher's links to a folder and to a
// picture are followed.
TEST_F(PicInputTest, TheListsShowOnlyFoldersAndRegularFilesLinksFollowed)
{
    const QString pics = dir.filePath("pics");
    QDir(dir.path()).mkpath("pics/Animals");
    tk::writePicture(pics + "/cat.png", Qt::red);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pics + "/pipe.png").constData(), 0600), 0);
    const std::vector<std::pair<const char*, QString>> links{
        {"toPipe", pics + "/pipe.png"}, {"toZero", "/dev/zero"},       {"u.png", "/dev/urandom"},
        {"z.png", "/dev/zero"},         {"toAnimals", pics + "/Animals"}, {"kitten.png", pics + "/cat.png"},
    };
    for (const auto& [name, target] : links)
        ASSERT_TRUE(QFile::link(target, pics + "/" + name)) << name;
    RORozoModule.MediaFolder = pics;
    tk::click(editor().Image1(0));
    QStringList files, folders;
    for (int i = 0; i < chooser().File1.ListCount(); ++i)
        files << chooser().File1.List(i);
    for (int i = 0; i < chooser().Dir1.DirListCount(); ++i)
        folders << QFileInfo(chooser().Dir1.DirList(i)).fileName();
    EXPECT_EQ(files, QStringList({"cat.png", "kitten.png"}));
    EXPECT_EQ(folders, QStringList({"Animals", "toAnimals"}));
}

TEST_F(PicInputTest, OkPutsTheChosenPictureInTheRowAndTheNextOpeningStartsThere)
{
    const QString cat = picture("pics", "cat.jpg", Qt::red);
    picture("pics", "dog.BMP", Qt::blue);
    tk::putFileBytes(dir.filePath("pics/notes.txt"), "text");
    RORozoModule.MediaFolder = dir.filePath("pics");
    tk::click(editor().Image1(0));
    frmPicInput& d = chooser();
    EXPECT_EQ(d.File1.ListCount(), 2);

    pick("cat.jpg");
    EXPECT_EQ(d.Label2.Caption(), "cat.jpg");
    EXPECT_TRUE(near(colourOf(d.Image1.Picture()), Qt::red));
    tk::click(d.Command1);

    auto& m = RORozoModule;
    EXPECT_FALSE(chooser().loaded());
    EXPECT_EQ(m.PicturePaths[0].toString(), cat);
    EXPECT_EQ(m.PictureNames[0].toString(), "cat.jpg");
    EXPECT_EQ(editor().Image1(0).Tag(), "used");
    EXPECT_TRUE(near(colourOf(editor().Image1(0).Picture()), Qt::red));
    EXPECT_EQ(m.MediaFolder, dir.filePath("pics"));
    EXPECT_EQ(m.MediaFileName, "cat.jpg");
    EXPECT_FALSE(m.MediaDrive.isEmpty());
    EXPECT_TRUE(editor().Text1(0).Text().isEmpty());

    // The filled row again: its picture, its name, its folder, nothing selected; OK keeps it.
    m.MediaFolder = dir.path();
    tk::click(editor().Image1(0));
    EXPECT_EQ(chooser().Dir1.Path(), dir.filePath("pics"));
    EXPECT_EQ(chooser().Label2.Caption(), "cat.jpg");
    EXPECT_EQ(chooser().File1.ListIndex(), -1);
    EXPECT_TRUE(near(colourOf(chooser().Image1.Picture()), Qt::red));
    tk::click(chooser().Command1);
    EXPECT_EQ(m.PicturePaths[0].toString(), cat);
    EXPECT_EQ(m.PictureNames[0].toString(), "cat.jpg");
    EXPECT_EQ(editor().Image1(0).Tag(), "used");

    // The next empty row opens on the folder confirmed last.
    tk::click(editor().Image1(1));
    EXPECT_EQ(chooser().Dir1.Path(), dir.filePath("pics"));
    EXPECT_TRUE(chooser().Label2.Caption().isEmpty());
}

TEST_F(PicInputTest, OpenedForAnotherRowWhileOpenItPreparesForThatRow)
{
    fillRows(1);
    tk::click(editor().Image1(0));
    EXPECT_EQ(chooser().Label2.Caption(), "r0.bmp");
    frmPicInput* open = &chooser();

    tk::click(editor().Image1(1));   // the next free row, clicked while the chooser is open
    EXPECT_EQ(&chooser(), open);
    EXPECT_TRUE(chooser().Label2.Caption().isEmpty());
    EXPECT_TRUE(chooser().chosenPath().isEmpty());
    EXPECT_TRUE(chooser().Image1.Picture().isNull());
    tk::click(chooser().Command1);
    EXPECT_TRUE(RORozoModule.PicturePaths[1].toString().isEmpty());
    EXPECT_TRUE(editor().Image1(1).Tag().isEmpty());
    EXPECT_EQ(RORozoModule.PictureNames[0].toString(), "r0.bmp");
}

TEST_F(PicInputTest, TheStoredNameIsAlwaysTheLastPartOfTheChosenPath)
{
    fillRows(1);
    const QString dog = picture("other", "dog.jpg", Qt::blue);
    QDir(dir.path()).mkpath("empty");
    tk::click(editor().Image1(0));
    chooser().Dir1.setPath(dir.filePath("other"));
    pick("dog.jpg");
    chooser().Dir1.setPath(dir.filePath("empty"));   // browsing on: no file selected there
    EXPECT_TRUE(chooser().File1.FileName().isEmpty());
    tk::click(chooser().Command1);
    EXPECT_EQ(RORozoModule.PicturePaths[0].toString(), dog);
    EXPECT_EQ(RORozoModule.PictureNames[0].toString(), "dog.jpg");
}

TEST_F(PicInputTest, APictureThatCannotBeLoadedEmptiesThePreviewAndLeavesTheRowAsItWas)
{
    fillRows(1);
    const QString cat = picture("pics", "cat.jpg", Qt::red);
    tk::putFileBytes(dir.filePath("pics/plan.wmf"), QByteArray::fromHex("d7cdc69a0000") + QByteArray(40, '\0'));
    tk::putFileBytes(dir.filePath("pics/broken.gif"), "GIF89a broken");
    tk::click(editor().Image1(0));
    chooser().Dir1.setPath(dir.filePath("pics"));
    pick("cat.jpg");
    for (const QString name : {"plan.wmf", "broken.gif"}) {
        pick(name);
        EXPECT_EQ(chooser().Label2.Caption(), name);
        EXPECT_TRUE(chooser().Image1.Picture().isNull()) << name.toStdString();   // no other file's picture

        tk::msgBox().answer(vbOK, name + " could not be opened as a picture.");
        tk::click(chooser().Command1);
        EXPECT_TRUE(chooser().Visible());
        EXPECT_EQ(RORozoModule.PictureNames[0].toString(), "r0.bmp");
        EXPECT_EQ(RORozoModule.PicturePaths[0].toString(), dir.filePath("rows/r0.bmp"));
    }

    // Gone between the preview and OK.
    pick("cat.jpg");
    QFile::remove(cat);
    tk::msgBox().answer(vbOK, "cat.jpg could not be opened as a picture.");
    tk::click(chooser().Command1);
    EXPECT_EQ(RORozoModule.PictureNames[0].toString(), "r0.bmp");
    EXPECT_FALSE(near(colourOf(editor().Image1(0).Picture()), Qt::red));
    tk::click(chooser().Command2);
    EXPECT_FALSE(chooser().loaded());
}

// A desktop allows a line break in a file's name; no line of an exercise file can keep it.
// A picture on a shared folder that is slow: the chooser's window draws while the picture is
// read (a timer of its fires while the read waits for it), and the picture shows; one whose
// read does not end within the safety net shows nothing, and OK refuses it.
TEST_F(PicInputTest, TheWindowDrawsWhileAPictureIsReadAndOneThatNeverComesIsRefused)
{
    picture("pics", "cat.bmp", Qt::red);
    picture("pics", "dog.bmp", Qt::blue);
    struct Reads {
        std::mutex mutex;
        std::condition_variable changed;
        int waiting = 0;
        bool drawn = false, stalled = false;
        int onScreensThread = 0;
    };
    const auto reads = std::make_shared<Reads>();
    setBeforeDecode([reads](QSize) {
        std::unique_lock lock(reads->mutex);
        if (QThread::currentThread() == qApp->thread()) {
            ++reads->onScreensThread;   // waiting here, the window could never draw
            return;
        }
        ++reads->waiting;
        reads->changed.notify_all();
        // A safety net only: a round of the screen's wait lets it go on.
        reads->changed.wait_for(lock, std::chrono::seconds(60), [&] { return reads->drawn && !reads->stalled; });
        --reads->waiting;
        reads->changed.notify_all();
    });
    QTimer drawing;
    drawing.callOnTimeout([reads] {
        std::lock_guard lock(reads->mutex);
        if (reads->waiting > 0) {
            reads->drawn = true;
            reads->changed.notify_all();
        }
    });
    drawing.start(0);
    RORozoModule.MediaFolder = dir.filePath("pics");
    tk::click(editor().Image1(0));
    pick("cat.bmp");
    EXPECT_TRUE(reads->drawn);
    EXPECT_EQ(reads->onScreensThread, 0);
    EXPECT_TRUE(near(colourOf(chooser().Image1.Picture()), Qt::red));

    {
        std::lock_guard lock(reads->mutex);
        reads->stalled = true;
    }
    auto now = std::make_shared<std::atomic<qint64>>(0);
    rt::setFileWaitClock([now] { return now->fetch_add(30'000); });
    pick("dog.bmp");
    EXPECT_EQ(chooser().Label2.Caption(), "dog.bmp");
    EXPECT_TRUE(chooser().Image1.Picture().isNull());
    tk::msgBox().answer(vbOK, "dog.bmp could not be opened as a picture. Please choose another.");
    tk::click(chooser().Command1);
    EXPECT_TRUE(chooser().Visible());
    EXPECT_TRUE(RORozoModule.PictureNames[0].toString().isEmpty());
    EXPECT_GE(now->load(), rt::kFileWaitNetMs);

    // The reads given up end before the hook goes.
    std::unique_lock lock(reads->mutex);
    reads->stalled = false;
    reads->changed.notify_all();
    EXPECT_TRUE(reads->changed.wait_for(lock, std::chrono::seconds(60), [&] { return reads->waiting == 0; }));
    lock.unlock();
    setBeforeDecode(nullptr);
}

TEST_F(PicInputTest, APictureWhoseNameHoldsALineBreakIsRefusedForThatReason)
{
    fillRows(1);
    picture("pics", "new\nline.bmp", Qt::red);
    tk::click(editor().Image1(0));
    chooser().Dir1.setPath(dir.filePath("pics"));
    pick("new\nline.bmp");
    EXPECT_FALSE(chooser().Image1.Picture().isNull());   // listed and previewed
    tk::msgBox().answer(vbOK, "\"new line.bmp\" cannot be used: its name holds a line break");
    tk::click(chooser().Command1);
    EXPECT_TRUE(chooser().Visible());
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Picture input"));
    EXPECT_EQ(RORozoModule.PictureNames[0].toString(), "r0.bmp");
    EXPECT_EQ(RORozoModule.PicturePaths[0].toString(), dir.filePath("rows/r0.bmp"));
}

TEST_F(PicInputTest, DeletePicMovesTheRowsBelowUpWithTheirTexts)
{
    fillRows(6);
    tk::typeText(editor().Text1(7), "typed below the pictures");
    tk::click(editor().Image1(3));

    tk::msgBox().answer(vbNo, "Do you want to continue?");
    tk::click(chooser().Command3);
    EXPECT_TRUE(chooser().Visible());
    EXPECT_EQ(chooser().Label2.Caption(), "r3.bmp");
    EXPECT_EQ(RORozoModule.PictureNames[3].toString(), "r3.bmp");

    tk::msgBox().answer(vbYes, "If you remove the picture from the exercise, any pictures or text below the removed "
                               "picture will be shifted up to fill the space.");
    tk::click(chooser().Command3);
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Remove Picture From Exercise?"));
    EXPECT_EQ(tk::msgBox().history.back().style, vbYesNo);
    EXPECT_FALSE(chooser().loaded());

    auto& m = RORozoModule;
    const int from[] = {0, 1, 2, 4, 5};
    for (int i = 0; i < 16; ++i) {
        if (i < 5) {
            const int was = from[i];
            EXPECT_EQ(m.PictureNames[i].toString(), QStringLiteral("r%1.bmp").arg(was)) << i;
            EXPECT_EQ(m.PicturePaths[i].toString(), dir.filePath(QStringLiteral("rows/r%1.bmp").arg(was))) << i;
            EXPECT_EQ(editor().Text1(i).Text(), QStringLiteral("t%1").arg(was)) << i;
            EXPECT_EQ(editor().Image1(i).Tag(), "used") << i;
            EXPECT_TRUE(near(colourOf(editor().Image1(i).Picture()), rowColour(was))) << i;
        } else {
            EXPECT_TRUE(m.PicturePaths[i].toString().isEmpty()) << i;
            EXPECT_TRUE(editor().Text1(i).Text().isEmpty()) << i;
            EXPECT_TRUE(editor().Image1(i).Tag().isEmpty()) << i;
            EXPECT_TRUE(editor().Image1(i).Picture().isNull()) << i;
        }
    }
}

TEST_F(PicInputTest, DeletePicOnAnEmptyRowClosesUnaskedAndAMovedPictureThatFailsShowsEmpty)
{
    fillRows(3);
    tk::click(editor().Image1(3));
    tk::click(chooser().Command3);   // no question
    EXPECT_FALSE(chooser().loaded());
    EXPECT_EQ(RORozoModule.PictureNames[2].toString(), "r2.bmp");

    QFile::remove(dir.filePath("rows/r2.bmp"));
    tk::click(editor().Image1(0));
    tk::msgBox().answer(vbYes, "Do you want to continue?");
    tk::click(chooser().Command3);
    auto& m = RORozoModule;
    EXPECT_EQ(m.PictureNames[1].toString(), "r2.bmp");
    EXPECT_EQ(m.PicturePaths[1].toString(), dir.filePath("rows/r2.bmp"));
    EXPECT_EQ(editor().Image1(1).Tag(), "used");
    EXPECT_TRUE(editor().Image1(1).Picture().isNull());
    EXPECT_EQ(editor().Text1(1).Text(), "t2");
    EXPECT_TRUE(editor().Image1(2).Tag().isEmpty());
}


TEST_F(PicInputTest, TheChooserEndsWithItsExerciseAndItsOkNeverReachesTheNext)
{
    const QString cat = picture("pics", "cat.jpg", Qt::red);
    RORozoModule.MediaFolder = dir.filePath("pics");
    // Close and Return with the chooser open ends it: nothing reaches the next exercise.
    tk::click(editor().Image1(0));
    pick("cat.jpg");
    tk::clickMenu(editor().mnuNewItem);
    EXPECT_FALSE(chooser().loaded());
    EXPECT_TRUE(RORozoModule.PicturePaths[0].toString().isEmpty());

    // A chooser kept open while another exercise begins applies nothing.
    tk::click(editor().Image1(0));
    pick("cat.jpg");
    FileCommands::leaveExercise({});
    tk::click(chooser().Command1);
    EXPECT_FALSE(chooser().loaded());
    EXPECT_TRUE(RORozoModule.PicturePaths[0].toString().isEmpty());
    EXPECT_TRUE(editor().Image1(0).Tag().isEmpty());
    (void)cat;
}

} // namespace
