// The Picture Match screen: a picture and a text clicked in either order.
#include "MatchFixture.h"

#include "activities/matching/frmNewPicOut.h"
#include "testkit/Metafiles.h"

using namespace rt;
using namespace matchtest;

namespace {

// Pictures 0..3 are painted in the colours their texts name. The Return test needs frmPicFront to
// exist.
class PictureMatchTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ensureFrontPage("frmPicFront");
        // Pictures 0..3 show red, green, blue, yellow; the list reads blue, red, yellow, green.
        setMatchData({}, {"red", "green", "blue", "yellow"}, {"blue", "red", "yellow", "green"});
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
        for (int i = 0; i < 4; ++i)
            RORozoModule.PicturePaths[i] = writePicture(QStringLiteral("p%1.png").arg(i), colours[i]);
    }
    // Restart makes a new instance, so tests fetch it again here.
    frmNewPicOut& screen() { return F<frmNewPicOut>(); }
    frmNewPicOut& open()
    {
        screen().Show();
        return screen();
    }
};

TEST_F(PictureMatchTest, FivePicturesAreLetteredInReadingOrderAndTheRestHidden)
{
    // setGeneratedData(5) replaces the fixture's data with five items.
    setGeneratedData(5);
    for (int i = 0; i < 5; ++i)
        RORozoModule.PicturePaths[i] = writePicture(QStringLiteral("g%1.png").arg(i), Qt::gray);
    frmNewPicOut& f = open();
    EXPECT_EQ(f.Caption(), "Picture Match - Corvandel - animals.QXL");
    // Letters follow the tiles' reading order, not their indices: tile 4 is A, tile 0 is B, tile 3
    // is E.
    EXPECT_EQ(f.Label3(4).Caption(), "A");
    EXPECT_EQ(f.Label3(0).Caption(), "B");
    EXPECT_EQ(f.Label3(3).Caption(), "E");
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(f.Image1(i).Visible(), i < 5) << i;
        EXPECT_EQ(f.Label2(i).Visible(), i < 5) << i;
        EXPECT_EQ(f.Shape1(i).Visible(), i < 5) << i;
    }
    EXPECT_FALSE(f.Image1(0).Picture().isNull());
    EXPECT_EQ(f.Label7(2).Caption(), "3 ");
    EXPECT_EQ(f.Label4.Caption(), "Correct Matches");
    // Label5 counts right matches and starts at 0.
    EXPECT_EQ(f.Label5.Caption(), "0");
}

TEST_F(PictureMatchTest, EitherClickOrderMatchesARightPairWithABeep)
{
    frmNewPicOut& f = open();
    // Picture first: picture 0 (red) with text 1 ("red").
    tk::click(f.Image1(0));
    // A selected picture's Label1 turns opaque.
    EXPECT_EQ(f.Label1(0).BackStyle(), 1);
    tk::click(f.Label2(1));
    // Text first: text 0 ("blue") with picture 2 (blue).
    tk::click(f.Label2(0));
    // A selected text gets a yellow shape and a fore colour of 0x000080.
    EXPECT_EQ(f.Shape1(0).BackColor(), vbYellow);
    EXPECT_EQ(f.Label2(0).ForeColor(), 0x000080);
    tk::click(f.Image1(2));

    // Each right pair beeps once and adds one to the count.
    EXPECT_EQ(tk::system().beeps, 2);
    EXPECT_EQ(f.Label5.Caption(), "2");
    // For each matched pair, Label3 shows the text's one-based number: picture 0 matched with text
    // 1 shows "2".
    for (auto [picture, answer] : {std::pair{0, 1}, std::pair{2, 0}}) {
        EXPECT_FALSE(f.Image1(picture).Enabled());
        EXPECT_EQ(f.Label1(picture).BackColor(), vbBlack);
        EXPECT_EQ(f.Label1(picture).BackStyle(), 1);
        EXPECT_EQ(f.Label3(picture).Caption(), QString::number(answer + 1));
        EXPECT_EQ(f.Label3(picture).BackColor(), vbWhite);
        EXPECT_EQ(f.Shape1(answer).BackColor(), vbWhite);
        EXPECT_FALSE(f.Label2(answer).Enabled());
    }
    // 100 means nothing is selected on this screen.
    EXPECT_EQ(f.SelectedItem, 100);
    EXPECT_EQ(f.SelectedAnswer, 100);

    // A matched picture ignores clicks.
    tk::click(f.Image1(0));
    EXPECT_EQ(f.SelectedItem, 100);
}

