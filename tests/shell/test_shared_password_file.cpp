// A school's shared passwords file: several programs, each in a process of its own, changing
// it at once, in turns and through links; a change cut off by a kill before each piece of its
// writing in turn; what the reader takes of files whole, torn, cut off or damaged.
#include "runtime/FileAccess.h"
#include "runtime/TextFile.h"
#include "shell/TeacherPasswords.h"
#include "testkit/OtherProgram.h"
#include "testkit/TestKit.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>
#include <unistd.h>
#include <sys/stat.h>
#include <sys/time.h>

namespace {

using Slots = TeacherPasswords::Slots;

// A writer in a program of its own changes `slot` of the file to `password`, where the file
// stands (its folder takes no new file), in pieces of 64 bytes as a slow share takes them, and
// is killed before piece `killAt`; with `noLocks`, on a share without locks. How it ended
// (tk::OtherProgram::ended).
int runWriter(const QString& file, int slot, const QString& password, int killAt, bool noLocks = false)
{
    QStringList seams{"folder-takes-no-file", "pieces=64", QStringLiteral("at-piece=kill:%1").arg(killAt)};
    if (noLocks)
        seams << "no-locks";
    tk::OtherProgram writer(seams + QStringList{"change", file, QString::number(slot), password});
    return writer.ended();
}

Slots readSlots(const QString& file)
{
    Slots held{};
    TeacherPasswords(held, file).read();
    return held;
}

// The slot layout of `texts`, without a check line, as older versions wrote it.
QByteArray olderFile(const QStringList& texts)
{
    QStringList lines;
    for (const QString& t : texts) {
        const QByteArray text = rt::toCp1252(t);
        lines << QString::number(text.size());
        for (const char c : text)
            lines << QString::number(uchar(c));
    }
    return rt::textFileBytes(lines);
}

// An older file: the passwords themselves in the slot layout, without a check line.
QByteArray plainFile()
{
    QStringList texts;
    for (int i = 0; i < TeacherPasswords::SlotCount; ++i)
        texts << QStringLiteral("plain%1").arg(i);
    return olderFile(texts);
}

// The slot of `typed` as the screens find it: the file read as it stands, then each slot tried.
int slotOf(const QString& file, const QString& typed)
{
    TeacherPasswords::Slots held{};
    TeacherPasswords passwords(held, file);
    passwords.load();
    return passwords.find(typed);
}

class SharedPasswordFileTest : public ::testing::Test {
protected:
    void SetUp() override { TeacherPasswords::setCost(1, 8192); }
    void TearDown() override
    {
        TeacherPasswords::resetCost();
        TeacherPasswords::setInPlacePieces(0, nullptr);
        TeacherPasswords::setLockPatience(0, nullptr);
        rt::setLockFailure(0);
    }
};

void putBytes(const QString& file, const QByteArray& bytes = "x")
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// How a lock file beside the passwords file names its holder: this computer and process
// namespace, and the process `pid`.
QByteArray lockNaming(qint64 pid, const QByteArray& host = QByteArray())
{
    QByteArray here = host;
    if (here.isEmpty()) {
        char name[256] = {};
        ::gethostname(name, sizeof name - 1);
        char ns[64] = {};
        const ssize_t n = ::readlink("/proc/self/ns/pid", ns, sizeof ns - 1);
        here = QByteArray(name) + ' ' + QByteArray(ns, n > 0 ? qsizetype(n) : 0);
    }
    return "corvandel-lock 1\n" + here + "\n" + QByteArray::number(pid) + "\n" + QByteArray(32, 'a') + "\n";
}

// Sets the time of `file` to `seconds` before the time of a file written just now beside it.
void ageBy(const QString& file, int seconds)
{
    const QString probe = file + ".probe";
    putBytes(probe);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(probe).constData(), &st), 0);
    QFile::remove(probe);
    const struct timeval times[2] = {{st.st_mtime - seconds, 0}, {st.st_mtime - seconds, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(file).constData(), times), 0);
}

