// Windows as a person meets them: their titles, where the keyboard goes, readable grey text
// and the volumes a drive list offers.
#include "testkit/TestKit.h"

#include "runtime/FolderListing.h"
#include "runtime/Seam.h"

#include <QGuiApplication>
#include <QImage>

using namespace rt;

namespace {

// Command1 starts disabled at tab index 0, so the first control that can take keys is Text1 at
// index 1, even though Text2 is declared and moved before it. Label1 is disabled text on white,
// used to measure how grey it is drawn.
class frmSignIn : public Form {
    RT_FORM(frmSignIn)
public:
    frmSignIn() : Form(FormName)
    {
        setClientSize(6000, 3000);
        setCaption(QStringLiteral("Corvandel Create : Access"));
        setBackColor(vbWhite);
        Command1.Move(3000, 2000, 1200, 400);
        Command1.setTabIndex(0);
        Command1.setEnabled(false);
        Text2.Move(300, 1000, 2000, 300);
        Text2.setTabIndex(2);
        Text1.Move(300, 300, 2000, 300);
        Text1.setTabIndex(1);
        Text1.setPasswordChar(QStringLiteral("*"));
        Label1.Move(300, 1600, 2400, 400);
        Label1.setBackColor(vbWhite);
        Label1.setForeColor(vbBlack);
        Label1.setFont(font("Arial", 14, true));
        Label1.setCaption(QStringLiteral("MMMM"));
        Label1.setEnabled(false);
    }
    CommandButton Command1{this, "Command1"};
    TextBox Text2{this, "Text2"};
    TextBox Text1{this, "Text1"};
    Label Label1{this, "Label1"};
};
RT_REGISTER_FORM(frmSignIn)

using WindowsTest = tk::ScreenTest;

TEST_F(WindowsTest, AWindowsTitleIsExactlyItsCaptionWithNothingAppended)
{
    // A display name set by a program's start-up would be appended to every title by Qt.
    const QString before = QGuiApplication::applicationDisplayName();
    // A display name set before App::init: the check below expects init to clear it, so that
    // titles stay bare.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Corvandel Create"));
    App::init();
    EXPECT_TRUE(QGuiApplication::applicationDisplayName().isEmpty());

    F<frmSignIn>().Show();
    EXPECT_EQ(Seam::window(F<frmSignIn>())->windowTitle(), QStringLiteral("Corvandel Create : Access"));
    // Changing the caption while the form is shown must update the window title at once.
    F<frmSignIn>().setCaption(QStringLiteral("Password"));
    EXPECT_EQ(Seam::window(F<frmSignIn>())->windowTitle(), QStringLiteral("Password"));
    // Restored so that later tests in the same process see the name unchanged.
    QGuiApplication::setApplicationDisplayName(before);
}

TEST_F(WindowsTest, AFixedSizeWindowOffersMinimizeAndCloseButNoMaximize)
{
    F<frmSignIn>().Show();
    // The flags are read from the Qt window behind the form, reached through Seam.
    const Qt::WindowFlags flags = Seam::window(F<frmSignIn>())->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
}

TEST_F(WindowsTest, AShownFormTypesIntoItsFirstEnabledControlInTabOrderAgainAfterAReload)
{
    F<frmSignIn>().Show();
    // With Command1 disabled at index 0, the key goes to Text1 at index 1, the lowest enabled tab
    // stop, and Text2 stays empty.
    tk::pressKey(F<frmSignIn>(), vbKeyA);
    EXPECT_EQ(F<frmSignIn>().Text1.Text(), QStringLiteral("a"));
    EXPECT_EQ(F<frmSignIn>().Text2.Text(), QString());

    // A wrong password: the screen unloads and shows itself afresh.
    F<frmSignIn>().Unload();
    F<frmSignIn>().Show();
    // vbKeyA + 1 is the key for b. After Unload and Show, Text1 must be picked again, not some
    // focus left over from the first showing.
    tk::pressKey(F<frmSignIn>(), vbKeyA + 1);
    EXPECT_EQ(F<frmSignIn>().Text1.Text(), QStringLiteral("b"));
}

TEST_F(WindowsTest, AControlTheScreenFocusedInItsLoadKeepsTheFocus)
{
    // Load without Show, then SetFocus: the focus chosen while loading must survive Show and not
    // be reset to the first tab stop.
    F<frmSignIn>().Load();
    F<frmSignIn>().Text2.SetFocus();
    F<frmSignIn>().Show();
    tk::pressKey(F<frmSignIn>(), vbKeyA + 2);
    EXPECT_EQ(F<frmSignIn>().Text2.Text(), QStringLiteral("c"));
    EXPECT_EQ(F<frmSignIn>().Text1.Text(), QString());
}

TEST_F(WindowsTest, EnterClicksTheFocusedButtonOnceAndNothingInABoxWithoutADefaultButton)
{
    frmSignIn& f = F<frmSignIn>();
    f.Command1.setEnabled(true);
    int clicks = 0;
    f.Command1.Click = [&] { ++clicks; };
    f.Show();
    // With Command1 enabled and focused, Enter clicks it exactly once and types nothing into a
    // box.
    f.Command1.SetFocus();
    tk::pressKey(f, vbKeyReturn);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(f.Text1.Text(), QString());

    // Disabling Command1 and moving focus to Text2 leaves the form with no button for Enter to
    // reach.
    f.Command1.setEnabled(false);
    f.Text2.SetFocus();
    tk::pressKey(f, vbKeyReturn);   // Enter in a box with no Default button clicks nothing
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowsTest, ADisabledLabelsTextIsMidGreyOrDarkerOnWhite)
{
    frmSignIn& f = F<frmSignIn>();
    f.Show();
    const QImage img = tk::capture(f);
    // Label1's twip rectangle, turned into pixels with px and rounded, so the scan covers just the
    // label's area of the capture.
    const QRect label(qRound(px(f.Label1.Left())), qRound(px(f.Label1.Top())), qRound(px(f.Label1.Width())),
                      qRound(px(f.Label1.Height())));
    // Starts at white's grey level and keeps the lowest qGray found, so the darkest pixel stands
    // for the text's ink.
    int darkest = 255;
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x)
            darkest = std::min(darkest, qGray(img.pixel(x, y)));
    EXPECT_LE(darkest, 0x80);
    EXPECT_GT(darkest, 0x00);   // still grey, not the enabled black
}

