// A school's shared passwords file, written where it stands, whose change is cut off by a
// kill: a real writer, in a process of its own, killed before each piece of its writing in turn.
#include "runtime/TextFile.h"
#include "shell/TeacherPasswords.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <unistd.h>
#include <sys/wait.h>

namespace {

using Slots = TeacherPasswords::Slots;

// A writer in a process of its own changes `slot` of the file to `password`, where the file
// stands (its folder takes no new file), in pieces of 64 bytes as a slow share takes them, and
// is killed before piece `killAt`. Returns its wait status.
int runWriter(const QString& file, int slot, const QString& password, int killAt)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        rt::setWriteFailure(0, EACCES);
        int pieces = 0;
        TeacherPasswords::setInPlacePieces(64, [&] {
            if (++pieces == killAt)
                ::kill(::getpid(), SIGKILL);
            return true;
        });
        Slots held{};
        TeacherPasswords writer(held, file);
        try {
            writer.read();
            writer.store(slot, password);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = -1;
    while (pid > 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

Slots readSlots(const QString& file)
{
    Slots held{};
    TeacherPasswords(held, file).read();
    return held;
}

// An older file: the passwords themselves in the slot layout, without a check line.
QByteArray plainFile()
{
    QStringList lines;
    for (int i = 0; i < TeacherPasswords::SlotCount; ++i) {
        const QByteArray text = "plain" + QByteArray::number(i);
        lines << QString::number(text.size());
        for (const char c : text)
            lines << QString::number(uchar(c));
    }
    return rt::textFileBytes(lines);
}

class SharedPasswordFileTest : public ::testing::Test {
protected:
    void SetUp() override { TeacherPasswords::setCost(1, 8192); }
    void TearDown() override { TeacherPasswords::resetCost(); }
};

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
            ASSERT_TRUE(WIFEXITED(status) ? WEXITSTATUS(status) == 0 : WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << status;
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
            if (WIFEXITED(status)) {
                EXPECT_NE(after, before);
                break;   // the writer got through: every piece before has had its kill
            }
            ++kills;
        }
    }
    EXPECT_GE(kills, 100);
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
        {"whole, with the copy's check not holding", whole + "\r\nCopy\r\n" + changed, first},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.reads)
            EXPECT_EQ(TeacherPasswords::parse(c.file), *c.reads);
        else
            EXPECT_THROW(TeacherPasswords::parse(c.file), TeacherPasswords::DamagedFile);
    }
}

} // namespace