// A file that other accounts may read, or write, is theirs no longer once a change is written:
// the owner's and the group's permissions stay (a teachers' group shares the file), the
// others' go; a file already kept from them keeps its mode.
TEST_F(SharedPasswordFileTest, AChangeLeavesTheFileToItsOwnerAndGroupAlone)
{
    const struct {
        mode_t before, after;
    } cases[] = {{0644, 0640}, {0666, 0660}, {0604, 0600}, {0660, 0660}, {0640, 0640}, {0600, 0600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath("Zrc.dat");
        const QByteArray native = QFile::encodeName(file);
        Slots made{};
        TeacherPasswords(made, file).createIfMissing();
        ASSERT_EQ(::chmod(native.constData(), c.before), 0);
        Slots held = made;
        TeacherPasswords passwords(held, file);
        // One that others may write lets nobody in (to sign in is to read it); its owner's
        // change still closes it.
        if (c.before & S_IWOTH)
            EXPECT_THROW(passwords.read(), TeacherPasswords::OpenToOthers);
        else
            passwords.read();
        passwords.store(3, "new3");
        struct stat st;
        ASSERT_EQ(::stat(native.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.after);
        EXPECT_EQ(slotOf(file, "new3"), 3);
        EXPECT_EQ(slotOf(file, "rubyfox3"), -1);
    }
}

// Three programs change their own slots of one file at once, three times each: first on a
// file that none of them finds there (each makes it, one set of defaults is kept), then
// through links, two of them. Every change is kept, and each password retired admits nobody,
// also in a program that read the file before them all.
TEST_F(SharedPasswordFileTest, ThreeProgramsChangingTheirOwnSlotsAtOnceKeepEveryChange)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("Zrc.dat");
    ASSERT_TRUE(QFile::link(file, dir.filePath("link1")));
    ASSERT_TRUE(QFile::link(file, dir.filePath("link2")));
    constexpr int kChanges = 6;
    const auto slotOfChange = [](int program, int k) { return program + 3 * (k % 3); };
    const auto passwordOf = [](int program, int k) { return QStringLiteral("p%1-%2").arg(program).arg(k); };
    const auto passwordBefore = [&](int program, int k) {
        return k >= 3 ? passwordOf(program, k - 3) : QStringLiteral("rubyfox%1").arg(slotOfChange(program, k));
    };

    // Changes `from` to `from` + 2 of each program, through `paths`, all three at once.
    const auto changeAtOnce = [&](const QStringList& paths, int from) {
        tk::Line start;   // its end closed to start them all
        std::vector<std::unique_ptr<tk::OtherProgram>> programs;
        for (int p = 0; p < 3; ++p) {
            QStringList args{"wait-for-start", "change-from", paths[p]};
            for (int k = from; k < from + 3; ++k)
                args << QString::number(slotOfChange(p, k)) << passwordBefore(p, k) << passwordOf(p, k);
            programs.push_back(std::make_unique<tk::OtherProgram>(args, start.end(0)));
        }
        for (const auto& program : programs)
            EXPECT_EQ(program->receive(), 'r');   // ready
        start.close();
        for (const auto& program : programs)
            EXPECT_EQ(program->ended(), 0);   // 10 + i: its change i found a change before it lost
    };
    changeAtOnce({file, file, file}, 0);
    TeacherPasswords::Slots before{};
    TeacherPasswords opened(before, file);
    opened.load();   // its access screen open before the changes
    changeAtOnce({file, dir.filePath("link1"), dir.filePath("link2")}, 3);

    opened.load();   // as its next check reads it
    for (int p = 0; p < 3; ++p) {
        for (int k = 0; k < kChanges; ++k) {
            SCOPED_TRACE(passwordOf(p, k).toStdString());
            EXPECT_EQ(opened.find(passwordOf(p, k)), k + 3 < kChanges ? -1 : slotOfChange(p, k));
        }
    }
    for (int slot = 0; slot < TeacherPasswords::SlotCount; ++slot)
        EXPECT_EQ(opened.find(QStringLiteral("rubyfox%1").arg(slot)), slot == 9 ? 9 : -1) << slot;
}

// Program B reads the file (its access screen open) and checks its old password; then program
// A changes another slot, and is held in the middle of its writing while B changes its own,
// through a link: B waits for A, then reads what A wrote, so that both changes are kept and
// both retired passwords admit nobody.
TEST_F(SharedPasswordFileTest, AChangeWaitsForAnotherProgramsChangeAndKeepsIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("Zrc.dat");
    const QString link = dir.filePath("link");
    TeacherPasswords::Slots made{};
    TeacherPasswords(made, file).createIfMissing();
    ASSERT_TRUE(QFile::link(file, link));

    // B reads the file through the link and matches its old password; once let go, it tells
    // when it waits for the lock.
    tk::OtherProgram b({"tell-read", "at-lock-pause=tell", "change-from", link, "5", "rubyfox5", "B5"});
    ASSERT_EQ(b.receive(), 'r');   // read, its old password matched
    // A stops once it holds the file and has begun its writing.
    tk::OtherProgram a({"pieces=64", "at-piece=hold", "change-from", file, "3", "rubyfox3", "A3"});
    ASSERT_EQ(a.receive(), 'h');   // holding the file, its writing begun
    b.send('g');
    EXPECT_EQ(b.receive(), 'w');   // B waits for A
    a.send('g');
    EXPECT_EQ(a.ended(), 0);
    b.send('g');
    EXPECT_EQ(b.ended(), 0);

    EXPECT_EQ(slotOf(file, "A3"), 3);
    EXPECT_EQ(slotOf(file, "B5"), 5);
    EXPECT_EQ(slotOf(link, "rubyfox3"), -1);
    EXPECT_EQ(slotOf(link, "rubyfox5"), -1);
    EXPECT_EQ(slotOf(file, "rubyfox4"), 4);
}

// Killed before every third piece of 64 bytes in turn, until a writer gets through: the file
// reads, every time, as the passwords before the change or after it, every slot, and a wrong
// password admits nobody. From an older file of plain passwords (all ten hashed by the
// change), each kill from that file; and from a hashed file, each kill where the last left it.
TEST_F(SharedPasswordFileTest, AChangeKilledBeforeAnyPieceLeavesTheOldPasswordsOrTheNew)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("Zrc.dat");
    Slots fresh{};
    TeacherPasswords(fresh, dir.filePath("hashed")).createIfMissing();
    const QByteArray hashed = rt::readFileBytes(dir.filePath("hashed"));
    const struct {
        const char* what;
        QByteArray start;
        bool eachFromStart;   // else from the file as the kill before left it
    } cases[] = {
        {"an older file of plain passwords", plainFile(), true},
        {"a hashed file, each kill where the last left it", hashed, false},
    };
    int kills = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::writeFileAtomically(file, c.start);
        for (int killAt = 1;; killAt += 3) {
            SCOPED_TRACE(killAt);
            if (c.eachFromStart)
                rt::writeFileAtomically(file, c.start);
            const Slots before = readSlots(file);
            const int slot = killAt % TeacherPasswords::SlotCount;
            const QString password = QStringLiteral("new%1").arg(killAt);
            const int status = runWriter(file, slot, password, killAt);
            ASSERT_TRUE(status == 0 || status == 128 + SIGKILL) << status;
            Slots after{};
            ASSERT_NO_THROW(after = readSlots(file));
            if (after != before) {
                for (int i = 0; i < TeacherPasswords::SlotCount; ++i) {
                    SCOPED_TRACE(i);
                    if (i == slot)
                        EXPECT_TRUE(TeacherPasswords::matchesHash(after[i], password));
                    else if (TeacherPasswords::isHash(before[i]))
                        EXPECT_EQ(after[i], before[i]);
                    else
                        EXPECT_TRUE(TeacherPasswords::matchesHash(after[i], before[i]));
                }
            }
            for (int i = 0; i < TeacherPasswords::SlotCount; ++i)
                EXPECT_FALSE(after[i] == "wrong" || TeacherPasswords::matchesHash(after[i], "wrong")) << i;
            if (status == 0) {
                EXPECT_NE(after, before);
                break;   // the writer got through: every piece before has had its kill
            }
            ++kills;
        }
    }
    EXPECT_GE(kills, 100);
}

