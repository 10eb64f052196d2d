// One teacher password file for every account of a machine, named in the machine's settings:
// no account's own settings or own file stands in for it, and what cannot be read lets nobody in.
#include "testkit/TestKit.h"
#include "testkit/Accounts.h"

#include "runtime/Services.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"
#include "shell/TeacherPasswords.h"
#include "shell/frmCVCreateStart.h"
#include "shell/frmPassEnter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <cstring>
#include <functional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rt;

namespace {

class MachinePasswordFileTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        tk::ScreenTest::SetUp();
        ASSERT_TRUE(system.isValid() && share.isValid() && own.isValid());
        QDir().mkpath(system.filePath("Corvandel"));
        setSystemConfigFolder(system.path());
        shared = share.filePath("Zrc.dat");
    }

    // The machine's settings file holding `bytes`.
    QString setMachine(const QByteArray& bytes) const
    {
        const QString conf = system.filePath("Corvandel/Corvandel.conf");
        tk::putFileBytes(conf, bytes);
        return conf;
    }

    // An account's own file in its data folder, passwords in the clear ("own0" ... "own9").
    static void writeOwnFile()
    {
        QStringList lines;
        for (int i = 0; i < TeacherPasswords::SlotCount; ++i) {
            const QByteArray text = "own" + QByteArray::number(i);
            lines << QString::number(text.size());
            for (const char c : text)
                lines << QString::number(uchar(c));
        }
        writeTextFile(rt::joinPath(System().programFolder(), "Zrc.dat"), lines);
    }

    static void startUp()
    {
        dispatch([] { F<frmCVCreateStart>().Load(); });
    }

    static void enter(const QString& password)
    {
        tk::typeText(F<frmPassEnter>().Text1, password);
        tk::click(F<frmPassEnter>().Command1);
    }

    static bool admitted() { return F<frmCVCreateStart>().Visible() && RORozoModule.PasswordAccepted == -1; }

    static mode_t modeOf(const QString& path)
    {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        return st.st_mode & 07777;
    }

    QTemporaryDir system, share, own;
    QString shared;
};

// Runs `act` as an account that may not read what mode 000 keeps from it: root, which reads
// anything, takes another account's rights meanwhile.
void asAccountThatCannotRead(const QString& file, const std::function<void()>& act)
{
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::setegid(65534), 0);
        ASSERT_EQ(::seteuid(65534), 0);
    }
    act();
    if (root) {
        ASSERT_EQ(::seteuid(0), 0);
        ASSERT_EQ(::setegid(0), 0);
    }
}

} // namespace

// The file the machine's settings name is the one every account uses: the defaults are made
// there (for the teachers' group to change too), and a change keeps it so. Neither the account's
// own settings, nor a settings folder it lists, nor its own file in the data folder count.
TEST_F(MachinePasswordFileTest, TheFileTheMachineNamesIsUsedAndNoAccountsOwnSettingOrFileCounts)
{
    setMachine("[Access]\r\nPasswordFile=" + QFile::encodeName(shared) + "\r\n");
    const QString mine = own.filePath("mine.dat");
    QDir().mkpath(own.filePath("Corvandel"));
    tk::putFileBytes(own.filePath("Corvandel/Corvandel.conf"), "[Access]\nPasswordFile=" + QFile::encodeName(mine) + "\n");
    services().settings = makeRealSettings(own.path());
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(own.path()));
    writeOwnFile();
    EXPECT_EQ(TeacherPasswords::filePath(), shared);

    startUp();
    tk::msgBox().answer(vbOK, "Incorrect Password");
    enter("own3");
    EXPECT_FALSE(admitted());
    enter("rubyfox3");
    EXPECT_TRUE(admitted());
    EXPECT_TRUE(isRegularFile(shared));
    EXPECT_EQ(modeOf(shared), 0660u);
    EXPECT_FALSE(entryExists(mine));

    TeacherPasswords(RORozoModule.TeacherPasswords).store(4, "newpass");
    EXPECT_EQ(modeOf(shared), 0660u);
    TeacherPasswords::Slots held{};
    TeacherPasswords again(held, shared);
    ASSERT_TRUE(again.read());
    EXPECT_EQ(again.find("newpass"), 4);
}

