// The player from its start to its end: single games started from the command line and
// closed, activities returning to their page, and the page's close ending a player started
// on a file or pointing the start page's Open dialog at the right folder.
#include "testkit/TestKit.h"

#include "activities/ActivityScreen.h"
#include "formats/ExerciseTypes.h"
#include "player/frmRORozoStart.h"
#include "runtime/FileAccess.h"
#include "runtime/Seam.h"
#include "runtime/Services.h"
#include "runtime/SettingsFile.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

using namespace rt;

namespace {

const QString kSetting = tk::FakeSettings::keyOf("Corvandel", "Run", "Third");

QStringList textMatch(const QString& language = " 0 ")
{
    return {" 2 ", "Match them.", "cat", "dog", "chat", "chien", "", "1", "", language};
}

QStringList picSoundPlayerExit()
{
    QStringList lines{"Listen and look."};
    for (int i = 0; i < 16; ++i)
        lines << (i < 4 ? QString("s%1.wav").arg(i) : QString()) << (i < 4 ? QString("p%1.png").arg(i) : QString());
    return lines << "12" << " 0 ";
}

// Writes an exercise file under the documents folder; returns its path.
QString writeExercisePlayerExit(const QString& name, const QStringList& lines)
{
    const QString path = tk::mediaPath(name);
    tk::putFileBytes(path, toCp1252(lines.join("\r\n") + "\r\n"));
    return path;
}

// Counts the top-level windows that come on screen.
class ShownWindows : public QObject {
public:
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            ++count;
        return false;
    }
};

class PlayerExitTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        App::setProgram(App::Program::Play);
        tk::settings().values[kSetting] = "/home/pupil/Lessons";
    }

    static void startWith(const QString& commandLine)
    {
        tk::system().command = commandLine;
        dispatch([] { F<frmRORozoStart>().Load(); });
    }
    static void openFromLabel(const QString& path)
    {
        tk::fileDialog().answer(path);
        tk::click(*F<frmRORozoStart>().find<Label>(exerciseType(ExerciseType::TextMatch).playerLabel));
    }
    static CommandButton& button(const char* form, const char* name)
    {
        return *Forms::get(form).find<CommandButton>(name);
    }
    static Form& form(const char* name) { return Forms::get(name); }
    static bool loaded(const char* name)
    {
        for (Form* f : Forms::loadedForms())
            if (f->Name() == QLatin1String(name))
                return true;
        return false;
    }
};

TEST_F(PlayerExitTest, AGuardedSingleGameTheExerciseCannotPlayEndsWithNoWindowEverShown)
{
    for (const char* file : {"Unit1.QXL", "_3ir_Unit1._XL"}) {
        SCOPED_TRACE(file);
        tk::reset();
        App::setProgram(App::Program::Play);
        const QString path = writeExercisePlayerExit(file, textMatch());
        ShownWindows windows;
        startWith(path);
        const bool single = QString(file).startsWith('_');
        EXPECT_EQ(tk::ended(), single);
        EXPECT_EQ(windows.count == 0, single);
    }
}

TEST_F(PlayerExitTest, ASingleGamesCloseClosesTheGameTheMatchScreenAndThePageAndEndsThePlayer)
{
    startWith(writeExercisePlayerExit("_pl2_Unit1._XL", textMatch()));
    ASSERT_TRUE(form("frmTextPel2").Visible());
    EXPECT_FALSE(form("frmTextFront").Visible());
    tk::StandIn matchScreen("frmSoundMatchOut");
    matchScreen.form().Load();   // as if the game had been chosen on it
    CommandButton& close = button("frmTextPel2", "Command3");
    EXPECT_EQ(close.Caption(), LangString(268, 0));
    tk::click(close);
    EXPECT_TRUE(tk::ended());
    EXPECT_EQ(matchScreen.unloads(), 1);
    EXPECT_EQ(tk::settings().values[kSetting], tk::system().documentsDir);
}

