// The screen's-thread guard: program code that touches a file on the screen's thread fails its
// test, wherever the file lies, through the runtime's primitives, Qt's file classes and every
// call of the C library that reaches a file by its name or on its descriptor; what another
// library reads for itself, pipes, the job layer and a test's own set-up do not.
#include "runtime/FileAccess.h"
#include "runtime/Form.h"
#include "runtime/TextFile.h"
#include "testkit/ScreenFileGuard.h"
#include "testkit/TestKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/uio.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Set anew in each SetUp to that test's temporary folder.
QString g_folder;   // the test's scratch folder (EXPECT_NONFATAL_FAILURE sees no locals)

// Each test gets a fresh temporary folder holding a.txt, which is removed with the fixture.
// ScreenTest's SetUp runs first.
class ScreenFileGuard : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        tk::ScreenTest::SetUp();
        // An ASSERT in SetUp stops the test before any body runs without a folder.
        ASSERT_TRUE(dir_.isValid());
        g_folder = dir_.path();
        tk::putFileBytes(g_folder + QStringLiteral("/a.txt"), "a");
    }
    // The local 8-bit path of `name` in the scratch folder, as the C calls below take it.
    std::string file(const QString& name) const { return QFile::encodeName(dir_.filePath(name)).toStdString(); }

    // The failures that running `handler` as program code (a handler of the screen's thread)
    // gives.
    static std::vector<std::string> failuresOf(const std::function<void()>& handler)
    {
        // The fake reporter only catches failures reported on this thread. So each failure must be
        // raised on the thread that runs `handler` inside dispatch. Once the reporter's scope
        // ends, the caught failures are only returned; they do not fail the running test.
        testing::TestPartResultArray results;
        {
            const testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            rt::dispatch(handler);
        }
        std::vector<std::string> failures;
        for (int i = 0; i < results.size(); ++i)
            failures.emplace_back(results.GetTestPartResult(i).message());
        return failures;
    }

    QTemporaryDir dir_;
};

TEST_F(ScreenFileGuard, ProgramCodeOnTheScreensThreadFailsItsTest)
{
    // Each EXPECT_NONFATAL_FAILURE needs exactly one nonfatal failure whose message contains the
    // given text.
    EXPECT_NONFATAL_FAILURE(rt::dispatch([] { rt::entryExists(g_folder + QStringLiteral("/a.txt")); }),
                            "entryExists of ");
    EXPECT_NONFATAL_FAILURE(rt::dispatch([] { QFile(g_folder + QStringLiteral("/b.txt")).open(QIODevice::WriteOnly); }),
                            "b.txt on the screen's thread");
    EXPECT_NONFATAL_FAILURE(rt::dispatch([] { (void)QFileInfo::exists(g_folder + QStringLiteral("/c.txt")); }),
                            "c.txt on the screen's thread");
    EXPECT_NONFATAL_FAILURE(rt::dispatch([] { QDir(g_folder).mkdir(QStringLiteral("d")); }), "mkdir of ");
    // A path relative to the working folder counts where it leads.
    const QString before = QDir::currentPath();
    // If setting the folder fails, the ASSERT returns before the working folder is changed. The
    // EXPECT below does not return, so the folder is always set back.
    ASSERT_TRUE(QDir::setCurrent(g_folder));
    // "e.txt" is given relative to the working folder, yet the message must show it as "/e.txt".
    // That means the path is reported resolved.
    EXPECT_NONFATAL_FAILURE(rt::dispatch([] { (void)QFileInfo(QStringLiteral("e.txt")).size(); }), "/e.txt on");
    QDir::setCurrent(before);
    // Wherever the file lies: the system's files too.
    EXPECT_NONFATAL_FAILURE(rt::dispatch([] { (void)QFile(QStringLiteral("/etc/passwd")).exists(); }),
                            "/etc/passwd on");
}