TEST_F(PictureMatchTest, AWrongPairBeepsClearsBothAndCountsNothing)
{
    frmNewPicOut& f = open();
    tk::click(f.Image1(1));
    tk::click(f.Image1(3));   // a second picture moves the selection
    // Moving the selection makes the first picture's Label1 transparent again.
    EXPECT_EQ(f.Label1(1).BackStyle(), 0);
    EXPECT_EQ(f.SelectedItem, 3);
    tk::click(f.Label2(0));   // "blue" is not yellow
    EXPECT_EQ(tk::system().beeps, 1);
    EXPECT_EQ(f.Label5.Caption(), "0");
    EXPECT_EQ(f.Label1(3).BackStyle(), 0);
    // A wrong pair resets the text's shape colour and turns its text black, and then clears both
    // selections.
    EXPECT_EQ(f.Shape1(0).BackColor(), 0xC0FFC0);
    EXPECT_EQ(f.Label2(0).ForeColor(), vbBlack);
    EXPECT_TRUE(f.Image1(3).Enabled());
    EXPECT_EQ(f.SelectedItem, 100);
    EXPECT_EQ(f.SelectedAnswer, 100);

    tk::click(f.Label2(2));
    tk::click(f.Label2(3));   // a second text moves the selection
    EXPECT_EQ(f.Shape1(2).BackColor(), 0xC0FFC0);
    // A text left behind when the selection moves gets vbButtonText as its fore colour, not
    // vbBlack.
    EXPECT_EQ(f.Label2(2).ForeColor(), vbButtonText);
    EXPECT_EQ(f.SelectedAnswer, 3);
}

TEST_F(PictureMatchTest, TwoPicturesWithTheSameTextTakeEitherText)
{
    // Picture 0 ("cat") is matched with text 2, and text 0 ("cat") with picture 1, so both pairs
    // count.
    setMatchData({}, {"cat", "cat", "dog"}, {"cat", "dog", "cat"});
    frmNewPicOut& f = open();
    tk::click(f.Image1(0));
    tk::click(f.Label2(2));
    tk::click(f.Label2(0));
    tk::click(f.Image1(1));
    EXPECT_EQ(f.Label5.Caption(), "2");
}

TEST_F(PictureMatchTest, ALongTextShrinksBelowFifteenPointsAndTurnsBold)
{
    // Slot 1 of ShuffledItems appears in Label2(1). Only that long text shrinks, turns bold and
    // widens to 3975 twips, while Label2(0) keeps 15 points at top 1320.
    RORozoModule.ShuffledItems[1] = "a very long description of a red thing that will not fit";
    frmNewPicOut& f = open();
    EXPECT_EQ(f.Label2(0).FontSize(), 15);
    EXPECT_FALSE(f.Label2(0).FontBold());
    EXPECT_EQ(f.Label2(0).Top(), 1320);
    EXPECT_LT(f.Label2(1).FontSize(), 15);
    EXPECT_TRUE(f.Label2(1).FontBold());
    EXPECT_EQ(f.Label2(1).Width(), 3975);
}

TEST_F(PictureMatchTest, APictureThatCannotBeOpenedShowsEmpty)
{
    RORozoModule.PicturePaths[2] = tk::system().documentsDir + "missing.jpg";
    // The load reports the missing file in a message box, but the form still shows, and the tile
    // stays visible and empty.
    tk::msgBox().answer(vbOK, "missing.jpg cannot be shown: the file is not there.");
    frmNewPicOut& f = open();
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(f.Image1(2).Picture().isNull());
    EXPECT_TRUE(f.Image1(2).Visible());
}