TEST_F(PlayerExitTest, TheMatchScreenAsASingleGameEndsThePlayerOnClose)
{
    startWith(writeExercisePlayerExit("_mat_Unit1._XL", textMatch()));
    ASSERT_TRUE(form("frmSoundMatchOut").Visible());
    EXPECT_EQ(button("frmSoundMatchOut", "Command2").Caption(), LangString(268, 0));
    tk::click(button("frmSoundMatchOut", "Command2"));
    EXPECT_TRUE(tk::ended());
}

TEST_F(PlayerExitTest, AReturnShowsThePageAndClosesTheMatchScreenAndThePageCloseEnds)
{
    startWith(writeExercisePlayerExit("Unit1.QXL", textMatch()));
    Form& page = form("frmTextFront");
    ASSERT_TRUE(page.Visible());

    tk::click(*page.find<Image>("Image1", 0));
    ASSERT_TRUE(form("frmSoundMatchOut").Visible());
    EXPECT_EQ(button("frmSoundMatchOut", "Command2").Caption(), LangString(106, 0));
    tk::click(button("frmSoundMatchOut", "Command2"));
    EXPECT_TRUE(page.Visible());
    EXPECT_FALSE(loaded("frmSoundMatchOut"));

    // A game left while the match screen lies hidden behind it closes that screen too.
    form("frmSoundMatchOut").Load();
    form("frmSoundMatchOut").Hide();
    tk::click(*page.find<Image>("Image1", 3));
    ASSERT_TRUE(form("frmTextPel1").Visible());
    tk::click(button("frmTextPel1", "Command3"));
    EXPECT_TRUE(page.Visible());
    EXPECT_FALSE(loaded("frmTextPel1"));
    EXPECT_FALSE(loaded("frmSoundMatchOut"));
    EXPECT_FALSE(tk::ended());

    tk::click(*page.find<CommandButton>("Command1"));
    EXPECT_TRUE(tk::ended());
}

TEST_F(PlayerExitTest, WelshReturnAndCloseReadTheirWelshStrings)
{
    for (const char* file : {"Unit1.QXL", "_pl1_Unit1._XL"}) {
        SCOPED_TRACE(file);
        tk::reset();
        App::setProgram(App::Program::Play);
        startWith(writeExercisePlayerExit(file, textMatch(" 300 ")));
        if (!QString(file).startsWith('_'))
            tk::click(*form("frmTextFront").find<Image>("Image1", 3));
        EXPECT_EQ(button("frmTextPel1", "Command3").Caption(),
                  LangString(QString(file).startsWith('_') ? 568 : 406, 0));
    }
}

TEST_F(PlayerExitTest, APicSoundGamesReturnLeavesThePicSoundScreenAlone)
{
    // Its pictures are not written: the front page and the game each say so, once.
    tk::msgBox().answer(vbOK, "cannot be shown: the file is not there.");
    startWith(writeExercisePlayerExit("Pairs.QSS", picSoundPlayerExit()));
    Form& page = form("frmPSFront");
    ASSERT_TRUE(page.Visible());
    tk::StandIn screen("frmPicSoundOut");
    screen.form().Load();
    tk::msgBox().answer(vbOK, "cannot be shown: the file is not there.");
    tk::click(*page.find<Image>("Image1", 3));
    ASSERT_TRUE(form("frmPSPel1").Visible());
    tk::click(button("frmPSPel1", "Command3"));
    EXPECT_TRUE(page.Visible());
    EXPECT_TRUE(screen.loaded());
    EXPECT_EQ(screen.unloads(), 0);
}

TEST_F(PlayerExitTest, ABrowserCacheFileOnTheCommandLineStoresTheDefaultFolderAndEnds)
{
    const QString path = writeExercisePlayerExit("cache/verbs[1].QXL", textMatch());
    startWith(path);
    ASSERT_TRUE(form("frmTextFront").Visible());
    EXPECT_NE(RORozoModule.ExerciseFolder, "/home/pupil/Lessons");
    const int saves = tk::settings().saves;
    tk::click(button("frmTextFront", "Command1"));
    EXPECT_TRUE(tk::ended());
    EXPECT_EQ(tk::settings().saves, saves + 1);
    EXPECT_EQ(tk::settings().values[kSetting], "/home/pupil/Lessons");
}