// Every call of the C library that reaches a file by its name, each on a file or folder of its
// own: the call fails the test once, named.
TEST_F(ScreenFileGuard, EachCallByNameFailsItsTest)
{
    // `make` gets an entry that exists and a fresh name that does not. Calls that make something
    // (creat, mkdir, mkstemp) use only the fresh name. rename, link and symlink use both.
    struct Row {
        const char* call;
        std::function<void(const char* path, const char* fresh)> make;
    };
    const std::vector<Row> rows = {
        {"open", [](const char* p, const char*) { ::close(::open(p, O_RDONLY | O_CLOEXEC)); }},
        {"openat", [](const char* p, const char*) { ::close(::openat(AT_FDCWD, p, O_RDONLY | O_CLOEXEC)); }},
        {"creat", [](const char*, const char* f) { ::close(::creat(f, 0600)); }},
        {"fopen", [](const char* p, const char*) { if (FILE* s = ::fopen(p, "r")) ::fclose(s); }},
        {"stat", [](const char* p, const char*) { struct stat st{}; (void)::stat(p, &st); }},
        {"lstat", [](const char* p, const char*) { struct stat st{}; (void)::lstat(p, &st); }},
        {"fstatat", [](const char* p, const char*) { struct stat st{}; (void)::fstatat(AT_FDCWD, p, &st, 0); }},
        {"statx", [](const char* p, const char*) { struct statx st{}; (void)::statx(AT_FDCWD, p, 0, STATX_SIZE, &st); }},
        {"access", [](const char* p, const char*) { (void)::access(p, R_OK); }},
        {"faccessat", [](const char* p, const char*) { (void)::faccessat(AT_FDCWD, p, R_OK, 0); }},
        {"readlink", [](const char* p, const char*) { char b[64]; (void)!::readlink(p, b, sizeof b); }},
        {"readlinkat", [](const char* p, const char*) { char b[64]; (void)!::readlinkat(AT_FDCWD, p, b, sizeof b); }},
        {"realpath", [](const char* p, const char*) { ::free(::realpath(p, nullptr)); }},
        {"mkdir", [](const char*, const char* f) { (void)::mkdir(f, 0700); }},
        {"mkdirat", [](const char*, const char* f) { (void)::mkdirat(AT_FDCWD, f, 0700); }},
        {"rmdir", [](const char* p, const char*) { (void)::rmdir(p); }},
        {"rename", [](const char* p, const char* f) { (void)::rename(p, f); }},
        {"renameat", [](const char* p, const char* f) { (void)::renameat(AT_FDCWD, p, AT_FDCWD, f); }},
        {"renameat2", [](const char* p, const char* f) { (void)::renameat2(AT_FDCWD, p, AT_FDCWD, f, RENAME_NOREPLACE); }},
        {"unlink", [](const char* p, const char*) { (void)::unlink(p); }},
        {"unlinkat", [](const char* p, const char*) { (void)::unlinkat(AT_FDCWD, p, 0); }},
        {"link", [](const char* p, const char* f) { (void)::link(p, f); }},
        {"linkat", [](const char* p, const char* f) { (void)::linkat(AT_FDCWD, p, AT_FDCWD, f, 0); }},
        {"symlink", [](const char* p, const char* f) { (void)::symlink(p, f); }},
        {"symlinkat", [](const char* p, const char* f) { (void)::symlinkat(p, AT_FDCWD, f); }},
        {"chmod", [](const char* p, const char*) { (void)::chmod(p, 0600); }},
        {"fchmodat", [](const char* p, const char*) { (void)::fchmodat(AT_FDCWD, p, 0600, 0); }},
        {"chown", [](const char* p, const char*) { (void)!::chown(p, uid_t(-1), gid_t(-1)); }},
        {"lchown", [](const char* p, const char*) { (void)!::lchown(p, uid_t(-1), gid_t(-1)); }},
        {"fchownat", [](const char* p, const char*) { (void)!::fchownat(AT_FDCWD, p, uid_t(-1), gid_t(-1), 0); }},
        {"utimensat", [](const char* p, const char*) { (void)::utimensat(AT_FDCWD, p, nullptr, 0); }},
        {"truncate", [](const char* p, const char*) { (void)!::truncate(p, 1); }},
        {"getxattr", [](const char* p, const char*) { (void)::getxattr(p, "user.x", nullptr, 0); }},
        {"lgetxattr", [](const char* p, const char*) { (void)::lgetxattr(p, "user.x", nullptr, 0); }},
        {"setxattr", [](const char* p, const char*) { (void)::setxattr(p, "user.x", "1", 1, 0); }},
        {"listxattr", [](const char* p, const char*) { (void)::listxattr(p, nullptr, 0); }},
        {"removexattr", [](const char* p, const char*) { (void)::removexattr(p, "user.x"); }},
        {"statfs", [](const char* p, const char*) { struct statfs st{}; (void)::statfs(p, &st); }},
        {"mkstemp", [](const char*, const char* f) { std::string t = std::string(f) + "XXXXXX"; ::close(::mkstemp(t.data())); }},
        {"mkostemp", [](const char*, const char* f) { std::string t = std::string(f) + "XXXXXX"; ::close(::mkostemp(t.data(), O_CLOEXEC)); }},
        {"opendir", [](const char* p, const char*) { if (DIR* d = ::opendir(p)) ::closedir(d); }},
        {"scandir", [](const char* p, const char*) {
             dirent** list = nullptr;
             const int n = ::scandir(p, &list, nullptr, nullptr);
             for (int i = 0; i < n; ++i)
                 ::free(list[i]);
             ::free(list);
         }},
    };
    // The counter gives each row its own names (n0/new0, n1/new1 …). So a file one row renamed or
    // removed cannot change what the next row finds.
    int row = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.call);
        const std::string path = file(QStringLiteral("n%1").arg(row)),
                          fresh = file(QStringLiteral("new%1").arg(row));
        ++row;
        // rmdir, opendir and scandir need a folder. Every other row gets a file holding "x", made
        // in the test body outside program code, so it is not counted.
        const bool folder = std::string(r.call) == "rmdir" || std::string(r.call) == "opendir" ||
                            std::string(r.call) == "scandir";
        if (folder)
            ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
        else
            tk::putFileBytes(QFile::decodeName(QByteArray::fromStdString(path)), "x");
        const std::vector<std::string> failures = failuresOf([&] { r.make(path.c_str(), fresh.c_str()); });
        // Exactly one failure per row. A call reported twice, or not at all, fails its row.
        ASSERT_EQ(failures.size(), 1u);
        // The message must name the call and the scratch folder, for example "stat of /tmp/…".
        EXPECT_NE(failures[0].find(std::string(r.call) + " of " + dir_.path().toStdString()), std::string::npos)
            << failures[0];
    }
}