// Two programs change their own slots, round after round, on a share whose lock calls fail
// (ENOLCK), their work interleaved step by step: each piece of one's writing, each try of a
// lock and each pause of a read lets one step of the other go. The file always reads, and each
// change is in force exactly when it was reported made: the next round finds the password last
// reported made, and one reported not made admits nobody.
TEST_F(SharedPasswordFileTest, TwoChangesAtOnceOnAShareWithoutLocksNeverTearTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("Zrc.dat");
    Slots made{};
    TeacherPasswords(made, file).createIfMissing();
    constexpr int kRounds = 12;
    // Each writes to the other and reads from it: toA carries the other's letters to A.
    tk::Line toA, toB;
    const QStringList seams{"no-locks", "pieces=64", "at-piece=step", "lock-tries=100000", "at-lock-pause=step"};
    tk::OtherProgram a(seams + QStringList{"rounds", file, "2", "w0r", QString::number(kRounds)}, toA.end(0), toB.end(1));
    tk::OtherProgram b(seams + QStringList{"rounds", file, "7", "w1r", QString::number(kRounds)}, toB.end(0), toA.end(1));
    toA.close();
    toB.close();
    // 20 or 21: the file read as damaged; 30 + round: a change reported made was not in force;
    // 60 + round: one reported not made was.
    EXPECT_EQ(a.ended(), 0);
    EXPECT_EQ(b.ended(), 0);
    EXPECT_EQ(slotOf(file, QStringLiteral("w0r%1").arg(kRounds - 1)), 2);
    EXPECT_EQ(slotOf(file, QStringLiteral("w1r%1").arg(kRounds - 1)), 7);
    EXPECT_FALSE(QFileInfo::exists(file + ".lock"));
}

