// The player's start page: start-up, the exercise named on the command line, the Open
// dialogs of its labels, and what it does with files it cannot open.
#include "testkit/TestKit.h"
#include "testkit/FuseShare.h"

#include "formats/ExerciseTypes.h"
#include "player/frmRORozoStart.h"
#include "runtime/TextFile.h"
#include "runtime/FileAccess.h"
#include "runtime/Seam.h"
#include "runtime/Services.h"
#include "runtime/ServicesImpl.h"
#include "runtime/SettingsFile.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

using namespace rt;

namespace {

const QString kStartPageSetting = tk::FakeSettings::keyOf("Corvandel", "Run", "Third");

// ---- Exercise files ----------------------------------------------------------------------

QStringList textMatchStartPage(const QString& clip = "", const QString& language = " 0 ")
{
    // A two-item Text Match file: the count line keeps its spaces, then come the instruction, the
    // fixed items cat and dog, the jumbled items chat and chien, a blank, the line read back as
    // JumbledWordsAvailable = 1, the sound clip and, last, the language.
    return {" 2 ", "Match them.", "cat", "dog", "chat", "chien", "", "1", clip, language};
}
QStringList pictureMatch(const QString& language = " 0 ")
{
    // A Picture Match file with two rows, the picture names before the words; the reader resolves
    // each picture into <base>_pics beside the file and leaves unused slots empty, so
    // PicturePaths[2] stays "".
    return {" 2 ", "Name them.", "p1.png", "p2.png", "cat", "dog", "", language};
}
QStringList soundMatch(const QString& language = " 0 ")
{
    // A Sound Match file with two clips; the "4" line is read back as SoundSeconds. Tests replace
    // the first line, the count, with "two" or " 17 " to make damaged files.
    return {" 2 ", "Listen.", "c1.wav", "c2.wav", "one", "two", "", "1", "4", language};
}
QStringList picSoundStartPage()
{
    // A Pic-Sound file: the instruction, then 16 rows of a sound name and a picture name, where
    // rows 0 to 5 have sounds and only rows 0 to 4 have pictures, so row 5 is a clip with no
    // picture; then the seconds line and the language, 1 + 32 + 2 = 35 lines.
    QStringList lines{"Listen and look."};
    for (int i = 0; i < 16; ++i)
        lines << (i < 6 ? QString("s%1.wav").arg(i) : QString()) << (i < 5 ? QString("p%1.png").arg(i) : QString());
    return lines << "12" << " 300 ";
}
QStringList mixGap(const QString& clip = "")
{
    // A Mix-Gap file of three words; the line "cat",2 gives a gap word and its position, read back
    // as GapWords[1] and GapPositions[1] = 2. The clip sits mid-file and the language comes last.
    return {"3", "The", "cat", "sat", "Tiles.", "Mix.", clip, "1", "\"cat\",2", "Fill the gap.", " 0 "};
}
QStringList dialogue(const QString& clip = "")
{
    // A Dialogue file with one line for each speaker; unlike the other files, the clip comes after
    // the language line, so it is last.
    return {" 1 ", " 1 ", "Order.", "Halves.", "Words.", "Gaps.", "Hello.", "Hi there.", " 0 ", clip};
}
QStringList multiChoice(const QString& picture = "", const QString& language = " 0 ")
{
    // A quiz of one question with two answers, each a text, a reply and a True or False line; the
    // picture belongs to the question and the language comes last.
    return {"Quiz", "Choose.", " 1 ", "Which?", " 2 ", "this", "Yes!", "True", "that", "", "False",
            "", "", picture, language};
}

// Writes an exercise file into the documents folder; returns its path.
QString writeExerciseStartPage(const QString& name, const QStringList& lines, bool lfOnly = false)
{
    // tk::mediaPath places the name in the documents folder. join puts no line end after the last
    // line, so one eol is appended and every line, the last included, ends the same way.
    const QString path = tk::mediaPath(name);
    // lfOnly writes bare line feeds; the tests below show the player refusing such Picture, Sound
    // and Pic-Sound files from the command line and dropping media named in the others.
    const QString eol = lfOnly ? "\n" : "\r\n";
    tk::putFileBytes(path, toCp1252(lines.join(eol) + eol));
    return path;
}

// The documents folder carries a trailing separator: file names are appended to it directly, and
// the start page's first-run folder is this path with its last character chopped.
QString documentsStartPage() { return tk::system().documentsDir; }

class PlayerStartTest : public tk::ScreenTest {
protected:
    // Stand-ins for the seven windows the start page opens; each records its loads.
    void standInForWindows()
    {
        for (const ExerciseTypeInfo& t : exerciseTypes()) {
            tk::StandInOptions o;
            o.showsItself = true;
            windows_[t.window] = &tk::standIn(t.window, o);
        }
    }
    tk::StandIn& window(const QString& name) { return *windows_.at(name); }
    // Holds the references returned by tk::standIn; the fixture only looks them up and never frees
    // them.
    std::map<QString, tk::StandIn*> windows_;

    static void startWith(const QString& commandLine)
    {
        // The command line has to be set before Load, which reads it; an empty string is a bare
        // start with nothing to open.
        tk::system().command = commandLine;
        dispatch([] { F<frmRORozoStart>().Load(); });
    }

    static Label& labelOf(ExerciseType type)
    {
        // Finds the label under the name recorded for the type and dereferences the result, so
        // that name must exist on the page.
        return *F<frmRORozoStart>().find<Label>(exerciseType(type).playerLabel);
    }

    // Clicks the type's label and picks `path` in its Open dialog.
    static void openFromLabel(ExerciseType type, const QString& path)
    {
        // The answer is queued before the click because the label's Open dialog consumes it while
        // the click runs; an empty answer leaves the page up, as the bare-start test shows.
        tk::fileDialog().answer(path);
        tk::click(labelOf(type));
    }