// Every call on an open file's or folder's descriptor fails the test once, named; the same
// calls on a pipe do not.
TEST_F(ScreenFileGuard, EachCallOnADescriptorOfAFileFailsItsTestAndOnAPipeNot)
{
    struct Row {
        const char* call;
        bool folder;
        std::function<void(int fd)> make;
    };
    const std::vector<Row> rows = {
        {"read", false, [](int fd) { char b[4]; (void)!::read(fd, b, sizeof b); }},
        {"write", false, [](int fd) { (void)!::write(fd, "y", 1); }},
        {"pread", false, [](int fd) { char b[4]; (void)!::pread(fd, b, sizeof b, 0); }},
        {"pwrite", false, [](int fd) { (void)!::pwrite(fd, "y", 1, 0); }},
        {"readv", false, [](int fd) { char b[4]; iovec v{b, sizeof b}; (void)!::readv(fd, &v, 1); }},
        {"writev", false, [](int fd) { char b[] = "y"; iovec v{b, 1}; (void)!::writev(fd, &v, 1); }},
        {"fstat", false, [](int fd) { struct stat st{}; (void)::fstat(fd, &st); }},
        {"fstatat", false, [](int fd) { struct stat st{}; (void)::fstatat(fd, "", &st, AT_EMPTY_PATH); }},
        {"fstatfs", false, [](int fd) { struct statfs st{}; (void)::fstatfs(fd, &st); }},
        {"fchmod", false, [](int fd) { (void)::fchmod(fd, 0600); }},
        {"fchown", false, [](int fd) { (void)!::fchown(fd, uid_t(-1), gid_t(-1)); }},
        {"futimens", false, [](int fd) { (void)::futimens(fd, nullptr); }},
        {"ftruncate", false, [](int fd) { (void)!::ftruncate(fd, 1); }},
        {"fsync", false, [](int fd) { (void)::fsync(fd); }},
        {"flock", false, [](int fd) { (void)::flock(fd, LOCK_SH | LOCK_NB); }},
        {"fcntl", false, [](int fd) { struct flock l{}; l.l_type = F_RDLCK; (void)::fcntl(fd, F_GETLK, &l); }},
        {"fgetxattr", false, [](int fd) { (void)::fgetxattr(fd, "user.x", nullptr, 0); }},
        {"fsetxattr", false, [](int fd) { (void)::fsetxattr(fd, "user.x", "1", 1, 0); }},
        {"flistxattr", false, [](int fd) { (void)::flistxattr(fd, nullptr, 0); }},
        {"fremovexattr", false, [](int fd) { (void)::fremovexattr(fd, "user.x"); }},
        {"fdopendir", true, [](int fd) { if (DIR* d = ::fdopendir(::dup(fd))) ::closedir(d); }},
    };
    int row = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.call);
        const std::string path = file(QStringLiteral("d%1").arg(row++));
        if (r.folder)
            ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
        else
            tk::putFileBytes(QFile::decodeName(QByteArray::fromStdString(path)), "x");
        // The file is opened in the test body, so only the call in `make` is counted. O_RDWR lets
        // both the read and the write rows use it.
        const int fd = ::open(path.c_str(), (r.folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const std::vector<std::string> failures = failuresOf([&] { r.make(fd); });
        ::close(fd);
        ASSERT_EQ(failures.size(), 1u);
        // "of /" shows the descriptor is reported as an absolute path. The next check wants the
        // file's own name, for example "/d3 on the screen's thread".
        EXPECT_NE(failures[0].find(std::string(r.call) + " of /"), std::string::npos) << failures[0];
        EXPECT_NE(failures[0].find(path.substr(path.rfind('/')) + " on the screen's thread"), std::string::npos)
            << failures[0];

        if (r.folder)
            continue;
        int pipe[2];
        // O_NONBLOCK makes a read of the empty pipe return at once instead of blocking the test.
        // Calls that do not apply to a pipe just fail, and only test failures are checked.
        ASSERT_EQ(::pipe2(pipe, O_CLOEXEC | O_NONBLOCK), 0);
        EXPECT_TRUE(failuresOf([&] { r.make(pipe[0]); r.make(pipe[1]); }).empty());
        ::close(pipe[0]);
        ::close(pipe[1]);
    }
    // A folder listed, name by name.
    const std::string folder = file(QStringLiteral("listed"));
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    // Opened in the test body, so only the readdir inside failuresOf is counted.
    DIR* listed = ::opendir(folder.c_str());
    ASSERT_NE(listed, nullptr);
    const std::vector<std::string> failures = failuresOf([&] { (void)::readdir(listed); });
    ::closedir(listed);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("readdir of /"), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find("/listed on the screen's thread"), std::string::npos) << failures[0];
}