TEST_F(PictureMatchTest, AMetafileFillsItsFrameAndADamagedOneShowsEmpty)
{
    // The red-rectangle metafile is drawn to fill its frame, and the garbage file leaves its tile
    // empty.
    RORozoModule.PicturePaths[0] = tk::writeMetafile("shape.wmf", tk::Metafile::RedRectangle);
    RORozoModule.PicturePaths[1] = tk::writeMetafile("broken.wmf", tk::Metafile::Garbage);
    tk::msgBox().answer(vbOK, "broken.wmf cannot be shown: it is not a picture that can be shown.");
    frmNewPicOut& f = open();
    EXPECT_TRUE(tk::showsRedRectangle(f, f.Image1(0)));
    EXPECT_TRUE(f.Image1(1).Picture().isNull());
    EXPECT_TRUE(f.Image1(1).Visible());
}

// A picture's transparency shows what lies behind it, as on paper: a palette PNG of a red
// circle at half opacity, read at a quarter of its size for its frame, shows pink on the white
// panel and the panel's own white round it.
TEST_F(PictureMatchTest, APalettePicturesHalfTransparentRedShowsPinkOnThePanel)
{
    // Colour 0 is fully transparent and colour 1 is red at alpha 128. Pixels within radius 180 of
    // the centre use colour 1.
    QImage circle(400, 400, QImage::Format_Indexed8);
    circle.setColorTable({qRgba(0, 0, 0, 0), qRgba(255, 0, 0, 128)});
    circle.fill(0);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            if ((x - 200) * (x - 200) + (y - 200) * (y - 200) < 180 * 180)
                circle.setPixel(x, y, 1);
    const QString path = tk::mediaPath("circle.png");
    ASSERT_TRUE(circle.save(path, "PNG"));
    RORozoModule.PicturePaths[0] = path;
    frmNewPicOut& f = open();
    const QImage shown = tk::capture(f);
    const Image& picture = f.Image1(0);
    // Maps fractions of the image's twip rectangle to pixels of the captured form.
    const auto at = [&](double x, double y) {
        return shown.pixelColor(int(px(picture.Left() + x * picture.Width())), int(px(picture.Top() + y * picture.Height())));
    };
    const QColor middle = at(0.5, 0.5), corner = at(0.97, 0.97);
    EXPECT_EQ(middle.red(), 255) << middle.name().toStdString();
    // Red at alpha 128 over white keeps red at 255. Green and blue come to 255 × (1 − 128/255) ≈
    // 127.
    EXPECT_NEAR(middle.green(), 127, 2) << middle.name().toStdString();
    EXPECT_NEAR(middle.blue(), 127, 2) << middle.name().toStdString();
    // At 0.97 the point is far outside the circle, whose radius is 0.45 of the side, so the white
    // panel shows.
    EXPECT_EQ(corner.name(), "#ffffff");
}

TEST_F(PictureMatchTest, RestartReturnAndHelp)
{
    frmNewPicOut* before = &open();
    tk::click(before->Image1(0));
    tk::fakeRandom().script({0.0, 0.3, 0.6, 0.9});   // the entered order
    tk::click(before->Command2);
    frmNewPicOut& f = screen();
    EXPECT_NE(&f, before);
    EXPECT_TRUE(f.Visible());
    // With the identity script, text 0 is "red", the first picture's text, rather than the
    // fixture's "blue".
    EXPECT_EQ(f.Label2(0).Caption(), "red");
    EXPECT_EQ(f.SelectedItem, 100);

    tk::msgBox().answer(vbOK, "Click on the pictures and the text items in any order");
    tk::click(f.HelpPic);
    // The help box is titled "Instructions".
    EXPECT_EQ(tk::msgBox().history.back().title.value(), "Instructions");

    // Command1 unloads this screen and shows the front page.
    tk::click(f.Command1);
    EXPECT_FALSE(screen().loaded());
    EXPECT_TRUE(Forms::get("frmPicFront").Visible());
}

} // namespace
