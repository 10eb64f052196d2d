// The picture and sound Type screens: one item at a time through the number grid, Previous and
// Next, the complete look and the progress bar, the finish lights, the Play buttons, Return
// and the front pages' Type tiles.
#include "TypeFixture.h"

#include "activities/pool_type/frmPicType.h"
#include "activities/pool_type/frmSoundType.h"
#include "runtime/Services.h"

using namespace rt;
using namespace typetest;

namespace {

using MediaTypeTest = TypeTest;

// This fills the module with picture data for the given answers, then shows the picture Type
// screen and returns it.
frmPicType& openPictures(const QStringList& answers)
{
    tk::pictureMatch(answers);
    frmPicType& f = F<frmPicType>();
    f.Show();
    return f;
}

TEST_F(MediaTypeTest, TheGridNumbersTheItemsDownItsColumnsAndPreviousAndNextStopAtTheEnds)
{
    frmPicType& f = openPictures({"dog", "cat", "cow", "hen", "pig"});
    // The 16 number labels run four to a column, 480 twips apart. For example, k = 5 lands in
    // column 1 and row 1, so Left is 600 and Top is 1560. Only as many labels as there are items
    // are visible.
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(f.Label13(k).Left(), 120 + 480 * (k / 4)) << k;
        EXPECT_EQ(f.Label13(k).Top(), 1080 + 480 * (k % 4)) << k;
        EXPECT_EQ(f.Label13(k).Visible(), k < 5) << k;
    }
    // For the given item this checks that only its picture and answer show, that only its number
    // is bordered, that Label10 shows its 1-based number, and that targetItem agrees.
    auto onShow = [&](int item) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(f.Image1(i).Visible(), i == item) << item;
            EXPECT_EQ(f.Label5(i).Visible(), i == item) << item;
            EXPECT_EQ(f.Label13(i).BorderStyle(), i == item ? 1 : 0) << item;
        }
        EXPECT_EQ(f.Label10.Caption(), QString::number(item + 1));
        EXPECT_EQ(f.targetItem(), item);
    };
    onShow(0);
    EXPECT_EQ(f.Label5(0).Caption(), places(3));
    EXPECT_EQ(f.Label8.Caption(), "Previous");
    EXPECT_EQ(f.Label9.Caption(), "Next");
    // Previous on the first item and Next on the last item both leave the item where it is.
    tk::click(f.Label8);
    onShow(0);
    tk::click(f.Label9);
    onShow(1);
    tk::click(f.Label13(4));
    onShow(4);
    tk::click(f.Label9);
    onShow(4);
    tk::click(f.Label8);
    onShow(3);
    tk::saveCapture(f, "picture_type");
}

TEST_F(MediaTypeTest, ACompleteItemTakesItsWhiteLookAndTheProgressBarGrowsWithTheRightCount)
{
    frmPicType& f = openPictures({"dog", "cat", "cow"});
    const double top = f.Label5(0).Top();
    // vbKeyA + 3 types the first letter of "dog" correctly; the 'A' after it is wrong. The bar's
    // fill is floor(right × (width − 20) / 9), and 9 is the total letter count of dog, cat and
    // cow.
    tk::pressKey(f, vbKeyA + 3);
    tk::pressKey(f, vbKeyA);   // wrong: red answer, A lit
    EXPECT_EQ(f.Label5(0).ForeColor(), vbRed);
    auto fill = [&](int right) { return std::floor(right * (f.Label11.Width() - 20) / 9); };
    EXPECT_EQ(f.Label11.Width(), f.Label6.Width());
    EXPECT_EQ(f.Label12.Width(), fill(1));
    // A click on an on-screen key counts as typing. With it and 'G', three keys are right out of
    // four tries, which gives fill(3) and a score of 75%.
    tk::click(f.Label2(14));
    tk::pressKey(f, vbKeyA + 6);
    Label& a = f.Label5(0);
    EXPECT_EQ(a.Caption(), " dog ");
    EXPECT_EQ(a.BackStyle(), 1);
    EXPECT_EQ(a.BackColor(), vbWhite);
    EXPECT_EQ(a.ForeColor(), vbBlack);
    // A complete answer is redrawn padded with spaces, at Left 1940 and about as wide as its text.
    EXPECT_EQ(a.Left(), 1940);
    EXPECT_EQ(a.Top(), top);
    EXPECT_NEAR(a.Width(), textWidthTwips(a.Font(), " dog "), 15);
    EXPECT_EQ(f.Label13(0).ForeColor(), vbGreen);
    EXPECT_EQ(f.Label12.Width(), fill(3));
    EXPECT_EQ(f.Label7.Caption(), "Score: 75%");

    // A wrong answer keeps its red away and back; a complete item reached again takes no input.
    tk::click(f.Label9);
    // Z on item 1 is the fifth attempt and is wrong. Moving away and back keeps the answer red,
    // but the lit keys are cleared.
    tk::pressKey(f, vbKeyA + 25);
    tk::click(f.Label13(2));
    tk::click(f.Label13(1));
    EXPECT_EQ(f.Label5(1).ForeColor(), vbRed);
    EXPECT_EQ(redButtons(f), 0);
    tk::click(f.Label13(0));
    // Typing on a complete item is not counted, so attempts stay at 5.
    tk::pressKey(f, vbKeyA + 3);
    EXPECT_EQ(f.engine().attempts(), 5);
    EXPECT_EQ(a.Caption(), " dog ");
}

