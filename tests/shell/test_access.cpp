// Teacher access: the password file, the access screen and the change screen.
#include "testkit/TestKit.h"

#include "runtime/FileAccess.h"
#include "runtime/Seam.h"
#include "runtime/Services.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TeacherPasswords.h"
#include "shell/frmCVCreateStart.h"
#include "shell/frmPassChange.h"
#include "shell/frmPassEnter.h"
#include "testkit/FuseShare.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdlib>
#include <chrono>
#include <memory>
#include <mutex>
#include <condition_variable>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <sodium.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rt;

namespace {

class AccessTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        tk::ScreenTest::SetUp();
        TeacherPasswords::setCost(1, 8192);   // cheap hashes; the real cost has its own test
    }
    void TearDown() override
    {
        clearWriteFailure();
        TeacherPasswords::setInPlaceWriteFailure(0);
        TeacherPasswords::setTryWatch(nullptr);
        TeacherPasswords::resetCost();
        tk::ScreenTest::TearDown();
    }

    static QString path() { return TeacherPasswords::filePath(); }

    static QByteArray bytes()
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The slot texts of the file, decoded from the length and code lines.
    static QStringList slotsInFile()
    {
        const QStringList lines = tk::readTextLines(path());
        QStringList result;
        int at = 0;
        for (int i = 0; i < 10; ++i) {
            const int length = lines.value(at++).toInt();
            QByteArray text;
            for (int k = 0; k < length; ++k)
                text += char(lines.value(at++).toInt());
            result << fromCp1252(text);
        }
        return result;
    }

    // A file of an older version: the passwords themselves in the slot layout.
    static void writePlainFile(const QStringList& passwords, const QString& file = path())
    {
        QStringList lines;
        for (const QString& p : passwords) {
            const QByteArray codes = toCp1252(p);
            lines << QString::number(codes.size());
            for (char c : codes)
                lines << QString::number(uchar(c));
        }
        writeTextFile(file, lines);
        // Kept from other accounts, as the program keeps the files it makes.
        ::chmod(QFile::encodeName(file).constData(), 0600);
    }

    // The bytes of a password file as the file at path(), kept from other accounts as the
    // program keeps the files it makes: a file every account may read is told at sign-in.
    static void putPasswordFile(const QByteArray& file)
    {
        tk::putFileBytes(path(), file);
        ::chmod(QFile::encodeName(path()).constData(), 0600);
    }

    static QStringList defaults(const QString& stem = "rubyfox")
    {
        QStringList d;
        for (int i = 0; i < 10; ++i)
            d << stem + QString::number(i);
        return d;
    }

    static TeacherPasswords passwords() { return TeacherPasswords(RORozoModule.TeacherPasswords); }

    // The salt of an Argon2id string.
    static QString saltOf(const QString& hash) { return hash.section('$', 4, 4); }

    // A file as older versions wrote it: every slot hashed with one shared salt.
    static void writeSharedSaltFile(const QStringList& passwords)
    {
        const QByteArray salt(crypto_pwhash_SALTBYTES, 's');
        QStringList hashes;
        for (const QString& p : passwords) {
            const QByteArray pw = p.toUtf8();
            QByteArray key(32, '\0');
            EXPECT_EQ(crypto_pwhash(reinterpret_cast<unsigned char*>(key.data()), key.size(), pw.constData(),
                                    pw.size(), reinterpret_cast<const unsigned char*>(salt.constData()), 1, 8192,
                                    crypto_pwhash_ALG_ARGON2ID13),
                      0);
            hashes << "$argon2id$v=19$m=8,t=1,p=1$" + salt.toBase64(QByteArray::OmitTrailingEquals) + "$" +
                          key.toBase64(QByteArray::OmitTrailingEquals);
        }
        writePlainFile(hashes);
    }

    // The settings of a config folder holding `file` as Corvandel.conf (a folder in its
    // place when `file` is empty), read through the real settings service.
    static QString useSettingsFile(const QTemporaryDir& config, const std::optional<QByteArray>& file)
    {
        const QString conf = config.filePath("Corvandel/Corvandel.conf");
        QDir().mkpath(config.filePath("Corvandel"));
        if (file)
            tk::putFileBytes(conf, *file);
        else
            QDir().mkpath(conf);
        services().settings = makeRealSettings(config.path());
        return conf;
    }

    // The program's start-up up to the access screen.
    static void startUp()
    {
        dispatch([] { F<frmCVCreateStart>().Load(); });
    }

    static void enter(const QString& password)
    {
        tk::typeText(F<frmPassEnter>().Text1, password);
        tk::click(F<frmPassEnter>().Command1);
    }

    static void change(const QString& old, const QString& fresh, const QString& confirm)
    {
        frmPassChange& c = F<frmPassChange>();
        c.Text3.setText(old);
        c.Text1.setText(fresh);
        c.Text2.setText(confirm);
        tk::click(c.Command1);
    }

    static bool admitted()
    {
        return F<frmCVCreateStart>().Visible() && RORozoModule.PasswordAccepted == -1;
    }

    // Locks the file open as `fd` whole (`type`), as another program does.
    static void lockAsAnother(int fd, short type)
    {
        struct flock fl {};
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
    }

    // A wait for the lock tries three times; each pause between tries notes whether it ran on a
    // thread of the pool.
    static void notePauses(std::vector<bool>& offScreen)
    {
        TeacherPasswords::setLockPatience(3, [&offScreen] {
            offScreen.push_back(QThread::currentThread() != QCoreApplication::instance()->thread());
        });
    }

    // What a message says of a file locked too long, after "cannot be read: " or "written: ".
    static constexpr const char* kLockedTooLong =
        "another program has kept it locked for a long time.\rPlease try again in a moment. If this goes on, please "
        "ask whoever looks after this computer to close the other programs that use the file.";
};

// ---- The password file ------------------------------------------------------------------

TEST_F(AccessTest, FirstLoadWritesTenHashedDefaultSlotsOwnerOnly)
{
    ASSERT_FALSE(fileExists(path()));
    const mode_t umask = ::umask(0);   // the file's own mode, whatever the umask lets through
    passwords().load();
    ::umask(umask);

    const QStringList stored = slotsInFile();
    ASSERT_EQ(stored.size(), 10);
    QSet<QString> salts;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(stored[i].startsWith("$argon2id$v=19$m=8,t=1,p=1$"));   // one cost
        salts << saltOf(stored[i]);
        EXPECT_EQ(stored[i], RORozoModule.TeacherPasswords[i]);
        const QByteArray hash = stored[i].toLatin1();
        const QByteArray pw = ("rubyfox" + QString::number(i)).toLatin1();
        EXPECT_EQ(crypto_pwhash_str_verify(hash.constData(), pw.constData(), pw.size()), 0);
    }
    EXPECT_EQ(salts.size(), 10);   // a salt of its own for each
    EXPECT_FALSE(bytes().contains("rubyfox"));
    EXPECT_FALSE(slotsInFile().join("").contains("rubyfox"));

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AccessTest, RealCostHashesVerifyWithOneDerivationPerSlotTried)
{
    TeacherPasswords::resetCost();
    passwords().load();
    const QByteArray first = RORozoModule.TeacherPasswords[0].toLatin1();
    EXPECT_TRUE(first.contains("$m=19456,t=2,p=1$"));
    EXPECT_EQ(crypto_pwhash_str_needs_rehash(first.constData(), 2, 19u * 1024 * 1024), 0);

    const int before = TeacherPasswords::derivations();
    EXPECT_EQ(passwords().find("rubyfox9"), 9);
    EXPECT_EQ(TeacherPasswords::derivations() - before, 10);
}