// A library other than the program's (as fontconfig reads its settings) reading a file in a
// handler is its own reading, even of the scratch folder.
TEST_F(ScreenFileGuard, AnotherLibrarysOwnReadingPasses)
{
    // glib is loaded here with RTLD_LOCAL, so its file calls come from a library of its own and
    // not from the program's code.
    void* glib = ::dlopen("libglib-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(glib, nullptr) << ::dlerror();
    using Contents = int (*)(const char*, char**, size_t*, void**);
    using Exists = int (*)(const char*, int);
    const auto contents = reinterpret_cast<Contents>(::dlsym(glib, "g_file_get_contents"));
    const auto exists = reinterpret_cast<Exists>(::dlsym(glib, "g_file_test"));
    const auto release = reinterpret_cast<void (*)(void*)>(::dlsym(glib, "g_free"));
    ASSERT_TRUE(contents && exists && release);
    const std::string path = file(QStringLiteral("a.txt"));
    char* read = nullptr;
    size_t size = 0;
    int found = 0, readIt = 0;
    // No failures are expected, and the reads must also have worked. Otherwise a call that failed
    // early would pass for the same reason.
    EXPECT_TRUE(failuresOf([&] {
                    found = exists(path.c_str(), 1 << 4);   // G_FILE_TEST_EXISTS
                    readIt = contents(path.c_str(), &read, &size, nullptr);
                }).empty());
    EXPECT_TRUE(found);
    EXPECT_TRUE(readIt);
    EXPECT_EQ(std::string(read, size), "a");
    // The buffer came from glib, so glib's own g_free releases it.
    release(read);
    ::dlclose(glib);
}

TEST_F(ScreenFileGuard, TheJobLayerFixturesAndTheKitsOwnLooksPass)
{
    // The counter must be unchanged at the end. No look in this test, on any thread, is counted as
    // a screen's-thread file call.
    const int before = tk::screenFileCalls();
    // A test body setting up its files, outside program code.
    EXPECT_TRUE(rt::entryExists(g_folder + QStringLiteral("/a.txt")));
    EXPECT_TRUE(QFileInfo::exists(g_folder + QStringLiteral("/a.txt")));
    rt::dispatch([] {
        // The same look on the job layer, the screen's thread waiting.
        bool there = false;
        // runOnFiles runs the look on the job layer and is expected to return true.
        EXPECT_TRUE(rt::runOnFiles(g_folder + QStringLiteral("/a.txt"),
                                   [&there] { there = rt::entryExists(g_folder + QStringLiteral("/a.txt")); }));
        EXPECT_TRUE(there);
        // The kit's own look at what a save wrote.
        const tk::ScreenFileGuardOff off;
        EXPECT_EQ(tk::fileBytes(g_folder + QStringLiteral("/a.txt")), "a");
    });
    EXPECT_EQ(tk::screenFileCalls(), before);
}

}  // namespace
