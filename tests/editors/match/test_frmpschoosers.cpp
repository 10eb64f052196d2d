// The picture and sound choosers of the Pic-Sound editor: where they open, what OK stores,
// and Delete, which removes a medium or a whole question.
#include "editors/match/frmPSPicIn.h"
#include "editors/match/frmPSSoundIn.h"
#include "editors/match/frmPicSoundIn.h"
#include "shell/RORozoModule.h"
#include "testkit/TestKit.h"
#include "EditorFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace rt;

namespace {

// Fixture for the choosers; the editor is shown before each test, and questions() can fill the
// module state directly.
class PicSoundChooserTest : public EditorTest<frmPicSoundIn> {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        editor().Show();
    }

    // Selects the named file as a click would; a missing name records a non-fatal failure and
    // selects nothing.
    static void pick(FileListBox& list, const QString& name)
    {
        for (int i = 0; i < list.ListCount(); ++i)
            if (list.List(i) == name) {
                tk::selectItem(list, i);
                return;
            }
        ADD_FAILURE() << "no file " << name.toStdString();
    }
    // Questions 0..n-1 with pictures q<i>.bmp and clips q<i>.wav, straight into the state.
    void questions(int pictures, int clips)
    {
        // Every slot of the four arrays is emptied first, so no earlier question is left behind,
        // and the rows are then set directly without the choosers.
        auto& m = RORozoModule;
        for (auto* media : {&m.PSSoundPaths, &m.PSSoundNames, &m.PSPicturePaths, &m.PSPictureNames})
            media->fill(QString());
        for (int i = 0; i < pictures; ++i) {
            m.PSPictureNames[i] = QStringLiteral("q%1.bmp").arg(i);
            m.PSPicturePaths[i] = tk::writePicture(path("q/" + m.PSPictureNames[i]), tk::itemColour(i));
        }
        for (int i = 0; i < clips; ++i) {
            m.PSSoundNames[i] = QStringLiteral("q%1.wav").arg(i);
            m.PSSoundPaths[i] = tk::writeClip(path("q/" + m.PSSoundNames[i]));
        }
        // Unloading and showing the editor again makes its cells show the new state.
        editor().Unload();
        editor().Show();
    }
};

TEST_F(PicSoundChooserTest, ThePictureChooserStoresTheChosenFileAndRemembersItsFolder)
{
    const QString cat = tk::writePicture(path("pics/cat.bmp"), Qt::red);
    // An empty question's chooser opens on MediaFolder.
    RORozoModule.MediaFolder = path("pics");
    tk::click(editor().Image1(0));
    frmPSPicIn& d = F<frmPSPicIn>();
    EXPECT_EQ(d.Caption(), "Pic-Sound - Picture Input - Question 1");
    EXPECT_EQ(d.ScaleWidth(), 6465);
    EXPECT_EQ(d.ScaleHeight(), 5700);
    EXPECT_EQ(d.Dir1.Path(), path("pics"));
    // No file is pending until one is clicked.
    EXPECT_TRUE(d.pendingPath().isEmpty());
    tk::click(d.Command1);   // an empty question without a click: nothing stored
    EXPECT_TRUE(RORozoModule.PSPicturePaths[0].isEmpty());

    tk::click(editor().Image1(0));
    pick(F<frmPSPicIn>().File1, "cat.bmp");
    // Clicking a file previews it and shows its name, before anything is stored.
    EXPECT_EQ(F<frmPSPicIn>().Label2.Caption(), "cat.bmp");
    EXPECT_FALSE(F<frmPSPicIn>().Image1.Picture().isNull());
    tk::saveCapture(F<frmPSPicIn>(), "picsound_picture_chooser");
    tk::click(F<frmPSPicIn>().Command1);
    auto& m = RORozoModule;
    EXPECT_FALSE(Forms::get("frmPSPicIn").loaded());
    EXPECT_EQ(m.PSPicturePaths[0], cat);
    EXPECT_EQ(m.PSPictureNames[0], "cat.bmp");
    // OK also records the file's name and drive as the last medium.
    EXPECT_EQ(m.MediaFileName, "cat.bmp");
    EXPECT_FALSE(m.MediaDrive.isEmpty());
    EXPECT_FALSE(editor().Image1(0).Picture().isNull());

    // A filled question opens on its own folder; OK without a click keeps it.
    m.MediaFolder = dir.path();
    // MediaFolder points elsewhere, but a filled question opens on its own picture's folder.
    tk::click(editor().Image1(0));
    EXPECT_EQ(F<frmPSPicIn>().Dir1.Path(), path("pics"));
    EXPECT_EQ(F<frmPSPicIn>().Label2.Caption(), "cat.bmp");
    tk::click(F<frmPSPicIn>().Command1);
    EXPECT_EQ(m.PSPicturePaths[0], cat);
    // OK without a new click keeps the picture, clears MediaFileName and sets MediaFolder to the
    // picture's folder.
    EXPECT_TRUE(m.MediaFileName.isEmpty());
    EXPECT_EQ(m.MediaFolder, path("pics"));
}