    // The two ways a pupil opens a file: a double-click (the command line) or its type's label.
    static void openEitherWay(bool fromCommandLine, ExerciseType type, const QString& path)
    {
        // Command line: the path goes straight to start-up. Label: the page starts bare and the
        // path comes through the type's label. One table can therefore check both routes.
        if (fromCommandLine) {
            startWith(path);
        } else {
            startWith("");
            openFromLabel(type, path);
        }
    }
};

// ---- Start-up ------------------------------------------------------------------------------

TEST_F(PlayerStartTest, ABareStartShowsTheStartPageWithItsDialogInTheLastFolderAndRegistersOnceItShows)
{
    // A bare start shows the page in pupil mode with language offset 0. On first run the documents
    // folder, without its trailing separator, becomes both the stored start folder and
    // DefaultFolder.
    startWith("");
    frmRORozoStart& page = F<frmRORozoStart>();
    EXPECT_TRUE(page.Visible());
    EXPECT_EQ(page.Caption(), "Corvandel Play : Front Page");
    auto& m = RORozoModule;
    EXPECT_EQ(m.AudienceMode, "pupil");
    EXPECT_EQ(m.LanguageOffset, 0);
    QString firstRun = documentsStartPage();
    // Worked example: a documents folder of "/docs/" is stored as "/docs".
    firstRun.chop(1);
    EXPECT_EQ(tk::settings().values[kStartPageSetting], firstRun);
    EXPECT_EQ(m.DefaultFolder, firstRun);

    EXPECT_TRUE(tk::registration().calls.empty());   // not on the way to the window
    // The page's timer drives registration, so it happens only after 250 ms of kit time have
    // passed since the window showed, and it happens exactly once.
    tk::advance(250);
    ASSERT_EQ(tk::registration().calls.size(), 1u);
    // The registered program is the player binary in the running program's folder.
    EXPECT_EQ(tk::registration().calls[0].program, QFileInfo(tk::system().program).absolutePath() + "/CorvandelPlay");
    EXPECT_EQ(tk::registration().calls[0].extensions.size(), 14);

    // The Open dialog of a label starts there.
    tk::fileDialog().answer("");
    // Label2 is the Text Match label, as its filter shows; the empty answer cancels, and the page
    // stays up.
    tk::click(page.Label2);
    ASSERT_EQ(tk::fileDialog().requests.size(), 1u);
    EXPECT_EQ(tk::fileDialog().requests[0].initDir, firstRun);
    EXPECT_EQ(tk::fileDialog().requests[0].filter, "Text Match Files (*.QXL)|*.QXL");
    EXPECT_TRUE(page.Visible());
}

TEST_F(PlayerStartTest, ASmallScreenEndsThePlayerBeforeTheSettingAndTheRegistration)
{
    // A 640×480 screen is too small: the player warns and ends during start-up. No setting is
    // saved, and even after 1000 ms the registration never runs.
    tk::system().screen = QSize(640, 480);
    tk::msgBox().answer(vbOK, "To run this program");
    startWith("");
    tk::advance(1000);
    EXPECT_TRUE(tk::ended());
    EXPECT_EQ(tk::msgBox().history[0].title, QString("Incorrect display settings!"));
    EXPECT_EQ(tk::settings().saves, 0);
    EXPECT_TRUE(tk::registration().calls.empty());
}

TEST_F(PlayerStartTest, ACommandLineThatNamesNothingToOpenIsIgnoredSilently)
{
    standInForWindows();
    const QString file = writeExerciseStartPage("Unit1.QXL", textMatchStartPage());
    // Three lines that name nothing to open: an ending of no exercise type, a drive-letter path,
    // and a path wrapped in quotation marks. Each must leave the page up, with no exercise state
    // and no message.
    for (const QString& line : {documentsStartPage() + "Unit1.QXB", QString("C:\\a"), "\"" + file + "\""}) {
        SCOPED_TRACE(line.toStdString());
        tk::reset();
        startWith(line);
        EXPECT_TRUE(F<frmRORozoStart>().Visible());
        EXPECT_EQ(RORozoModule.ExerciseFileName, "");
        EXPECT_EQ(RORozoModule.ItemCount.toString(), "");
        EXPECT_TRUE(tk::msgBox().history.empty());
    }
}

// ---- Every type, from the command line and from its label --------------------------------

TEST_F(PlayerStartTest, EveryTypeOpensItsWindowFromTheCommandLineAndFromItsLabel)
{
    standInForWindows();
    // Each row pairs a type with a file name, its lines, and a check of the RORozoModule fields
    // that type's reader fills.
    const struct {
        ExerciseType type;
        QString file;
        QStringList lines;
        std::function<void()> check;
    } cases[] = {
        {ExerciseType::TextMatch, "Unit1.QXL", textMatchStartPage(), [] {
             // Worked from textMatchStartPage: count " 2 " becomes 2, the second fixed item is
             // dog, and the first jumbled item is chat.
             EXPECT_EQ(RORozoModule.ItemCount, 2);
             EXPECT_EQ(RORozoModule.FixedItems.value(1), "dog");
             EXPECT_EQ(RORozoModule.JumbledItems.value(0), "chat");
             EXPECT_EQ(RORozoModule.JumbledWordsAvailable, 1);
         }},
        {ExerciseType::PictureMatch, "Pets.QXP", pictureMatch(), [] {
             const QString d = documentsStartPage();
             // ExerciseBaseName is the file name without its ending; pictures resolve into
             // Pets_pics beside it, and the unused third slot is empty.
             EXPECT_EQ(RORozoModule.ExerciseBaseName, "Pets");
             EXPECT_EQ(RORozoModule.PicturePaths[1], d + "Pets_pics" + QDir::separator() + "p2.png");
             EXPECT_EQ(RORozoModule.PicturePaths[2], "");
             EXPECT_EQ(RORozoModule.JumbledItems.value(1), "dog");
         }},
        {ExerciseType::SoundMatch, "Count.QXS", soundMatch(), [] {
             const QString d = documentsStartPage();
             // Sound clips resolve into Count_sounds, and soundMatch's "4" line becomes
             // SoundSeconds.
             EXPECT_EQ(RORozoModule.SoundPaths[0], d + "Count_sounds" + QDir::separator() + "c1.wav");
             EXPECT_EQ(RORozoModule.SoundSeconds, 4);
         }},
        {ExerciseType::PicSound, "Look.QSS", picSoundStartPage(), [] {
             const QString d = documentsStartPage();
             // Pic-Sound media share one folder, Look_files; index 5 is the sixth row, which has a
             // sound but no picture.
             EXPECT_EQ(RORozoModule.PSSoundPaths[5], d + "Look_files" + QDir::separator() + "s5.wav");
             EXPECT_EQ(RORozoModule.PSPicturePaths[5], "");   // a clip without a picture
             EXPECT_EQ(RORozoModule.PSInstructions, "Listen and look.");
             EXPECT_EQ(RORozoModule.SoundSeconds, 12);
             EXPECT_EQ(RORozoModule.LanguageOffset, 300);
         }},
        {ExerciseType::MixGap, "Text.QTX", mixGap(), [] {
             // TextWords.value(3) is sat, the third word, so that list is indexed from 1, as are
             // GapWords and GapPositions.
             EXPECT_EQ(RORozoModule.WordCount, 3);
             EXPECT_EQ(RORozoModule.TextWords.value(3), "sat");
             EXPECT_EQ(RORozoModule.GapWords[1], "cat");
             EXPECT_EQ(RORozoModule.GapPositions[1], 2);
         }},
        {ExerciseType::Dialogue, "Talk.QXD", dialogue(), [] {
             // SpeakerACount is 1, and speaker B's first line sits at index 0.
             EXPECT_EQ(RORozoModule.SpeakerACount, 1);
             EXPECT_EQ(RORozoModule.SpeakerBLines[0], "Hi there.");
         }},
        {ExerciseType::MultiChoice, "Quiz.QXM", multiChoice(), [] {
             // Answers are indexed by question, then by answer, both from 0: [0][1] is the second
             // answer, that, and the first answer's correctness line is True.
             EXPECT_EQ(RORozoModule.QuestionCount, 1);
             EXPECT_EQ(RORozoModule.AnswerTexts[0][1], "that");
             EXPECT_EQ(RORozoModule.AnswerCorrect[0][0], "True");
         }},
    };
    for (const auto& c : cases) {
        tk::StandIn& shown = window(exerciseType(c.type).window);
        for (bool fromCommandLine : {true, false}) {
            SCOPED_TRACE((c.file + (fromCommandLine ? " from the command line" : " from its label")).toStdString());
            tk::reset();   // a fresh documents folder
            const QString path = writeExerciseStartPage(c.file, c.lines);
            const int loads = shown.loads();
            if (fromCommandLine) {
                startWith(path);
            } else {
                startWith("");
                openFromLabel(c.type, path);
                // From a label, the only dialog request must carry the filter registered for the
                // type.
                EXPECT_EQ(tk::fileDialog().requests[0].filter, exerciseType(c.type).playerFilter);
            }
            // Exactly one more load, the page hidden, the file's name, folder and path stored, no
            // single-game code, and the page's dialog file name cleared afterwards.
            EXPECT_EQ(shown.loads(), loads + 1);
            EXPECT_FALSE(F<frmRORozoStart>().Visible());
            EXPECT_EQ(RORozoModule.ExerciseFileName, c.file);
            EXPECT_EQ(RORozoModule.ExerciseFolder, documentsStartPage());
            EXPECT_EQ(RORozoModule.ExercisePath, path);
            EXPECT_EQ(RORozoModule.SingleGameCode, "");
            EXPECT_EQ(F<frmRORozoStart>().CommonDialog1.FileName(), "");
            c.check();
            EXPECT_TRUE(tk::msgBox().history.empty());
        }
    }
}

TEST_F(PlayerStartTest, TheCommandLineTakesTheEndingsInAnyCase)
{
    standInForWindows();
    const struct {
        QString file;       // on the command line
        QStringList lines;
        QString read;       // the file read, when another
        QString window, name, singleGame;
    } cases[] = {
        {"unit1.qxl", textMatchStartPage(), "", "frmTextFront", "unit1.qxl", ""},
        {"talk.Qxd", dialogue(), "", "frmDialFront2", "talk.Qxd", ""},
        {"_3ir_pets._xp", pictureMatch(), "pets.qxp", "frmPicFront", "pets.qxp", "_3ir_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        tk::reset();
        // A single game reads its companion, so only pets.qxp is written for "_3ir_pets._xp": the
        // code "_3ir_" goes to SingleGameCode, the name becomes pets.qxp, and the Picture Match
        // window loads.
        writeExerciseStartPage(c.read.isEmpty() ? c.file : c.read, c.lines);
        const int loads = window(c.window).loads();
        // Lower-case and mixed-case endings such as .qxl and .Qxd still find their type, and the
        // name is kept as typed.
        startWith(documentsStartPage() + c.file);
        EXPECT_EQ(window(c.window).loads(), loads + 1);
        EXPECT_EQ(RORozoModule.ExerciseFileName, c.name);
        EXPECT_EQ(RORozoModule.SingleGameCode, c.singleGame);
        EXPECT_FALSE(F<frmRORozoStart>().Visible());
        EXPECT_TRUE(tk::msgBox().history.empty());
    }
}

TEST_F(PlayerStartTest, TheTextMatchFrontPageOpensTitledByTheFile)
{
    startWith(writeExerciseStartPage("Animals.QXL", textMatchStartPage()));
    Form& front = Forms::get("frmTextFront");
    EXPECT_TRUE(front.Visible());
    EXPECT_TRUE(front.Caption().contains("Animals.QXL"));
    EXPECT_FALSE(F<frmRORozoStart>().Visible());
}

TEST_F(PlayerStartTest, ExitStoresTheFolderOfAnExerciseOpenedFromALabelAndNothingOtherwise)
{
    standInForWindows();
    // Runs once without and once with an open from a label; each run starts with an old folder
    // preset in the settings.
    for (bool open : {false, true}) {
        SCOPED_TRACE(open);
        tk::reset();
        const QString path = writeExerciseStartPage("Unit1.QXL", textMatchStartPage());
        tk::settings().values[kStartPageSetting] = "/home/pupil/Old";
        startWith("");
        if (open) {
            openFromLabel(ExerciseType::TextMatch, path);
            F<frmRORozoStart>().Show();   // the front page was closed
        }
        // Command1 is Exit. After an open from a label, the stored folder is the exercise's folder
        // with its trailing separator (documentsStartPage() as is, unlike the chopped first-run
        // value); otherwise the old value stays.
        tk::click(F<frmRORozoStart>().Command1);
        EXPECT_TRUE(tk::ended());
        EXPECT_EQ(tk::settings().values[kStartPageSetting], open ? documentsStartPage() : QString("/home/pupil/Old"));
    }
}

// Close while another program holds the settings' lock: the start page stays up, showing past a
// second what it waits for with a Cancel (at 1.5 s by the wait's clock), until the folder is stored once the lock comes free;
// Cancel, or a lock held past every try, says in the pupil's language that it was not stored. The
// program then ends, and nothing of the change goes on without a window.
TEST_F(PlayerStartTest, CloseWithTheSettingsLockHeldStoresTheFolderOrSaysItWasNot)
{
    // In LetGo the lock is freed while the writer waits; in Cancel the wait strip's Cancel is
    // pressed; in HeldOn the lock is kept until the writer gives up.
    enum class Then { LetGo, Cancel, HeldOn };
    for (const Then then : {Then::LetGo, Then::Cancel, Then::HeldOn}) {
        SCOPED_TRACE(int(then));
        tk::reset();
        QTemporaryDir config;
        ASSERT_TRUE(config.isValid());
        ASSERT_TRUE(QDir().mkpath(config.filePath("Corvandel")));
        const QString conf = config.filePath("Corvandel/Corvandel.conf");
        // The real settings file starts with the old folder under [Run] Third, the same section
        // and key that kStartPageSetting names.
        tk::putFileBytes(conf, "[Run]\r\nThird=/home/pupil/Old\r\n");
        // From here on, the page reads and writes this file through the real settings service
        // instead of the fake.
        services().settings = makeRealSettings(config.path());
        startWith("");
        // This is set after Load, so the folder Close has to store is this one rather than
        // whatever start-up chose.
        RORozoModule.ExerciseFolder = "/home/pupil/Units";
        RORozoModule.LanguageOffset = 300;   // the last exercise played was in Welsh

        // The other program's lock: one of another open file, as its lock would be.
        const int other = ::open(QFile::encodeName(conf + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(other, 0);
        // A zeroed flock starts at offset 0 with l_len 0, so the lock covers the whole file.
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        // F_OFD_SETLK ties the lock to this open file description rather than to the process, so
        // it stays held against other opens made within this same process; only closing `other`
        // frees it, and the call fails instead of waiting if the lock is taken.
        ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &fl), 0);
        bool otherOpen = true;
        // The writer's tries wait for the test, and the wait's clock moves on 100 ms a round.
        struct Gate {
            // The mutex guards open; the clock lambda sets open and notifies changed so that a
            // blocked try can go on.
            std::mutex mutex;
            std::condition_variable changed;
            bool open = false;
        };
        // Shared by pointer so both the waiter and the clock lambda keep the gate alive, whichever
        // of them finishes last.
        const auto gate = std::make_shared<Gate>();
        // Each of the writer's tries blocks here until the clock lambda opens the gate, for at
        // most 60 s, so no try runs ahead of the test's action at 1500 ms.
        setLockPatience(4, [gate] {
            std::unique_lock lock(gate->mutex);
            gate->changed.wait_for(lock, std::chrono::seconds(60), [&] { return gate->open; });
        });
        qint64 now = 0;
        QString shown;
        bool upWhileWaiting = false;
        // Every read of the wait's clock adds 100 ms, so the fifteenth read returns 1500; only
        // that read samples the page and the strip text and then acts for the case.
        setFileWaitClock([&] {
            now += 100;
            if (now != 1500)
                return now;
            frmRORozoStart& page = F<frmRORozoStart>();
            // The page must still be up, and the player not yet ended, while the writer waits.
            upWhileWaiting = page.Visible() && !tk::ended();
            const auto* text = Seam::window(page)->findChild<QLabel*>(QStringLiteral("fileWaitText"));
            // "(no strip)" makes the later contains-check fail with a readable value when the
            // strip's text label is absent.
            shown = text ? text->text() : QString("(no strip)");
            // In LetGo, closing the descriptor drops the lock so the next try succeeds; HeldOn
            // does nothing here, so the lock outlasts every try.
            if (then == Then::LetGo) {
                ::close(other);
                otherOpen = false;
            } else if (then == Then::Cancel) {
                auto* cancel = Seam::window(page)->findChild<QPushButton*>(QStringLiteral("fileWaitCancel"));
                EXPECT_NE(cancel, nullptr);
                if (cancel)
                    cancel->click();
            }
            // The gate opens only after the action, so the try that resumes sees its effect; it
            // stays open for any later tries.
            std::lock_guard lock(gate->mutex);
            gate->open = true;
            gate->changed.notify_all();
            return now;
        });
        // The expected failure message is LangString(100, 300), at the same offset set as
        // LanguageOffset above, filled with the settings path in native form; its answer is queued
        // only for the outcomes that show it.
        const QString notStored = LangString(100, 300).arg(QDir::toNativeSeparators(conf));
        if (then != Then::LetGo)
            tk::msgBox().answer(vbOK, notStored);
        // Close runs the whole wait inside this click; the fifteenth clock read has to happen
        // before the click returns, or upWhileWaiting stays false.
        tk::click(F<frmRORozoStart>().Command1);
        // The clock is cleared before the locals captured by reference in its lambda go out of
        // scope.
        setFileWaitClock({});
        EXPECT_TRUE(upWhileWaiting);
        // The strip has to name the folder that holds the locked file.
        EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(config.filePath("Corvandel")))) << shown.toStdString();
        EXPECT_TRUE(tk::ended());
        // The writer lets go of the change it ended at once: nothing goes on without a window.
        QElapsedTimer safety;
        safety.start();
        // The settings write can finish after the player has ended, so events are pumped for up to
        // 60 s until settingsWritten reports it.
        while (!settingsWritten() && safety.elapsed() < 60'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_TRUE(settingsWritten());
        // Only LetGo stores the new folder; Cancel and HeldOn leave the old value in the file.
        EXPECT_EQ(SettingsFile(conf).value("Run", "Third"),
                  then == Then::LetGo ? "/home/pupil/Units" : "/home/pupil/Old");
        ASSERT_EQ(tk::msgBox().history.size(), then == Then::LetGo ? 0u : 1u);
        if (then != Then::LetGo) {
            EXPECT_EQ(tk::msgBox().history[0].prompt, notStored);
            EXPECT_TRUE(notStored.startsWith("Nid oedd modd cadw"));
        }
        if (otherOpen)
            ::close(other);
        // Clears the patience and the wait hook before the next case or test.
        setLockPatience(0, nullptr);
    }
    tk::reset();
}

// ---- The data folder on a share that stalls -----------------------------------------------

// The file types are registered by the real registration once the page shows, as housekeeping
// nobody waits for: where the account's data folder (XDG_DATA_HOME) lies on a share that holds
// every answer, or a folder of PATH where the desktop's tools are looked for does, the page goes
// on at once, with no wait to show or cancel and the screen's thread asking nothing of the share,
// and Exit ends the player while the registration still waits there. Once the share answers, the
// registration goes on and writes its files.
TEST_F(PlayerStartTest, TheRegistrationWaitsForAStalledShareAsideAndHoldsUpNeitherThePageNorTheEnd)
{
    // The font configuration reads the data folder once for the whole process: before it moves.
    (void)QFontMetrics(QFont("Arial")).horizontalAdvance("x");
    // The data folder on the share, a PATH folder on the share, and the data folder on the share
    // with Exit pressed while the registration waits.
    const struct {
        const char* what;
        bool dataOnShare;   // else a folder of PATH lies on the share
        bool exit;
    } cases[] = {
        {"the data folder on the share", true, false},
        {"a folder of PATH on the share", false, false},
        {"the data folder on the share, the player ended meanwhile", true, true},
    };
    // XDG_DATA_HOME and PATH change in each case; the guard restores both when the test leaves,
    // including after a failed ASSERT.
    const QByteArray dataBefore = qgetenv("XDG_DATA_HOME"), pathBefore = qgetenv("PATH");
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_DATA_HOME", dataBefore);
        qputenv("PATH", pathBefore);
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tk::reset();
        tk::FuseShare share;
        QTemporaryDir local;
        ASSERT_TRUE(local.isValid());
        // bin is created while the share still answers, before hold.
        ASSERT_TRUE(QDir(share.folder()).mkpath("bin"));
        // Only the data-folder cases put XDG_DATA_HOME on the share; the PATH case uses a local
        // temporary folder.
        const QString data = c.dataOnShare ? share.path() : local.path();
        // PATH holds no desktop tool: one found would be started on the data folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        // PATH is either an empty local folder or the share's empty bin, so no desktop tool can be
        // found in either case.
        qputenv("PATH", QFile::encodeName(c.dataOnShare ? local.path() : share.path("bin")));
        // The real registration replaces the fake, so registering file types actually works in the
        // data folder.
        services().registration = makeRealRegistration();
        startWith("");
        frmRORozoStart& page = F<frmRORozoStart>();
        ASSERT_TRUE(page.Visible());
        // The share is held only after the page shows, so start-up itself runs against a share
        // that answers.
        share.hold(tk::share::All);
        // A baseline of the screen thread's calls, to compare against after the wait.
        const int asked = share.callsFrom();
        // Acts as a pupil who ends any wait shown while the share holds a call, counting each one
        // it ends.
        tk::UserEndsWaits user([&] { return share.heldCount() > 0; });
        tk::advance(250);   // the page's timer registers the file types
        EXPECT_TRUE(share.waitHeld());   // the registration waits on the share, on the executor
        // A full minute of kit time passes with the share still held.
        tk::advance(60000);
        EXPECT_EQ(user.ended(), 0);   // no strip showed
        EXPECT_TRUE(tk::msgBox().history.empty());
        EXPECT_EQ(share.callsFrom(), asked);   // the screen's thread asked nothing of the share
        // In the Exit case the player must end at once, even though the registration is still
        // blocked on the share.
        if (c.exit) {
            tk::click(page.Command1);
            EXPECT_TRUE(tk::ended());
        } else {
            EXPECT_TRUE(F<frmRORozoStart>().Visible());
            EXPECT_FALSE(tk::ended());
        }
        // Nothing was written on the share while it stalled.
        QDirIterator written(share.folder(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        EXPECT_FALSE(written.hasNext());

        // Once released, the blocked registration completes and tk::fileWorkDone waits for it; the
        // desktop entry and the MIME package then exist in whichever folder was the data folder.
        share.release();
        ASSERT_TRUE(tk::fileWorkDone());
        const QString folder = c.dataOnShare ? share.folder() : local.path();
        EXPECT_TRUE(QFileInfo(folder + "/applications/" + kDesktopFile).isFile());
        EXPECT_TRUE(QFileInfo(folder + "/mime/packages/" + kMimePackageFile).isFile());
    }
    tk::reset();
}

// ---- Single games ------------------------------------------------------------------------

TEST_F(PlayerStartTest, ASingleTextMatchGameReadsItselfAndTakesItsCompanionsNameAndMedia)
{
    standInForWindows();
    // A single Text Match game is read from its own file; the companion Unit1.QXL is never
    // written, yet the name becomes Unit1.QXL and the clip resolves into Unit1_sounds.
    startWith(writeExerciseStartPage("_3ir_Unit1._XL", textMatchStartPage("song.wav")));
    auto& m = RORozoModule;
    EXPECT_EQ(m.SingleGameCode, "_3ir_");
    EXPECT_EQ(m.ExerciseFileName, "Unit1.QXL");
    EXPECT_EQ(m.ItemCount, 2);
    EXPECT_EQ(m.TextMatchSoundName, "song.wav");
    EXPECT_EQ(m.TextMatchSoundPath, documentsStartPage() + "Unit1_sounds" + QDir::separator() + "song.wav");
    EXPECT_EQ(window("frmTextFront").loads(), 1);
}

TEST_F(PlayerStartTest, ASingleQuizKeepsItsOwnNameAndMediaFolder)
{
    standInForWindows();
    // A single quiz keeps "_mul_Quiz._XM" as its name and looks for its pictures in
    // _mul_Quiz_files.
    const QString path = writeExerciseStartPage("_mul_Quiz._XM", multiChoice("q1.png"));
    startWith(path);
    auto& m = RORozoModule;
    EXPECT_EQ(m.SingleGameCode, "_mul_");
    EXPECT_EQ(m.ExerciseFileName, "_mul_Quiz._XM");
    // The first question's picture sits at index 1, so these lists are indexed from 1.
    EXPECT_EQ(m.QuestionPicturePaths[1], documentsStartPage() + "_mul_Quiz_files" + QDir::separator() + "q1.png");
    EXPECT_EQ(window("frmMultiOutput").loads(), 1);
}

TEST_F(PlayerStartTest, ASingleGameWhoseCompanionIsMissingEndsWithTheIndividualGameMessage)
{
    standInForWindows();
    tk::msgBox().answer(vbOK, "The individual game that you are trying to open cannot be accessed");
    // A single Picture Match game needs its companion Unit1.QXP, which is not written, so the
    // player shows the untitled individual-game message and ends without loading the window.
    startWith(writeExerciseStartPage("_3ir_Unit1._XP", pictureMatch()));
    EXPECT_TRUE(tk::ended());
    ASSERT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_EQ(tk::msgBox().history[0].prompt,
              "The individual game that you are trying to open cannot be accessed from its current location. "
              "Picture Match, Sound Match and Pic-Sound exercises cannot be opened over the Web.");
    EXPECT_FALSE(tk::msgBox().history[0].title.has_value());
    EXPECT_EQ(window("frmPicFront").loads(), 0);
}

// ---- Files the player refuses or drops media of -------------------------------------------

TEST_F(PlayerStartTest, AnLfOnlyPictureMatchFileIsRefusedFromALabelWithTheStateKeptAndEndsTheCommandLine)
{
    standInForWindows();
    const QString path = writeExerciseStartPage("Pets.QXP", pictureMatch(), true);
    startWith("");
    // Set after start-up so the test can show that a refused file leaves the earlier exercise's
    // state as it was.
    RORozoModule.ExerciseFileName = "Old.QXL";
    RORozoModule.ItemCount = 5;
    tk::msgBox().answer(vbOK, "The format of this exercise has been altered");
    openFromLabel(ExerciseType::PictureMatch, path);
    EXPECT_EQ(tk::msgBox().history.back().title, QString("Cannot open exercise."));
    EXPECT_EQ(RORozoModule.ExerciseFileName, "Old.QXL");
    EXPECT_EQ(RORozoModule.ItemCount, 5);
    EXPECT_TRUE(F<frmRORozoStart>().Visible());
    EXPECT_EQ(F<frmRORozoStart>().CommonDialog1.FileName(), "");

    // From the command line each of these ends the player with an untitled message: LF-only
    // Picture, Sound and Pic-Sound files, and a Picture Match name holding ']', refused even with
    // CRLF endings.
    const struct {
        QString file;
        QStringList lines;
        bool lfOnly;
        QString message;
    } refusals[] = {
        {"Pets.QXP", pictureMatch(), true, "Picture Match files cannot be opened over the Web."},
        {"verbs].QXP", pictureMatch(), false, "Picture Match files cannot be opened over the Web."},
        {"Count.QXS", soundMatch(), true, "Sound Match files cannot be opened over the Web."},
        {"Look.QSS", picSoundStartPage(), true, "Pic-Sound files cannot be opened over the Web."},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.file.toStdString());
        tk::reset();
        tk::msgBox().answer(vbOK, r.message);
        startWith(writeExerciseStartPage(r.file, r.lines, r.lfOnly));
        EXPECT_TRUE(tk::ended());
        EXPECT_FALSE(tk::msgBox().history.back().title.has_value());
    }

    // From a label a browser-cache name is read.
    tk::reset();
    startWith("");
    openFromLabel(ExerciseType::PictureMatch, writeExerciseStartPage("verbs].QXP", pictureMatch()));
    // From a label, the ']' name opens as an ordinary exercise; the refusal applies only to the
    // command line.
    EXPECT_EQ(RORozoModule.ExerciseFileName, "verbs].QXP");
    EXPECT_FALSE(F<frmRORozoStart>().Visible());
}

TEST_F(PlayerStartTest, ADroppedClipOfAnLfOnlyFileIsReportedByFormWithItsPathEmptyAndItsNameKept)
{
    standInForWindows();
    // Each row gives the message shown from the label and from the command line, plus pointers to
    // the clip's name and path fields, so one loop checks three different fields.
    const struct {
        ExerciseType type;
        QString file;
        QStringList lines;
        QString label, commandLine;   // the message of each form
        QString* name;
        QString* path;
    } cases[] = {
        {ExerciseType::TextMatch, "Song.QXL", textMatchStartPage("song.wav"),
         "The sound file song.wav attached to this exercise could not be opened.",
         "The sound file song.wav attached to this exercise could not be accessed.", &RORozoModule.TextMatchSoundName,
         &RORozoModule.TextMatchSoundPath},
        {ExerciseType::MixGap, "Text.QTX", mixGap("song.wav"),
         "The sound file song.wav attached to this exercise could not be accessed.",
         "The sound file song.wav attached to this exercise cannot be accessed.", &RORozoModule.MixGapSoundName,
         &RORozoModule.MixGapSoundPath},
        {ExerciseType::Dialogue, "Talk.QXD", dialogue("song.wav"),
         "The sound file song.wav attached to this exercise could not be accessed.",
         "The sound file song.wav attached to this exercise could not be accessed.", &RORozoModule.DialogueSoundName,
         &RORozoModule.DialogueSoundPath},
    };
    for (const auto& c : cases) {
        for (bool fromCommandLine : {true, false}) {
            SCOPED_TRACE((c.file + (fromCommandLine ? " from the command line" : " from its label")).toStdString());
            tk::reset();
            // Every file is LF-only, which makes its clip drop: the name stays, the path is
            // emptied, one message shows, and the exercise still goes ahead.
            const QString path = writeExerciseStartPage(c.file, c.lines, true);
            // The wording differs by route and by form; for example, Text Match says "opened" from
            // its label, and Mix-Gap says "cannot" from the command line.
            const QString message = fromCommandLine ? c.commandLine : c.label;
            tk::msgBox().answer(vbOK, message);
            openEitherWay(fromCommandLine, c.type, path);
            ASSERT_EQ(tk::msgBox().history.size(), 1u);
            EXPECT_EQ(tk::msgBox().history[0].prompt, message);
            EXPECT_EQ(*c.name, "song.wav");
            EXPECT_EQ(*c.path, "");
            EXPECT_EQ(RORozoModule.ExerciseFileName, c.file);
            EXPECT_FALSE(tk::ended());
            EXPECT_FALSE(F<frmRORozoStart>().Visible());
        }
    }
}

TEST_F(PlayerStartTest, AnLfOnlyQuizNamingAPictureDropsItFromALabelAndEndsTheCommandLine)
{
    standInForWindows();
    // From a label, the LF-only quiz drops its picture but keeps the name, and its window still
    // loads.
    const QString path = writeExerciseStartPage("Quiz.QXM", multiChoice("q1.png"), true);
    tk::msgBox().answer(vbOK, "The picture file q1.png attached to this exercise could not be accessed.");
    startWith("");
    openFromLabel(ExerciseType::MultiChoice, path);
    EXPECT_EQ(RORozoModule.QuestionPictureNames[1], "q1.png");
    EXPECT_EQ(RORozoModule.QuestionPicturePaths[1], "");
    EXPECT_EQ(window("frmMultiOutput").loads(), 1);

    tk::reset();
    tk::msgBox().answer(vbOK, "it contains a link to a picture file which cannot be accessed over the Web");
    // From the command line the same file ends the player, and the window count stays at 1, from
    // the earlier load through the label.
    startWith(writeExerciseStartPage("Quiz.QXM", multiChoice("q1.png"), true));
    EXPECT_TRUE(tk::ended());
    EXPECT_EQ(window("frmMultiOutput").loads(), 1);
}

TEST_F(PlayerStartTest, TheLanguageOfTheFileIsTakenAsItStands)
{
    standInForWindows();
    const struct {
        ExerciseType type;
        QString file;
        QStringList lines;
    } cases[] = {
        {ExerciseType::SoundMatch, "Count.QXS", soundMatch(" 600 ")},
        {ExerciseType::MultiChoice, "Quiz.QXM", multiChoice("", " 600 ")},
        {ExerciseType::TextMatch, "Unit1.QXL", textMatchStartPage("", " 900 ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        tk::reset();
        startWith(writeExerciseStartPage(c.file, c.lines));
        // The language line is stored as it stands, once trimmed: " 600 " gives 600 and " 900 "
        // gives 900.
        EXPECT_EQ(RORozoModule.LanguageOffset.toInt(), c.lines.last().trimmed().toInt());
    }
}

// ---- View All ----------------------------------------------------------------------------

TEST_F(PlayerStartTest, ViewAllHandsAFileToItsTypeByItsEndingInAnyCase)
{
    standInForWindows();
    startWith("");
    frmRORozoStart& page = F<frmRORozoStart>();
    // Short names and endings of no type open nothing, and the next label asks for its own file.
    for (const QString& name : {QString(".QXL"), QString(".qxl"), QString("notes.txt"), QString("Unit1.AXL")}) {
        SCOPED_TRACE(name.toStdString());
        tk::fileDialog().answer(writeExerciseStartPage(name, textMatchStartPage()));
        tk::click(page.Label11);
        EXPECT_EQ(page.FileAlreadyChosen, 0);
        EXPECT_TRUE(page.Visible());
        EXPECT_EQ(RORozoModule.ExerciseFileName, "");
        EXPECT_TRUE(tk::msgBox().history.empty());
    }
    EXPECT_EQ(tk::fileDialog().requests.back().filter,
              "All Corvandel Files |*.QXL;*.QXP;*.QXS;*.QSS;*.QXM;*.QTX;*.QXD");
    tk::fileDialog().answer("");
    tk::click(page.Label2);
    // Four View All dialogs plus Label2's make five requests, so Label2 asked for its own file
    // rather than reusing an earlier choice.
    EXPECT_EQ(tk::fileDialog().requests.size(), 5u);

    // Every type, its ending in capitals, in lower case (as the desktop sends it) or mixed,
    // runs its reader without a second dialog.
    const struct {
        // Endings in capitals, in lower case and mixed; each must reach its window with the one
        // dialog request that View All made.
        QString file;
        QStringList lines;
        const char* window;
    } cases[] = {
        {"Pets.QXP", pictureMatch(), "frmPicFront"},
        {"unit1.qxl", textMatchStartPage(), "frmTextFront"},
        {"pets.qxp", pictureMatch(), "frmPicFront"},
        {"quiz.qxm", multiChoice(), "frmMultiOutput"},
        {"count.qxs", soundMatch(), "frmSoundFront"},
        {"look.qss", picSoundStartPage(), "frmPSFront"},
        {"text.qtx", mixGap(), "frmExampPupStart"},
        {"Talk.qXd", dialogue(), "frmDialFront2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        tk::reset();
        startWith("");
        const int loads = window(c.window).loads();
        tk::fileDialog().answer(writeExerciseStartPage(c.file, c.lines));
        tk::click(F<frmRORozoStart>().Label11);
        EXPECT_EQ(tk::fileDialog().requests.size(), 1u);
        EXPECT_EQ(window(c.window).loads(), loads + 1);
        EXPECT_EQ(RORozoModule.ExerciseFileName, c.file);
        EXPECT_EQ(RORozoModule.ExercisePath, documentsStartPage() + c.file);
        // FileAlreadyChosen is back at 0 once the handed-on file has been opened.
        EXPECT_EQ(F<frmRORozoStart>().FileAlreadyChosen, 0);
        EXPECT_FALSE(F<frmRORozoStart>().Visible());
        EXPECT_TRUE(tk::msgBox().history.empty());
    }
}

// ---- Damaged files and windows that fail ---------------------------------------------------

TEST_F(PlayerStartTest, ADamagedFileFromALabelIsNamedTheStartPageStaysAndALaterOpenWorks)
{
    standInForWindows();
    QStringList truncated = soundMatch();
    // Keeps the first five lines: the count, the instruction, both clip names and the first word,
    // so the file stops partway through its rows.
    truncated = truncated.mid(0, 5);
    const QString broken = writeExerciseStartPage("broken.QXS", truncated);
    startWith("");
    tk::msgBox().answer(vbOK, "broken.QXS could not be opened.");
    openFromLabel(ExerciseType::SoundMatch, broken);
    EXPECT_EQ(tk::msgBox().history.back().title, QString("Cannot open exercise."));
    EXPECT_TRUE(F<frmRORozoStart>().Visible());
    EXPECT_EQ(RORozoModule.ExerciseFileName, "");

    // A count beyond the media rows is damage too.
    QStringList tooMany = soundMatch();
    tooMany[0] = " 17 ";
    tk::msgBox().answer(vbOK, "many.QXS could not be opened.");
    openFromLabel(ExerciseType::SoundMatch, writeExerciseStartPage("many.QXS", tooMany));
    EXPECT_TRUE(F<frmRORozoStart>().Visible());

    // A file that is not there.
    tk::msgBox().answer(vbOK, "File Not Found");
    // A path with nothing behind it; the page has to survive this too.
    openFromLabel(ExerciseType::SoundMatch, documentsStartPage() + "gone.QXS");

    // After three failures a good Sound Match file opens normally, so none of them left the page
    // stuck.
    openFromLabel(ExerciseType::SoundMatch, writeExerciseStartPage("Count.QXS", soundMatch()));
    EXPECT_EQ(RORozoModule.ExerciseFileName, "Count.QXS");
    EXPECT_FALSE(F<frmRORozoStart>().Visible());
}

TEST_F(PlayerStartTest, AFileThatCannotBeOpenedIsNamedWithItsReasonFromTheCommandLineAndFromItsLabel)
{
    standInForWindows();
    // Reasons follow the file name and "could not be opened." after two carriage returns; the
    // Mix-Gap case adds ": it ends before" to the damage reason.
    const QString damaged = "\r\rThis exercise file is damaged";
    const QString noFile = "\r\rIt is a folder, a pipe or a device, not an exercise file.";
    QStringList cut = textMatchStartPage();
    QStringList notACount = soundMatch();
    notACount[0] = "two";
    const struct {
        ExerciseType type;
        QString file;
        std::function<void(const QString& path)> make;
        QString reason;
    } cases[] = {
        {ExerciseType::TextMatch, "cut.QXL", [&](const QString& p) { writeExerciseStartPage(p, cut.mid(0, 4)); }, damaged},
        {ExerciseType::SoundMatch, "count.QXS", [&](const QString& p) { writeExerciseStartPage(p, notACount); }, damaged},
        {ExerciseType::MixGap, "text.QTX", [](const QString& p) { tk::putFileBytes(p, "5\r\none\r\n"); },
         damaged + ": it ends before"},
        {ExerciseType::MultiChoice, "pipe.QXM",
         [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }, noFile},
        {ExerciseType::Dialogue, "Talk.QXD", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); }, noFile},
        {ExerciseType::PicSound, "Look.QSS", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); }, noFile},
    };
    // A cut Text Match file, a non-numeric Sound Match count, a Mix-Gap file that promises five
    // words but holds one, a named pipe, and two folders. Each is named with its reason by both
    // routes, the page stays up, and no window loads.
    for (const auto& c : cases) {
        for (bool fromCommandLine : {true, false}) {
            SCOPED_TRACE((c.file + (fromCommandLine ? " from the command line" : " from its label")).toStdString());
            tk::reset();
            const QString path = documentsStartPage() + c.file;
            c.make(path);
            const QString prompt = c.file + " could not be opened." + c.reason;
            tk::msgBox().answer(vbOK, prompt);
            openEitherWay(fromCommandLine, c.type, path);
            ASSERT_EQ(tk::msgBox().history.size(), 1u);
            EXPECT_EQ(tk::msgBox().history[0].title, QString("Cannot open exercise."));
            EXPECT_FALSE(tk::ended());
            EXPECT_TRUE(F<frmRORozoStart>().Visible());
            // Unlike the LF-only refusals above, these never end the player from the command line.
            EXPECT_EQ(window(exerciseType(c.type).window).loads(), 0);
            EXPECT_EQ(F<frmRORozoStart>().CommonDialog1.FileName(), "");
        }
    }
}

