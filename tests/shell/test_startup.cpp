// The authoring program's start-up and start page.
#include "testkit/TestKit.h"

#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"
#include "shell/TeacherPasswords.h"
#include "shell/frmCVCreateStart.h"
#include "shell/frmPassEnter.h"

#include <QFileInfo>

using namespace rt;

namespace {

const QString kSetting = tk::FakeSettings::keyOf("Corvandel", "Run", "Third");

class StartupTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        tk::ScreenTest::SetUp();
        TeacherPasswords::setCost(1, 8192);
    }
    void TearDown() override
    {
        TeacherPasswords::resetCost();
        tk::ScreenTest::TearDown();
    }

    static void startUp()
    {
        dispatch([] { F<frmCVCreateStart>().Load(); });
    }

    static void startAndAdmit()
    {
        startUp();
        tk::typeText(F<frmPassEnter>().Text1, "rubyfox0");
        tk::click(F<frmPassEnter>().Command1);
        ASSERT_TRUE(F<frmCVCreateStart>().Visible());
    }
};

TEST_F(StartupTest, TheDisplayCheckRefusesOnlyAScreenSmallerThanEightHundredBySixHundredPixels)
{
    const struct {
        int width, height;
        int twipsPerPixel;
        bool passes;
    } cases[] = {
        {1280, 1024, 18, true},   // 80 DPI: the dots per inch are no reason to refuse
        {800, 600, 15, true},
        {1920, 1080, 10, true},
        {799, 600, 15, false},
        {800, 599, 15, false},
        {640, 480, 15, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.twipsPerPixel);
        tk::reset();
        tk::system().screen = QSize(c.width, c.height);
        tk::system().tppX = tk::system().tppY = c.twipsPerPixel;
        if (!c.passes)
            tk::msgBox().answer(vbOK, "To run this program");
        startUp();
        tk::advance(1000);
        EXPECT_EQ(tk::ended(), !c.passes);
        if (c.passes) {
            EXPECT_TRUE(F<frmPassEnter>().Visible());
            continue;
        }
        ASSERT_EQ(tk::msgBox().history.size(), 1u);
        const tk::MsgBoxCall& box = tk::msgBox().history[0];
        EXPECT_EQ(box.title, QString("Incorrect display settings!"));
        EXPECT_EQ(box.style, vbOKOnly);
        EXPECT_EQ(box.prompt, "To run this program you must change your screen\r"
                              "resolution to 800 x 600 pixels or greater.\r\r"
                              "To do this you need to change the display settings\r"
                              "of your desktop.");
        // Ended before the setting, the registration and the password file.
        EXPECT_EQ(tk::settings().saves, 0);
        EXPECT_TRUE(tk::registration().calls.empty());
        EXPECT_FALSE(fileExists(TeacherPasswords::filePath()));
    }
}

TEST_F(StartupTest, StartUpSetsTheDefaultsAndHidesTheStartPage)
{
    auto& m = RORozoModule;
    m.LanguageOffset = 300;
    m.ExerciseFileName = "old.QXL";
    m.ExerciseImage = "picture";
    m.AudienceMode = "pupil";
    m.PasswordAccepted = -1;
    startUp();
    EXPECT_EQ(m.LanguageOffset, 0);
    EXPECT_EQ(m.ExerciseFileName, "");
    EXPECT_EQ(m.ExerciseImage, "");
    EXPECT_EQ(m.AudienceMode, "teacher");
    EXPECT_EQ(m.PasswordAccepted, 0);
    EXPECT_EQ(m.CaptionBanner, "Corvandel Create");
    EXPECT_TRUE(F<frmCVCreateStart>().loaded());
    EXPECT_FALSE(F<frmCVCreateStart>().Visible());
    EXPECT_TRUE(F<frmPassEnter>().Visible());
}

TEST_F(StartupTest, AMissingLastFolderIsCreatedWithTheDocumentsFolderAndAPresentOneIsKept)
{
    startUp();
    QString documents = tk::system().documentsDir;
    documents.chop(1);   // written without the trailing separator
    EXPECT_EQ(tk::settings().values[kSetting], documents);
    EXPECT_EQ(RORozoModule.DefaultFolder, documents);

    tk::reset();
    tk::settings().values[kSetting] = "/home/teacher/Units/";
    startUp();
    EXPECT_EQ(RORozoModule.DefaultFolder, "/home/teacher/Units/");
    EXPECT_EQ(tk::settings().saves, 0);
}