// The machine's settings written in another letter case, as INI files are read on Windows,
// name the file all the same: the account's own file, which would admit, is never used instead.
TEST_F(MachinePasswordFileTest, TheMachinesKeysInAnotherLetterCaseNameTheFileAllTheSame)
{
    for (const QByteArray& lines : {QByteArray("[access]\npasswordfile="), QByteArray("[ACCESS]\r\nPASSWORDFILE = "),
                                    QByteArray("[Access]\npasswordFile=")}) {
        SCOPED_TRACE(lines.toStdString());
        tk::reset();
        setSystemConfigFolder(system.path());
        QFile::remove(shared);
        setMachine(lines + QFile::encodeName(shared) + "\n");
        writeOwnFile();
        EXPECT_EQ(TeacherPasswords::filePath(), shared);
        startUp();
        tk::msgBox().answer(vbOK, "Incorrect Password");
        enter("own0");
        EXPECT_FALSE(admitted());
        enter("rubyfox0");
        EXPECT_TRUE(admitted());
        EXPECT_TRUE(isRegularFile(shared));
    }
}

// The machine's settings are read as the settings library reads them: a comment after the path
// is no part of it, and the file named is the one used (the account's own, which would admit,
// never is). A line of the key that cannot be read so lets nobody in, and the message names it.
TEST_F(MachinePasswordFileTest, TheMachinesSettingsAreReadAsTheSettingsLibraryReadsThem)
{
    const QString conf = QDir::toNativeSeparators(system.filePath("Corvandel/Corvandel.conf"));
    setMachine("[Access]\nPasswordFile=" + QFile::encodeName(shared) + " ; shared by all teachers\n");
    writeOwnFile();
    EXPECT_EQ(TeacherPasswords::filePath(), shared);
    startUp();
    tk::msgBox().answer(vbOK, "Incorrect Password");
    enter("own3");
    EXPECT_FALSE(admitted());
    enter("rubyfox3");
    EXPECT_TRUE(admitted());
    EXPECT_TRUE(isRegularFile(shared));

    tk::reset();
    setSystemConfigFolder(system.path());
    const QByteArray line = "PasswordFile " + QFile::encodeName(shared);
    setMachine("[Access]\n" + line + "\n");
    const QString says = "Line 2 of the settings file " + conf + " (" + QString::fromUtf8(line) +
                         ") cannot be read as a setting, so the teacher password file that it may name for every "
                         "account of this computer (PasswordFile under [Access]) is not known.\rPlease ask whoever "
                         "looks after this computer to write that line as PasswordFile=/the/full/path under [Access].";
    tk::msgBox().answer(vbOK, says);
    startUp();
    ASSERT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_EQ(tk::msgBox().history[0].prompt, says);
    EXPECT_TRUE(tk::ended());
    EXPECT_NE(RORozoModule.PasswordAccepted, -1);
}

