// A screen that reads pictures while it loads: the busy cursor shows from the first picture
// on, and the clicks made before the event that loaded it is handled are dropped, not acted
// on afterwards.
#include "testkit/Exercises.h"
#include "testkit/TestKit.h"

#include <QGuiApplication>

#include <functional>

using namespace rt;

namespace {

// The screen the page opens: in its load it reads `picture` (none: it reads nothing) and
// notes the cursor, then runs `meanwhile`.
class frmSlowNext : public Form {
    RT_FORM(frmSlowNext)
public:
    frmSlowNext() : Form(FormName)
    {
        setClientSize(3000, 3000);
        Image1.setStretch(true);
        Image1.Move(0, 0, 1455, 1455);
    }
    Image Image1{this, "Image1"};
    void Form_Load() override
    {
        if (!picture.isEmpty())
            Image1.setPicture(LoadPicture(picture, Image1.pictureBox()));
        const QCursor* c = QGuiApplication::overrideCursor();
        cursorInLoad = c ? c->shape() : Qt::ArrowCursor;
        if (meanwhile)
            meanwhile();
    }
    static inline QString picture;
    static inline std::function<void()> meanwhile;
    static inline Qt::CursorShape cursorInLoad = Qt::ArrowCursor;
};
RT_REGISTER_FORM(frmSlowNext)

// The page the pupil clicks: Command1 opens the next screen, Command2 counts its clicks.
class frmSlowPage : public Form {
    RT_FORM(frmSlowPage)
public:
    frmSlowPage() : Form(FormName)
    {
        setClientSize(6000, 3000);
        Command1.Move(120, 120, 1500, 495);
        Command1.Click = [] { F<frmSlowNext>().Show(); };
        Command2.Move(120, 1200, 1500, 495);
        Command2.Click = [this] { ++clicks; };
    }
    CommandButton Command1{this, "Command1"};
    CommandButton Command2{this, "Command2"};
    int clicks = 0;
};
RT_REGISTER_FORM(frmSlowPage)

class SlowLoadTest : public tk::ScreenTest {
protected:
    void TearDown() override
    {
        frmSlowNext::picture.clear();
        frmSlowNext::meanwhile = nullptr;
        ScreenTest::TearDown();
    }
};

TEST_F(SlowLoadTest, ClicksMadeWhileAScreenReadsItsPicturesAreDropped)
{
    struct Case {
        const char* what;
        bool readsPicture;
        Qt::CursorShape cursorInLoad;
        int clicksActedOn;
    } cases[] = {
        {"a load that reads a picture", true, Qt::WaitCursor, 0},
        {"a load that reads nothing", false, Qt::ArrowCursor, 1},
    };
    for (const Case& c : cases) {
        tk::reset();
        frmSlowPage& page = F<frmSlowPage>();
        page.Show();
        frmSlowNext::picture = c.readsPicture ? tk::writePicture("photo.png", Qt::red, QSize(400, 300)) : QString();
        frmSlowNext::meanwhile = [&page] { tk::queueClick(page.Command2); };
        tk::click(page.Command1);
        EXPECT_TRUE(F<frmSlowNext>().Visible()) << c.what;
        EXPECT_EQ(frmSlowNext::cursorInLoad, c.cursorInLoad) << c.what;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.what;
        tk::takeQueuedInput();
        EXPECT_EQ(page.clicks, c.clicksActedOn) << c.what;
        // A click made once the screen is there is acted on.
        tk::queueClick(page.Command2);
        tk::takeQueuedInput();
        EXPECT_EQ(page.clicks, c.clicksActedOn + 1) << c.what;
    }
}

} // namespace