TEST_F(PicSoundChooserTest, ThePictureChooserRefusesAPictureWhoseNameHoldsALineBreak)
{
    tk::writePicture(path("pics/new\nline.bmp"), Qt::red);
    RORozoModule.MediaFolder = path("pics");
    tk::click(editor().Image1(0));
    pick(F<frmPSPicIn>().File1, "new\nline.bmp");
    // The message shows the name with a space in place of the line break.
    tk::msgBox().answer(vbOK, "\"new line.bmp\" cannot be used: its name holds a line break");
    tk::click(F<frmPSPicIn>().Command1);
    // The chooser stays open and nothing is stored.
    EXPECT_TRUE(F<frmPSPicIn>().Visible());
    EXPECT_TRUE(RORozoModule.PSPicturePaths[0].isEmpty());
}

TEST_F(PicSoundChooserTest, TheSoundChooserKeepsItsOwnFolderAndPlaysOnlyAClickedClip)
{
    auto& m = RORozoModule;
    const QString bell = tk::writeClip(path("clips/bell.wav"));
    // MediaFolder and PSSoundFolder differ, and a total of 9 is set, to show what OK changes.
    m.MediaFolder = dir.path();
    m.PSSoundFolder = path("clips");
    m.SoundSeconds = 9;
    tk::click(editor().Command2(0));
    frmPSSoundIn& d = F<frmPSSoundIn>();
    EXPECT_EQ(d.Caption(), "Pic-Sound - Sound Input - Question 1");
    EXPECT_EQ(d.ScaleWidth(), 7245);
    EXPECT_EQ(d.Dir1.Path(), path("clips"));
    pick(d.File1, "bell.wav");
    // Clicking a clip in the list plays it.
    EXPECT_EQ(tk::media().log.back(), "play(" + bell + ")");
    tk::saveCapture(d, "picsound_sound_chooser");
    tk::click(d.Command1);
    EXPECT_EQ(m.PSSoundNames[0], "bell.wav");
    EXPECT_EQ(m.PSSoundPaths[0], bell);
    // A newly chosen clip resets the total to 0.
    EXPECT_EQ(m.SoundSeconds, 0);
    EXPECT_EQ(m.PSSoundFolder.toString(), path("clips"));
    // The sound chooser leaves MediaFolder alone.
    EXPECT_EQ(m.MediaFolder, dir.path());
    EXPECT_EQ(editor().Label3(0).Caption(), "bell.wav");
    EXPECT_EQ(editor().Label3(0).BackColor(), 0xFFFF);

    // Opened on the filled question, the clip is loaded without playing.
    tk::media().log.clear();
    // Reopening a filled question loads its clip into the chooser's player without playing it.
    tk::click(editor().Command2(0));
    EXPECT_EQ(F<frmPSSoundIn>().Label2.Caption(), "bell.wav");
    EXPECT_EQ(F<frmPSSoundIn>().MediaPlayer1.FileName(), bell);
    for (const QString& entry : tk::media().log)
        EXPECT_FALSE(entry.startsWith("play(")) << entry.toStdString();
    tk::click(F<frmPSSoundIn>().Command2);

    // OK on an empty question without a click empties it and the editor's player.
    tk::click(editor().Command3(0));
    // Row 0's clip was just played in the editor, so the editor's player holds it before OK on the
    // empty question 2.
    tk::click(editor().Command2(1));
    tk::click(F<frmPSSoundIn>().Command1);
    EXPECT_TRUE(m.PSSoundPaths[1].isEmpty());
    EXPECT_TRUE(editor().MediaPlayer1.FileName().isEmpty());
    EXPECT_EQ(editor().Label3(1).Caption(), "None");
}