// A machine's settings file that is there but cannot be read, or names no file from the root,
// lets nobody in and says so; the account's own file, which would admit, is never read instead.
TEST_F(MachinePasswordFileTest, MachineSettingsThatGiveNoFileLetNobodyIn)
{
    const QString conf = QDir::toNativeSeparators(system.filePath("Corvandel/Corvandel.conf"));
    const QString unreadable =
        "The settings file " + conf +
        " cannot be read, so the teacher password file that it may name for every account of this computer "
        "(PasswordFile under [Access]) is not known.\rPlease ask whoever looks after this computer to let every "
        "account read that file.";
    const auto notText = [&](const QString& why) {
        return "The settings file " + conf + " cannot be read as settings (" + why +
               "), so the teacher password file that it may name for every account of this computer (PasswordFile "
               "under [Access]) is not known.\rPlease ask whoever looks after this computer to save that file as "
               "UTF-8 text.";
    };
    const struct {
        const char* what;
        std::function<void()> make;
        QString says;
    } cases[] = {
        {"a folder in its place", [&] { ASSERT_TRUE(QDir().mkpath(system.filePath("Corvandel/Corvandel.conf"))); },
         unreadable},
        {"far too large", [&] { setMachine("[Access]\nPasswordFile=/srv/Zrc.dat\n" + QByteArray(2 << 20, ';')); },
         unreadable},
        {"saved as UTF-16 with its mark",
         [&] {
             QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
             setMachine(utf16(QStringLiteral("[Access]\r\nPasswordFile=/srv/Zrc.dat\r\n")));
         },
         notText("line 1: it is saved as UTF-16 (\"Unicode\"), not as UTF-8 text")},
        {"saved as UTF-16 without a mark",
         [&] {
             QStringEncoder utf16(QStringConverter::Utf16LE);
             setMachine(utf16(QStringLiteral("[Access]\nPasswordFile=/srv/Zrc.dat\n")));
         },
         notText("line 1: it is saved as UTF-16 (\"Unicode\"), not as UTF-8 text")},
        {"binary bytes", [&] { setMachine("[Access]\nPasswordFile=/srv/Zrc.dat\n\x89PNG\r\n\x1A\n"); },
         notText("line 3: it holds bytes that are not UTF-8 text (another encoding, or a binary file)")},
        {"a name from no root", [&] { setMachine("[Access]\nPasswordFile=Zrc.dat\n"); },
         "The setting PasswordFile under [Access] in " + conf +
             " is \"Zrc.dat\", which does not name a file from the root folder.\rPlease ask whoever looks after this "
             "computer to name the teachers' password file in full, for example /srv/school/Zrc.dat."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tk::reset();
        setSystemConfigFolder(system.path());
        QDir(system.filePath("Corvandel")).removeRecursively();
        QDir().mkpath(system.filePath("Corvandel"));
        c.make();
        writeOwnFile();
        tk::msgBox().answer(vbOK, c.says);
        startUp();
        ASSERT_EQ(tk::msgBox().history.size(), 1u);
        EXPECT_EQ(tk::msgBox().history[0].prompt, c.says);
        EXPECT_EQ(tk::msgBox().history[0].title, QString("Cannot Access Corvandel Create."));
        EXPECT_TRUE(tk::ended());
        EXPECT_NE(RORozoModule.PasswordAccepted, -1);
        EXPECT_FALSE(TeacherPasswords(RORozoModule.TeacherPasswords).createIfMissing());
    }
}

// An account that may not read the file the machine names (a pupil's) is let in by nobody, and
// the message names the file; nothing is made in its place.
TEST_F(MachinePasswordFileTest, AnAccountThatCannotReadTheNamedFileIsRefusedWithItsName)
{
    setMachine("[Access]\nPasswordFile=" + QFile::encodeName(shared) + "\n");
    TeacherPasswords::Slots held{};
    TeacherPasswords(held, shared).load();
    // Every account may look into the folders; only the file itself is kept from it.
    for (const QString& folder : {system.path(), system.filePath("Corvandel"), share.path()})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(system.filePath("Corvandel/Corvandel.conf")).constData(), 0644), 0);
    writeOwnFile();
    const QString says = "The teacher password file " + QDir::toNativeSeparators(shared) +
                         " cannot be read: this account may not read it.\rPlease ask whoever looks after this "
                         "computer to let this account read the file.";
    tk::msgBox().answer(vbOK, says);
    asAccountThatCannotRead(shared, [] { startUp(); });
    ASSERT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_EQ(tk::msgBox().history[0].prompt, says);
    EXPECT_TRUE(tk::ended());
    EXPECT_NE(RORozoModule.PasswordAccepted, -1);
    EXPECT_EQ(QDir(share.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"Zrc.dat"}));
}

