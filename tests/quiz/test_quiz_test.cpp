// The recorded test: the access page, the pupil's name, the run without feedback, the result
// file with its replace question, write failures, Review answers, and the player's Close.
#include "QuizFixture.h"
#include "testkit/Accounts.h"

#include "player/frmRORozoStart.h"
#include "quiz/AccessCode.h"
#include "quiz/frmMultiPass.h"
#include "quiz/frmTestResultReader.h"
#include "runtime/Services.h"
#include "runtime/SettingsFile.h"
#include "shell/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <acl/libacl.h>
#include <dirent.h>
#include <fcntl.h>
#include <sodium.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>

using namespace rt;
using namespace quiztest;

namespace {

using QuizTestModeTest = QuizTest;

const QByteArray kAnnRightWrongRight = " 3 \r\n 66 \r\n 1 ,True\r\n 2 ,False\r\n 3 ,True\r\n";

// Begin Test in the authoring program, where the teacher skips the access page.
void beginTestAs(const QString& name)
{
    tk::msgBox().answerInput(name, "Please enter your first name and surname.");
    tk::click(quiz().Command8);
}

void answerRightWrongRight()
{
    answer(0);
    answer(1);
    answer(0);
}

QString annFile(const QString& suffix = QString()) { return resultsFolder() + "Ann" + suffix + ".TRS"; }

TEST_F(QuizTestModeTest, ATestWritesTheResultFileAndOffersReview)
{
    animals();
    quiz().Show();
    beginTestAs("  Ann ");
    EXPECT_FALSE(Forms::get("frmMultiPass").Visible());
    EXPECT_EQ(RORozoModule.TestMode, -1);
    EXPECT_EQ(RORozoModule.PupilName, "Ann");
    EXPECT_EQ(quiz().Caption(), "Multiple Choice - Animals.QXM - Ann");
    for (Control* hidden : std::initializer_list<Control*>{&quiz().Command3, &quiz().Command4, &quiz().Command8,
                                                            &quiz().Label8, &quiz().Label9, &quiz().Label10})
        EXPECT_FALSE(hidden->Visible());

    answer(0);
    EXPECT_EQ(quiz().CurrentQuestion, 2);
    answer(1);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(quiz().Label5(k).Caption(), "") << "no feedback during a test";
    const int lastRow = rowOf(0);
    answer(0);

    EXPECT_EQ(tk::fileBytes(annFile()), kAnnRightWrongRight);
    EXPECT_EQ(RORozoModule.TestMode, 0);
    EXPECT_TRUE(quiz().Command5.Visible());
    EXPECT_TRUE(quiz().Command6.Visible());
    EXPECT_FALSE(quiz().Command8.Visible());
    EXPECT_FALSE(quiz().Command1(lastRow).Enabled());
    EXPECT_EQ(quiz().Caption(), "Multiple Choice - Animals.QXM - Ann");

    tk::click(quiz().Command5);
    EXPECT_EQ(quiz().Label5(lastRow).Caption(), "Correct !!");
    EXPECT_EQ(quiz().Label9.Caption(), "66");
    EXPECT_TRUE(quiz().Command4.Visible());
    EXPECT_FALSE(quiz().Command5.Visible());
    EXPECT_TRUE(quiz().Command1(lastRow).Enabled());
    tk::click(quiz().Command3);
    EXPECT_EQ(quiz().Label5(rowOf(1)).Caption(), "Wrong !!");
    answer(0);
    EXPECT_EQ(quiz().run().attempts(), 3);
}

TEST_F(QuizTestModeTest, AnotherTestByTheSameNameReplacesOrTakesTheNextNumber)
{
    animals();
    quiz().Show();
    beginTestAs("Ann");
    answerRightWrongRight();
    const struct {
        int answer;
        QString written;
    } again[] = {{vbYes, ""}, {vbNo, "1"}, {vbNo, "2"}};
    for (const auto& a : again) {
        tk::click(quiz().Command6);
        beginTestAs("Ann");
        answer(1);
        answer(1);
        tk::msgBox().answer(a.answer, "A file already exists for this exercise for Ann\rDo you want to replace");
        answer(1);
        EXPECT_EQ(lastTitle(), "Replace existing File?");
        EXPECT_EQ(tk::msgBox().history.back().style, vbYesNo + vbExclamation);
        EXPECT_EQ(tk::fileBytes(annFile(a.written)), " 3 \r\n 0 \r\n 1 ,False\r\n 2 ,False\r\n 3 ,False\r\n");
    }
    EXPECT_FALSE(QFile::exists(annFile("3")));
}

// An empty name (Cancel) begins no test; a name that cannot name a results file is said and the
// name box asks again with what was typed, until a usable name begins the test or Cancel.
TEST_F(QuizTestModeTest, AnEmptyOrUnusableNameLeavesPracticeOnAndWritesNothing)
{
    const struct {
        QString name;
        bool refused;
    } names[] = {{"", false},          {"   ", false},     {"../x", true},  {"..", true},
                 {"Ann/../../x", true}, {"..\\..\\x", true}, {"/tmp/Ann", true}, {"a:b", true},
                 {QString(61, u'n'), true}};
    for (const auto& n : names) {
        for (const bool corrected : {false, true}) {
            if (corrected && !n.refused)
                continue;
            SCOPED_TRACE(n.name.toStdString() + (corrected ? " corrected" : " given up"));
            tk::reset();
            animals();
            quiz().Show();
            tk::msgBox().answerInput(n.name, "Please enter your first name and surname.");
            if (n.refused) {
                tk::msgBox().answer(vbOK, "This name cannot be used for a results file. Please type your first name "
                                          "and surname only.");
                tk::msgBox().answerInput(corrected ? "Ann" : "", "Please enter your first name and surname.");
            }
            tk::click(quiz().Command8);
            EXPECT_EQ(RORozoModule.TestMode, corrected ? -1 : 0);
            if (n.refused) {
                EXPECT_EQ(lastTitle(), "Pupil Name");
                ASSERT_EQ(tk::msgBox().inputHistory.size(), 2u);
                EXPECT_EQ(tk::msgBox().inputHistory[0].deflt, "");
                EXPECT_EQ(tk::msgBox().inputHistory[1].deflt, n.name);
                EXPECT_EQ(tk::msgBox().inputHistory[1].title, "Pupil Name");
            } else {
                EXPECT_EQ(tk::msgBox().inputHistory.size(), 1u);
            }
            answerRightWrongRight();
            const QStringList written =
                QDir(resultsFolder()).entryList({"*.TRS"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            EXPECT_EQ(written, corrected ? QStringList{"Ann.TRS"} : QStringList{});
            if (!corrected) {
                EXPECT_TRUE(quiz().Command4.Visible());
            }
        }
    }
}

TEST_F(QuizTestModeTest, ThePlayerAsksForTheAccessCodeOncePerOpening)
{
    App::setProgram(App::Program::Play);
    animals();
    quiz().Show();

    tk::click(quiz().Command8);
    auto& page = F<frmMultiPass>();
    EXPECT_TRUE(page.Visible());
    EXPECT_EQ(page.Caption(), "Access to Test.");
    EXPECT_EQ(page.Text1.PasswordChar(), "*");
    EXPECT_EQ(page.Text1.MaxLength(), 64);
    tk::typeText(page.Text1, "wobblefrogs");
    tk::msgBox().answer(vbOK, "Incorrect Password");
    tk::click(page.Command1);
    EXPECT_EQ(lastTitle(), "Test Access Denied");
    EXPECT_FALSE(F<frmMultiPass>().loaded());
    EXPECT_EQ(RORozoModule.TestMode, 0);

    // Escape cancels the page as its Cancel button does.
    tk::click(quiz().Command8);
    tk::typeText(F<frmMultiPass>().Text1, "wobble");
    tk::pressKey(F<frmMultiPass>(), vbKeyEscape);
    EXPECT_FALSE(F<frmMultiPass>().loaded());
    EXPECT_EQ(RORozoModule.TestMode, 0);

    tk::click(quiz().Command8);
    tk::typeText(F<frmMultiPass>().Text1, "wobblefrog");
    tk::msgBox().answerInput("Ann");
    tk::click(F<frmMultiPass>().Command1);
    EXPECT_EQ(RORozoModule.TestMode, -1);
    EXPECT_FALSE(F<frmMultiPass>().loaded());
    EXPECT_EQ(quiz().Caption(), "Multiple Choice - Animals.QXM - Ann");
    EXPECT_EQ(quiz().Command2.Caption(), "Close");
}

// The access page and the name box speak the quiz's language where the string table has the
// text, their buttons and the message boxes' buttons too; the refusal of a wrong code, which
// the table lacks, stays English.
TEST_F(QuizTestModeTest, ThePlayersTestPagesSpeakTheQuizsLanguage)
{
    App::setProgram(App::Program::Play);
    const struct {
        int language;
        QString caption, prompt, title, ok, cancel;
    } cases[] = {
        {0, "Access to Test.", "Please enter your first name and surname.", "Pupil Name", "OK", "Cancel"},
        {300, "Mynediad i'r Prawf.", "Rhowch eich enw cyntaf a'ch cyfenw.", "Enw'r Disgybl.", "Iawn", "Canslo"},
        {600, "Acc\u00E8s au test.", "Veuillez saisir votre pr\u00E9nom et votre nom.", "Nom de l'\u00E9l\u00E8ve.", "OK",
         "Annuler"},
        {900, "Accesso al test.", "Inserisci il tuo nome e cognome.", "Nome dello studente.", "OK", "Annulla"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        tk::reset();
        App::setProgram(App::Program::Play);
        animals();
        RORozoModule.LanguageOffset = c.language;
        quiz().Show();
        tk::click(quiz().Command8);
        EXPECT_EQ(F<frmMultiPass>().Caption(), c.caption);
        EXPECT_EQ(F<frmMultiPass>().Command1.Caption(), c.ok);
        EXPECT_EQ(F<frmMultiPass>().Command2.Caption(), c.cancel);
        tk::typeText(F<frmMultiPass>().Text1, "wobble");
        tk::msgBox().answer(vbOK, "Incorrect Password");
        tk::click(F<frmMultiPass>().Command1);
        EXPECT_EQ(lastTitle(), "Test Access Denied");
        EXPECT_EQ(tk::msgBox().history.back().buttons, QStringList{c.ok});

        tk::click(quiz().Command8);
        tk::typeText(F<frmMultiPass>().Text1, "wobblefrog");
        tk::msgBox().answerInput("", c.prompt);
        tk::click(F<frmMultiPass>().Command1);
        ASSERT_FALSE(tk::msgBox().inputHistory.empty());
        EXPECT_EQ(tk::msgBox().inputHistory.back().prompt, c.prompt);
        EXPECT_EQ(tk::msgBox().inputHistory.back().title, c.title);
        EXPECT_EQ(tk::msgBox().inputHistory.back().buttons, QStringList({c.ok, c.cancel}));
        EXPECT_EQ(RORozoModule.TestMode, 0) << "no name, no test";
    }
}

TEST_F(QuizTestModeTest, TheAccessCodeIsKeptOnlyAsAHashAndASettingReplacesIt)
{
    EXPECT_TRUE(accesscode::storedHash().startsWith("$argon2id$"));
    EXPECT_FALSE(accesscode::storedHash().contains("wobblefrog"));
    EXPECT_TRUE(accesscode::matches("wobblefrog"));
    EXPECT_FALSE(accesscode::matches("Wobblefrog"));
    EXPECT_FALSE(accesscode::matches(""));

    char hash[crypto_pwhash_STRBYTES];
    ASSERT_EQ(crypto_pwhash_str(hash, "heron", 5, 1, 8192), 0);
    const QString key = tk::FakeSettings::keyOf("Corvandel", "Test", "AccessCode");
    tk::settings().values[key] = QString::fromLatin1(hash);
    EXPECT_TRUE(accesscode::matches("heron"));
    EXPECT_FALSE(accesscode::matches("wobblefrog"));
    // As the README makes one with the argon2 tool.
    tk::settings().values[key] = QStringLiteral("$argon2id$v=19$m=19456,t=2,p=1$YzJGc2RITmhiSFF4TWpNMA$/pjUGVhGpXY+mFLOzDbKkLD1f4EeLggas+Inx0gLXrI");
    EXPECT_TRUE(accesscode::matches("new code"));
    EXPECT_FALSE(accesscode::matches("heron"));

    // A code kept in the clear, or a broken hash, opens nothing.
    for (const QString& stored : {QStringLiteral("heron"), QString::fromLatin1(hash).chopped(40)}) {
        tk::settings().values[key] = stored;
        EXPECT_TRUE(accesscode::unusable());
        EXPECT_FALSE(accesscode::matches("heron"));
        EXPECT_FALSE(accesscode::matches("wobblefrog"));
    }
}

// The player's Begin Test with `code` typed on the access page, when the page shows.
void tryCode(const QString& code)
{
    tk::click(quiz().Command8);
    if (!F<frmMultiPass>().loaded())
        return;
    tk::typeText(F<frmMultiPass>().Text1, code);
    tk::click(F<frmMultiPass>().Command1);
}

TEST_F(QuizTestModeTest, ASetCodeThatIsNoUsableHashOpensNoTestAndThePageSaysWhy)
{
    char costly[crypto_pwhash_STRBYTES];
    ASSERT_EQ(crypto_pwhash_str(costly, "heron", 5, 4, 8192), 0);   // four passes: too dear
    const QString key = tk::FakeSettings::keyOf("Corvandel", "Test", "AccessCode");
    const QString settings[] = {
        "",
        "wobblefrog",
        "heron",
        "$argon2id$v=19$m=19456",   // what a reader that splits at commas leaves
        "$argon2i$v=19$m=19456,t=2,p=1$YzJGc2RITmhiSFF4TWpNMA$/pjUGVhGpXY+mFLOzDbKkLD1f4EeLggas+Inx0gLXrI",
        QString::fromLatin1(costly),
    };
    for (const QString& setting : settings) {
        SCOPED_TRACE(setting.toStdString());
        tk::reset();
        App::setProgram(App::Program::Play);
        tk::settings().values[key] = setting;
        animals();
        quiz().Show();
        EXPECT_TRUE(accesscode::unusable());
        for (const char* code : {"wobblefrog", "heron"}) {
            EXPECT_FALSE(accesscode::matches(code));
            tk::msgBox().answer(vbOK, accesscode::unusableMessage());
            tryCode(code);
            EXPECT_EQ(lastTitle(), "Test Access Denied");
            EXPECT_EQ(tk::msgBox().history.back().style, vbOKOnly + vbExclamation);
            EXPECT_FALSE(F<frmMultiPass>().loaded());
            EXPECT_EQ(RORozoModule.TestMode, 0);
        }
    }
    EXPECT_TRUE(accesscode::unusableMessage().contains("cannot be used"));

    // Without the setting the built-in code opens the test.
    tk::reset();
    App::setProgram(App::Program::Play);
    animals();
    quiz().Show();
    EXPECT_FALSE(accesscode::unusable());
    tk::msgBox().answerInput("Ann");
    tryCode("wobblefrog");
    EXPECT_EQ(RORozoModule.TestMode, -1);
}

// The school's code set in the settings file, read through the real settings service: a
// byte-order mark is read past, and a file that is there but cannot be read whole opens no
// test, with a message that names it. The code is longer than the old box of 12 took.
TEST_F(QuizTestModeTest, TheSchoolsCodeCountsPastAByteOrderMarkAndASettingsFileThatCannotBeReadOpensNoTest)
{
    const QString code = "our school, 2026 test!";
    ASSERT_EQ(code.size(), 22);
    char hash[crypto_pwhash_STRBYTES];
    const QByteArray utf8 = code.toUtf8();
    ASSERT_EQ(crypto_pwhash_str(hash, utf8.constData(), utf8.size(), 2, 8192), 0);
    const QByteArray setting = QByteArray("[Test]\r\nAccessCode=") + hash + "\r\n";
    const bool root = ::geteuid() == 0;
    const struct {
        const char* what;
        std::function<void(const QString& conf)> make;
        bool opens;   // the school's code opens the test; else nothing does
    } cases[] = {
        {"as written", [&](const QString& conf) { tk::putFileBytes(conf, setting); }, true},
        {"after a byte-order mark", [&](const QString& conf) { tk::putFileBytes(conf, "\xEF\xBB\xBF" + setting); },
         true},
        {"past the size limit",
         [&](const QString& conf) { tk::putFileBytes(conf, setting + QByteArray(SettingsFile::kMaxBytes, ';')); },
         false},
        {"a folder in its place", [](const QString& conf) { ASSERT_TRUE(QDir().mkpath(conf)); }, false},
        {"a read error", [](const QString& conf) { ASSERT_TRUE(QFile::link("/proc/self/mem", conf)); }, false},
        // Root reads a file of mode 000 as any other; every other account is stopped.
        {root ? "mode 000, read by root" : "mode 000",
         [&](const QString& conf) {
             tk::putFileBytes(conf, setting);
             ASSERT_EQ(::chmod(QFile::encodeName(conf).constData(), 0), 0);
         },
         root},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir config;
        ASSERT_TRUE(config.isValid());
        QDir().mkpath(config.filePath("Corvandel"));
        const QString conf = config.filePath("Corvandel/Corvandel.conf");
        tk::reset();
        c.make(conf);
        services().settings = makeRealSettings(config.path());
        App::setProgram(App::Program::Play);
        animals();
        quiz().Show();
        EXPECT_EQ(accesscode::unusable(), !c.opens);
        if (c.opens) {
            tk::msgBox().answer(vbOK, "Incorrect Password");
            tryCode("wobblefrog");
            EXPECT_EQ(RORozoModule.TestMode, 0);
            tk::msgBox().answerInput("Ann");
            tryCode(code);
            EXPECT_EQ(RORozoModule.TestMode, -1);
            continue;
        }
        for (const QString& typed : {QStringLiteral("wobblefrog"), code}) {
            EXPECT_FALSE(accesscode::matches(typed));
            tk::msgBox().answer(vbOK, "cannot be read");
            tryCode(typed);
            EXPECT_EQ(lastTitle(), "Test Access Denied");
            EXPECT_EQ(tk::msgBox().history.back().prompt,
                      "The settings file " + QDir::toNativeSeparators(conf) +
                          " cannot be read, so the test access code ([Test] AccessCode) cannot be used and no test "
                          "can be started.\rPlease tell your teacher.");
            EXPECT_EQ(RORozoModule.TestMode, 0);
        }
    }
}

QByteArray cheapHash(const char* code)
{
    char hash[crypto_pwhash_STRBYTES];
    EXPECT_EQ(crypto_pwhash_str(hash, code, qstrlen(code), 1, 8192), 0);
    return QByteArray(hash);
}

// The machine's settings give the code: where they set it, a code of the pupil's own in the
// account's settings neither replaces it nor, by an empty line, removes it; a key written in
// another letter case is the key. Where they set none the account's own code counts, else the
// built-in one. A machine's settings file that cannot be read opens no test with any code.
TEST_F(QuizTestModeTest, TheMachinesCodeCountsAndAPupilsOwnSettingCountsOnlyWhereTheMachineSetsNone)
{
    const QByteArray heron = cheapHash("heron"), mine = cheapHash("mine");
    QTemporaryDir machine;
    ASSERT_TRUE(machine.isValid());
    const QString conf = machine.filePath("Corvandel/Corvandel.conf");
    const QString unreadable = "The settings file " + QDir::toNativeSeparators(conf) +
                               " cannot be read, so the test access code ([Test] AccessCode) cannot be used and "
                               "no test can be started.\rPlease tell your teacher.";
    const QString unusable = "The test access code set in this computer's settings ([Test] AccessCode) cannot be "
                             "used, so no test can be started.\rPlease tell your teacher.";
    const auto notText = [&](const QString& why) {
        return "The settings file " + QDir::toNativeSeparators(conf) + " cannot be read as settings (" + why +
               "), so the test access code ([Test] AccessCode) cannot be used and no test can be started.\rPlease "
               "tell your teacher.";
    };
    const struct {
        const char* what;
        std::function<void()> make;           // the machine's settings file
        std::optional<QByteArray> own;        // the pupil's own setting
        const char* opens;                    // the one code that opens a test, if any
        QString refusal;                      // what every other code is told
    } cases[] = {
        {"the machine's code over the pupil's own",
         [&] { tk::putFileBytes(conf, "[Access]\nPasswordFile=/srv/school/Zrc.dat\n\n[Test]\nAccessCode=" + heron + "\n"); },
         mine, "heron", "Incorrect Password"},
        {"the machine's code, the pupil's own line empty",
         [&] { tk::putFileBytes(conf, "[Test]\r\nAccessCode=\"" + heron + "\"\r\n"); }, QByteArray(), "heron",
         "Incorrect Password"},
        {"the machine's keys in lower case", [&] { tk::putFileBytes(conf, "[test]\naccesscode=" + heron + "\n"); },
         mine, "heron", "Incorrect Password"},
        {"the machine's code in the form the settings library writes, over the pupil's own",
         [&] { tk::putFileBytes(conf, "[General]\nTest\\AccessCode=" + heron + "\n"); }, mine, "heron",
         "Incorrect Password"},
        {"the machine's code with a comment after it",
         [&] { tk::putFileBytes(conf, "[Test]\nAccessCode=" + heron + " ; the school's code\n"); }, mine, "heron",
         "Incorrect Password"},
        {"the machine's code on a line that cannot be read",
         [&] { tk::putFileBytes(conf, "[Test]\nAccessCode " + heron + "\n"); }, mine, nullptr,
         "Line 2 of the settings file " + QDir::toNativeSeparators(conf) + " (AccessCode " + QString::fromLatin1(heron) +
             ") cannot be read as a setting, so the test access code ([Test] AccessCode) cannot be used and no test "
             "can be started.\rPlease tell your teacher."},
        {"the machine's code saved as UTF-16 (no pupil's code, no built-in one counts)",
         [&] {
             QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
             tk::putFileBytes(conf, utf16(QString::fromLatin1("[Test]\r\nAccessCode=" + heron + "\r\n")));
         },
         mine, nullptr, notText("line 1: it is saved as UTF-16 (\"Unicode\"), not as UTF-8 text")},
        {"the machine's file with binary bytes",
         [&] { tk::putFileBytes(conf, "[Test]\nAccessCode=" + heron + "\n\x01\x02\x7F\n"); }, mine, nullptr,
         notText("line 3: it holds a control character (byte 01), as a binary file does, not text")},
        {"the machine's code no usable hash", [&] { tk::putFileBytes(conf, "[Test]\nAccessCode=heron\n"); }, mine,
         nullptr, unusable},
        {"the machine's file a folder", [&] { ASSERT_TRUE(QDir().mkpath(conf)); }, mine, nullptr, unreadable},
        {"the machine's file far too large",
         [&] { tk::putFileBytes(conf, "[Test]\nAccessCode=" + heron + "\n" + QByteArray(SettingsFile::kMaxBytes, ';')); },
         std::nullopt, nullptr, unreadable},
        {"the machine's file without a code",
         [&] { tk::putFileBytes(conf, "[Access]\nPasswordFile=/srv/school/Zrc.dat\n"); }, mine, "mine",
         "Incorrect Password"},
        {"no file of the machine's, no code of the pupil's", [] {}, std::nullopt, "wobblefrog",
         "Incorrect Password"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* typed : {"heron", "mine", "wobblefrog"}) {
            SCOPED_TRACE(typed);
            tk::reset();
            QDir(machine.filePath("Corvandel")).removeRecursively();
            QDir().mkpath(machine.filePath("Corvandel"));
            c.make();
            setSystemConfigFolder(machine.path());
            if (c.own)
                tk::settings().values[tk::FakeSettings::keyOf("Corvandel", "Test", "AccessCode")] =
                    QString::fromLatin1(*c.own);
            App::setProgram(App::Program::Play);
            animals();
            quiz().Show();
            const bool opens = c.opens && qstrcmp(typed, c.opens) == 0;
            if (opens)
                tk::msgBox().answerInput("Ann");
            else
                tk::msgBox().answer(vbOK, c.refusal);
            tryCode(typed);
            EXPECT_EQ(RORozoModule.TestMode, opens ? -1 : 0);
            if (!opens) {
                EXPECT_EQ(tk::msgBox().history.empty() ? QString() : tk::msgBox().history.back().prompt, c.refusal);
            }
        }
    }
    tk::reset();
}

// The README's lines that set a school's code in the machine's settings, run as written in a
// fresh home with Debian's argon2 tool, with `config` in place of /etc/xdg, after the commands
// that write its [Access] part when `config` is the machine's; the settings file they write.
QString runReadmeRecipe(const QString& home, const QString& config)
{
    QFile readme(QStringLiteral(CORVANDEL_SOURCE_DIR "/README.md"));
    if (!readme.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no README";
        return {};
    }
    const QStringList lines = QString::fromUtf8(readme.readAll()).split('\n');
    qsizetype i = lines.indexOf(QRegularExpression(R"(^\*\*One passwords file for every account of a machine\.\*\*.*)"));
    QStringList recipe;
    while (i >= 0 && i < lines.size() && !recipe.join('\n').contains("'new code'")) {
        recipe.clear();
        while (i < lines.size() && !lines[i].startsWith("    "))
            ++i;
        for (; i < lines.size() && lines[i].startsWith("    "); ++i)
            recipe << lines[i].mid(4);
    }
    // The machine's [Access] part, as root writes it first.
    QStringList access;
    const qsizetype a = lines.indexOf(QRegularExpression(R"(^As root, these commands write the `\[Access\]` part.*)"));
    for (qsizetype j = lines.indexOf("```sh", a) + 1; a >= 0 && j > 0 && j < lines.size() && lines[j] != "```"; ++j)
        access << lines[j];
    if (!access.join('\n').contains("PasswordFile=")) {
        ADD_FAILURE() << "no commands for the [Access] part of the machine's settings";
        return {};
    }
    if (!config.startsWith("~"))
        recipe = access + recipe;
    const QString script = recipe.join('\n');
    if (!script.contains("'new code'") || !script.contains("/etc/xdg/Corvandel/Corvandel.conf")) {
        ADD_FAILURE() << "no recipe for 'new code' in the machine's settings in the school set-up";
        return {};
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.remove("XDG_CONFIG_HOME");
    if (QStandardPaths::findExecutable("argon2").isEmpty()) {
        ADD_FAILURE() << "argon2 missing (scripts/setup.sh installs it)";
        return {};
    }
    QProcess bash;
    bash.setProcessEnvironment(env);
    bash.start("bash", {"-e", "-c", QString(script).replace("/etc/xdg", config)});
    if (!bash.waitForFinished(60000) || bash.exitCode() != 0) {
        ADD_FAILURE() << "the recipe failed: " << bash.readAllStandardError().toStdString();
        return {};
    }
    return QString(config).replace("~", home) + "/Corvandel/Corvandel.conf";
}

// Run in the machine's settings, the recipe sets the code for every account, and the player
// never writes to that file; run as a family computer's account with ~/.config in place of
// /etc/xdg, as the README says, it sets the account's own code, whose line the player keeps.
TEST_F(QuizTestModeTest, TheReadmeRecipeSetsTheSchoolsCodeAndThePlayerNeverRewritesIt)
{
    for (const bool machineWide : {true, false}) {
        SCOPED_TRACE(machineWide ? "the machine's settings" : "the account's own settings");
        QTemporaryDir home, machine;
        ASSERT_TRUE(home.isValid() && machine.isValid());
        const QString conf = runReadmeRecipe(home.path(), machineWide ? machine.path() : QStringLiteral("~/.config"));
        ASSERT_FALSE(conf.isEmpty());
        const QByteArray written = tk::fileBytes(conf);
        ASSERT_TRUE(written.contains("\nAccessCode=$argon2id$v=19$m=19456,t=2,p=1$")) << written.toStdString();
        // Every line of the machine's settings comes from the README's commands.
        EXPECT_EQ(written.startsWith("[Access]\nPasswordFile=/srv/school/Zrc.dat\n\n[Test]\n"), machineWide)
            << written.toStdString();
        const QString own = home.path() + "/.config/Corvandel/Corvandel.conf";

        const QString quizFile = home.path() + "/quiz/Animals.QXM";
        QDir().mkpath(home.path() + "/quiz");
        tk::putFileBytes(quizFile, toCp1252(QStringList{"Animals", "Choose.", " 1 ", "Which?", " 2 ", "cat", "",
                                                        "True", "crow", "", "False", "", "", "", " 0 "}
                                                .join("\r\n") +
                                            "\r\n"));
        // The player opens the quiz from its command line, tries both codes and closes.
        auto runPlayer = [&] {
            tk::reset();
            services().settings = makeRealSettings(home.path() + "/.config");
            if (machineWide)
                setSystemConfigFolder(machine.path());
            App::setProgram(App::Program::Play);
            tk::system().command = quizFile;
            dispatch([] { F<frmRORozoStart>().Load(); });
            ASSERT_TRUE(quiz().Visible());
            tk::msgBox().answer(vbOK, "Incorrect Password");
            tryCode("wobblefrog");
            EXPECT_EQ(RORozoModule.TestMode, 0);
            tk::msgBox().answerInput("Ann");
            tryCode("new code");
            EXPECT_EQ(RORozoModule.TestMode, -1);
            tk::click(quiz().Command2);
            EXPECT_TRUE(tk::ended());
        };
        runPlayer();
        // The player keeps its last folder in the account's own file: that line is added, and
        // every line of the recipe stays as it was written.
        const QByteArray afterFirst = tk::fileBytes(own);
        if (!machineWide) {
            EXPECT_TRUE(afterFirst.startsWith(written)) << afterFirst.toStdString();
        }
        EXPECT_TRUE(afterFirst.contains("[Run]\nThird=")) << afterFirst.toStdString();
        runPlayer();
        EXPECT_EQ(tk::fileBytes(own), afterFirst);
        if (machineWide) {
            EXPECT_EQ(tk::fileBytes(conf), written);
        }
    }
    tk::reset();
}

// The place a result could not be saved in, as the message names it.
QString shownResultsFolder() { return resultsFolder().chopped(1); }

// Nothing of a result was left behind: no result file, no temporary.
void expectNothingWritten()
{
    const QStringList written{"*.TRS", ".*tmp*"};
    EXPECT_TRUE(QDir(resultsFolder()).entryList(written, QDir::AllEntries | QDir::Hidden).isEmpty());
}

// The disk fills while the pupil answers: Begin Test found room, the end does not. The result
// is kept while the message offers Retry; once there is room, Retry writes it whole.
TEST_F(QuizTestModeTest, ADiskThatFillsDuringATestKeepsTheResultUntilRetryWritesItWhole)
{
    animals();
    quiz().Show();
    beginTestAs("Ann");
    answer(0);
    setWriteFailure(0, ENOSPC);
    answer(1);
    const QString notSaved = "The result of this test could not be saved in\r" + shownResultsFolder() +
                             "\r\rThe disk is full.\r\rIt is kept until it is saved: press Retry";
    tk::msgBox().answer(vbRetry, notSaved);
    tk::msgBox().answer(vbRetry, notSaved, [] {
        expectNothingWritten();
        EXPECT_EQ(RORozoModule.TestMode, -1) << "the test has not ended while its result waits";
        clearWriteFailure();   // the pupil's teacher frees some space
    });
    answer(0);
    EXPECT_EQ(tk::msgBox().history.size(), 2u);
    EXPECT_EQ(tk::msgBox().history.back().style, vbRetryCancel + vbExclamation);
    EXPECT_EQ(lastTitle(), "Result Not Saved");
    EXPECT_EQ(tk::fileBytes(annFile()), kAnnRightWrongRight);
    EXPECT_EQ(RORozoModule.TestMode, 0);
    EXPECT_TRUE(quiz().Command5.Visible());
    EXPECT_FALSE(quiz().Command1(rowOf(0)).Enabled());
}

// Whatever stops the write, the message names the place and the reason; Cancel says plainly
// that the result was not kept, and the test ends without a file.
TEST_F(QuizTestModeTest, AResultThatCannotBeWrittenIsGivenUpOnlyByCancelAndTheMessageSaysSo)
{
    const struct {
        int error;
        QString why;
    } failures[] = {
        {EACCES, "Files cannot be written there: it is read-only, or its permissions do not allow it."},
        {ENODEV, "The disk or device that holds it cannot be reached."},
        {ENOSPC, "The disk is full."},
        {EIO, "The disk or device that holds it cannot be reached."},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.why.toStdString());
        tk::reset();
        animals();
        quiz().Show();
        beginTestAs("Ann");
        setWriteFailure(0, f.error);
        answer(0);
        answer(0);
        const QString notSaved = "The result of this test could not be saved in\r" + shownResultsFolder() + "\r\r" + f.why;
        tk::msgBox().answer(vbRetry, notSaved);
        tk::msgBox().answer(vbCancel, notSaved);
        tk::msgBox().answer(vbOK, "The result of this test was not kept: it has not been saved anywhere.");
        answer(0);
        clearWriteFailure();
        ASSERT_EQ(tk::msgBox().history.size(), 3u);
        EXPECT_EQ(tk::msgBox().history[1].style, vbRetryCancel + vbExclamation);
        EXPECT_EQ(tk::msgBox().history.back().style, vbOKOnly + vbExclamation);
        EXPECT_EQ(lastTitle(), "Result Not Saved");
        expectNothingWritten();
        EXPECT_EQ(RORozoModule.TestMode, 0);
        EXPECT_TRUE(quiz().Command5.Visible());
        EXPECT_TRUE(quiz().Command6.Visible());
        EXPECT_TRUE(quiz().Command1(0).Enabled());
    }
}

// The replace question and the results folder's refusal before a test speak the quiz's
// language, over buttons of that language; in English the question keeps its own title.
TEST_F(QuizTestModeTest, TheReplaceQuestionAndTheResultsRefusalSpeakTheQuizsLanguage)
{
    const struct {
        int language;
        QString question, title, yes, no, refusal, refusalTitle;
    } cases[] = {
        {0, "A file already exists for this exercise for Ann\rDo you want to replace the existing file?",
         "Replace existing File?", "Yes", "No",
         "The results of this test cannot be saved in\r%1\r\rIt is a file, not a folder.\r\rThe test cannot begin "
         "until they can be saved there.",
         "Path/File Access Error"},
        {300,
         "Mae ffeil ar gyfer yr ymarfer hwn eisoes yn bodoli ar gyfer Ann\rYdych chi am ddisodli'r ffeil sy'n "
         "bodoli?",
         "Disodli'r ffeil sy'n bodoli?", "Ie", "Na",
         "Ni ellir cadw canlyniadau'r prawf hwn yn\r%1\r\rFfeil yw hon, nid ffolder.\r\rNi all y prawf ddechrau "
         "nes y gellir eu cadw yno.",
         "Gwall Mynediad Llwybr/Ffeil"},
        {600,
         "Un fichier existe d\u00E9j\u00E0 pour cet exercice au nom de Ann\rVoulez-vous remplacer le fichier "
         "existant?",
         "Remplacer le fichier existant?", "Oui", "Non",
         "Les r\u00E9sultats de ce test ne peuvent pas \u00EAtre enregistr\u00E9s dans\r%1\r\rC'est un fichier, pas "
         "un dossier.\r\rLe test ne peut pas commencer tant qu'ils ne peuvent pas y \u00EAtre enregistr\u00E9s.",
         "Erreur d'acc\u00E8s au chemin ou au fichier"},
        {900,
         "Esiste gi\u00E0 un file per questo esercizio a nome di Ann\rVuoi sostituire il file esistente?",
         "Sostituire il file esistente?", "S\u00EC", "No",
         "I risultati di questo test non possono essere salvati in\r%1\r\r\u00C8 un file, non una cartella.\r\rIl "
         "test non pu\u00F2 iniziare finch\u00E9 non potranno essere salvati l\u00EC.",
         "Errore di accesso al percorso o al file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        tk::reset();
        animals();
        RORozoModule.LanguageOffset = c.language;
        const auto beginAs = [&] {
            tk::msgBox().answerInput("Ann", LangString(219, c.language));
            tk::click(quiz().Command8);
            ASSERT_EQ(RORozoModule.TestMode, -1);
        };
        quiz().Show();
        beginAs();
        answerRightWrongRight();
        tk::click(quiz().Command6);
        beginAs();
        answer(1);
        answer(1);
        tk::msgBox().answer(vbYes, c.question);
        answer(1);
        ASSERT_EQ(tk::msgBox().history.size(), 1u);
        EXPECT_EQ(tk::msgBox().history[0].prompt, c.question);
        EXPECT_EQ(lastTitle(), c.title);
        EXPECT_EQ(tk::msgBox().history[0].buttons, (QStringList{c.yes, c.no}));
        EXPECT_EQ(tk::fileBytes(annFile()), " 3 \r\n 0 \r\n 1 ,False\r\n 2 ,False\r\n 3 ,False\r\n");

        // A file where "Test Results" should be: the test does not begin, and the message says why.
        tk::reset();
        animals();
        RORozoModule.LanguageOffset = c.language;
        QDir(tk::system().documentsDir + "Test Results").removeRecursively();
        tk::putFileBytes(tk::system().documentsDir + "Test Results", "x");
        quiz().Show();
        const QString refusal = QString(c.refusal).arg(tk::system().documentsDir + "Test Results");
        tk::msgBox().answer(vbOK, refusal);
        tk::click(quiz().Command8);
        ASSERT_EQ(tk::msgBox().history.size(), 1u);
        EXPECT_EQ(tk::msgBox().history[0].prompt, refusal);
        EXPECT_EQ(lastTitle(), c.refusalTitle);
        EXPECT_EQ(RORozoModule.TestMode, 0);
        QFile::remove(tk::system().documentsDir + "Test Results");
    }
}

// A name taken by anything but a result file (a folder, a link, a pipe) is passed over without
// the replace question, and what stands there is left alone.
TEST_F(QuizTestModeTest, ANameTakenByAnythingButAResultFileGivesTheNextFreeNameUnasked)
{
    const auto fifo = [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; };
    const struct {
        const char* what;
        std::function<bool(const QString& taken, const QString& elsewhere)> make;
        QString written;   // the suffix of the name written
    } cases[] = {
        {"a folder", [](const QString& t, const QString&) { return QDir().mkpath(t); }, "1"},
        {"a link to a result elsewhere",
         [](const QString& t, const QString& e) {
             tk::putFileBytes(e + "/Bea.TRS", " 1 \r\n 0 \r\n 1 ,False\r\n");
             return QFile::link(e + "/Bea.TRS", t);
         },
         "1"},
        {"a dangling link", [](const QString& t, const QString& e) { return QFile::link(e + "/gone", t); }, "1"},
        {"a pipe", [&](const QString& t, const QString&) { return fifo(t); }, "1"},
        {"a folder, then a folder of the next name",
         [](const QString& t, const QString&) { return QDir().mkpath(t) && QDir().mkpath(t.chopped(4) + "1.TRS"); },
         "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tk::reset();
        QTemporaryDir elsewhere;
        ASSERT_TRUE(elsewhere.isValid());
        ASSERT_TRUE(QDir().mkpath(resultsFolder()));
        const QString taken = resultsFolder() + "Bea.TRS";
        ASSERT_TRUE(c.make(taken, elsewhere.path()));
        const bool wasLink = QFileInfo(taken).isSymLink(), wasDir = QFileInfo(taken).isDir();
        animals();
        quiz().Show();
        beginTestAs("Bea");
        answerRightWrongRight();
        EXPECT_TRUE(tk::msgBox().history.empty()) << tk::msgBox().history.back().prompt.toStdString();
        EXPECT_EQ(tk::fileBytes(resultsFolder() + "Bea" + c.written + ".TRS"), kAnnRightWrongRight);
        EXPECT_TRUE(entryExists(taken));
        EXPECT_EQ(QFileInfo(taken).isSymLink(), wasLink);
        EXPECT_EQ(QFileInfo(taken).isDir(), wasDir);
        EXPECT_EQ(RORozoModule.TestMode, 0);
        EXPECT_FALSE(quiz().Command1(rowOf(0)).Enabled());
        if (QFileInfo::exists(elsewhere.path() + "/Bea.TRS")) {
            EXPECT_EQ(tk::fileBytes(elsewhere.path() + "/Bea.TRS"), " 1 \r\n 0 \r\n 1 ,False\r\n");
        }
    }
}

TEST_F(QuizTestModeTest, ALinkedResultsFolderKeepsTheResultAndTheReaderListsIt)
{
    // "Test Results" a link to a folder shared by several classes, or the exercise's folder in
    // it a link: the result is written where the link leads and the link stays.
    const struct {
        QString linked;
        QString written;   // in the folder the link leads to
    } links[] = {{"Test Results", "Animals.QXM/Ann.TRS"}, {"Test Results/Animals.QXM", "Ann.TRS"}};
    for (const auto& l : links) {
        SCOPED_TRACE(l.linked.toStdString());
        tk::reset();
        QTemporaryDir shared;
        ASSERT_TRUE(shared.isValid());
        const QString documents = tk::system().documentsDir;
        ASSERT_TRUE(QDir(documents).mkpath("Test Results"));
        QDir(documents).rmdir(l.linked);
        ASSERT_TRUE(QFile::link(shared.path(), documents + l.linked));
        animals();
        quiz().Show();
        beginTestAs("Ann");
        EXPECT_EQ(RORozoModule.TestMode, -1);
        answerRightWrongRight();
        EXPECT_TRUE(tk::msgBox().history.empty()) << tk::msgBox().history.back().prompt.toStdString();
        EXPECT_EQ(tk::fileBytes(shared.filePath(l.written)), kAnnRightWrongRight);
        EXPECT_TRUE(QFileInfo(documents + l.linked).isSymLink());
        EXPECT_TRUE(quiz().Command5.Visible());

        RORozoModule.ResultFileCount = 0;
        frmTestResultReader& reader = F<frmTestResultReader>();
        reader.Load();
        ASSERT_EQ(reader.List1.ListCount(), 1);
        const QString row = reader.List1.List(0);
        EXPECT_TRUE(row.startsWith("Ann ") && row.contains("\t66%\t")) << row.toStdString();
    }
}

// The place named is one that is there: what stands in a folder's place, or the folder where
// files cannot be written. The folders the check made stay, for another pupil's test may be
// using them, and the check leaves nothing in them.
TEST_F(QuizTestModeTest, AResultsFolderThatCannotKeepTheResultIsNamedAtBeginTestBeforeAnyQuestion)
{
    enum Place { Results, Exercise };
    QString results, exercise;   // this round's
    const auto fifo = [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; };
    const struct {
        const char* what;
        std::function<bool(const QString& elsewhere)> make;
        Place place;
        QString why;
        int writeError;   // the seam's failure for the write check; 0: none
    } cases[] = {
        {"a file", [&](const QString&) { tk::putFileBytes(results, "x"); return true; }, Results,
         "It is a file, not a folder.", 0},
        {"a link to a file",
         [&](const QString& e) {
             tk::putFileBytes(e + "/f", "x");
             return QFile::link(e + "/f", results);
         },
         Results, "It is a link to a file, not to a folder.", 0},
        {"a pipe", [&](const QString&) { return QDir().mkpath(results) && fifo(exercise); }, Exercise,
         "It is a pipe or a device, not a folder.", 0},
        {"a link to a pipe", [&](const QString& e) { return fifo(e + "/p") && QFile::link(e + "/p", results); }, Results,
         "It is a link to a pipe or a device, not to a folder.", 0},
        {"a dangling link",
         [&](const QString& e) { return QDir().mkpath(results) && QFile::link(e + "/gone", exercise); }, Exercise,
         "It is a link to something that no longer exists, not a folder.", 0},
        {"a folder that may not be written", [&](const QString&) { return true; }, Exercise,
         "Files cannot be written there", EACCES},
        {"a read-only exercise's folder", [&](const QString&) { return QDir().mkpath(exercise); }, Exercise,
         "Files cannot be written there", EACCES},
        {"a full disk", [&](const QString&) { return true; }, Exercise, "The disk is full.", ENOSPC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const App::Program program : {App::Program::Create, App::Program::Play}) {
            tk::reset();
            App::setProgram(program);
            results = tk::system().documentsDir + "Test Results";
            exercise = results + "/Animals.QXM";
            QTemporaryDir elsewhere;
            ASSERT_TRUE(elsewhere.isValid());
            ASSERT_TRUE(c.make(elsewhere.path()));
            animals();
            quiz().Show();
            if (c.writeError)
                setWriteFailure(0, c.writeError);
            const QString place = c.place == Exercise ? exercise : results;
            tk::msgBox().answer(vbOK, "The results of this test cannot be saved in\r" + place + "\r\r" + c.why);
            // No access page, no name: the test does not begin.
            tk::click(quiz().Command8);
            clearWriteFailure();
            ASSERT_FALSE(tk::msgBox().history.empty());
            EXPECT_EQ(lastTitle(), "Path/File Access Error");
            EXPECT_EQ(tk::msgBox().history.back().style, vbOKOnly + vbExclamation);
            EXPECT_FALSE(F<frmMultiPass>().loaded());
            EXPECT_EQ(RORozoModule.TestMode, 0);
            EXPECT_TRUE(quiz().Command8.Visible());
            const QStringList written{"*.TRS", ".*tmp*"};
            EXPECT_TRUE(QDir(elsewhere.path()).entryList(written, QDir::AllEntries | QDir::Hidden).isEmpty());
            if (c.writeError) {
                EXPECT_TRUE(QFileInfo(place).isDir());
                EXPECT_TRUE(QDir(place).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
            }
        }
    }
}

// A test of an exercise in a folder pupils share: one that every account may write in, and a
// class folder set up for the teachers' group, whose folder for tests an administrator made
// once. Each pupil, a real account of the pupils' group, records tests there; neither may see,
// read, remove or replace the other's results; only the teachers' group reads them all.
TEST_F(QuizTestModeTest, PupilsRecordTestsInASharedFolderWhereOnlyTheTeachersReadThem)
{
    constexpr gid_t kPupils = 4100, kTeachers = 4200;
    constexpr uid_t kAnn = 4101, kBea = 4102, kTeacher = 4201;
    const auto native = [](const QString& p) { return QFile::encodeName(p); };
    const struct {
        const char* what;
        bool classFolder;    // else one every account may write in (1777)
        mode_t folderMode;   // of the folders the tests make
        mode_t fileMode;
        bool defaultAcl;     // the class folder lets every teacher save over another's exercises
    } folders[] = {{"a folder every account may write in", false, 01733, 0600, false},
                   {"a class folder of the teachers' group", true, 03773, 0640, false},
                   {"a class folder of the teachers' group with their default ACL", true, 03773, 0640, true}};
    for (const auto& f : folders) {
        SCOPED_TRACE(f.what);
        tk::reset();
        QTemporaryDir school;
        ASSERT_TRUE(school.isValid());
        ASSERT_EQ(::chmod(native(school.path()).constData(), 0755), 0);
        const QString classFolder = school.path() + "/class/";
        const QString testResults = classFolder + "Test Results";
        ASSERT_TRUE(QDir().mkpath(classFolder));
        if (f.classFolder) {
            // As the school set-up makes them: `setfacl -d -m g:teachers:rw` on the class folder
            // before "Test Results" is made in it, which takes that default ACL.
            if (f.defaultAcl) {
                acl_t acl = ::acl_from_text("u::rwx,g::rwx,g:4200:rw-,m::rwx,o::r-x");
                ASSERT_NE(acl, nullptr);
                EXPECT_EQ(::acl_set_file(native(classFolder).constData(), ACL_TYPE_DEFAULT, acl), 0);
                ::acl_free(acl);
            }
            ASSERT_TRUE(QDir().mkpath(testResults));
            for (const auto& [folder, mode] : {std::pair{classFolder, 02775}, std::pair{testResults, 03773}}) {
                ASSERT_EQ(::chown(native(folder).constData(), 0, kTeachers), 0);
                ASSERT_EQ(::chmod(native(folder).constData(), mode_t(mode)), 0);
            }
        } else {
            ASSERT_EQ(::chmod(native(classFolder).constData(), 01777), 0);
        }
        if (f.defaultAcl) {
            // What a test of Ann's left when it was stopped between making the exercise's folder
            // and giving it its name: hers, taken away by her next test.
            const QString left = testResults + "/.Animals.QXM.making-" + QString::number(kAnn);
            ASSERT_TRUE(QDir().mkpath(left + "/Animals.QXM"));
            for (const QString& made : {left, left + "/Animals.QXM"})
                ASSERT_EQ(::chown(native(made).constData(), kAnn, kPupils), 0);
        }
        const QString results = testResults + "/Animals.QXM/";
        const auto recordAs = [&](uid_t pupil, const QString& name) {
            animals();
            RORozoModule.ExerciseFolder = classFolder;
            tk::AsAccount as(pupil, kPupils);
            quiz().Show();
            beginTestAs(name);
            ASSERT_EQ(RORozoModule.TestMode, -1) << "the test did not begin";
            answerRightWrongRight();
            tk::click(quiz().Command6);   // Restart, for the next pupil
        };
        recordAs(kAnn, "Ann");
        recordAs(kBea, "Bea");
        recordAs(kBea, "Ann");   // another pupil of that name: the next free one, unasked
        EXPECT_TRUE(tk::msgBox().history.empty()) << tk::msgBox().history.back().prompt.toStdString();

        const auto expectMade = [&](const QString& path, mode_t mode, uid_t owner) {
            struct stat st;
            ASSERT_EQ(::stat(native(path).constData(), &st), 0) << path.toStdString();
            EXPECT_EQ(st.st_mode & 07777, mode) << path.toStdString();
            EXPECT_EQ(st.st_uid, owner) << path.toStdString();
            EXPECT_EQ(st.st_gid, f.classFolder ? kTeachers : kPupils) << path.toStdString();
            // Its access list is its mode's alone, and it passes on none of its own.
            EXPECT_EQ(::acl_extended_file(native(path).constData()), 0) << path.toStdString();
        };
        EXPECT_EQ(QDir(testResults).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"Animals.QXM"});
        if (!f.classFolder)
            expectMade(testResults, f.folderMode, kAnn);
        expectMade(results, f.folderMode, kAnn);
        for (const auto& [file, owner] : {std::pair{"Ann.TRS", kAnn}, std::pair{"Bea.TRS", kBea}, std::pair{"Ann1.TRS", kBea}}) {
            expectMade(results + file, f.fileMode, owner);
            EXPECT_EQ(tk::fileBytes(results + file), kAnnRightWrongRight);
        }

        {
            tk::AsAccount bea(kBea, kPupils);
            DIR* listed = ::opendir(native(results).constData());
            EXPECT_EQ(listed, nullptr);
            if (listed)
                ::closedir(listed);
            const QByteArray ann = native(results + "Ann.TRS");
            EXPECT_LT(::open(ann.constData(), O_RDONLY | O_CLOEXEC), 0);
            EXPECT_NE(::unlink(ann.constData()), 0);
            EXPECT_NE(::rename(native(results + "Bea.TRS").constData(), ann.constData()), 0);
        }
        EXPECT_EQ(tk::fileBytes(results + "Ann.TRS"), kAnnRightWrongRight);

        // The results reader, as a teacher: of the class folder's group, or of no group there.
        animals();
        RORozoModule.ExerciseFolder = classFolder;
        RORozoModule.ResultFileCount = 0;
        tk::AsAccount teacher(kTeacher, kTeacher, {kTeachers});
        frmTestResultReader& reader = F<frmTestResultReader>();
        if (f.classFolder) {
            reader.Load();
        } else {
            // As with no results: the window unloads itself in its load, and the editor shows.
            tk::msgBox().answer(vbOK, "The test results of this exercise cannot be read in\r" + results.chopped(1) +
                                          "\r\rThis account may not see which files that folder holds");
            EXPECT_THROW(reader.Load(), RuntimeError);
            EXPECT_TRUE(editor().shown());
        }
        if (f.classFolder) {
            QStringList rows;
            for (int i = 0; i < reader.List1.ListCount(); ++i)
                rows << reader.List1.List(i).section(u'\t', 0, 1).simplified();
            EXPECT_EQ(rows, (QStringList{"Ann 66%", "Ann1 66%", "Bea 66%"}));
        } else {
            EXPECT_EQ(lastTitle(), "Path/File Access Error");
            EXPECT_FALSE(tk::isLoaded("frmTestResultReader"));
        }
    }
}

// In a sticky folder that other accounts may write, a link leads the results elsewhere only when
// the folder's owner or the administrator laid it: a pupil's link, which could take another
// pupil's result into a folder of the first one's own, is refused at Begin Test and by View Test
// Scores, both naming it and whose it is. Looked at in "Test Results" (the exercise's folder
// there) and in a teacher's folder every account may write ("Test Results" itself).
TEST_F(QuizTestModeTest, ALinkInAFolderOthersMayWriteIsFollowedOnlyWhereItsOwnerOrTheAdministratorLaidIt)
{
    constexpr gid_t kPupils = 4100, kTeachers = 4200;
    constexpr uid_t kAnn = 4101, kBea = 4102, kTeacher = 4201;
    const auto native = [](const QString& p) { return QFile::encodeName(p); };
    const struct {
        const char* what;
        bool inTestResults;   // the link is "Test Results/Animals.QXM"; else "Test Results" itself
        uid_t linkOwner;
        bool followed;
    } cases[] = {
        {"a pupil's link in Test Results", true, kBea, false},
        {"the administrator's link in Test Results", true, 0, true},
        {"a pupil's link in a teacher's folder", false, kBea, false},
        {"the teacher's own link in the teacher's folder", false, kTeacher, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tk::reset();
        QTemporaryDir school;
        ASSERT_TRUE(school.isValid());
        ASSERT_EQ(::chmod(native(school.path()).constData(), 0755), 0);
        const QString classFolder = school.path() + "/class/";
        const QString testResults = classFolder + "Test Results";
        const QString target = school.path() + "/elsewhere";
        ASSERT_TRUE(QDir().mkpath(classFolder) && QDir().mkpath(target));
        // Where the results of a class folder go: a folder for tests as the school sets one up.
        ASSERT_EQ(::chown(native(target).constData(), c.linkOwner, c.inTestResults ? kTeachers : kPupils), 0);
        ASSERT_EQ(::chmod(native(target).constData(), c.inTestResults ? 03773 : 01777), 0);
        QString link;
        if (c.inTestResults) {
            ASSERT_TRUE(QDir().mkpath(testResults));
            for (const auto& [folder, mode] : {std::pair{classFolder, 02775}, std::pair{testResults, 03773}}) {
                ASSERT_EQ(::chown(native(folder).constData(), 0, kTeachers), 0);
                ASSERT_EQ(::chmod(native(folder).constData(), mode_t(mode)), 0);
            }
            link = testResults + "/Animals.QXM";
        } else {
            ASSERT_EQ(::chown(native(classFolder).constData(), kTeacher, kTeachers), 0);
            ASSERT_EQ(::chmod(native(classFolder).constData(), 01777), 0);
            link = testResults;
        }
        ASSERT_TRUE(QFile::link(target, link));
        ASSERT_EQ(::lchown(native(link).constData(), c.linkOwner, kPupils), 0);

        animals();
        RORozoModule.ExerciseFolder = classFolder;
        const QString refused = "\r" + link + "\r\rIt is a link that the account " + QString::number(c.linkOwner) +
                                " laid in a folder that other accounts may write in";
        {
            tk::AsAccount ann(kAnn, kPupils);
            quiz().Show();
            if (!c.followed)
                tk::msgBox().answer(vbOK, "The results of this test cannot be saved in" + refused);
            beginTestAs("Ann");
            if (c.followed) {
                ASSERT_EQ(RORozoModule.TestMode, -1) << "the test did not begin";
                answerRightWrongRight();
            }
        }
        const QString written = target + (c.inTestResults ? "/Ann.TRS" : "/Animals.QXM/Ann.TRS");
        if (c.followed) {
            EXPECT_TRUE(tk::msgBox().history.empty());
            EXPECT_EQ(tk::fileBytes(written), kAnnRightWrongRight);
        } else {
            EXPECT_EQ(RORozoModule.TestMode, 0);
            EXPECT_EQ(lastTitle(), "Path/File Access Error");
            EXPECT_TRUE(QDir(target).isEmpty());
        }

        // View Test Scores, as a teacher.
        if (c.followed && !c.inTestResults)
            continue;   // the folder Ann's test made there is listed by Ann alone
        animals();
        RORozoModule.ExerciseFolder = classFolder;
        RORozoModule.ResultFileCount = 0;
        tk::AsAccount teacher(kTeacher, kTeacher, {kTeachers});
        frmTestResultReader& reader = F<frmTestResultReader>();
        if (c.followed) {
            reader.Load();
            ASSERT_EQ(reader.List1.ListCount(), 1);
            EXPECT_TRUE(reader.List1.List(0).startsWith("Ann "));
        } else {
            tk::msgBox().answer(vbOK, "The test results of this exercise cannot be read in" + refused);
            EXPECT_THROW(reader.Load(), RuntimeError);
            EXPECT_FALSE(tk::isLoaded("frmTestResultReader"));
        }
    }
}

TEST_F(QuizTestModeTest, ThePlayersCloseFollowsTheFrontPagesRule)
{
    // The quiz stands in for a front page: a player started with anything on its command line
    // ends, storing the quiz's folder, or the remembered one for a browser's cached copy.
    const QString remembered = "/remembered";
    const struct {
        const char* file;
        const char* commandLine;   // "=" for the quiz's own path
        bool fromLabel;
        bool ends;
        bool storesRemembered;
    } openings[] = {
        {"Animals.QXM", "", true, false, true},
        {"Animals.QXM", "=", false, true, false},
        {"cache/Animals[1].QXM", "=", false, true, true},
        {"Animals.QXM", "notes.txt", true, true, false},
    };
    for (const auto& o : openings) {
        SCOPED_TRACE(QString("%1 | %2").arg(o.file, o.commandLine).toStdString());
        tk::reset();
        App::setProgram(App::Program::Play);
        const QString key = tk::FakeSettings::keyOf("Corvandel", "Run", "Third");
        tk::settings().values[key] = remembered;
        const QString path = tk::mediaPath(o.file);
        tk::putFileBytes(path, toCp1252(QStringList{"Animals", "Choose.", " 1 ", "Which?", " 2 ", "cat", "", "True",
                                                    "crow", "", "False", "", "", "", " 0 "}
                                            .join("\r\n") +
                                        "\r\n"));
        tk::system().command = QString(o.commandLine) == "=" ? path : QString(o.commandLine);
        dispatch([] { F<frmRORozoStart>().Load(); });
        if (o.fromLabel) {
            tk::fileDialog().answer(path);
            tk::click(F<frmRORozoStart>().Label4);
        }
        ASSERT_TRUE(quiz().Visible());
        EXPECT_EQ(RORozoModule.QuestionCount, 1);
        tk::click(quiz().Command2);
        EXPECT_FALSE(quiz().loaded());
        EXPECT_EQ(RORozoModule.QuestionCount, 0);
        EXPECT_EQ(RORozoModule.QuestionTexts[0], "");
        EXPECT_EQ(RORozoModule.AnswerCorrect[0][0], "False");
        EXPECT_EQ(RORozoModule.ExerciseFileName, "");
        EXPECT_EQ(tk::ended(), o.ends);
        const QString folder = QFileInfo(path).absolutePath();
        if (o.ends)
            EXPECT_EQ(QDir(tk::settings().values[key]).absolutePath(),
                      QDir(o.storesRemembered ? remembered : folder).absolutePath());
        else {
            EXPECT_EQ(tk::settings().values[key], remembered);
            EXPECT_TRUE(F<frmRORozoStart>().Visible());
            EXPECT_EQ(QDir(F<frmRORozoStart>().CommonDialog1.InitDir()).absolutePath(), folder);
        }
    }
}

} // namespace