TEST_F(WindowsTest, TheDriveListOffersHomeRootAndWholeUserVolumesOnly)
{
    // Only the home folder, "/", and the removable, optical and network mounts are expected. Left
    // out are proc and shm, the tmpfs placeholder, the bind of a folder (last field true), and the
    // disk at /mediathek, which merely begins with "/media".
    const std::vector<Volume> volumes{
        {QStringLiteral("/"), "/dev/vda", "ext4", false},
        {QStringLiteral("/proc"), "proc", "proc", false},
        {QStringLiteral("/dev/shm"), "tmpfs", "tmpfs", false},
        {QStringLiteral("/media/ann/STICK"), "/dev/sdb1", "vfat", false},
        {QStringLiteral("/run/media/ann/DISC"), "/dev/sr0", "iso9660", false},
        {QStringLiteral("/mnt/share"), "server:/pupils", "nfs4", false},
        {QStringLiteral("/mnt/sandboxing/tools"), "tools_unavailable", "tmpfs", false},
        {QStringLiteral("/mnt/work"), "/dev/vda", "ext4", true},
        {QStringLiteral("/mediathek"), "/dev/sdc1", "ext4", false},
        {QStringLiteral("/home/ann"), "/dev/vdb", "ext4", false},
    };
    EXPECT_EQ(driveRoots(volumes, QStringLiteral("/home/ann")),
              (QStringList{"/home/ann", "/", "/media/ann/STICK", "/run/media/ann/DISC", "/mnt/share"}));
    // With no volumes at all, the list still holds the home folder and "/".
    EXPECT_EQ(driveRoots({}, QStringLiteral("/home/bob")), (QStringList{"/home/bob", "/"}));
}

TEST_F(WindowsTest, TheDrivesAreReadFromTheMountTableWithoutTouchingAVolume)
{
    // Blanks in a mount point come escaped; a folder of a volume mounted again has a root of
    // its own; optional fields stand before the "-".
    const QByteArray table = "22 1 253:1 / / rw,relatime shared:1 - ext4 /dev/vda1 rw\n"
                             "40 22 8:17 / /media/ann/MY\\040STICK rw - vfat /dev/sdb1 rw\n"
                             "41 22 0:50 / /mnt/share rw shared:7 master:2 - nfs4 server:/pupils rw\n"
                             "42 22 253:1 /srv/work /mnt/work rw - ext4 /dev/vda1 rw\n"
                             "broken line\n";
    // The broken line is dropped, which leaves four volumes, and \040 decodes to a blank.
    const std::vector<Volume> volumes = mountedVolumes(table);
    ASSERT_EQ(volumes.size(), 4u);
    EXPECT_EQ(volumes[1].root, "/media/ann/MY STICK");
    EXPECT_EQ(volumes[2].device, "server:/pupils");
    EXPECT_EQ(volumes[2].fileSystem, "nfs4");
    EXPECT_FALSE(volumes[2].bindOfFolder);
    // Mount 42 has the root /srv/work rather than /, so it counts as a bind of a folder and stays
    // out of the drive list below.
    EXPECT_TRUE(volumes[3].bindOfFolder);
    EXPECT_EQ(driveRoots(volumes, QStringLiteral("/home/ann")),
              (QStringList{"/home/ann", "/", "/media/ann/MY STICK", "/mnt/share"}));
}

} // namespace