TEST_F(MediaTypeTest, TheFinishFillsTheBarAndEveryTenTicksTheFillAndScoresTurnYellowThenWhite)
{
    frmPicType& f = openPictures({"ab"});
    EXPECT_FALSE(f.Label13(1).Visible());
    // With one item, both Next and Previous stay on item 0.
    tk::click(f.Label9);
    tk::click(f.Label8);
    EXPECT_EQ(f.targetItem(), 0);
    tk::pressKey(f, vbKeyA);
    tk::pressKey(f, vbKeyA + 1);
    EXPECT_EQ(f.Label6.Caption(), "Finished!");
    EXPECT_TRUE(f.Timer1.Enabled());
    EXPECT_EQ(f.Label11.Width(), f.Label6.Width());
    EXPECT_EQ(f.Label12.Width(), f.Label11.Width() - 20);

    // Timer1 ticks every 50 ms and the lights walk along the key rows, one key per tick. The fill
    // and score texts turn yellow on every tenth tick and white ten ticks later.
    tk::advance(50);
    EXPECT_EQ(f.Label3(1).BackColor(), vbYellow);
    EXPECT_EQ(f.Label2(1).BackColor(), vbYellow);
    EXPECT_EQ(f.Label4(1).BackColor(), vbYellow);
    EXPECT_EQ(f.Label2(0).BackColor(), vbWhite);
    tk::advance(8 * 50);
    EXPECT_EQ(f.Label6.ForeColor(), vbWhite);
    tk::advance(50);   // the tenth tick
    for (OleColor c : {f.Label12.BackColor(), f.Label6.ForeColor(), f.Label7.ForeColor()})
        EXPECT_EQ(c, vbYellow);
    EXPECT_EQ(f.Label4(0).BackColor(), vbYellow);
    EXPECT_EQ(f.Label4(9).BackColor(), kDigitRest);
    tk::advance(10 * 50);
    for (OleColor c : {f.Label12.BackColor(), f.Label6.ForeColor(), f.Label7.ForeColor()})
        EXPECT_EQ(c, vbWhite);
    tk::advance(37 * 50);   // the accent light passes the hidden buttons too: tick 57 lights ÷
    EXPECT_EQ(f.Label3(24).BackColor(), vbYellow);
    EXPECT_EQ(f.Label3(23).BackColor(), RGB(255, 192, 192));

    // Once finished, a key press is not counted and the screen stays finished.
    tk::pressKey(f, vbKeyA);
    EXPECT_EQ(f.engine().attempts(), 2);
    EXPECT_EQ(f.Label6.Caption(), "Finished!");
}

TEST_F(MediaTypeTest, APictureThatCannotBeLoadedShowsItsItemWithoutIt)
{
    tk::pictureMatch({"dog", "cat"});
    tk::putFileBytes(tk::system().documentsDir + "broken.png", "not a picture");
    RORozoModule.PicturePaths[0] = tk::system().documentsDir + "broken.png";
    RORozoModule.PicturePaths[1] = tk::system().documentsDir + "missing.png";
    frmPicType& f = F<frmPicType>();
    // The broken file and the missing file each raise one message, queued in the order the items
    // load. Each item still shows its answer without a picture and still takes typing: C on "cat"
    // gives "c" and two placeholders.
    tk::msgBox().answer(vbOK, "broken.png cannot be shown: it is not a picture that can be shown.");
    tk::msgBox().answer(vbOK, "missing.png cannot be shown: the file is not there.");
    f.Show();
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(f.Image1(0).Picture().isNull());
    EXPECT_TRUE(f.Label5(0).Visible());
    tk::click(f.Label9);
    EXPECT_TRUE(f.Image1(1).Picture().isNull());
    tk::pressKey(f, vbKeyA + 2);
    EXPECT_EQ(f.Label5(1).Caption(), "c" + places(2));
}

