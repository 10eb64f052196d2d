// The screen's-thread guard: program code that touches a file on the screen's thread fails its
// test, through the runtime's primitives and through Qt's file classes alike.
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

namespace {

QString g_folder;   // the test's scratch folder (EXPECT_NONFATAL_FAILURE sees no locals)

class ScreenFileGuard : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        tk::ScreenTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        g_folder = dir_.path();
        tk::putFileBytes(g_folder + QStringLiteral("/a.txt"), "a");
    }
    QTemporaryDir dir_;
};

TEST_F(ScreenFileGuard, ProgramCodeOnTheScreensThreadFailsItsTest)
{
    EXPECT_NONFATAL_FAILURE(rt::dispatch([] { rt::entryExists(g_folder + QStringLiteral("/a.txt")); }),
                            "entryExists of ");
    EXPECT_NONFATAL_FAILURE(rt::dispatch([] { QFile(g_folder + QStringLiteral("/b.txt")).open(QIODevice::WriteOnly); }),
                            "b.txt on the screen's thread");
    EXPECT_NONFATAL_FAILURE(rt::dispatch([] { (void)QFileInfo::exists(g_folder + QStringLiteral("/c.txt")); }),
                            "c.txt on the screen's thread");
    EXPECT_NONFATAL_FAILURE(rt::dispatch([] { QDir(g_folder).mkdir(QStringLiteral("d")); }), "mkdir of ");
    // A path relative to the working folder counts where it leads.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(g_folder));
    EXPECT_NONFATAL_FAILURE(rt::dispatch([] { (void)QFileInfo(QStringLiteral("e.txt")).size(); }), "/e.txt on");
    QDir::setCurrent(before);
}

TEST_F(ScreenFileGuard, TheJobLayerFixturesAndSystemFilesPass)
{
    const int before = tk::screenFileCalls();
    // A test body setting up its files, outside program code.
    EXPECT_TRUE(rt::entryExists(g_folder + QStringLiteral("/a.txt")));
    EXPECT_TRUE(QFileInfo::exists(g_folder + QStringLiteral("/a.txt")));
    rt::dispatch([] {
        // The same look on the job layer, the screen's thread waiting.
        bool there = false;
        EXPECT_TRUE(rt::runOnFiles(g_folder + QStringLiteral("/a.txt"),
                                   [&there] { there = rt::entryExists(g_folder + QStringLiteral("/a.txt")); }));
        EXPECT_TRUE(there);
        // The system's own files are not the program's.
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/proc/self/status")));
        // The kit's own look at what a save wrote.
        const tk::ScreenFileGuardOff off;
        EXPECT_EQ(tk::fileBytes(g_folder + QStringLiteral("/a.txt")), "a");
    });
    EXPECT_EQ(tk::screenFileCalls(), before);
}

}  // namespace