// A lock file beside the passwords file on a share without locks: one left by a change that was
// killed, or one of a running program's that is five minutes old by the share's clock, is taken
// away and the change goes on. A younger one of a program that runs, one of another computer,
// and a file that is not a lock file of this form are waited for, and never taken away.
TEST_F(SharedPasswordFileTest, ALockFileLeftByAProgramThatDiedIsTakenAwayAndNoOtherFileIs)
{
    const struct {
        const char* what;
        std::function<void(const QString& file, const QString& lock)> leave;
        bool takenAway;
    } cases[] = {
        {"a change killed in its writing",
         [](const QString& file, const QString&) { EXPECT_EQ(runWriter(file, 3, "killed", 4, true), 128 + SIGKILL); },
         true},
        {"a running program's, six minutes old",
         [](const QString&, const QString& lock) {
             putBytes(lock, lockNaming(::getpid()));
             ageBy(lock, 360);
         },
         true},
        {"a running program's, four minutes old",
         [](const QString&, const QString& lock) {
             putBytes(lock, lockNaming(::getpid()));
             ageBy(lock, 240);
         },
         false},
        {"another computer's, its process number not running here",
         [](const QString&, const QString& lock) { putBytes(lock, lockNaming(999999, "elsewhere pid:[1]")); }, false},
        {"no lock file of this form, an hour old",
         [](const QString&, const QString& lock) {
             putBytes(lock, "a teacher's notes\n");
             ageBy(lock, 3600);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath("Zrc.dat");
        const QString lock = file + ".lock";
        Slots made{};
        TeacherPasswords(made, file).createIfMissing();
        rt::setLockFailure(ENOLCK);
        c.leave(file, lock);
        ASSERT_TRUE(QFileInfo::exists(lock));
        const QByteArray left = bytesOf(lock);
        int pauses = 0;
        TeacherPasswords::setLockPatience(3, [&] { ++pauses; });
        Slots held{};
        TeacherPasswords passwords(held, file);
        passwords.read();
        if (c.takenAway) {
            passwords.store(5, "after");
            EXPECT_EQ(pauses, 0);   // judged at the first look, and taken at once
            EXPECT_FALSE(QFileInfo::exists(lock));
            EXPECT_EQ(slotOf(file, "after"), 5);
        } else {
            EXPECT_THROW(passwords.store(5, "after"), rt::FileLocked);
            EXPECT_EQ(pauses, 2);
            EXPECT_EQ(bytesOf(lock), left);
            EXPECT_EQ(slotOf(file, "rubyfox5"), 5);
        }
        rt::setLockFailure(0);
        TeacherPasswords::setLockPatience(0, nullptr);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), c.takenAway ? 1 : 2);
    }
}