// Both choosers' Delete on question 3 of six full ones: No keeps everything, Yes removes the
// whole question and moves the later ones up.
TEST_F(PicSoundChooserTest, DeleteWithAFilledNextQuestionRemovesTheWholeQuestion)
{
    const struct {
        bool picture;
        QString title;
    } cases[] = {{true, "Delete image and sound?"}, {false, "Delete sound and image?"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // Each case starts from six full questions.
        questions(6, 6);
        // A total of 12 is set to show that the delete resets it.
        RORozoModule.SoundSeconds = 12;
        const QString chooser = c.picture ? "frmPSPicIn" : "frmPSSoundIn";
        auto open = [&] {
            if (c.picture)
                tk::click(editor().Image1(2));
            else
                tk::click(editor().Command2(2));
        };
        auto del = [&] { tk::click(c.picture ? F<frmPSPicIn>().Command3 : F<frmPSSoundIn>().Command3); };
        // Answering No leaves question 3 and the open chooser as they were.
        open();
        tk::msgBox().answer(vbNo, c.picture ? "If you delete the picture for question 3\rthis will also delete the sound"
                                            : "If you delete the sound clip for question 3\rthis will also delete the image");
        del();
        EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>(c.title));
        EXPECT_EQ(tk::msgBox().history.back().style, vbYesNo);
        EXPECT_TRUE(Forms::get(chooser).loaded());
        EXPECT_EQ(RORozoModule.PSSoundNames[2], "q2.wav");

        // Yes removes question 3, which is row 2, and unloads the chooser.
        tk::msgBox().answer(vbYes);
        del();
        const auto& m = RORozoModule;
        EXPECT_FALSE(Forms::get(chooser).loaded());
        for (int i = 0; i < 16; ++i) {
            // Rows 0 and 1 stay, and each later row holds what was one row below; e.g. row 2 now
            // has q3 and row 5 is empty because 6 is past the last question.
            const int was = i < 2 ? i : i + 1;
            const QString clip = was < 6 ? QStringLiteral("q%1.wav").arg(was) : QString();
            EXPECT_EQ(m.PSSoundNames[i], clip) << i;
            EXPECT_EQ(m.PSPictureNames[i], was < 6 ? QStringLiteral("q%1.bmp").arg(was) : QString()) << i;
            EXPECT_EQ(m.PSSoundPaths[i].isEmpty(), clip.isEmpty()) << i;
            EXPECT_EQ(editor().Label3(i).Caption(), clip.isEmpty() ? QStringLiteral("None") : clip) << i;
            EXPECT_EQ(editor().Image1(i).Picture().isNull(), clip.isEmpty()) << i;
        }
        EXPECT_EQ(m.SoundSeconds, 0);
        // Five questions are left for the front page.
        EXPECT_EQ(PicSoundItemCount(), 5);
    }
}

TEST_F(PicSoundChooserTest, DeleteWithoutANextMediumRemovesThatMediumAloneWithoutAsking)
{
    // Row 15 has no next question, so each Delete there removes only its own medium, without a
    // box.
    questions(16, 16);
    tk::click(editor().Image1(15));
    tk::click(F<frmPSPicIn>().Command3);
    tk::click(editor().Command2(15));
    tk::click(F<frmPSSoundIn>().Command3);
    const auto& m = RORozoModule;
    EXPECT_TRUE(m.PSPicturePaths[15].isEmpty() && m.PSSoundPaths[15].isEmpty());
    // Row 14 is left as it was.
    EXPECT_EQ(m.PSSoundNames[14], "q14.wav");
    EXPECT_EQ(editor().Label3(15).Caption(), "None");
    EXPECT_TRUE(editor().Image1(15).Picture().isNull());

    // The last picture, with clips after it: that picture goes, nothing moves.
    questions(3, 5);
    tk::click(editor().Image1(2));
    // Only that picture goes; the clips stay in their rows.
    tk::click(F<frmPSPicIn>().Command3);
    EXPECT_TRUE(m.PSPicturePaths[2].isEmpty());
    EXPECT_EQ(m.PSPictureNames[1], "q1.bmp");
    EXPECT_EQ(m.PSSoundNames[2], "q2.wav");
    EXPECT_EQ(m.PSSoundNames[4], "q4.wav");
    EXPECT_TRUE(editor().Image1(2).Picture().isNull());
    EXPECT_EQ(editor().Label3(2).Caption(), "q2.wav");
}

TEST_F(PicSoundChooserTest, AnotherCellReplacesTheOpenChooserAndNewEndsIt)
{
    questions(1, 0);
    tk::writePicture(path("q/other.bmp"), Qt::green);
    tk::click(editor().Image1(0));
    // other.bmp is clicked but never confirmed.
    pick(F<frmPSPicIn>().File1, "other.bmp");
    // A click on another cell replaces the open chooser with one for row 1, whose pending file is
    // empty, and row 0 keeps its stored picture.
    tk::click(editor().Image1(1));
    EXPECT_EQ(F<frmPSPicIn>().Caption(), "Pic-Sound - Picture Input - Question 2");
    EXPECT_EQ(F<frmPSPicIn>().row(), 1);
    EXPECT_TRUE(F<frmPSPicIn>().pendingPath().isEmpty());
    EXPECT_EQ(RORozoModule.PSPictureNames[0], "q0.bmp");

    // New also unloads an open chooser.
    tk::msgBox().answer(vbNo, "Do you want to save changes to untitled ?");
    tk::clickMenu(editor().mnuNewItem);
    EXPECT_FALSE(Forms::get("frmPSPicIn").loaded());
}

} // namespace
