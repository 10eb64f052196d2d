// The authoring program's start-up and start page.
#include "testkit/TestKit.h"
#include "testkit/FuseShare.h"

#include "runtime/FileAccess.h"
#include "runtime/Seam.h"
#include "runtime/Services.h"
#include "runtime/ServicesImpl.h"
#include "runtime/SettingsFile.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"
#include "shell/TeacherPasswords.h"
#include "shell/frmCVCreateStart.h"
#include "shell/frmPassEnter.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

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

// Another program holds the settings file's lock as the program starts: the first window comes
// at once, and the last folder is stored once the lock is let go or, when it never is, a word
// says it was not.
TEST_F(StartupTest, ASettingsLockHeldElsewhereHoldsUpNoWindowAndTheSettingIsStoredLaterOrTold)
{
    for (const bool letGo : {true, false}) {
        SCOPED_TRACE(letGo ? "let go" : "held on");
        tk::reset();
        QTemporaryDir config;
        ASSERT_TRUE(config.isValid());
        ASSERT_TRUE(QDir().mkpath(config.filePath("Corvandel")));
        const QString conf = config.filePath("Corvandel/Corvandel.conf");
        services().settings = makeRealSettings(config.path());
        // The other program's lock: one of another open file, as its lock would be.
        const int other = ::open(QFile::encodeName(conf + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(other, 0);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &fl), 0);
        // The writer's tries wait for the test, not the wall clock.
        struct Gate {
            std::mutex mutex;
            std::condition_variable changed;
            bool open = false;
            int waiting = 0;
        };
        const auto gate = std::make_shared<Gate>();
        setLockPatience(3, [gate] {
            std::unique_lock lock(gate->mutex);
            ++gate->waiting;
            gate->changed.notify_all();
            gate->changed.wait(lock, [&] { return gate->open; });
        });

        startUp();
        EXPECT_TRUE(F<frmPassEnter>().Visible());
        QString documents = tk::system().documentsDir;
        documents.chop(1);
        EXPECT_EQ(RORozoModule.DefaultFolder, documents);
        EXPECT_EQ(GetSetting("Corvandel", "Run", "Third"), documents);   // as saved, while it waits
        {
            std::unique_lock lock(gate->mutex);
            ASSERT_TRUE(gate->changed.wait_for(lock, std::chrono::seconds(60), [&] { return gate->waiting > 0; }));
            EXPECT_FALSE(QFileInfo::exists(conf));
            if (letGo)
                ::close(other);
            gate->open = true;
            gate->changed.notify_all();
        }
        if (!letGo)
            tk::msgBox().answer(vbOK, "A setting could not be saved in " + QDir::toNativeSeparators(conf) +
                                          ", so it will not be remembered next time.\r\rAnother program kept the "
                                          "file in use for too long.");
        QElapsedTimer safety;
        safety.start();
        while ((!settingsWritten() || (!letGo && tk::msgBox().history.empty())) && safety.elapsed() < 60'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(settingsWritten());
        EXPECT_EQ(SettingsFile(conf).value("Run", "Third"), letGo ? std::optional<QString>(documents) : std::nullopt);
        EXPECT_EQ(tk::msgBox().history.size(), letGo ? 0u : 1u);
        if (!letGo)
            ::close(other);
        setLockPatience(0, nullptr);
    }
    tk::reset();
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

// Exit while another program holds the settings' lock past every try: the program says that the
// folder was not stored before it ends, and leaves nothing writing after it.
TEST_F(StartupTest, ExitWithTheSettingsLockHeldSaysTheFolderWasNotStored)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    ASSERT_TRUE(QDir().mkpath(config.filePath("Corvandel")));
    const QString conf = config.filePath("Corvandel/Corvandel.conf");
    tk::putFileBytes(conf, "[Run]\nThird=/home/teacher/Old\n");
    services().settings = makeRealSettings(config.path());
    startAndAdmit();
    const int other = ::open(QFile::encodeName(conf + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &fl), 0);
    setLockPatience(3, [] {});
    RORozoModule.ExerciseFolder = "/home/teacher/Units";
    const QString notStored = "The folder last used could not be saved in " + QDir::toNativeSeparators(conf) +
                              ", so it will not be remembered next time.";
    tk::msgBox().answer(vbOK, notStored);
    tk::click(F<frmCVCreateStart>().Command1);
    EXPECT_TRUE(tk::ended());
    ASSERT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_EQ(tk::msgBox().history[0].prompt, notStored);
    EXPECT_EQ(SettingsFile(conf).value("Run", "Third"), "/home/teacher/Old");
    ::close(other);
    setLockPatience(0, nullptr);
    QElapsedTimer safety;
    safety.start();
    while (!settingsWritten() && safety.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(settingsWritten());
    tk::reset();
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

// ---- The data folder on a share that stalls -----------------------------------------------

// The account's data folder (XDG_DATA_HOME) lies on the test share, which holds every answer
// from the start. The program's folder is the real service's, the passwords file is in it.
class DataOnShareTest : public StartupTest {
protected:
    struct RealProgramFolder : tk::FakeSystem {
        std::unique_ptr<SystemService> real = makeRealSystem();
        QString programFolder() override { return real->programFolder(); }
    };
    void SetUp() override
    {
        StartupTest::SetUp();
        // The font configuration, which reads the data folder once for the whole process, is
        // read before the folder moves to the share.
        (void)QFontMetrics(QFont("Arial")).horizontalAdvance("x");
        before = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(share.path()));
        services().system = std::make_unique<RealProgramFolder>();
        share.hold(tk::share::All);
    }
    void TearDown() override
    {
        setFileWaitClock({});
        share.release();
        qputenv("XDG_DATA_HOME", before);
        StartupTest::TearDown();
    }
    QByteArray before;
    tk::FuseShare share;
};

// The access screen is up and draws (a timer fires) while the program's folder is made on the
// share; past a second its strip names the share, and Cancel ends the wait: nobody is let in, no
// default passwords are made, and the screen says the passwords file cannot be reached.
TEST_F(DataOnShareTest, TheAccessScreenDrawsWhileTheDataFolderStallsAndCancelLetsNobodyIn)
{
    const int asked = share.callsFrom();
    // The screen draws while the share holds its answer; at 1.2 s the strip is read and cancelled.
    tk::DrawsThroughWait wait([&] { return share.heldCount() > 0; }, [] { return Seam::window(F<frmPassEnter>()); });
    tk::msgBox().answer(vbOK, "could not be reached");
    startUp();
    wait.stop();
    EXPECT_GE(wait.ticks(), 2);
    // A folder on the share: the program's own, as far as the share answered.
    EXPECT_TRUE(wait.shown().startsWith("Waiting for the folder " + QDir::toNativeSeparators(share.path())))
        << wait.shown().toStdString();
    EXPECT_TRUE(F<frmPassEnter>().Visible());
    ASSERT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_TRUE(tk::msgBox().history[0].prompt.contains("Nobody is let in until it can be read."));
    EXPECT_FALSE(tk::ended());
    EXPECT_NE(RORozoModule.PasswordAccepted, -1);
    EXPECT_EQ(share.callsFrom(), asked);   // the screen's thread asked nothing of the share
    // No default passwords were made: nothing but folders stands on the share.
    QDirIterator it(share.folder(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    EXPECT_FALSE(it.hasNext()) << it.next().toStdString();
}

// The file types are registered by the real registration as the access screen shows, with the
// data folder on the held share: it waits there aside, so the one wait the teacher meets, and
// cancels, is the passwords file's. Once the share answers, the registration writes its files.
TEST_F(DataOnShareTest, TheTeacherCancelsOnlyThePasswordsWaitWhileTheRegistrationWaitsAside)
{
    // PATH holds no desktop tool: one found would be started on the share.
    QTemporaryDir emptyPath;
    ASSERT_TRUE(emptyPath.isValid());
    const QByteArray pathBefore = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(emptyPath.path()));
    const auto restore = qScopeGuard([&] { qputenv("PATH", pathBefore); });
    services().registration = makeRealRegistration();
    const int asked = share.callsFrom();
    tk::UserEndsWaits teacher([&] { return share.heldCount() > 0; });
    tk::msgBox().answer(vbOK, "could not be reached");
    startUp();
    tk::advance(250);   // the start page's timer registers the file types
    tk::advance(60000);
    EXPECT_EQ(teacher.ended(), 1);
    EXPECT_TRUE(teacher.shownText().startsWith("Waiting for the folder " + QDir::toNativeSeparators(share.path())))
        << teacher.shownText().toStdString();
    EXPECT_TRUE(F<frmPassEnter>().Visible());
    EXPECT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_FALSE(tk::ended());
    EXPECT_EQ(share.callsFrom(), asked);
    QDirIterator held(share.folder(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    EXPECT_FALSE(held.hasNext());

    share.release();
    ASSERT_TRUE(tk::fileWorkDone());
    EXPECT_TRUE(QFileInfo(share.folder("applications/") + kDesktopFile).isFile());
    EXPECT_TRUE(QFileInfo(share.folder("mime/packages/") + kMimePackageFile).isFile());
}

} // namespace
