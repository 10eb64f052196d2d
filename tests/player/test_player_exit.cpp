// The player from its start to its end: single games started from the command line and
// closed, activities returning to their page, and the page's close ending a player started
// on a file or pointing the start page's Open dialog at the right folder.
#include "testkit/TestKit.h"

#include "activities/ActivityScreen.h"
#include "formats/ExerciseTypes.h"
#include "player/frmRORozoStart.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

#include <QApplication>
#include <QWidget>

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

} // namespace