TEST_F(AccessTest, FindMatchesExactlyOneSlotAtTheCostOfOneDerivationPerSalt)
{
    passwords().load();
    const struct {
        QString typed;
        int slot;
    } cases[] = {
        {"rubyfox0", 0}, {"rubyfox3", 3}, {"rubyfox9", 9},
        {"rubyfox", -1}, {"Rubyfox3", -1}, {"rubyfox33", -1}, {"rubyfox3 ", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const int before = TeacherPasswords::derivations();
        EXPECT_EQ(passwords().find(c.typed), c.slot);
        EXPECT_EQ(TeacherPasswords::derivations() - before, 10);   // all at once, whichever slot matches
    }
    // An older file of one shared salt: one derivation for all ten.
    writeSharedSaltFile(defaults());
    passwords().load();
    const int shared = TeacherPasswords::derivations();
    EXPECT_EQ(passwords().find("rubyfox9"), 9);
    EXPECT_EQ(TeacherPasswords::derivations() - shared, 1);
    const int before = TeacherPasswords::derivations();
    EXPECT_EQ(passwords().find(""), -1);
    EXPECT_EQ(TeacherPasswords::derivations(), before);
}

// The stem as the settings file holds it, read through the real settings service.
TEST_F(AccessTest, TheDefaultStemComesFromTheSettingAsWritten)
{
    const struct {
        QByteArray file;
        QString stem;
    } cases[] = {
        {"[Access]\nStem=bluecat\n", "bluecat"},
        {"\xEF\xBB\xBF[Access]\r\nStem=bluecat\r\n", "bluecat"},   // as Windows editors save it
        {"[Access]\nStem=my, stem\n", "my, stem"},
        {"[Access]\nStem=\"a,b c\"\n", "a,b c"},
        {"[Access]\nStem=ninechars\n", "ninechars"},                 // the longest: ten with its digit
        {"[Access]\nStem=\n", "rubyfox"},
        {"[Run]\nThird=/x\n", "rubyfox"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        tk::reset();
        QTemporaryDir config;
        useSettingsFile(config, c.file);
        EXPECT_EQ(TeacherPasswords::stemRefusal(), "");
        passwords().load();
        EXPECT_EQ(passwords().find(c.stem + "4"), 4);
        if (c.stem != "rubyfox") {
            EXPECT_EQ(passwords().find("rubyfox4"), -1);
        }
    }
}

// A stem too long for its defaults, or a settings file that cannot be read, is refused at
// start with a message that names the setting and the file; no default is made. With a
// password file already there the stem is not needed and the start goes on.
TEST_F(AccessTest, AStemThatCannotMakeTheDefaultsIsRefusedAtStartNamingTheSetting)
{
    const QString unreadable =
        "The settings file %1 cannot be read, so the stem of the default teacher passwords (Stem under "
        "[Access]) is not known and the default passwords cannot be made.\rPlease make the file readable, or "
        "remove it, and start again.";
    const struct {
        const char* what;
        std::optional<QByteArray> file;
        QString says;
    } cases[] = {
        {"ten characters", QByteArray("[Access]\nStem=schoolcode\n"),
         "The setting Stem under [Access] in %1 is \"schoolcode\", 10 characters long: the default teacher "
         "passwords, the stem followed by one digit, would be longer than the 10 characters a password may "
         "have.\rPlease set a stem of at most 9 characters and start again."},
        {"a folder in the settings file's place", std::nullopt, unreadable},
        {"a settings file past the size limit",
         QByteArray("[Access]\nStem=bluecat\n") + QByteArray(2 * 1024 * 1024, ';'), unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tk::reset();
        QTemporaryDir config;
        const QString conf = useSettingsFile(config, c.file);
        const QString says = QString(c.says).arg(QDir::toNativeSeparators(conf));
        tk::msgBox().answer(vbOK, "Stem");
        startUp();
        ASSERT_EQ(tk::msgBox().history.size(), 1u);
        EXPECT_EQ(tk::msgBox().history[0].prompt, says);
        EXPECT_EQ(tk::msgBox().history[0].title, QString("Cannot Access Corvandel Create."));
        EXPECT_TRUE(tk::ended());
        EXPECT_FALSE(fileExists(path()));
        // Asked for the defaults later on, the file is still not made.
        EXPECT_THROW(passwords().load(), TeacherPasswords::StemRefused);
        EXPECT_FALSE(fileExists(path()));

        // A password file made before: the stem plays no part.
        tk::reset();
        writePlainFile(defaults("bluecat"));
        useSettingsFile(config, c.file);
        startUp();
        enter("bluecat2");
        EXPECT_TRUE(admitted());
        EXPECT_FALSE(tk::ended());
    }
}

TEST_F(AccessTest, StoringAPasswordRewritesOnlyItsSlot)
{
    passwords().load();
    const QStringList before = slotsInFile();
    passwords().store(4, QString::fromUtf8("nüwpass"));

    const QStringList after = slotsInFile();
    for (int i = 0; i < 10; ++i)
        if (i != 4) {
            EXPECT_EQ(after[i], before[i]) << i;
        }
    EXPECT_NE(after[4], before[4]);
    EXPECT_FALSE(bytes().contains("pass"));
    EXPECT_EQ(passwords().find(QString::fromUtf8("nüwpass")), 4);
    EXPECT_EQ(passwords().find("rubyfox4"), -1);

    // Read back from the file.
    RORozoModule.TeacherPasswords = {};
    passwords().load();
    EXPECT_EQ(passwords().find(QString::fromUtf8("nüwpass")), 4);
    EXPECT_EQ(passwords().find("rubyfox5"), 5);
}

TEST_F(AccessTest, TwoSlotsWithTheSamePasswordShowDifferentStrings)
{
    passwords().load();
    passwords().store(2, "same");
    passwords().store(5, "same");
    const QStringList stored = slotsInFile();
    EXPECT_NE(stored[2], stored[5]);
    EXPECT_NE(saltOf(stored[2]), saltOf(stored[5]));
    EXPECT_EQ(passwords().find("same"), 2);
    const QByteArray pw = "same";
    for (const int slot : {2, 5})
        EXPECT_EQ(crypto_pwhash_str_verify(stored[slot].toLatin1().constData(), pw.constData(), pw.size()), 0);
}

// An older file whose slots share one salt admits, and each slot signed in with is written
// again with a salt of its own; the others keep theirs until their passwords are typed.
TEST_F(AccessTest, ASharedSaltFileAdmitsAndEachSlotSignedInWithGetsItsOwnSalt)
{
    writeSharedSaltFile(defaults());
    const QStringList before = slotsInFile();
    startUp();
    enter("rubyfox6");
    EXPECT_TRUE(admitted());
    QStringList after = slotsInFile();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(after[i] == before[i], i != 6) << i;
    EXPECT_NE(saltOf(after[6]), saltOf(before[6]));
    EXPECT_FALSE(passwords().sharesSalt(6));
    EXPECT_TRUE(passwords().sharesSalt(3));

    // The next start, with slot 3.
    const QByteArray file = bytes();
    tk::reset();
    putPasswordFile(file);
    startUp();
    enter("rubyfox3");
    EXPECT_TRUE(admitted());
    after = slotsInFile();
    EXPECT_NE(saltOf(after[3]), saltOf(before[3]));
    EXPECT_NE(saltOf(after[3]), saltOf(after[6]));
    EXPECT_EQ(saltOf(after[0]), saltOf(before[0]));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(passwords().find("rubyfox" + QString::number(i)), i);

    // A slot of its own salt is not written again at sign-in.
    const QByteArray settled = bytes();
    tk::reset();
    putPasswordFile(settled);
    startUp();
    enter("rubyfox3");
    EXPECT_TRUE(admitted());
    EXPECT_EQ(bytes(), settled);
}

TEST_F(AccessTest, AFailedWriteKeepsTheOldFileAndThePasswordsInMemory)
{
    passwords().load();
    const QByteArray file = bytes();
    const auto memory = RORozoModule.TeacherPasswords;

    TeacherPasswords::setInPlaceWriteFailure(ENOSPC, 1);   // the copy of the new slots fails
    EXPECT_THROW(passwords().store(4, "secret"), RuntimeError);
    TeacherPasswords::setInPlaceWriteFailure(0);

    EXPECT_EQ(bytes(), file);
    EXPECT_EQ(RORozoModule.TeacherPasswords, memory);
    EXPECT_EQ(passwords().find("rubyfox4"), 4);
    EXPECT_TRUE(QDir(QFileInfo(path()).absolutePath()).entryList({".Zrc.dat*"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(AccessTest, APlainFileIsReadAndHashedWhenStored)
{
    QStringList plain = defaults();
    plain[2] = QString::fromUtf8("café€");   // codes 233 and 128 in the code page
    writePlainFile(plain);

    passwords().load();
    EXPECT_TRUE(passwords().hasPlainSlots());
    EXPECT_EQ(passwords().find(QString::fromUtf8("café€")), 2);
    EXPECT_EQ(passwords().find("rubyfox7"), 7);

    passwords().store(-1, QString());
    EXPECT_FALSE(passwords().hasPlainSlots());
    for (const QString& s : slotsInFile())
        EXPECT_TRUE(s.startsWith("$argon2id$"));
    EXPECT_FALSE(bytes().contains("\r\n233\r\n"));
    EXPECT_EQ(passwords().find(QString::fromUtf8("café€")), 2);
    EXPECT_EQ(passwords().find("rubyfox7"), 7);
}

TEST_F(AccessTest, ADamagedFileIsReportedWithItsPath)
{
    const QByteArray cases[] = {
        "",                                   // no slot at all
        "8\r\n114\r\n117\r\n",                // too short
        "x\r\n",                              // not a number
        "1\r\n300\r\n",                       // not a character code
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        writeFileAtomically(path(), cases[i]);
        try {
            passwords().load();
            ADD_FAILURE() << "no error";
        } catch (const TeacherPasswords::DamagedFile& e) {
            EXPECT_EQ(e.path, path());
        }
    }
    // A slot that claims to be a hash must be one.
    QStringList broken = defaults();
    broken[5] = "$argon2id$v=19$m=8,t=1,p=1$broken";
    writePlainFile(broken);
    EXPECT_THROW(passwords().load(), TeacherPasswords::DamagedFile);
}

TEST_F(AccessTest, AHashMayCostOnlyALittleMoreThanTheProgramWrites)
{
    // Salt and key of the right sizes; only the cost differs.
    const QString rest = "$" + QString(22, 'A') + "$" + QString(43, 'B');
    const struct {
        const char* cost;
        bool accepted;
    } cases[] = {
        {"m=19456,t=2", true},        // what the program writes
        {"m=32768,t=3", true},        // the ceiling
        {"m=8,t=1", true},            // cheaper is fine
        {"m=1048576,t=20", false},    // a minute of frozen window per slot
        {"m=32769,t=2", false},
        {"m=19456,t=4", false},
        {"m=7,t=1", false},
        {"m=19456,t=0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cost);
        QStringList file(10, "$argon2id$v=19$m=8,t=1,p=1" + rest);
        file[3] = QString("$argon2id$v=19$%1,p=1").arg(c.cost) + rest;
        writePlainFile(file);
        RORozoModule.TeacherPasswords = {};
        if (c.accepted) {
            EXPECT_NO_THROW(passwords().load());
            EXPECT_EQ(RORozoModule.TeacherPasswords[3], file[3]);
        } else {
            EXPECT_THROW(passwords().load(), TeacherPasswords::DamagedFile);
            EXPECT_TRUE(RORozoModule.TeacherPasswords[3].isEmpty());
        }
    }
}

// ---- The access screen --------------------------------------------------------------------

TEST_F(AccessTest, StartUpShowsTheAccessScreenAndTheStemAndDigitAdmit)
{
    startUp();
    EXPECT_TRUE(F<frmPassEnter>().Visible());
    EXPECT_FALSE(F<frmCVCreateStart>().Visible());
    EXPECT_EQ(F<frmPassEnter>().Caption(), "Corvandel Create : Access");
    tk::saveCapture(F<frmPassEnter>(), "access");

    enter("rubyfox3");
    EXPECT_TRUE(admitted());
    EXPECT_EQ(RORozoModule.PasswordSlot, 3);
    EXPECT_FALSE(Forms::get("frmPassEnter").loaded());
    EXPECT_FALSE(tk::ended());
}

TEST_F(AccessTest, AFirstStartCreatesTheFileWhenAPasswordIsFirstCheckedNotBeforeTheAccessScreen)
{
    const struct {
        const char* route;
        std::function<void()> check;
    } cases[] = {
        {"sign in", [] { enter("rubyfox3"); }},
        {"change password",
         [] {
             tk::click(F<frmPassEnter>().Command3);
             tk::msgBox().answer(vbOK, "Your password has been changed.");
             change("rubyfox4", "newpass", "newpass");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        tk::reset();
        const int before = TeacherPasswords::derivations();
        startUp();
        EXPECT_TRUE(F<frmPassEnter>().Visible());
        EXPECT_EQ(TeacherPasswords::derivations(), before);   // no hashing on the way to the window
        EXPECT_FALSE(fileExists(path()));

        c.check();
        EXPECT_TRUE(admitted());
        ASSERT_TRUE(fileExists(path()));
        RORozoModule.TeacherPasswords = {};
        passwords().load();
        for (int i = 0; i < 10; ++i)
            if (i != 4) {
                EXPECT_EQ(passwords().find("rubyfox" + QString::number(i)), i);
            }
    }
    EXPECT_EQ(passwords().find("newpass"), 4);
    EXPECT_EQ(passwords().find("rubyfox4"), -1);
}

TEST_F(AccessTest, AWrongPasswordIsRefusedAndTheBoxComesBackEmpty)
{
    startUp();
    tk::msgBox().answer(vbOK, "Incorrect Password");
    enter("rubyfox");
    ASSERT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_EQ(tk::msgBox().history[0].prompt, "Incorrect Password");
    EXPECT_EQ(tk::msgBox().history[0].title, QString("Access Denied"));
    EXPECT_TRUE(F<frmPassEnter>().Visible());
    EXPECT_EQ(F<frmPassEnter>().Text1.Text(), "");
    EXPECT_FALSE(F<frmCVCreateStart>().Visible());
    EXPECT_EQ(RORozoModule.PasswordAccepted, 0);

    // An empty box does nothing.
    tk::click(F<frmPassEnter>().Command1);
    EXPECT_TRUE(F<frmPassEnter>().Visible());
    EXPECT_EQ(tk::msgBox().history.size(), 1u);
}

TEST_F(AccessTest, CancelAndEscapeEndTheProgram)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        tk::reset();
        startUp();
        tk::typeText(F<frmPassEnter>().Text1, "rub");
        escape ? tk::pressKey(F<frmPassEnter>(), vbKeyEscape) : tk::click(F<frmPassEnter>().Command2);
        EXPECT_TRUE(tk::ended());
    }
}

TEST_F(AccessTest, APlainFileAdmitsAndIsRewrittenHashedAtLogin)
{
    writePlainFile(defaults());
    startUp();
    EXPECT_TRUE(bytes().contains("\r\n114\r\n117\r\n98\r\n"));   // "rub" in the clear
    enter("rubyfox6");
    EXPECT_TRUE(admitted());
    for (const QString& s : slotsInFile())
        EXPECT_TRUE(s.startsWith("$argon2id$"));
    EXPECT_EQ(passwords().find("rubyfox6"), 6);
}

TEST_F(AccessTest, ADamagedFileNamesItselfAndEndsTheProgram)
{
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"too short", [] { writeFileAtomically(path(), "8\r\n114\r\n"); }},
        {"far larger than ten slots can be",
         [] { writeFileAtomically(path(), QByteArray(2 * 1024 * 1024, '1')); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tk::reset();   // a fresh data folder
        c.make();
        tk::msgBox().answer(vbOK, QDir::toNativeSeparators(path()));
        startUp();
        ASSERT_EQ(tk::msgBox().history.size(), 1u);
        EXPECT_EQ(tk::msgBox().history[0].prompt, "The teacher password file " + QDir::toNativeSeparators(path()) +
                                                      " is damaged and cannot be read.");
        EXPECT_EQ(tk::msgBox().history[0].title, QString("Cannot Access Corvandel Create."));
        EXPECT_TRUE(tk::ended());
    }
}

// Something in the file's place that is no file is named for what it is, not as a damaged file,
// and nobody is let in.
TEST_F(AccessTest, AFolderOrAPipeInTheFilesPlaceIsNamedForWhatItIs)
{
    const struct {
        const char* what;
        std::function<void()> make;
        QString says;
    } cases[] = {
        {"a folder", [] { ASSERT_TRUE(QDir().mkpath(path())); }, " is a folder, not a file.\r"},
        {"a pipe", [] { ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0); },
         " is not an ordinary file.\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tk::reset();
        c.make();
        const QString file = QDir::toNativeSeparators(path());
        tk::msgBox().answer(vbOK, file);
        startUp();
        ASSERT_EQ(tk::msgBox().history.size(), 1u);
        EXPECT_EQ(tk::msgBox().history[0].prompt,
                  "The teacher password file " + file + " cannot be read: " + file + c.says +
                      "Please put the teachers' password file there (or make the link lead to it) and start again.");
        EXPECT_TRUE(tk::ended());
        EXPECT_NE(RORozoModule.PasswordAccepted, -1);
        EXPECT_FALSE(isRegularFile(path())) << "no default passwords made";
    }
}

// A school's shared file that this account may change, in a folder where it may make no file:
// a change writes the file where it stands, keeping the link, the file, and its owner's and
// group's permissions (the others' go).
TEST_F(AccessTest, AChangeWhereTheFolderTakesNoNewFileWritesTheSharedFileWhereItStands)
{
    QTemporaryDir share;
    ASSERT_TRUE(share.isValid());
    const QString shared = share.filePath("Zrc.dat");
    const QByteArray sharedName = QFile::encodeName(shared);
    TeacherPasswords::Slots sharedSlots{};
    TeacherPasswords(sharedSlots, shared).load();
    ASSERT_EQ(::chmod(sharedName.constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(shared, path()));
    struct stat before;
    ASSERT_EQ(::stat(sharedName.constData(), &before), 0);

    tk::msgBox().answer(vbOK, "may be read by accounts outside its owner and its group");   // until the change
    startUp();
    tk::click(F<frmPassEnter>().Command3);
    setWriteFailure(0, EACCES);   // no new file may be made in the folder
    tk::msgBox().answer(vbOK, "Your password has been changed.");
    change("rubyfox4", "newpass", "newpass");
    clearWriteFailure();
    EXPECT_TRUE(admitted());

    struct stat after;
    ASSERT_EQ(::stat(sharedName.constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 0777, 0640u);
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    TeacherPasswords again(sharedSlots, shared);
    ASSERT_TRUE(again.read());
    EXPECT_EQ(again.find("newpass"), 4);
    EXPECT_EQ(again.find("rubyfox4"), -1);
    EXPECT_EQ(again.find("rubyfox5"), 5);
}

TEST_F(AccessTest, EveryFailureOfThePasswordFileSaysWhichFileAndWhatWentWrong)
{
    const QString readOnlyFileSystem =
        "the file system it is on is read-only, so nothing there can be changed or made.\rPlease ask whoever looks "
        "after this computer to let that file system be written (it is mounted read-only).";
    const struct {
        const char* what;
        std::function<void()> act;
        QString problem;   // how the message goes on after the file's name; <folder>: its folder
        std::optional<QString> title;
        const char* shows;   // the screen left on view; "" when the program ended
    } cases[] = {
        {"reading at start-up",
         [] {
             ASSERT_TRUE(QFile::link("/proc/self/mem", path()));   // reads fail with EIO
             startUp();
         },
         "(a link to /proc/self/mem) cannot be read: Device I/O error.", "Cannot Access Corvandel Create.", ""},
        {"creating it at the first sign-in on a full disk",
         [] {
             startUp();
             setWriteFailure(0, ENOSPC);
             enter("rubyfox3");
         },
         "cannot be written: Disk full.\rPlease make room on the disk that holds <folder> and try again.",
         "Cannot Access Corvandel Create.", ""},
        {"creating it in a folder that refuses it",
         [] {
             startUp();
             setWriteFailure(0, EACCES);
             enter("rubyfox3");
         },
         "cannot be written: the folder <folder> does not let this account make files in it.\rPlease ask whoever "
         "looks after this computer to let this account write in that folder.",
         "Cannot Access Corvandel Create.", ""},
        {"changing a password on a full disk",
         [] {
             passwords().load();
             startUp();
             tk::click(F<frmPassEnter>().Command3);
             TeacherPasswords::setInPlaceWriteFailure(ENOSPC, 1);
             change("rubyfox4", "newpass", "newpass");
         },
         "cannot be written: Disk full.", "Cannot Change Password.", "frmPassChange"},
        {"changing a password where neither the folder nor the file takes it",
         [] {
             passwords().load();
             startUp();
             tk::click(F<frmPassEnter>().Command3);
             setWriteFailure(0, EACCES);
             TeacherPasswords::setInPlaceWriteFailure(EACCES);
             change("rubyfox4", "newpass", "newpass");
         },
         "cannot be written: the folder <folder> does not let this account make files in it.\rPlease ask whoever "
         "looks after this computer to let this account write in that folder.\rYour password has not been changed.",
         "Cannot Change Password.", "frmPassEnter"},
        {"creating it on a file system mounted read-only",
         [] {
             startUp();
             setWriteFailure(0, EROFS);
             enter("rubyfox3");
         },
         "cannot be written: " + readOnlyFileSystem, "Cannot Access Corvandel Create.", ""},
        {"changing a password on a file system mounted read-only",
         [] {
             passwords().load();
             startUp();
             tk::click(F<frmPassEnter>().Command3);
             setOpenForWritingFailure(EROFS);
             change("rubyfox4", "newpass", "newpass");
         },
         "cannot be written: " + readOnlyFileSystem + "\rYour password has not been changed.", "Cannot Change Password.",
         "frmPassEnter"},
        {"hashing an older file at sign-in on a full disk",
         [] {
             writePlainFile(defaults());
             startUp();
             TeacherPasswords::setInPlaceWriteFailure(ENOSPC, 1);
             enter("rubyfox6");
         },
         "cannot be written: Disk full.", std::nullopt, "frmCVCreateStart"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tk::reset();
        const QString file = QDir::toNativeSeparators(path());
        const QString folder = QDir::toNativeSeparators(QFileInfo(path()).absolutePath());
        const QString told = "The teacher password file " + file + " " + QString(c.problem).replace("<folder>", folder);
        tk::msgBox().answer(vbOK, told);
        c.act();
        clearWriteFailure();
        setOpenForWritingFailure(0);
        TeacherPasswords::setInPlaceWriteFailure(0);

        ASSERT_EQ(tk::msgBox().history.size(), 1u);
        const tk::MsgBoxCall& box = tk::msgBox().history[0];
        // Told here: the next case's reset forgets an answer scripted for another text.
        EXPECT_TRUE(box.prompt.contains(told)) << box.prompt.toStdString();
        EXPECT_FALSE(box.prompt.contains("hard drive"));
        EXPECT_FALSE(box.prompt.contains("Path/File access error"));
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(box.style, vbExclamation);
        EXPECT_EQ(tk::ended(), QString(c.shows).isEmpty());
        if (*c.shows) {
            EXPECT_TRUE(Forms::get(c.shows).Visible());
        }
    }
}

// Some schools keep the file on a shared drive and link it into the data folder. When nothing
// can be read where the link leads, nobody is let in, the program ends, the message names the
// link, where it leads and why, and no default password is made: the link stays as it was.
TEST_F(AccessTest, APasswordFileLinkThatLeadsToNothingReadableAdmitsNobodyAndIsKept)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    tk::putFileBytes(elsewhere.filePath("plain"), "a file, no folder");
    ASSERT_TRUE(QDir().mkpath(elsewhere.filePath("folder")));
    const struct {
        const char* what;
        QString leadsTo;   // the link's own text; "" for the file's own name (a loop)
        QString problem;   // how the message ends its sentence on the file
    } cases[] = {
        {"a share that is not mounted", elsewhere.filePath("share/Zrc.dat"),
         "cannot be read: the folder " + QDir::toNativeSeparators(elsewhere.filePath("share")) +
             ", where the link leads, is not there.\rIf the file is kept on a shared drive, please connect the drive "
             "and start again; otherwise make the link lead to the file."},
        {"a share whose file is gone", elsewhere.filePath("Zrc.dat"),
         "cannot be read: nothing is at " + QDir::toNativeSeparators(elsewhere.filePath("Zrc.dat")) +
             ", where the link leads.\rIf the file is kept on a shared drive"},
        {"a link to itself", "",
         "cannot be read: the link leads round in a loop and never reaches a file.\rPlease put the teachers' "
         "password file there (or make the link lead to it) and start again."},
        {"a link through a file", elsewhere.filePath("plain/Zrc.dat"),
         "cannot be read: " + QDir::toNativeSeparators(elsewhere.filePath("plain")) +
             ", where the link leads, is a file, not a folder.\rPlease put"},
        {"a device whose reads fail", "/proc/self/mem", "cannot be read: Device I/O error."},
        {"a folder", elsewhere.filePath("folder"),
         "cannot be read: " + QDir::toNativeSeparators(elsewhere.filePath("folder")) +
             " is a folder, not a file.\rPlease put the teachers' password file there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tk::reset();
        const QString leadsTo = c.leadsTo.isEmpty() ? path() : c.leadsTo;
        const QByteArray linkText = QFile::encodeName(c.leadsTo.isEmpty() ? QString("Zrc.dat") : c.leadsTo);
        ASSERT_EQ(::symlink(linkText.constData(), QFile::encodeName(path()).constData()), 0);
        const QString expected = "The teacher password file " + QDir::toNativeSeparators(path()) + " (a link to " +
                                 QDir::toNativeSeparators(leadsTo) + ") " + c.problem;
        tk::msgBox().answer(vbOK, expected);
        const int derived = TeacherPasswords::derivations();
        startUp();

        ASSERT_EQ(tk::msgBox().history.size(), 1u);
        EXPECT_TRUE(tk::msgBox().history[0].prompt.startsWith(expected)) << tk::msgBox().history[0].prompt.toStdString();
        EXPECT_EQ(tk::msgBox().history[0].title, QString("Cannot Access Corvandel Create."));
        EXPECT_TRUE(tk::ended());
        EXPECT_NE(RORozoModule.PasswordAccepted, -1);
        // A first sign-in's step makes nothing either.
        EXPECT_FALSE(passwords().createIfMissing());
        EXPECT_EQ(TeacherPasswords::derivations(), derived);
        char kept[4096] = {};
        ASSERT_GT(::readlink(QFile::encodeName(path()).constData(), kept, sizeof kept - 1), 0);
        EXPECT_EQ(QByteArray(kept), linkText);
        EXPECT_FALSE(QFileInfo::exists(elsewhere.filePath("share")));
    }
}

// A school's shared file behind a link: signing in and changing a password write the file the
// link leads to, which keeps its mode (other accounts share it), and the link stays.
TEST_F(AccessTest, APasswordFileBehindALinkIsWrittenWhereTheLinkLeadsAndTheLinkStays)
{
    QTemporaryDir share;
    ASSERT_TRUE(share.isValid());
    const QString shared = share.filePath("Zrc.dat");
    writePlainFile(defaults(), shared);   // an older file, hashed at the first sign-in
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(shared, path()));

    startUp();
    enter("rubyfox6");
    EXPECT_TRUE(admitted());
    EXPECT_EQ(QFileInfo(path()).symLinkTarget(), shared);
    for (const QString& s : slotsInFile())
        EXPECT_TRUE(s.startsWith("$argon2id$"));

    passwords().store(4, "newpass");
    EXPECT_EQ(QFileInfo(path()).symLinkTarget(), shared);
    RORozoModule.TeacherPasswords = {};
    TeacherPasswords(RORozoModule.TeacherPasswords, shared).load();
    EXPECT_EQ(passwords().find("newpass"), 4);
    EXPECT_EQ(passwords().find("rubyfox6"), 6);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(shared).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(QDir(share.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"Zrc.dat"}));
}

// The slots are tried side by side, all at once, under the busy pointer, which is gone again
// before any message.
TEST_F(AccessTest, SigningInTriesEverySlotAtOnceUnderTheBusyPointer)
{
    passwords().load();
    std::vector<std::pair<int, int>> tries;   // how many side by side, the pointer meanwhile
    TeacherPasswords::setTryWatch([&](int sideBySide) { tries.emplace_back(sideBySide, screenMousePointer()); });
    const struct {
        QString typed;
        bool admits;
    } cases[] = {{"rubyfox0", true}, {"rubyfox9", true}, {"rubyfox", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        tk::reset();
        passwords().load();
        tries.clear();
        startUp();
        std::optional<int> pointerAtMessage;
        if (!c.admits)
            tk::msgBox().answer(vbOK, "Incorrect Password", [&] { pointerAtMessage = screenMousePointer(); });
        enter(c.typed);
        EXPECT_EQ(admitted(), c.admits);
        EXPECT_EQ(tries, (std::vector<std::pair<int, int>>{{10, vbHourglass}}));
        EXPECT_EQ(screenMousePointer(), 0);
        if (!c.admits) {
            EXPECT_EQ(pointerAtMessage, std::optional<int>(0));
        }
    }
    // The change screen tries the old password so, and hashes the new one under the pointer.
    tk::reset();
    passwords().load();
    tries.clear();
    startUp();
    tk::click(F<frmPassEnter>().Command3);
    tk::msgBox().answer(vbOK, "Your password has been changed.");
    change("rubyfox4", "newpass", "newpass");
    EXPECT_EQ(tries, (std::vector<std::pair<int, int>>{{10, vbHourglass}, {1, vbHourglass}}));
    EXPECT_EQ(screenMousePointer(), 0);
}

// ---- The change screen --------------------------------------------------------------------

TEST_F(AccessTest, ChangingThroughSlotFourChangesOnlySlotFourAndAdmits)
{
    passwords().load();
    startUp();
    const QStringList before = slotsInFile();
    tk::click(F<frmPassEnter>().Command3);
    EXPECT_TRUE(F<frmPassChange>().Visible());
    EXPECT_FALSE(F<frmPassEnter>().Visible());
    tk::saveCapture(F<frmPassChange>(), "change-password");

    tk::msgBox().answer(vbOK, "Your password has been changed.");
    change("rubyfox4", "newpass", "newpass");
    EXPECT_EQ(tk::msgBox().history.back().title, QString(""));
    EXPECT_TRUE(admitted());
    EXPECT_EQ(RORozoModule.PasswordSlot, 4);
    EXPECT_FALSE(Forms::get("frmPassChange").loaded());

    const QStringList after = slotsInFile();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(after[i] == before[i], i != 4) << i;
    EXPECT_EQ(passwords().find("newpass"), 4);
    EXPECT_EQ(passwords().find("rubyfox4"), -1);
}

// The old password's box takes all the access box takes; the new ones take more than the ten
// characters a password keeps, so that a longer one is refused with the rule, never cut.
TEST_F(AccessTest, ANewPasswordLongerThanTenIsRefusedWithTheRuleAndNothingChanges)
{
    passwords().load();
    startUp();
    tk::click(F<frmPassEnter>().Command3);
    frmPassChange& c = F<frmPassChange>();
    EXPECT_EQ(c.Text3.MaxLength(), F<frmPassEnter>().Text1.MaxLength());
    EXPECT_GE(c.Text1.MaxLength(), 64);
    EXPECT_GE(c.Text2.MaxLength(), 64);
    const QByteArray file = bytes();
    tk::typeText(c.Text3, "rubyfox4");
    tk::typeText(c.Text1, "LongPass12345");
    tk::typeText(c.Text2, "LongPass12345");
    tk::msgBox().answer(vbOK, "at most 10 characters");
    tk::click(c.Command1);
    EXPECT_EQ(tk::msgBox().history.back().prompt,
              "A password may have at most 10 characters. Your password has not been changed.");
    EXPECT_EQ(tk::system().beeps, 0);
    EXPECT_TRUE(c.Visible());
    EXPECT_EQ(c.Text1.Text() + c.Text2.Text(), "");
    EXPECT_FALSE(F<frmCVCreateStart>().Visible());
    EXPECT_EQ(bytes(), file);
    EXPECT_EQ(passwords().find("rubyfox4"), 4);

    // Ten characters are kept, and admit at the next start.
    tk::msgBox().answer(vbOK, "Your password has been changed.");
    change("rubyfox4", "LongPass12", "LongPass12");
    EXPECT_TRUE(admitted());
    const QByteArray changed = bytes();
    tk::reset();
    putPasswordFile(changed);
    startUp();
    enter("LongPass12");
    EXPECT_TRUE(admitted());
}

// A file made from a ten-letter stem before stems were limited: its eleven-character
// defaults sign in and can be changed.
TEST_F(AccessTest, ADefaultOfElevenCharactersCanStillBeChanged)
{
    writeSharedSaltFile(defaults("schoolcode"));
    startUp();
    tk::click(F<frmPassEnter>().Command3);
    tk::typeText(F<frmPassChange>().Text3, "schoolcode0");
    EXPECT_EQ(F<frmPassChange>().Text3.Text(), "schoolcode0");
    tk::typeText(F<frmPassChange>().Text1, "newpass");
    tk::typeText(F<frmPassChange>().Text2, "newpass");
    tk::msgBox().answer(vbOK, "Your password has been changed.");
    tk::click(F<frmPassChange>().Command1);
    EXPECT_TRUE(admitted());
    EXPECT_EQ(passwords().find("newpass"), 0);
}

TEST_F(AccessTest, AMismatchedConfirmationEmptiesBothNewBoxes)
{
    passwords().load();
    startUp();
    tk::click(F<frmPassEnter>().Command3);
    const QByteArray file = bytes();
    tk::msgBox().answer(vbOK, "Error entering password.");
    change("rubyfox4", "newpass", "newpas");
    EXPECT_EQ(tk::msgBox().history.back().title, QString(""));
    frmPassChange& c = F<frmPassChange>();
    EXPECT_TRUE(c.Visible());
    EXPECT_EQ(c.Text1.Text(), "");
    EXPECT_EQ(c.Text2.Text(), "");
    EXPECT_EQ(c.Text3.Text(), "rubyfox4");
    EXPECT_EQ(bytes(), file);

    // Equal empty boxes do nothing.
    tk::click(c.Command1);
    EXPECT_TRUE(c.Visible());
    EXPECT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_EQ(bytes(), file);
}

// A refused new password (not confirmed alike, or too long) puts the teacher back in the new
// password's box, not in the confirmation where OK was pressed.
TEST_F(AccessTest, ARefusedNewPasswordPutsTheCursorBackInTheNewPasswordBox)
{
    const struct {
        const char *fresh, *confirm, *message;
    } cases[] = {
        {"newpass", "newpas", "Error entering password."},
        {"LongPass12345", "LongPass12345", "at most 10 characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        tk::reset();
        startUp();
        tk::click(F<frmPassEnter>().Command3);
        frmPassChange& f = F<frmPassChange>();
        tk::typeText(f.Text3, "rubyfox4");
        tk::typeText(f.Text1, c.fresh);
        tk::typeText(f.Text2, c.confirm);
        tk::msgBox().answer(vbOK, c.message);
        tk::pressKey(f, vbKeyReturn);   // OK, the default button, from the confirmation
        ASSERT_EQ(tk::msgBox().history.size(), 1u);
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(f.Text1.SelStart(), 0);
        EXPECT_EQ(f.Text1.SelLength(), f.Text1.Text().size());
        tk::typeCharacter(f, "n");
        tk::typeCharacter(f, "p");
        EXPECT_EQ(f.Text1.Text(), "np");
        EXPECT_EQ(f.Text2.Text(), "");
        EXPECT_EQ(f.Text3.Text(), "rubyfox4");
    }
}

TEST_F(AccessTest, AWrongOldPasswordReopensTheChangeScreenEmpty)
{
    startUp();
    tk::click(F<frmPassEnter>().Command3);
    tk::msgBox().answer(vbOK, "Incorrect Password");
    change("rubyfox", "newpass", "newpass");
    EXPECT_EQ(tk::msgBox().history.back().title, QString("Access Denied"));
    frmPassChange& c = F<frmPassChange>();
    EXPECT_TRUE(c.Visible());
    EXPECT_EQ(c.Text1.Text() + c.Text2.Text() + c.Text3.Text(), "");
    EXPECT_EQ(passwords().find("rubyfox4"), 4);
}

TEST_F(AccessTest, ARightOldPasswordInAnEarlierAttemptDoesNotLetAWrongOneChangeAnything)
{
    passwords().load();
    startUp();
    tk::click(F<frmPassEnter>().Command3);
    const QByteArray file = bytes();

    tk::msgBox().answer(vbOK, "Error entering password.");
    change("rubyfox4", "newpass", "newpas");
    tk::msgBox().answer(vbOK, "Incorrect Password");
    change("wrong", "newpass", "newpass");

    EXPECT_EQ(tk::msgBox().history.back().title, QString("Access Denied"));
    EXPECT_TRUE(F<frmPassChange>().Visible());
    EXPECT_FALSE(F<frmCVCreateStart>().Visible());
    EXPECT_EQ(RORozoModule.PasswordAccepted, 0);
    EXPECT_EQ(bytes(), file);
    EXPECT_EQ(passwords().find("newpass"), -1);
}

TEST_F(AccessTest, CancelAndEscapeReturnToTheAccessScreenWithWhatWasTyped)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        tk::reset();
        startUp();
        tk::typeText(F<frmPassEnter>().Text1, "rubyf");
        tk::click(F<frmPassEnter>().Command3);
        tk::typeText(F<frmPassChange>().Text3, "old");
        escape ? tk::pressKey(F<frmPassChange>(), vbKeyEscape) : tk::click(F<frmPassChange>().Command2);
        EXPECT_TRUE(F<frmPassEnter>().Visible());
        EXPECT_EQ(F<frmPassEnter>().Text1.Text(), "rubyf");
        EXPECT_FALSE(Forms::get("frmPassChange").loaded());
        EXPECT_EQ(RORozoModule.PasswordAccepted, 0);
        EXPECT_FALSE(tk::ended());
    }
}

TEST_F(AccessTest, AFailedChangeKeepsTheOldPasswordsAndGoesBackToTheAccessScreen)
{
    passwords().load();
    startUp();
    const QByteArray file = bytes();
    const auto memory = RORozoModule.TeacherPasswords;
    tk::click(F<frmPassEnter>().Command3);

    setWriteFailure(0, EACCES);
    TeacherPasswords::setInPlaceWriteFailure(EACCES);
    tk::msgBox().answer(vbOK, "Your password has not been changed.");
    change("rubyfox4", "newpass", "newpass");
    clearWriteFailure();
    TeacherPasswords::setInPlaceWriteFailure(0);

    const tk::MsgBoxCall& box = tk::msgBox().history.back();
    EXPECT_TRUE(box.prompt.endsWith("\rYour password has not been changed."));
    EXPECT_EQ(box.title, QString("Cannot Change Password."));
    EXPECT_TRUE(F<frmPassEnter>().Visible());
    EXPECT_FALSE(F<frmCVCreateStart>().Visible());
    EXPECT_EQ(RORozoModule.PasswordAccepted, 0);
    EXPECT_EQ(bytes(), file);
    EXPECT_EQ(RORozoModule.TeacherPasswords, memory);

    enter("rubyfox4");
    EXPECT_TRUE(admitted());
}

// Another program makes the file, or changes it, while this one's screens are open: every
// password is judged by the file as it stands then, and a change keeps the other's changes.
TEST_F(AccessTest, TheScreensJudgeEachPasswordByTheFileAsItStandsNow)
{
    // Started before there was a file; the other program makes it meanwhile.
    {
        TeacherPasswords::Slots theirs{};
        startUp();
        TeacherPasswords(theirs, path()).load();
        enter("rubyfox3");
        EXPECT_TRUE(admitted());
        EXPECT_EQ(RORozoModule.TeacherPasswords, theirs);   // its defaults, not made again
    }

    // The access screen open while the other changes slot 3.
    tk::reset();
    TeacherPasswords::Slots theirs{};
    TeacherPasswords other(theirs, path());
    other.load();
    startUp();
    other.load();
    other.store(other.find("rubyfox3"), "Bnew3");
    tk::msgBox().answer(vbOK, "Incorrect Password");
    enter("rubyfox3");
    EXPECT_FALSE(admitted());
    EXPECT_TRUE(F<frmPassEnter>().Visible());

    // The change screen open while the other changes slot 7: its old password is retired.
    tk::click(F<frmPassEnter>().Command3);
    other.load();
    other.store(other.find("rubyfox7"), "Bnew7");
    tk::msgBox().answer(vbOK, "Incorrect Password");
    change("rubyfox7", "mine7", "mine7");
    EXPECT_EQ(tk::msgBox().history.back().title, QString("Access Denied"));
    EXPECT_TRUE(F<frmPassChange>().Visible());

    // ... and changed between the check of the old password and the writing.
    bool changedThere = false;
    TeacherPasswords::setTryWatch([&](int sideBySide) {
        if (sideBySide != 1 || changedThere)
            return;   // the new password's hash, once the old one has been checked
        changedThere = true;
        other.load();
        other.store(4, "Bnew4");
    });
    tk::msgBox().answer(vbOK, "Incorrect Password");
    change("rubyfox4", "mine4", "mine4");
    TeacherPasswords::setTryWatch(nullptr);
    EXPECT_TRUE(changedThere);
    EXPECT_TRUE(F<frmPassChange>().Visible());

    tk::msgBox().answer(vbOK, "Your password has been changed.");
    change("rubyfox5", "mine5", "mine5");
    EXPECT_TRUE(admitted());
    other.load();
    const struct {
        const char* typed;
        int slot;
    } now[] = {{"Bnew3", 3}, {"Bnew7", 7}, {"Bnew4", 4}, {"mine5", 5}, {"rubyfox6", 6},
               {"rubyfox3", -1}, {"rubyfox7", -1}, {"mine7", -1}, {"rubyfox4", -1}, {"mine4", -1}, {"rubyfox5", -1}};
    for (const auto& n : now)
        EXPECT_EQ(other.find(n.typed), n.slot) << n.typed;
}

// Another program keeps the file locked: signing in and changing wait for it off the screen's
// thread, go on once it lets go, and after far too long say so and let the teacher try again.
TEST_F(AccessTest, AFileLockedByAnotherProgramIsWaitedForThenReported)
{
    passwords().load();
    startUp();
    const QString file = QDir::toNativeSeparators(path());
    const QString locked = kLockedTooLong;
    int held = ::open(QFile::encodeName(path()).constData(), O_RDWR);
    ASSERT_GE(held, 0);
    const auto lock = [&](short type) { lockAsAnother(held, type); };
    std::vector<bool> offScreen;   // each pause between tries: off the screen's thread
    notePauses(offScreen);

    // Changing it: reading is not kept out (another program reads it).
    lock(F_RDLCK);
    tk::click(F<frmPassEnter>().Command3);
    const QByteArray before = bytes();
    tk::msgBox().answer(vbOK, "locked");
    change("rubyfox4", "newpass", "newpass");
    const tk::MsgBoxCall changing = tk::msgBox().history.back();
    EXPECT_EQ(changing.prompt, "The teacher password file " + file + " cannot be written: " + locked +
                                   "\rYour password has not been changed.");
    EXPECT_EQ(changing.title, QString("Cannot Change Password."));
    EXPECT_TRUE(F<frmPassChange>().Visible());
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(offScreen, std::vector<bool>({true, true}));

    // Signing in while it is changed.
    tk::click(F<frmPassChange>().Command2);
    lock(F_WRLCK);
    tk::msgBox().answer(vbOK, "locked");
    enter("rubyfox4");
    EXPECT_EQ(tk::msgBox().history.back().prompt, "The teacher password file " + file + " cannot be read: " + locked);
    EXPECT_TRUE(F<frmPassEnter>().Visible());
    EXPECT_FALSE(admitted());
    EXPECT_FALSE(tk::ended());

    // It lets go while the change waits.
    TeacherPasswords::setLockPatience(0, [&] {
        if (held >= 0)
            ::close(held);
        held = -1;
    });
    tk::click(F<frmPassEnter>().Command3);
    tk::msgBox().answer(vbOK, "Your password has been changed.");
    change("rubyfox4", "newpass", "newpass");
    EXPECT_TRUE(admitted());
    EXPECT_EQ(held, -1);
    EXPECT_EQ(passwords().find("newpass"), 4);
}

// A change whose writing fails says what is in force: the old password while the copy of the
// new one is not whole, the new one once it is.
TEST_F(AccessTest, AFailedChangeSaysTheNewPasswordIsInForceOnlyWhenItIs)
{
    const struct {
        const char* what;
        int stepsThrough, stepsFailing;
        bool inForce;
    } cases[] = {
        {"writing the copy fails", 1, 1, false},
        {"the copy written, all that follows fails", 2, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tk::reset();
        passwords().load();
        startUp();
        tk::click(F<frmPassEnter>().Command3);
        TeacherPasswords::setInPlaceWriteFailure(EIO, c.stepsThrough, c.stepsFailing);
        tk::msgBox().answer(vbOK, c.inForce ? "Your password has been changed." : "Your password has not been changed.");
        change("rubyfox4", "newpass", "newpass");
        TeacherPasswords::setInPlaceWriteFailure(0);
        const tk::MsgBoxCall& box = tk::msgBox().history.back();
        if (c.inForce) {
            EXPECT_EQ(box.prompt, "Your password has been changed.");
            EXPECT_TRUE(admitted());
        } else {
            EXPECT_TRUE(box.prompt.endsWith("\rYour password has not been changed.")) << box.prompt.toStdString();
            EXPECT_TRUE(F<frmPassChange>().Visible());
        }
        RORozoModule.TeacherPasswords = {};
        passwords().load();
        EXPECT_EQ(passwords().find("newpass"), c.inForce ? 4 : -1);
        EXPECT_EQ(passwords().find("rubyfox4"), c.inForce ? -1 : 4);
    }
}

// Another program changes the file as the program starts: the access screen comes up first,
// and once it shows (its timer) the file is waited for off the screen's thread while the screen
// draws, as at sign-in; after far too long the teacher is told, and may sign in once the other
// program lets go.
TEST_F(AccessTest, AFileLockedAtStartUpIsWaitedForWithTheAccessScreenUp)
{
    passwords().load();
    const int held = ::open(QFile::encodeName(path()).constData(), O_RDWR);
    ASSERT_GE(held, 0);
    lockAsAnother(held, F_WRLCK);
    std::vector<bool> offScreen;   // each pause between tries: off the screen's thread
    notePauses(offScreen);

    startUp();
    EXPECT_TRUE(F<frmPassEnter>().Visible());
    EXPECT_TRUE(tk::onScreen(F<frmPassEnter>().Text1));
    EXPECT_TRUE(tk::msgBox().history.empty());
    EXPECT_TRUE(offScreen.empty());   // nothing waited for before the screen shows

    tk::msgBox().answer(vbOK, "locked");
    tk::advance(250);
    EXPECT_EQ(offScreen, std::vector<bool>({true, true}));
    ASSERT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_EQ(tk::msgBox().history[0].prompt,
              "The teacher password file " + QDir::toNativeSeparators(path()) + " cannot be read: " + kLockedTooLong);
    EXPECT_TRUE(F<frmPassEnter>().Visible());
    EXPECT_FALSE(tk::ended());

    ::close(held);
    enter("rubyfox4");
    EXPECT_TRUE(admitted());
}

// On a shared drive that keeps no locks, another program changes slot 2, from the file as it
// was, and writes it just after this change of slot 1: the teacher is told the password was not
// changed and why, the old one still admits, and tried again the change is kept with the other.
TEST_F(AccessTest, AChangeWrittenOverOnADriveWithoutLocksIsNeverReportedAsChanged)
{
    passwords().load();
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const QString copy = other.filePath("Zrc.dat");
    ASSERT_TRUE(QFile::copy(path(), copy));
    TeacherPasswords::Slots theirs{};
    TeacherPasswords them(theirs, copy);
    them.read();
    them.store(2, "other2");
    const QByteArray written = tk::fileBytes(copy);

    startUp();
    setLockFailure(ENOLCK);
    TeacherPasswords::setWrittenWatch([&] { tk::putFileBytes(path(), written); });
    tk::click(F<frmPassEnter>().Command3);
    tk::msgBox().answer(vbOK, "has not been changed");
    change("rubyfox1", "mine1", "mine1");
    ASSERT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_EQ(tk::msgBox().history[0].prompt,
              "The teacher password file " + QDir::toNativeSeparators(path()) +
                  " cannot be written: another program wrote it at the same moment, over this change, and the "
                  "drive it is on keeps no locks that would have made one wait for the other.\rPlease try again."
                  "\rYour password has not been changed.");
    EXPECT_TRUE(F<frmPassChange>().Visible());
    EXPECT_EQ(passwords().find("mine1"), -1);
    RORozoModule.TeacherPasswords = {};
    passwords().load();
    EXPECT_EQ(passwords().find("rubyfox1"), 1);
    EXPECT_EQ(passwords().find("other2"), 2);

    TeacherPasswords::setWrittenWatch(nullptr);
    tk::msgBox().answer(vbOK, "Your password has been changed.");
    change("rubyfox1", "mine1", "mine1");
    EXPECT_TRUE(admitted());
    RORozoModule.TeacherPasswords = {};
    passwords().load();
    EXPECT_EQ(passwords().find("mine1"), 1);
    EXPECT_EQ(passwords().find("other2"), 2);
}

// A file that accounts outside its owner and its group may write, or whose owner is neither root
// nor a member of its group (and so may write it whatever its mode), lets nobody in, and the
// message names the file and the command that closes it; one that accounts outside them may only
// read (by its mode, or an entry of its access list) admits, and the access screen says so and how
// to close it. Judged by the file's mode, owner and access list (the tests run as root, which may
// use any file), also where this account does not own it.
TEST_F(AccessTest, AFileOthersMayWriteLetsNobodyInAndOneOthersMayReadIsNamedAtSignIn)
{
    const gid_t keep = gid_t(-1), nogroup = 65534;
    const uid_t nobody = 65534;   // an account of every system, whose own group is nogroup
    const struct {
        const char* what;
        mode_t mode;
        uid_t owner;            // another account's, or this one's
        gid_t group;            // the file's group (keep: this account's)
        const char* acl;        // setfacl's entries to add, if any
        const char* writers;    // who may write it, or why its owner may: nobody in (else admitted)
        const char* closing;    // the command that closes it, before the file's name
        bool told;              // admitted, and told that others may read it
    } cases[] = {
        {"0666, root's", 0666, 0, keep, nullptr, "its mode lets every account write it", "chmod o-w ", false},
        {"0602, another account's", 0602, nobody, nogroup, nullptr, "its mode lets every account write it",
         "chmod o-w ", false},
        {"0640 with another user let write", 0640, 0, keep, "u:4242:rw", "its access control list lets u:4242 write it",
         "setfacl -x u:4242 ", false},
        {"0664, another account's of its group", 0664, nobody, nogroup, nullptr, nullptr, "chmod o-r ", true},
        {"0644", 0644, 0, keep, nullptr, nullptr, "chmod o-r ", true},
        {"0640, another account's of its group", 0640, nobody, nogroup, nullptr, nullptr, nullptr, false},
        {"0660, owned by an account outside its group", 0660, nobody, 0, nullptr, "owner", "chown root ", false},
        {"0600, owned by an account this computer does not know", 0600, 4242, keep, nullptr, "owner", "chown root ",
         false},
        {"0600 with another user let read", 0600, 0, keep, "u:4242:r", nullptr, "setfacl -x u:4242 ", true},
        {"0640 with another group let read", 0640, 0, keep, "g:4243:r", nullptr, "setfacl -x g:4243 ", true},
        {"0600 with another user let read, the mask letting nobody", 0600, 0, keep, "u:4242:r,m::-", nullptr, nullptr,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tk::reset();   // a data folder of its own, and so a file of another name
        passwords().load();
        const QString file = QDir::toNativeSeparators(path());
        const QByteArray native = QFile::encodeName(path());
        ASSERT_EQ(::chown(native.constData(), c.owner, c.group), 0);
        struct stat st {};
        ASSERT_EQ(::stat(native.constData(), &st), 0);
        const struct passwd* pw = ::getpwuid(c.owner);
        const struct group* gr = ::getgrgid(st.st_gid);
        QString refusal;
        if (c.writers && qstrcmp(c.writers, "owner") == 0)
            refusal = "The teacher password file " + file + " belongs to the account " +
                      (pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(c.owner)) +
                      ", which is neither root nor a member of the file's group " +
                      (gr ? QString::fromLocal8Bit(gr->gr_name) : QString::number(st.st_gid)) +
                      ": that account could put a password of its own in it, whatever the file's permissions. "
                      "Nobody is let in while it is so.\rPlease ask whoever looks after this computer to give the "
                      "file to root: " + c.closing + file;
        else if (c.writers)
            refusal = "The teacher password file " + file + " may be written by accounts outside its owner and its "
                      "group (" + c.writers + "), so any of them could put a password of their own in it. "
                      "Nobody is let in while it is so.\rPlease ask whoever looks after this computer to close "
                      "it: " + c.closing + file;
        const QString readable = "The teacher password file " + file +
                                 " may be read by accounts outside its owner and its group, so any of them that can "
                                 "reach it could copy it and try passwords against it at leisure.\rPlease ask "
                                 "whoever looks after this computer to close it: " + (c.told ? c.closing : "") + file;
        ASSERT_EQ(::chmod(native.constData(), c.mode), 0);
        if (c.acl) {
            ASSERT_EQ(std::system(("setfacl -m " + QByteArray(c.acl) + " " + native).constData()), 0);
        }
        const QByteArray before = bytes();
        if (!refusal.isEmpty())
            tk::msgBox().answer(vbOK, refusal);
        else if (c.told)
            tk::msgBox().answer(vbOK, readable);
        startUp();
        if (!refusal.isEmpty()) {
            ASSERT_EQ(tk::msgBox().history.size(), 1u);
            EXPECT_EQ(tk::msgBox().history[0].prompt, refusal);
            EXPECT_EQ(tk::msgBox().history[0].title, QString("Cannot Access Corvandel Create."));
            EXPECT_TRUE(tk::ended());
            EXPECT_NE(RORozoModule.PasswordAccepted, -1);
        } else {
            // A file others may only read admits; the access screen says that accounts outside
            // its owner and group may read it, and how to close it.
            ASSERT_EQ(tk::msgBox().history.size(), c.told ? 1u : 0u);
            if (c.told) {
                EXPECT_EQ(tk::msgBox().history[0].prompt, readable);
                EXPECT_EQ(tk::msgBox().history[0].style, vbExclamation);
                EXPECT_EQ(tk::msgBox().history[0].title, QString("Corvandel Create : Access"));
            }
            enter("rubyfox3");
            EXPECT_TRUE(admitted());
            EXPECT_EQ(tk::msgBox().history.size(), c.told ? 1u : 0u);   // told as the screen comes up only
        }
        EXPECT_TRUE(tk::msgBox().failures.empty());   // a reset below would drop them
        EXPECT_EQ(bytes(), before);
        QFile::remove(path());
    }

    // The notice in each language of the string table, naming the file and the command alike.
    tk::reset();
    passwords().load();
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0644), 0);
    for (const int offset : {0, 300, 600, 900}) {
        SCOPED_TRACE(offset);
        RORozoModule.LanguageOffset = offset;
        TeacherPasswords::Slots held{};
        TeacherPasswords store(held, path());
        ASSERT_TRUE(store.read());
        const QString notice = store.readableByAllNotice();
        EXPECT_EQ(notice, LangString(299, offset).arg(QDir::toNativeSeparators(path()), "chmod o-r " + path()));
        EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(path())));
        EXPECT_TRUE(notice.endsWith(": chmod o-r " + path()));
        EXPECT_EQ(notice == LangString(299, 0).arg(QDir::toNativeSeparators(path()), "chmod o-r " + path()), offset == 0);
    }
}

// A passwords file far down a school's folders, held by another program as the access screen
// reads it: the strip keeps the file's name whole, its folders shortened in their middle, and
// shows the whole text as its tooltip.
TEST_F(AccessTest, TheStripKeepsTheFileNameWholeOnALongPath)
{
    QTemporaryDir system, school;
    ASSERT_TRUE(system.isValid() && school.isValid());
    const QString folder = school.filePath("shared-area/teachers-only/corvandel-access-files/year-2026-2027");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/Zrc.dat";
    QDir().mkpath(system.filePath("Corvandel"));
    tk::putFileBytes(system.filePath("Corvandel/Corvandel.conf"),
                     "[Access]\r\nPasswordFile=" + QFile::encodeName(file) + "\r\n");
    setSystemConfigFolder(system.path());
    TeacherPasswords::Slots made{};
    ASSERT_TRUE(TeacherPasswords(made, file).createIfMissing());
    const int held = ::open(QFile::encodeName(file).constData(), O_RDWR);
    ASSERT_GE(held, 0);
    lockAsAnother(held, F_WRLCK);
    // The tries wait until the strip has been looked at; the wait's clock moves on 100 ms a round.
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool open = false;
    };
    const auto gate = std::make_shared<Gate>();
    TeacherPasswords::setLockPatience(3, [gate] {
        std::unique_lock lock(gate->mutex);
        gate->changed.wait_for(lock, std::chrono::seconds(60), [&] { return gate->open; });
    });
    const QString text = "Waiting for another program to let go of the file " + QDir::toNativeSeparators(file);
    qint64 now = 0;
    bool looked = false;
    QString drawn, tip;
    int room = 0, needed = 0;
    // Once the strip shows, it is drawn as the screen shows it and read, then cancelled.
    setFileWaitClock([&] {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            return now;   // a wait of another thread
        now += 100;
        QWidget* window = Seam::window(F<frmPassEnter>());
        auto* label = window ? window->findChild<QLabel*>(QStringLiteral("fileWaitText")) : nullptr;
        if (label && !looked) {
            looked = true;
            (void)window->grab();
            drawn = label->property("shownText").toString();
            tip = label->toolTip();
            room = label->contentsRect().width();
            needed = label->fontMetrics().horizontalAdvance(drawn);
            EXPECT_TRUE(tk::clickWaitCancel(window)) << tk::windowsShown();
            std::lock_guard lock(gate->mutex);
            gate->open = true;
            gate->changed.notify_all();
        }
        return now;
    });
    startUp();
    tk::msgBox().answer(vbOK, "Zrc.dat");
    tk::advance(250);   // the screen reads the file once it shows
    setFileWaitClock({});
    TeacherPasswords::setLockPatience(0, nullptr);
    ::close(held);
    ASSERT_TRUE(looked);
    EXPECT_EQ(tip.toStdString(), text.toStdString());
    EXPECT_TRUE(drawn.endsWith("/Zrc.dat")) << drawn.toStdString();
    EXPECT_TRUE(drawn.contains(QChar(0x2026))) << drawn.toStdString();   // the folders shortened
    EXPECT_LE(needed, room);
    EXPECT_FALSE(admitted());
}

// ---- The file on a share that stops answering --------------------------------------------

// The machine's settings name a passwords file on the test share (a FUSE folder that holds the
// operations a test names), made there with the default passwords.
class PasswordsOnShareTest : public AccessTest {
protected:
    void SetUp() override
    {
        AccessTest::SetUp();
        ASSERT_TRUE(system.isValid());
        QDir().mkpath(system.filePath("Corvandel"));
        tk::putFileBytes(system.filePath("Corvandel/Corvandel.conf"),
                         "[Access]\r\nPasswordFile=" + QFile::encodeName(share.path("Zrc.dat")) + "\r\n");
        setSystemConfigFolder(system.path());
        ASSERT_EQ(TeacherPasswords::filePath(), share.path("Zrc.dat"));
        TeacherPasswords::Slots made{};
        ASSERT_TRUE(TeacherPasswords(made, share.folder("Zrc.dat")).createIfMissing());
    }
    void TearDown() override
    {
        setFileWaitClock({});
        share.release();
        AccessTest::TearDown();
    }

    // The wait clock stands still until an operation waits on the share and the window's timer
    // has fired twice since (a minute of rounds at most), then moves on 100 ms a round; at 1.2 s
    // what the wait's strip shows is noted and its Cancel clicked.
    void cancelOnceHeld(const int& ticks)
    {
        setFileWaitClock([this, &ticks] {
            const bool going = share.heldCount() > 0 && ticks >= 2;
            if (!going && ++rounds < 1200)
                return now;
            now += 100;
            if (now == 1200) {
                // On whichever window shows it: the front one, as the window system says.
                shown = tk::waitStripShown().text;
                if (!tk::clickWaitCancel())
                    now += kFileWaitNetMs;   // over at once
                cancelledAt = now;
            }
            return now;
        });
    }

    QTemporaryDir system;
    tk::FuseShare share;
    qint64 now = 0, cancelledAt = -1;
    int rounds = 0;
    QString shown;
};

// Signing in with the passwords file on a share that holds its answers: the file is waited for
// on the job layer while the window handles its events (a timer fires) and the screen's thread
// asks nothing of the share itself. Past a second the window names the share's folder, and its
// Cancel ends the wait at once: nobody is let in, and the message names the file. Once the share
// answers, signing in goes on.
TEST_F(PasswordsOnShareTest, SigningInWaitsForTheShareWithTheWindowLiveAndCancelLetsNobodyIn)
{
    const int asked = share.callsFrom();
    startUp();
    EXPECT_TRUE(F<frmPassEnter>().Visible());
    EXPECT_TRUE(tk::msgBox().history.empty());

    int ticks = 0;
    QTimer timer;
    timer.callOnTimeout([&] { ++ticks; });
    timer.start(10);
    cancelOnceHeld(ticks);
    share.hold(tk::share::All, {"Zrc.dat"});
    const QString file = QDir::toNativeSeparators(share.path("Zrc.dat"));
    tk::msgBox().answer(vbOK, "could not be reached");
    enter("rubyfox3");
    EXPECT_EQ(now, cancelledAt);
    EXPECT_GE(ticks, 2);
    EXPECT_EQ(shown, "Waiting for the folder " + share.path());
    ASSERT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_EQ(tk::msgBox().history[0].prompt,
              "The teacher password file " + file +
                  " could not be reached: the wait for it was ended.\rNobody is let in until it can "
                  "be read. Please try again once the drive answers.");
    EXPECT_EQ(tk::msgBox().history[0].title, QString("Cannot Access Corvandel Create."));
    EXPECT_FALSE(admitted());
    EXPECT_FALSE(tk::ended());
    EXPECT_TRUE(F<frmPassEnter>().Visible());

    // The share answers while the next sign-in waits for it.
    setFileWaitClock({});
    {
        const tk::ReleasedWhenHeld released(share);
        tk::click(F<frmPassEnter>().Command1);   // the password is still in its box
        EXPECT_GE(released.fired(), 1);
    }
    EXPECT_TRUE(admitted());
    EXPECT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_EQ(share.callsFrom(), asked);
}

// A change of password on the share, its wait ended by Cancel: where the change still waited for
// the file's lock, nothing is written (the old password admits once the share answers, and the new
// one never); where it had begun writing, the teacher is told that either may admit, and once the
// share answers the file holds the change, whole.
TEST_F(PasswordsOnShareTest, AChangeWhoseWaitIsCancelledSaysWhatTheFileWillHold)
{
    const struct {
        const char* what;
        std::uint32_t held;
        QString told;
        bool changed;
    } cases[] = {
        {"waiting for the lock", tk::share::Lock, "\rYour password has not been changed.", false},
        {"writing", tk::share::Write,
         "\rYour new password was being written when the wait ended: once the drive answers, either the old "
         "password or the new one lets you in.",
         true},
    };
    const QByteArray before = tk::fileBytes(share.folder("Zrc.dat"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tk::reset();
        setSystemConfigFolder(system.path());
        tk::putFileBytes(share.folder("Zrc.dat"), before);
        now = 0;
        cancelledAt = -1;
        rounds = 0;
        const int asked = share.callsFrom();
        startUp();
        tk::click(F<frmPassEnter>().Command3);

        int ticks = 0;
        QTimer timer;
        timer.callOnTimeout([&] { ++ticks; });
        timer.start(10);
        cancelOnceHeld(ticks);
        // Held once the old password has been checked and the new one is hashed.
        TeacherPasswords::setTryWatch([&](int sideBySide) {
            if (sideBySide == 1)
                share.hold(c.held, {"Zrc.dat"});
        });
        tk::msgBox().answer(vbOK, "could not be reached");
        change("rubyfox4", "newpass", "newpass");
        TeacherPasswords::setTryWatch(nullptr);
        EXPECT_EQ(now, cancelledAt);
        EXPECT_GE(ticks, 2);
        ASSERT_EQ(tk::msgBox().history.size(), 1u);
        EXPECT_EQ(tk::msgBox().history[0].prompt,
                  "The teacher password file " + QDir::toNativeSeparators(share.path("Zrc.dat")) +
                      " could not be reached: the wait for it was ended." + c.told);
        EXPECT_EQ(tk::msgBox().history[0].title, QString("Cannot Change Password."));
        EXPECT_TRUE(F<frmPassChange>().Visible());
        EXPECT_FALSE(F<frmCVCreateStart>().Visible());

        // The share answers: the change given up ends on its own, under the file's lock, which
        // the next sign-in's read waits for.
        setFileWaitClock({});
        share.release();
        tk::click(F<frmPassChange>().Command2);
        enter(c.changed ? "newpass" : "rubyfox4");
        EXPECT_TRUE(admitted());
        EXPECT_EQ(share.callsFrom(), asked);
        TeacherPasswords::Slots held{};
        TeacherPasswords again(held, share.folder("Zrc.dat"));
        again.read();
        EXPECT_EQ(again.find("newpass"), c.changed ? 4 : -1);
        EXPECT_EQ(again.find("rubyfox4"), c.changed ? -1 : 4);
    }
}

} // namespace
