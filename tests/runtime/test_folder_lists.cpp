// The file and folder lists: one read of a folder, folders and regular files only.
#include "runtime/Controls.h"
#include "runtime/Errors.h"
#include "runtime/FolderListing.h"
#include "runtime/Form.h"
#include "runtime/FileAccess.h"
#include "testkit/FuseShare.h"
#include "testkit/TestKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

#include <sys/stat.h>

using namespace rt;

namespace {

class frmListsUnderTest : public Form {
    RT_FORM(frmListsUnderTest)
public:
    frmListsUnderTest() : Form(FormName) {}
    DirListBox Dir1{this, "Dir1"};
    FileListBox File1{this, "File1"};
};
RT_REGISTER_FORM(frmListsUnderTest)

class FolderListsTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        // What a teacher's folder may hold, and what a hostile one may: links to a pipe and to
        // devices that never end, dangling links, hidden entries.
        QDir(root).mkpath("Sub");
        QDir(root).mkpath(".hiddenDir");
        for (const char* name : {"a.png", "B.PNG", "notes.txt", ".hidden.png"}) {
            QFile f(root + "/" + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/pipe.png").constData(), 0600), 0);
        const std::vector<std::pair<QString, QString>> links{
            {"toSub", root + "/Sub"},           {"toFile.png", root + "/a.png"},
            {"toPipe", root + "/pipe.png"},     {"toZero", "/dev/zero"},
            {"u.png", "/dev/urandom"},          {"dangling.png", root + "/none.png"},
            {"toNothing", root + "/noFolder"},
        };
        for (const auto& [name, target] : links)
            ASSERT_TRUE(QFile::link(target, root + "/" + name)) << name.toStdString();
    }

    QTemporaryDir dir;
    QString root;
};

TEST_F(FolderListsTest, AFolderListsItsFoldersAndRegularFilesOnlyLinksFollowed)
{
    const FolderListing listing = listFolder(root);
    ASSERT_EQ(listing.state, FolderListing::Listed);
    EXPECT_EQ(listing.folders, (QStringList{"Sub", "toSub"}));
    EXPECT_EQ(listing.files, (QStringList{"a.png", "B.PNG", "notes.txt", "toFile.png"}));

    for (const QString& notAFolder : {root + "/a.png", root + "/none", root + "/toZero", root + "/toPipe"})
        EXPECT_EQ(listFolder(notAFolder).state, FolderListing::NotAFolder) << notAFolder.toStdString();
}

// A link into a share that gives no answer holds only its own look: the folder's other names are
// listed, the link left out once the net passes; and the mounts come from the system's table.
TEST_F(FolderListsTest, ALinkIntoAHeldShareIsLeftOutAndTheRestListed)
{
    tk::FuseShare held;
    ASSERT_TRUE(QDir(held.folder()).mkdir("sub"));
    ASSERT_TRUE(QFile::link(held.path("sub"), root + "/toShare"));
    held.hold(tk::share::All);
    qint64 now = 0;
    setFileWaitClock([&] { return now += 30'000; });
    const FolderListing listing = listFolder(root);
    setFileWaitClock({});
    held.release();
    EXPECT_EQ(listing.state, FolderListing::Listed);
    EXPECT_EQ(listing.folders, (QStringList{"Sub", "toSub"}));
    EXPECT_EQ(listing.files, (QStringList{"a.png", "B.PNG", "notes.txt", "toFile.png"}));

    const std::vector<Volume> mounted = mountedVolumesNow();
    EXPECT_TRUE(std::any_of(mounted.begin(), mounted.end(), [&](const Volume& v) { return v.root == held.path(); }));
}

TEST_F(FolderListsTest, PatternsMatchWithoutRegardToCase)
{
    const QStringList names{"a.png", "B.PNG", "c.Jpeg", "notes.txt", "png"};
    EXPECT_EQ(matchingNames(names, "*.png;*.jpeg"), (QStringList{"a.png", "B.PNG", "c.Jpeg"}));
    EXPECT_EQ(matchingNames(names, "*.*"), names);
    EXPECT_EQ(matchingNames(names, "n?tes.*"), (QStringList{"notes.txt"}));
}

TEST_F(FolderListsTest, TheListsShowWhatOneReadGaveAndAMissingFolderIsError76)
{
    frmListsUnderTest& f = F<frmListsUnderTest>();
    f.File1.setPattern("*.png");
    // The file list that follows the folder list in its Change takes the folder list's read: a
    // file made meanwhile shows only once the file list reads the folder itself (Refresh).
    f.Dir1.Change = [&](int) {
        QFile later(root + "/later.png");
        ASSERT_TRUE(later.open(QIODevice::WriteOnly));
        f.File1.setPath(f.Dir1.Path());
    };
    f.Dir1.setPath(root + "/Sub/..");
    EXPECT_EQ(f.Dir1.Path(), QDir::cleanPath(root));
    ASSERT_EQ(f.Dir1.DirListCount(), 2);
    EXPECT_EQ(f.Dir1.DirList(0), QDir::cleanPath(root) + "/Sub");
    EXPECT_EQ(f.Dir1.DirList(1), QDir::cleanPath(root) + "/toSub");
    EXPECT_EQ(f.Dir1.DirList(-1), QDir::cleanPath(root));
    EXPECT_EQ(f.Dir1.DirList(-2), QFileInfo(QDir::cleanPath(root)).absolutePath());
    QStringList shown;
    for (int i = 0; i < f.File1.ListCount(); ++i)
        shown << f.File1.List(i);
    EXPECT_EQ(shown, (QStringList{"a.png", "B.PNG", "toFile.png"}));
    f.File1.Refresh();
    EXPECT_EQ(f.File1.ListCount(), 4);

    for (const QString& missing : {root + "/none", root + "/toPipe", root + "/a.png"}) {
        try {
            f.Dir1.setPath(missing);
            ADD_FAILURE() << "no error for " << missing.toStdString();
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 76);
        }
        EXPECT_THROW(f.File1.setPath(missing), RuntimeError);
    }
    EXPECT_EQ(f.Dir1.Path(), QDir::cleanPath(root));
}

} // namespace