// What changes killed on a share without locks left beside the lock file (a change killed while it
// waited for the lock leaves its own "Zrc.dat.lock.<token>"; one killed before it wrote it, an empty
// one; one killed while it took a stale lock away, that lock put aside) is removed by the next
// change there: never a file of a program that still runs, a young empty one (a change may be
// writing it), or a file of another form.
TEST_F(SharedPasswordFileTest, WhatKilledChangesLeftBesideTheLockIsRemovedByTheNextChange)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("Zrc.dat");
    const QString lock = file + ".lock";
    Slots made{};
    TeacherPasswords(made, file).createIfMissing();
    rt::setLockFailure(ENOLCK);
    putBytes(lock, lockNaming(::getpid()));   // a running program's change holds the lock

    // A change killed while it waits for that lock.
    tk::OtherProgram waiter({"no-locks", "lock-tries=5", "at-lock-pause=kill", "change", file, "3", "killed"});
    ASSERT_EQ(waiter.ended(), 128 + SIGKILL);
    const pid_t child = waiter.pid();
    const QStringList killed = QDir(dir.path()).entryList({"Zrc.dat.lock.*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(killed.size(), 1);
    EXPECT_TRUE(QRegularExpression("^Zrc\\.dat\\.lock\\.[0-9a-f]{32}$").match(killed[0]).hasMatch()) << killed[0].toStdString();

    const QString token = ".0123456789abcdef0123456789abcdef";
    const struct {
        QString name;
        QByteArray bytes;
        int age;   // seconds before the share's time now
        bool removed;
    } left[] = {
        {lock + token, "", 600, true},                                  // killed before it was written
        {lock + ".fedcba9876543210fedcba9876543210", "", 30, false},   // being written
        {lock + ".stale-" + token.mid(1), lockNaming(child), 0, true},  // a dead holder's lock, put aside
        {lock + ".00000000000000000000000000000000", lockNaming(::getpid()), 0, false},   // a running change waits
        {lock + ".notes", "a teacher's notes\n", 3600, false},
        {lock + ".0123456789ABCDEF0123456789ABCDEF", "", 3600, false},
    };
    for (const auto& l : left) {
        putBytes(l.name, l.bytes);
        ageBy(l.name, l.age);
    }
    QFile::remove(lock);   // the running change is done

    Slots held{};
    TeacherPasswords passwords(held, file);
    passwords.read();
    passwords.store(5, "after");
    EXPECT_EQ(slotOf(file, "after"), 5);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(killed[0])));
    for (const auto& l : left)
        EXPECT_EQ(QFileInfo::exists(l.name), !l.removed) << l.name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(lock));
    rt::setLockFailure(0);
}