TEST_F(MediaTypeTest, APlayButtonPlaysItsClipWhileHeldYellowAndReturnStopsIt)
{
    tk::soundMatch({"dog", "cat"});
    frmSoundType& f = F<frmSoundType>();
    f.Show();
    EXPECT_EQ(f.Label14(0).Caption(), "\rPlay\r");
    EXPECT_TRUE(f.Label14(0).Visible());
    EXPECT_FALSE(f.Label14(1).Visible());
    EXPECT_EQ(f.Label5(0).Top(), 4200);
    EXPECT_EQ(f.Label10.Top(), 1680);
    tk::saveCapture(f, "sound_type");

    tk::click(f.Label9);
    // A Play button is yellow and plays its item's clip while the mouse is held on it, and turns
    // white when the mouse is released.
    tk::mouseDown(f.Label14(1));
    EXPECT_EQ(f.Label14(1).BackColor(), vbYellow);
    ASSERT_FALSE(tk::media().log.empty());
    EXPECT_EQ(tk::media().log.back(), "play(" + RORozoModule.SoundPaths[1] + ")");
    tk::mouseUp(f.Label14(1));
    EXPECT_EQ(f.Label14(1).BackColor(), vbWhite);

    // With the match-out screen loaded, Return stops the last clip, shows the sound front page,
    // and unloads both screens.
    Forms::get("frmSepSoundOut").Load();
    tk::click(f.Command3);
    EXPECT_EQ(tk::media().log.back(), "stop(" + RORozoModule.SoundPaths[1] + ")");
    EXPECT_TRUE(Forms::get("frmSoundFront").Visible());
    EXPECT_FALSE(Forms::get("frmSepSoundOut").loaded());
    EXPECT_FALSE(Forms::get("frmSoundType").loaded());   // the screen was unloaded and freed
}

TEST_F(MediaTypeTest, ASingleGameInThePlayerClosesInPlaceOfReturning)
{
    // In the Play program with SingleGameCode set, Command3 reads Close. It unloads the screen and
    // does not bring up the front page, which is unloaded as well.
    App::setProgram(App::Program::Play);
    RORozoModule.SingleGameCode = "_typ_";
    tk::soundMatch({"dog"});
    frmSoundType& f = F<frmSoundType>();
    f.Show();
    EXPECT_EQ(f.Command3.Caption(), "Close");
    Forms::get("frmSoundFront").Load();
    tk::click(f.Command3);
    EXPECT_FALSE(Forms::get("frmSoundType").loaded());   // the screen was unloaded and freed
    EXPECT_FALSE(Forms::get("frmSoundFront").loaded());
}

// The real front pages, not stand-ins.
using FrontTypeTest = tk::ScreenTest;

TEST_F(FrontTypeTest, TheTypeTileOfEachFrontPageOpensItsTypeScreenAndReturnComesBack)
{
    struct Case {
        const char* front;
        int tile;
        const char* screen;
        void (*fill)();
    } cases[] = {
        {"frmTextFront", 12, "frmTextType", [] { tk::matchPairs({"one", "two"}, {"un", "deux"}); }},
        {"frmPicFront", 12, "frmPicType", [] { tk::pictureMatch({"un", "deux"}); }},
        {"frmSoundFront", 9, "frmSoundType", [] { tk::soundMatch({"un", "deux"}); }},
    };
    // Each case starts from reset with its own data, then opens the real front page and clicks its
    // Type tile, whose index differs from page to page.
    for (const Case& c : cases) {
        tk::reset();
        c.fill();
        Form& front = Forms::get(c.front);
        front.Show();
        tk::click(*front.find<Control>("Image1", c.tile));
        Form& screen = Forms::get(c.screen);
        EXPECT_TRUE(screen.Visible()) << c.screen;
        EXPECT_FALSE(front.Visible()) << c.front;
        tk::click(*screen.find<Control>("Command3"));
        EXPECT_TRUE(Forms::get(c.front).Visible()) << c.front;
        EXPECT_FALSE(Forms::get(c.screen).loaded()) << c.screen;
    }
}

} // namespace