TEST_F(PlayerExitTest, ClosingAPageOpenedFromALabelPointsTheNextOpenAtTheRightFolderAndWritesNoSetting)
{
    const struct {
        const char* file;
        bool cache;
    } cases[] = {{"ex/verbs[1].QXL", true}, {"ex/verbs.QXL", false}, {"ex/verbs]a.QXL", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        tk::reset();
        App::setProgram(App::Program::Play);
        tk::settings().values[kSetting] = "/home/pupil/Lessons";
        const QString path = writeExercisePlayerExit(c.file, textMatch());
        startWith("");
        openFromLabel(path);
        ASSERT_TRUE(form("frmTextFront").Visible());
        const int saves = tk::settings().saves;
        tk::click(button("frmTextFront", "Command1"));
        EXPECT_FALSE(tk::ended());
        EXPECT_TRUE(F<frmRORozoStart>().Visible());
        EXPECT_EQ(RORozoModule.ExerciseFileName, "");

        openFromLabel("");
        ASSERT_EQ(tk::fileDialog().requests.size(), 2u);
        EXPECT_EQ(tk::fileDialog().requests[1].initDir,
                  c.cache ? QString("/home/pupil/Lessons") : tk::system().documentsDir + "ex/");
        EXPECT_EQ(tk::settings().saves, saves);
    }
}

// An activity of the test's own that names only its front page.
class frmFamilyTrial : public ActivityScreen {
public:
    static constexpr const char* FormName = "frmFamilyTrial";
    frmFamilyTrial() : ActivityScreen(FormName, 0xFFFFFF)
    {
        Command3.Click = [this] { returnToFront("frmTextFront", nullptr); };
    }
    CommandButton Command3{this, "Command3"};
    void Form_Load() override { Command3.setCaption(returnCaption()); }
};

TEST_F(PlayerExitTest, AReturnThatNamesOnlyItsFrontPageClosesTheMatchScreenOfThatType)
{
    struct Trial {
        Forms::Factory old = Forms::replace(frmFamilyTrial::FormName, [] { return std::make_unique<frmFamilyTrial>(); });
        ~Trial() { Forms::replace(frmFamilyTrial::FormName, old); }
    } trial;
    startWith(writeExercisePlayerExit("Unit1.QXL", textMatch()));
    tk::StandIn matchScreen("frmSoundMatchOut");
    matchScreen.form().Load();
    form("frmTextFront").Hide();
    auto& activity = Forms::get<frmFamilyTrial>();
    activity.Show();
    tk::click(activity.Command3);
    EXPECT_TRUE(form("frmTextFront").Visible());
    EXPECT_EQ(matchScreen.unloads(), 1);
    EXPECT_FALSE(loaded(frmFamilyTrial::FormName));
}

// ---- Leaving while another program holds the settings' lock --------------------------------

// The settings of a folder of the test's own, their lock held by another program (a lock of
// another open file, as its lock would be). The writer's tries wait for the test, and the wait's
// clock moves on 100 ms a round: at 1.5 s `atShown` runs, the window still up, and the tries go on.
class HeldSettingsTest : public PlayerExitTest {
protected:
    void hold()
    {
        ASSERT_TRUE(config.isValid());
        ASSERT_TRUE(QDir().mkpath(config.filePath("Corvandel")));
        conf = config.filePath("Corvandel/Corvandel.conf");
        tk::putFileBytes(conf, "[Run]\r\nThird=/home/pupil/Old\r\n");
        services().settings = makeRealSettings(config.path());
        other = ::open(QFile::encodeName(conf + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(other, 0);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &fl), 0);
        gate = std::make_shared<Gate>();
        setLockPatience(4, [gate = gate] {
            std::unique_lock lock(gate->mutex);
            gate->changed.wait_for(lock, std::chrono::seconds(60), [&] { return gate->open; });
        });
        now = 0;
        setFileWaitClock([this] {
            if (QThread::currentThread() != QCoreApplication::instance()->thread())
                return now;   // a wait of another thread
            now += 100;
            if (now == 1500 && atShown) {
                atShown();
                std::lock_guard lock(gate->mutex);
                gate->open = true;
                gate->changed.notify_all();
            }
            return now;
        });
    }
    // The lock let go, and every change ended: nothing of it goes on without a window.
    void settled()
    {
        setFileWaitClock({});
        letGo();
        QElapsedTimer safety;
        safety.start();
        while (!settingsWritten() && safety.elapsed() < 60'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_TRUE(settingsWritten());
        setLockPatience(0, nullptr);
    }
    void TearDown() override
    {
        settled();
        PlayerExitTest::TearDown();
    }
    void letGo()
    {
        if (other >= 0)
            ::close(other);
        other = -1;
    }

    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool open = false;
    };
    QTemporaryDir config;
    QString conf;
    int other = -1;
    std::shared_ptr<Gate> gate;
    qint64 now = 0;
    std::function<void()> atShown;
};

// The window's close box and the window manager's Alt+F4 (both a close event), and the pages'
// own Close: with the settings' lock held the window stays, its strip saying that another
// program holds the settings file; the folder is stored once the lock comes free; Cancel says
// in the pupil's language that it was not stored, and the player ends.
TEST_F(HeldSettingsTest, LeavingWithTheSettingsLockHeldKeepsTheWindowWithTheStripUntilStoredOrCancelled)
{
    enum class How { CloseBox, Button };
    const struct {
        const char* file;     // started on it; none: the start page
        const char* window;   // the window left
        const char* button;   // its way out
        How how;
        bool cancel;
    } cases[] = {
        {nullptr, "frmRORozoStart", "Command1", How::CloseBox, false},
        {nullptr, "frmRORozoStart", "Command1", How::CloseBox, true},
        {"Unit1.QXL", "frmTextFront", "Command1", How::CloseBox, false},
        {"Unit1.QXL", "frmTextFront", "Command1", How::CloseBox, true},
        {"Unit1.QXL", "frmTextFront", "Command1", How::Button, true},
        {"_pl2_Unit1._XL", "frmTextPel2", "Command3", How::CloseBox, true},
        {"_pl2_Unit1._XL", "frmTextPel2", "Command3", How::Button, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window << (c.how == How::CloseBox ? " close box" : " button")
                                        << (c.cancel ? " cancelled" : " let go"));
        tk::reset();
        App::setProgram(App::Program::Play);
        hold();
        startWith(c.file ? writeExercisePlayerExit(c.file, textMatch(" 600 ")) : QString());
        Form& window = form(c.window);
        ASSERT_TRUE(window.Visible());
        if (!c.file)
            RORozoModule.LanguageOffset = 600;   // the last exercise played was in French
        RORozoModule.ExerciseFolder = "/home/pupil/Units";
        bool up = false;
        QString shown, tip;
        atShown = [&] {
            QWidget* shownIn = Seam::window(window);
            up = shownIn && shownIn->isVisible() && !tk::ended();
            const auto* text = shownIn ? shownIn->findChild<QLabel*>(QStringLiteral("fileWaitText")) : nullptr;
            shown = text ? text->text() : QString("(no strip)");
            if (c.cancel && shownIn)
                EXPECT_TRUE(tk::clickWaitCancel(shownIn));
            else
                letGo();
        };
        const QString notStored = LangString(100, 600).arg(QDir::toNativeSeparators(conf));
        if (c.cancel)
            tk::msgBox().answer(vbOK, notStored);
        if (c.how == How::CloseBox)
            tk::closeWindow(window);
        else
            tk::click(button(c.window, c.button));
        EXPECT_TRUE(up);
        // In the window's language: the start page speaks English, the exercise's pages French.
        EXPECT_EQ(shown.toStdString(),
                  LangString(321, c.file ? 600 : 0).arg(QDir::toNativeSeparators(conf)).toStdString());
        EXPECT_TRUE(tk::ended());
        EXPECT_EQ(tk::msgBox().history.size(), c.cancel ? 1u : 0u);
        // The other program lets go now: a change the player gave up is never written after it.
        settled();
        EXPECT_EQ(SettingsFile(conf).value("Run", "Third").value_or("(none)").toStdString(),
                  c.cancel ? "/home/pupil/Old" : "/home/pupil/Units");
    }
}

} // namespace