TEST_F(StartupTest, EveryStartRegistersThePlayerForTheFourteenExtensionsOnceTheAccessScreenShows)
{
    // In any order: the desktop's databases do not keep one.
    QStringList extensions = {"QXL", "QXP", "QXS", "QSS", "QTX", "QXD", "QXM",
                              "_XL", "_XP", "_XS", "_SS", "_XM", "_XD", "_TX"};
    extensions.sort();
    const QString player = QFileInfo(tk::system().program).absolutePath() + "/CorvandelPlay";
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        Forms::reset();
        startUp();
        EXPECT_TRUE(F<frmPassEnter>().Visible());
        EXPECT_EQ(tk::registration().calls.size(), size_t(start - 1));   // not on the way to the window
        tk::advance(250);
        tk::advance(60000);
        EXPECT_EQ(tk::registration().calls.size(), size_t(start));
    }
    for (const auto& call : tk::registration().calls) {
        EXPECT_EQ(call.program, player);
        QStringList registered = call.extensions;
        registered.sort();
        EXPECT_EQ(registered, extensions);
    }
}

TEST_F(StartupTest, ExitStoresTheExerciseFolderOnlyWhenThereIsOne)
{
    const struct {
        QString exerciseFolder;
        QString stored;
    } cases[] = {{"", "/home/teacher/Old/"}, {"/home/teacher/Units/", "/home/teacher/Units/"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exerciseFolder.toStdString());
        tk::reset();
        tk::settings().values[kSetting] = "/home/teacher/Old/";
        startAndAdmit();
        RORozoModule.ExerciseFolder = c.exerciseFolder;
        tk::click(F<frmCVCreateStart>().Command1);
        EXPECT_TRUE(tk::ended());
        EXPECT_EQ(tk::settings().values[kSetting], c.stored);
    }
}

TEST_F(StartupTest, TheStartPageShowsTheSevenTypes)
{
    startAndAdmit();
    frmCVCreateStart& f = F<frmCVCreateStart>();
    EXPECT_EQ(f.Caption(), "Corvandel Create : Front Page");
    const std::pair<Label*, QString> labels[] = {
        {&f.Label3, "Text Match"}, {&f.Label4, "Picture Match"}, {&f.Label7, "Sound Match"},
        {&f.Label12, "Pic-Sound"}, {&f.Label6, "Mix + Gap"},     {&f.Label9, "Dialogues"},
        {&f.Label5, "Multi Choice"},
    };
    for (const auto& [label, caption] : labels) {
        EXPECT_EQ(label->Caption(), caption);
        EXPECT_TRUE(tk::onScreen(*label));
        EXPECT_LE(textWidthTwips(label->Font(), caption), label->Width());   // fits its card
        // Nothing covers the card's band.
        EXPECT_EQ(f.Point(label->Left() + 60, label->Top() + label->Height() / 2), label->BackColor());
    }
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(f.Image1(i).Picture().isNull()) << i;   // the type pictures
    EXPECT_EQ(f.Label1.Caption(), "Corvandel");
    EXPECT_EQ(f.Label2.Caption(), "Exercise Creator");
    EXPECT_EQ(f.Command1.Caption(), "Exit");
    tk::saveCapture(f, "start-page");
}

TEST_F(StartupTest, EachTypeOpensItsEditorOnceItIsBuilt)
{
    const struct {
        Label frmCVCreateStart::*label;
        const char* editor;
    } cases[] = {
        {&frmCVCreateStart::Label3, "frmSoundMatchIn"}, {&frmCVCreateStart::Label4, "frmPicMatchIn"},
        {&frmCVCreateStart::Label7, "frmSepSoundIn"},   {&frmCVCreateStart::Label12, "frmPicSoundIn"},
        {&frmCVCreateStart::Label6, "frmLongTextIn"},   {&frmCVCreateStart::Label9, "frmDialogueIn"},
        {&frmCVCreateStart::Label5, "frmMultiInput"},
    };
    startAndAdmit();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editor);
        frmCVCreateStart& f = F<frmCVCreateStart>();
        tk::click(f.*c.label);
        if (!Forms::exists(c.editor)) {
            // An editor that is not built yet: the label does nothing.
            EXPECT_TRUE(f.Visible());
            continue;
        }
        EXPECT_TRUE(Forms::get(c.editor).Visible());
        EXPECT_FALSE(f.Visible());
        Forms::get(c.editor).Unload();
        f.Show();
    }
}

} // namespace