// The shared file of a group this account may not give a new file: a change is written into
// the file where it stands, which keeps its group, and admits with the new password.
TEST_F(MachinePasswordFileTest, AChangeToAFileWhoseGroupCannotBeKeptIsWrittenWhereItStands)
{
    setMachine("[Access]\nPasswordFile=" + QFile::encodeName(shared) + "\n");
    TeacherPasswords(RORozoModule.TeacherPasswords).load();
    const QByteArray native = QFile::encodeName(shared);
    ASSERT_EQ(::chown(native.constData(), uid_t(-1), tk::otherGroup()), 0);
    struct stat before;
    ASSERT_EQ(::stat(native.constData(), &before), 0);

    setGroupChangeRefused(true);
    TeacherPasswords(RORozoModule.TeacherPasswords).store(4, "newpass");
    struct stat after;
    ASSERT_EQ(::stat(native.constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_gid, before.st_gid);
    TeacherPasswords::Slots held{};
    TeacherPasswords again(held, shared);
    ASSERT_TRUE(again.read());
    EXPECT_EQ(again.find("newpass"), 4);
}

namespace {

// The README's shell blocks of the school set-up (those that make folders under /srv), as one
// script run in `root` in place of / (the machine's settings file too, never the real one),
// with the group number `teachers` stands for.
QString readmeSchoolSetUp(const QString& root, gid_t teachers)
{
    QFile readme(QStringLiteral(CORVANDEL_SOURCE_DIR "/README.md"));
    if (!readme.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no README";
        return {};
    }
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype from = text.indexOf("\n## Getting in"), to = text.indexOf("\n## ", from + 1);
    QStringList script;
    static const QRegularExpression block(R"(```sh\n(.*?)```)", QRegularExpression::DotMatchesEverythingOption);
    for (auto it = block.globalMatch(text.mid(from, to - from)); it.hasNext();) {
        const QString commands = it.next().captured(1);
        if (!commands.contains("/srv/"))
            continue;
        for (const QString& line : commands.split('\n'))
            if (!line.startsWith("groupadd "))   // the group is there already
                script << line;
    }
    const QString group = QString::number(teachers);
    return script.join('\n')
        .replace("/srv/", root + "/srv/")
        .replace("/etc/xdg/", root + "/etc/xdg/")
        .replace("root:teachers", "root:" + group)
        .replace("-g teachers ", "-g " + group + " ")
        .replace("g:teachers:", "g:" + group + ":");
}

bool opens(const QString& path, int flags, mode_t mode = 0)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, mode);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

bool lists(const QString& folder)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir)
        ::closedir(dir);
    return dir != nullptr;
}

} // namespace

// The school set-up the README gives, run as written: a pupil reaches the class folder's exercises
// and records a test in its "Test Results" (without listing it), while the teachers' own folder
// and the passwords file in it stay closed to pupils.
TEST(SchoolSetUp, PupilsReachTheClassFolderAndNotTheTeachersOwnFiles)
{
    ASSERT_EQ(::geteuid(), 0u) << "the set-up is made as root";
    const uid_t teacher = 4242, pupil = 4244;
    const gid_t teachers = 4243;
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    const QString script = readmeSchoolSetUp(base.path(), teachers);
    ASSERT_TRUE(script.contains(base.path() + "/srv/school")) << script.toStdString();
    QProcess bash;
    bash.start("bash", {"-e", "-c", script});
    ASSERT_TRUE(bash.waitForFinished(60000));
    ASSERT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();

    const QString school = base.path() + "/srv/school", classFolder = base.path() + "/srv/classes/class4";
    const mode_t mask = ::umask(022);
    {
        const tk::AsAccount as(teacher, teacher, {teachers});
        EXPECT_TRUE(opens(school + "/Zrc.dat", O_WRONLY | O_CREAT | O_EXCL, 0660));
        EXPECT_TRUE(opens(school + "/marks.txt", O_WRONLY | O_CREAT | O_EXCL, 0644));   // a teacher's own notes
        EXPECT_TRUE(opens(classFolder + "/unit1.QXM", O_WRONLY | O_CREAT | O_EXCL, 0644));
    }
    {
        const tk::AsAccount as(pupil, pupil);
        EXPECT_TRUE(opens(classFolder + "/unit1.QXM", O_RDONLY)) << "the exercises are out of the pupils' reach";
        EXPECT_TRUE(lists(classFolder));
        const QString results = classFolder + "/Test Results";
        EXPECT_FALSE(lists(results));
        EXPECT_EQ(::mkdir(QFile::encodeName(results + "/unit1.QXM").constData(), 0700), 0) << std::strerror(errno);
        EXPECT_TRUE(opens(results + "/unit1.QXM/Ann.TRS", O_WRONLY | O_CREAT | O_EXCL, 0600));
        EXPECT_FALSE(lists(school));
        EXPECT_FALSE(opens(school + "/Zrc.dat", O_RDONLY));
        EXPECT_FALSE(opens(school + "/marks.txt", O_RDONLY));
    }
    ::umask(mask);
}