TEST_F(PlayerStartTest, AFileTheCommandLineCannotFindIsNamedWithWhyAndTheStartPageShows)
{
    standInForWindows();
    const struct {
        QString path, prompt;
    } cases[] = {
        {"gone.QXL", "gone.QXL could not be opened.\r\rThere is no file of that name."},
        {"gone/Unit1.QXL", "Unit1.QXL could not be opened.\r\rIts folder is not there."},
        {"Unit2.QXL", "Unit2.QXL could not be opened.\r\rIt is a link to a file that is not there."},
    };
    // A missing file, a missing folder, and a link to a moved file. Each is explained in its own
    // words under the title File Not Found, and the page shows instead of the player ending.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        tk::reset();
        // A link left behind when its exercise was moved.
        if (!QFileInfo(documentsStartPage() + "Unit2.QXL").isSymLink()) {
            // A symbolic link at Unit2.QXL points at moved/Unit2.QXL, which does not exist; it is
            // made whenever the folder does not already hold the link.
            ASSERT_TRUE(QFile::link(documentsStartPage() + "moved/Unit2.QXL", documentsStartPage() + "Unit2.QXL"));
        }
        tk::msgBox().answer(vbOK, c.prompt);
        startWith(documentsStartPage() + c.path);
        EXPECT_FALSE(tk::ended());
        EXPECT_TRUE(F<frmRORozoStart>().Visible());
        ASSERT_EQ(tk::msgBox().history.size(), 1u);
        EXPECT_EQ(tk::msgBox().history[0].prompt, c.prompt);
        EXPECT_EQ(tk::msgBox().history[0].title, QString("File Not Found"));
    }
}

TEST_F(PlayerStartTest, AFrontPageThatFailsToLoadShowsTheStartPageAgain)
{
    tk::StandInOptions refuses;
    refuses.failsLoad = true;
    tk::standIn("frmTextFront", refuses);
    const QString path = writeExerciseStartPage("Unit1.QXL", textMatchStartPage());

    startWith("");
    openFromLabel(ExerciseType::TextMatch, path);
    // From a label the failure is silent, and the start page comes back.
    EXPECT_TRUE(F<frmRORozoStart>().Visible());
    EXPECT_TRUE(tk::msgBox().history.empty());

    tk::reset();
    // From the command line a run-time error message is answered, and the page shows instead of
    // the player ending.
    tk::msgBox().answer(vbOK, "Run-time error");
    startWith(writeExerciseStartPage("Unit1.QXL", textMatchStartPage()));
    EXPECT_TRUE(F<frmRORozoStart>().Visible());
    EXPECT_FALSE(tk::ended());
}

} // namespace