// A file read in the middle of another program's change (the new start over the old end, as a
// share may show it) is read again after a pause where the file system keeps no locks, and then
// read as it stands; one that stays so is damaged after the few tries. Where the file's lock
// holds, no other program writes while it is read: damaged at once.
TEST_F(SharedPasswordFileTest, AFileReadInTheMiddleOfAnothersWriteIsReadAgainNotCalledDamaged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("Zrc.dat");
    Slots first{};
    TeacherPasswords(first, file).createIfMissing();
    const QByteArray whole = rt::readFileBytes(file);
    Slots second = first;
    TeacherPasswords(second, file).store(4, "other");
    const QByteArray other = rt::readFileBytes(file);
    qsizetype tear = 0;
    while (tear < whole.size() && whole[tear] == other[tear])
        ++tear;
    const QByteArray torn = other.left(tear + 8) + whole.mid(tear + 8);
    const struct {
        const char* what;
        int lockError;
        bool wholeAfterAPause;
        int pauses;   // -1: damaged
    } cases[] = {
        {"no locks, whole at the next try", ENOLCK, true, 1},
        {"no locks, never whole", ENOLCK, false, -1},
        {"locks held", 0, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        putBytes(file, torn);
        rt::setLockFailure(c.lockError);
        int pauses = 0;
        TeacherPasswords::setLockPatience(5, [&] {
            if (++pauses == 1 && c.wholeAfterAPause)
                putBytes(file, other);
        });
        Slots held{};
        TeacherPasswords reader(held, file);
        if (c.pauses < 0) {
            EXPECT_THROW(reader.read(), TeacherPasswords::DamagedFile);
            EXPECT_EQ(pauses, c.lockError ? 4 : 0);
        } else {
            EXPECT_TRUE(reader.read());
            EXPECT_EQ(held, second);
            EXPECT_EQ(pauses, c.pauses);
        }
        rt::setLockFailure(0);
        TeacherPasswords::setLockPatience(0, nullptr);
    }
}

// What the reader takes of a file written whole, cut short or torn: a file whose check does
// not hold is damaged, never read as passwords; a whole copy at the end is in force.
TEST_F(SharedPasswordFileTest, TheReaderTakesAWholeRecordAndRefusesATornOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Slots first{};
    TeacherPasswords(first, dir.filePath("first")).createIfMissing();
    const QByteArray whole = rt::readFileBytes(dir.filePath("first"));
    Slots second = first;
    TeacherPasswords(second, dir.filePath("first")).store(4, "other");
    const QByteArray other = rt::readFileBytes(dir.filePath("first"));
    const QByteArray copy = "\r\nCopy\r\n" + other;
    const qsizetype checkAt = whole.indexOf("Check ");
    qsizetype tear = 0;   // a little past the first byte where slot 4 differs
    while (tear < whole.size() && whole[tear] == other[tear])
        ++tear;
    tear += 8;
    const QByteArray torn = other.left(tear) + whole.mid(tear);
    QByteArray changed = whole;
    changed[whole.indexOf("\r\n", whole.indexOf("\r\n") + 2) - 1] ^= 1;   // a digit of slot 0's first code
    QStringList mixed(first.begin(), first.begin() + TeacherPasswords::SlotCount);
    mixed[6] = "plain6";
    QStringList begun = mixed;
    begun[6] = "$argon2";
    const struct {
        const char* what;
        QByteArray file;
        std::optional<Slots> reads;   // nothing: damaged
    } cases[] = {
        {"whole", whole, first},
        {"an older file: no check line", whole.left(checkAt), first},
        {"a code changed", changed, std::nullopt},
        {"cut short in the check line", whole.left(checkAt + 20), std::nullopt},
        {"torn: the new start over the old end", torn, std::nullopt},
        {"torn, with the whole copy after it", torn + copy, second},
        {"whole, with the copy begun", whole + copy.left(copy.size() - 3), first},
        {"whole, with the copy whole", whole + copy, second},
        {"whole, with the copy's check not holding", whole + "\r\nCopy\r\n" + changed, std::nullopt},
        {"torn, a whole copy, then a copy begun", torn + copy + "\r\nCopy\r\n" + whole.left(300), second},
        {"whole, then a copy begun and lines after it", whole + copy.left(300) + "\r\nx\r\n", std::nullopt},
        {"whole, then a line of its own", whole + "7\r\n", std::nullopt},
        {"an older file, then blank lines", whole.left(checkAt) + "\r\n  \r\n", first},
        {"an older file, then a line of its own", whole.left(checkAt) + "7\r\n", std::nullopt},
        {"an older file, then a copy begun", whole.left(checkAt) + copy.left(300), first},
        {"an older file, a slot in the clear among hashes", olderFile(mixed), std::nullopt},
        {"an older file, a slot only begun like a hash", olderFile(begun), std::nullopt},
        {"an older file, its check line gone but a copy's left", whole.left(checkAt) + "\r\n" + whole.mid(checkAt),
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.reads)
            EXPECT_EQ(TeacherPasswords::parse(c.file), *c.reads);
        else
            EXPECT_THROW(TeacherPasswords::parse(c.file), TeacherPasswords::DamagedFile);
    }
    // A copy cut off after any byte (a piece of a code may end a slot early) leaves the record
    // before it in force, after a file of today and an older one alike; once its check line is
    // whole, the copy is.
    for (const QByteArray& before : {whole, whole.left(checkAt)}) {
        std::vector<qsizetype> wrong;
        for (qsizetype n = 0; n <= copy.size(); ++n) {
            const Slots expected = n >= copy.size() - 2 ? second : first;
            try {
                if (TeacherPasswords::parse(before + copy.left(n)) != expected)
                    wrong.push_back(n);
            } catch (const TeacherPasswords::DamagedFile&) {
                wrong.push_back(n);
            }
        }
        EXPECT_TRUE(wrong.empty()) << wrong.size() << " cuts read wrongly, the first after " << wrong.front() << " bytes";
    }
}

// Every small damage of a file the program made: each byte replaced by a digit, a line break
// or a letter, or deleted; each line deleted or repeated; each slot's lines repeated. The
// reader takes the same ten slots or refuses the file, never other slots.
TEST_F(SharedPasswordFileTest, NoSmallDamageReadsAsOtherSlots)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Slots made{};
    TeacherPasswords(made, dir.filePath("Zrc.dat")).createIfMissing();
    const QByteArray file = rt::readFileBytes(dir.filePath("Zrc.dat"));
    ASSERT_EQ(TeacherPasswords::parse(file), made);

    int cases = 0, readAsOther = 0;
    std::string firstOther;
    const auto judge = [&](const QByteArray& bytes, const std::string& what) {
        ++cases;
        try {
            if (TeacherPasswords::parse(bytes) == made)
                return;
        } catch (const TeacherPasswords::DamagedFile&) {
            return;
        }
        if (readAsOther++ == 0)
            firstOther = what;
    };
    for (qsizetype i = 0; i < file.size(); ++i) {
        const char was = file[i];
        const char digit = was >= '0' && was < '9' ? char(was + 1) : '0';
        for (const char by : {digit, '\r', '\n', 'a'}) {
            if (by == was)
                continue;
            QByteArray changed = file;
            changed[i] = by;
            judge(changed, "byte " + std::to_string(i) + " replaced by " + std::to_string(int(by)));
        }
        judge(QByteArray(file).remove(i, 1), "byte " + std::to_string(i) + " deleted");
    }
    QList<QByteArray> lines = file.split('\n');   // each but the last with its CR
    lines.removeLast();
    const auto joined = [](const QList<QByteArray>& ls) {
        QByteArray bytes;
        for (const QByteArray& l : ls)
            bytes += l + '\n';
        return bytes;
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QList<QByteArray> without = lines, twice = lines;
        without.removeAt(i);
        twice.insert(i, lines[i]);
        judge(joined(without), "line " + std::to_string(i) + " deleted");
        judge(joined(twice), "line " + std::to_string(i) + " repeated");
    }
    for (qsizetype at = 0, slot = 0; slot < TeacherPasswords::SlotCount; ++slot) {
        const qsizetype length = lines[at].trimmed().toInt();
        QList<QByteArray> twice = lines;
        for (qsizetype k = 0; k <= length; ++k)
            twice.insert(at + length + 1 + k, lines[at + k]);
        judge(joined(twice), "slot " + std::to_string(slot) + " repeated");
        at += length + 1;
    }
    EXPECT_EQ(readAsOther, 0) << "the first: " << firstOther;
    EXPECT_GT(cases, 20000);
}

