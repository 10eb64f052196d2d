// A picture or clip a pupil's screen cannot use is named, with why, once on that screen, in the
// exercise's language: a clip that holds no sound, one that is not there, a pictures folder the
// account may not read.
#include "activities/matching/frmNewPicOut.h"
#include "activities/matching/frmSoundMatchOut.h"
#include "runtime/Controls.h"
#include "runtime/Picture.h"
#include "shell/RORozoModule.h"
#include "shell/frmSoundFront.h"
#include "testkit/Accounts.h"
#include "testkit/Exercises.h"
#include "testkit/TestKit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace rt;

namespace {

class MediaWordsTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        App::setProgram(App::Program::Play);
        RORozoModule.CaptionBanner = "Corvandel";
        RORozoModule.ExerciseFileName = "Unit1.QXS";
        forgetPictures();
    }
    QTemporaryDir dir;
};

// The front page's ▶ on a clip of random bytes, on a text under a clip's name and on a clip that
// was deleted: each named once with why, however often it is pressed, in the exercise's language.
TEST_F(MediaWordsTest, TheFrontPagesPlayNamesEachClipItCannotPlayOnceInTheExercisesLanguage)
{
    const struct {
        int offset;
        QStringList words;   // random bytes, a text, a clip deleted
    } languages[] = {
        {0,
         {"cat.wav cannot be played: it is not a sound that can be played.",
          "apple.mp3 cannot be played: it is not a sound that can be played.",
          "gone.wav cannot be played: the file is not there."}},
        {300,
         {"Ni ellir chwarae cat.wav: nid yw'n sain y gellir ei chwarae.",
          "Ni ellir chwarae apple.mp3: nid yw'n sain y gellir ei chwarae.",
          "Ni ellir chwarae gone.wav: nid yw'r ffeil yno."}},
        {600,
         {"Impossible de lire cat.wav : ce n'est pas un son qui peut être lu.",
          "Impossible de lire apple.mp3 : ce n'est pas un son qui peut être lu.",
          "Impossible de lire gone.wav : le fichier n'est pas là."}},
        {900,
         {"Impossibile riprodurre cat.wav: non è un suono che si possa riprodurre.",
          "Impossibile riprodurre apple.mp3: non è un suono che si possa riprodurre.",
          "Impossibile riprodurre gone.wav: il file non c'è."}},
    };
    const QString gone = tk::writeClip(dir.filePath("gone.wav"));
    ASSERT_TRUE(QFile::remove(gone));
    for (const auto& language : languages) {
        SCOPED_TRACE(language.offset);
        tk::reset();
        App::setProgram(App::Program::Play);
        tk::writeUnplayableClips(dir.path());
        tk::soundMatch({"a", "b", "c", "d"});
        RORozoModule.LanguageOffset = language.offset;
        RORozoModule.SoundPaths[0] = dir.filePath("cat.wav");
        RORozoModule.SoundPaths[1] = dir.filePath("apple.mp3");
        RORozoModule.SoundPaths[2] = gone;
        Forms::get("frmSoundFront").Load();
        frmSoundFront& page = F<frmSoundFront>();
        for (int row = 0; row < 3; ++row) {
            tk::msgBox().answer(vbOK, language.words[row]);
            tk::click(page.Command4(row));
            tk::click(page.Command4(row));   // named once on the page
        }
        EXPECT_EQ(tk::msgBox().history.size(), 3u);
        // The page opened again names them again.
        page.Unload();
        RORozoModule.LanguageOffset = language.offset;
        Forms::get("frmSoundFront").Load();
        tk::msgBox().answer(vbOK, language.words[2]);
        tk::click(F<frmSoundFront>().Command4(2));
    }
}

// A clip that is not there, given to the Text Match front page's player and to Drag & Match's as
// each opens: each screen names it once.
TEST_F(MediaWordsTest, TheTextMatchFrontPageAndDragAndMatchEachNameAClipThatIsNotThere)
{
    tk::matchPairs({"a", "b"}, {"c", "d"});
    RORozoModule.TextMatchSoundName = "gone.wav";
    RORozoModule.TextMatchSoundPath = dir.filePath("gone.wav");
    const QString word = "gone.wav cannot be played: the file is not there.";
    tk::msgBox().answer(vbOK, word);
    Forms::get("frmTextFront").Load();
    tk::msgBox().answer(vbOK, word);
    F<frmSoundMatchOut>().Show();
    EXPECT_EQ(tk::msgBox().history.size(), 2u);
}

// Click & Match over a pictures folder this account may not read: one word names the folder,
// not sixteen names, and the places stay empty.
TEST_F(MediaWordsTest, ClickAndMatchNamesAPicturesFolderTheAccountMayNotReadOnce)
{
    const QString folder = dir.filePath("Unit1_pics");
    QDir().mkpath(folder);
    tk::pictureMatch(tk::numbered("word %1", 16));
    for (int i = 0; i < 16; ++i)
        RORozoModule.PicturePaths[i] =
            tk::writePicture(folder + QStringLiteral("/picture%1.png").arg(i), tk::itemColour(i));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const tk::AsAccount pupil(65534, 65534);
    tk::msgBox().answer(vbOK, "The pictures in the folder " + folder +
                                  " cannot be shown: this account may not read that folder.");
    F<frmNewPicOut>().Show();
    EXPECT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_TRUE(F<frmNewPicOut>().Image1(0).Picture().isNull());
}

} // namespace
