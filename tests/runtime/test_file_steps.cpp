/*
 * Tests the rt file steps against a real temporary folder: a look that follows links and reports a
 * kind or an errno, placing a new file only where no entry stands, pointing and removing links,
 * and writes, cuts and permission changes on an open descriptor. Small helpers read, write and
 * list the folder, so each test can check what a step left behind, including that a refused step
 * adds no entry.
 */
#include <gtest/gtest.h>

#include "runtime/FileSteps.h"
#include "testkit/TestKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray stepsBytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

void stepsPut(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed assertion here returns only from this helper; gtest still marks the test failed,
    // but the caller goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList stepsEntries(const QString& folder)
{
    // Hidden and system entries are listed too, sorted by name, so a leftover entry of any kind
    // changes the comparison.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// What a path leads to comes with the errno its look gave, which the messages tell apart.
TEST(FileSteps, ALookAfterLinksTellsTheKindOrTheError)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString r = root.path();
    stepsPut(r + "/file", "x");
    ASSERT_TRUE(QDir(r).mkdir("folder"));
    // A fifo is neither a file nor a folder, so its look succeeds with the Other kind.
    ASSERT_EQ(::mkfifo(QFile::encodeName(r + "/pipe").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(r + "/file", r + "/toFile"));
    ASSERT_TRUE(QFile::link(r + "/nothing", r + "/dangling"));
    // Two links that lead to each other form a loop, which the look reports as ELOOP.
    ASSERT_TRUE(QFile::link(r + "/loopB", r + "/loopA"));
    ASSERT_TRUE(QFile::link(r + "/loopA", r + "/loopB"));
    const struct {
        const char* name;
        int error;
        rt::PathLook::Kind kind;
    } cases[] = {
        {"/file", 0, rt::PathLook::File},          {"/toFile", 0, rt::PathLook::File},
        {"/folder", 0, rt::PathLook::Folder},      {"/pipe", 0, rt::PathLook::Other},
        {"/missing", ENOENT, rt::PathLook::Other}, {"/dangling", ENOENT, rt::PathLook::Other},
        {"/loopA", ELOOP, rt::PathLook::Other},    {"/file/inside", ENOTDIR, rt::PathLook::Other},
    };
    for (const auto& c : cases) {
        const rt::PathLook look = rt::lookAfterLinks(r + c.name);
        EXPECT_EQ(look.error, c.error) << c.name;
        // The kind is checked only for a look that succeeded.
        if (c.error == 0) {
            EXPECT_EQ(look.kind, c.kind) << c.name;
        }
        EXPECT_EQ(rt::existsAfterLinks(r + c.name), c.error == 0) << c.name;
    }
    EXPECT_EQ(rt::canonicalPath(r + "/toFile"), QFileInfo(r + "/file").canonicalFilePath());
    // A dangling link has no canonical path, so an empty string is expected.
    EXPECT_EQ(rt::canonicalPath(r + "/dangling"), QString());
}

// A new file takes its place only where nothing stands, whole and of exactly its mode, and
// leaves nothing of its own beside it either way.
TEST(FileSteps, ANewFileIsPlacedOnlyWhereNothingStands)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString r = root.path();
    stepsPut(r + "/taken", "old");
    ASSERT_TRUE(QFile::link(r + "/nowhere", r + "/link"));
    const QStringList before{"link", "taken"};
    ASSERT_EQ(stepsEntries(r), before);

    EXPECT_FALSE(rt::placeNewFile(r + "/taken", "new", 0600));
    // A dangling link counts as something standing there. It is refused, and its target /nowhere
    // is not created through it.
    EXPECT_FALSE(rt::placeNewFile(r + "/link", "new", 0600));
    EXPECT_EQ(stepsBytesOf(r + "/taken"), "old");
    EXPECT_FALSE(QFileInfo::exists(r + "/nowhere"));
    EXPECT_EQ(stepsEntries(r), before);

    // With umask 022, a mode masked by the umask would give 0664 & ~022 = 0644. The check below
    // expects exactly 0664.
    const mode_t umaskWas = ::umask(022);
    const bool placed = rt::placeNewFile(r + "/made", "slots", 0664);
    ::umask(umaskWas);
    ASSERT_TRUE(placed);
    EXPECT_EQ(stepsBytesOf(r + "/made"), "slots");
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(r + "/made").constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(stepsEntries(r), (QStringList{"link", "made", "taken"}));

    // A missing parent folder throws instead of returning false, and still adds nothing to the
    // listing.
    EXPECT_THROW(rt::placeNewFile(r + "/no folder/made", "slots", 0600), rt::RuntimeError);
    EXPECT_EQ(stepsEntries(r), (QStringList{"link", "made", "taken"}));
}

// A link is made, or pointed anew where it leads elsewhere; a file that stands there is kept.
TEST(FileSteps, ALinkIsPointedAtItsTargetButNeverReplacesAFile)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString r = root.path();
    const QString target = r + "/player";
    stepsPut(target, "program");
    EXPECT_TRUE(rt::pointLinkAt(r + "/new", target));
    ASSERT_TRUE(QFile::link(r + "/elsewhere", r + "/old"));
    EXPECT_TRUE(rt::pointLinkAt(r + "/old", target));
    stepsPut(r + "/file", "mine");
    // A regular file where the link would go is refused, and its bytes stay "mine".
    EXPECT_FALSE(rt::pointLinkAt(r + "/file", target));
    EXPECT_EQ(QFileInfo(r + "/new").symLinkTarget(), target);
    EXPECT_EQ(QFileInfo(r + "/old").symLinkTarget(), target);
    EXPECT_EQ(stepsBytesOf(r + "/file"), "mine");
    EXPECT_EQ(stepsEntries(r), (QStringList{"file", "new", "old", "player"}));
    EXPECT_TRUE(rt::removeFile(r + "/new"));
    EXPECT_TRUE(QFileInfo::exists(target));
    ASSERT_TRUE(QDir(r).mkdir("folder"));
    // A folder is not removed by removeFile.
    EXPECT_FALSE(rt::removeFile(r + "/folder"));
}

// Writes where an open file stands reach exactly the bytes asked for; a cut keeps what lies
// before it; the others lose every permission on it, the owner and the group keeping theirs.
TEST(FileSteps, WritesWhereTheFileStandsAndItsClosingToOthers)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString path = root.path() + "/slots";
    stepsPut(path, "0123456789");
    // With 0667, others hold all three bits, so 0660 afterwards shows that only the others' bits
    // were cleared.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0667), 0);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(rt::writeAt(fd, "abc", 3, 4), 0);
    // Offset 12 lies past the 10-byte end, so bytes 10 and 11 read as zeros and the file becomes
    // 14 bytes long.
    EXPECT_EQ(rt::writeAt(fd, "XY", 2, 12), 0);
    EXPECT_EQ(rt::syncFile(fd), 0);
    EXPECT_EQ(stepsBytesOf(path), QByteArray("0123abc789\0\0XY", 14));
    EXPECT_EQ(rt::cutFile(fd, 6), 0);
    EXPECT_EQ(stepsBytesOf(path), "0123ab");
    rt::closeToOthers(fd);
    struct stat st;
    ASSERT_EQ(::fstat(fd, &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0660u);
    ::close(fd);
    // These steps return the errno as their result: -1 is no descriptor, giving EBADF.
    EXPECT_EQ(rt::writeAt(-1, "x", 1, 0), EBADF);
    EXPECT_EQ(rt::cutFile(-1, 0), EBADF);
}

} // namespace