// A file whose copy in force stands at its end, close to 1 MiB in (changes cut off one after
// another leave such a file): a change first puts that copy at the start, so that the file
// never grows past what the reader takes. Stopped before any piece of its writing, as a kill
// stops it, the file reads as the old slots or the new.
TEST_F(SharedPasswordFileTest, AChangeOfAFileNearTheSizeLimitNeverLeavesOneTooLarge)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("Zrc.dat");
    Slots first{};
    TeacherPasswords(first, dir.filePath("first")).createIfMissing();
    const QByteArray whole = rt::readFileBytes(dir.filePath("first"));
    Slots second = first;
    TeacherPasswords(second, dir.filePath("first")).store(4, "other");
    const QByteArray last = "\r\nCopy\r\n" + rt::readFileBytes(dir.filePath("first"));
    QByteArray big = whole;
    while (big.size() + whole.size() + 8 + last.size() <= 1024 * 1024)
        big += "\r\nCopy\r\n" + whole;
    big += last;
    ASSERT_EQ(TeacherPasswords::parse(big), second);

    for (int stopAt = 1;; stopAt += 5) {
        SCOPED_TRACE(stopAt);
        rt::writeFileAtomically(file, big);
        int pieces = 0;
        TeacherPasswords::setInPlacePieces(64, [&] { return ++pieces != stopAt; });
        Slots held{};
        TeacherPasswords writer(held, file);
        writer.read();
        bool through = true;
        try {
            writer.store(7, "new7");
        } catch (const rt::RuntimeError&) {
            through = false;
        }
        TeacherPasswords::setInPlacePieces(0, nullptr);
        Slots after{};
        ASSERT_NO_THROW(after = readSlots(file));
        if (after != second) {
            for (int i = 0; i < TeacherPasswords::SlotCount; ++i)
                EXPECT_TRUE(i == 7 ? TeacherPasswords::matchesHash(after[i], "new7") : after[i] == second[i]) << i;
        }
        if (through) {
            EXPECT_NE(after, second);
            EXPECT_LT(rt::readFileBytes(file).size(), 64 * 1024);
            break;
        }
    }
}

} // namespace
