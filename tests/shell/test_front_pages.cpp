// The Picture, Sound, Pic-Sound, Mix & Gap and Dialogue front pages, and captures of all six.
#include "testkit/Contrast.h"
#include "testkit/Metafiles.h"
#include "testkit/SlowMedia.h"
#include "testkit/TestKit.h"
#include "testkit/TextFaults.h"

#include "formats/ExerciseFile.h"
#include "runtime/Errors.h"
#include "runtime/Seam.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"
#include "shell/TilePictures.h"
#include "shell/frmDialFront2.h"
#include "shell/frmExampPupStart.h"
#include "shell/frmPSFront.h"
#include "shell/frmPicFront.h"
#include "shell/frmSoundFront.h"
#include "shell/frmTextFront.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cmath>
#include <map>

using namespace rt;

namespace {

// Sixteen item texts. matchItems(n) takes the first n as jumbled items, so item i reads kWords[i]:
// item 0 is "apple", item 2 is "cheese".
const char* const kWords[] = {"apple", "bread", "cheese", "grapes", "lemon", "melon", "orange", "pear",
                              "cherry", "banana", "carrot", "tomato", "onion", "pepper", "potato", "plum"};
// One spot colour per item index, sixteen like kWords, so picture(i) takes i from 0 to 15.
const QColor kColours[] = {QColor("#E5533D"), QColor("#E9A23B"), QColor("#F2D15C"), QColor("#7A4FA0"),
                           QColor("#F5E35A"), QColor("#8CC152"), QColor("#F39C32"), QColor("#A8C34A"),
                           QColor("#C0392B"), QColor("#F4D03F"), QColor("#E67E22"), QColor("#D64541"),
                           QColor("#BFA6C9"), QColor("#27AE60"), QColor("#C9A66B"), QColor("#8E44AD")};

// Each test's pictures and clips are written into the temporary folder dir. QTemporaryDir removes
// that folder when the fixture is destroyed.
class FrontPagesTest : public tk::ScreenTest {
protected:
    QTemporaryDir dir;

    // A small picture of item i: a fruit-like round spot on a soft background.
    QString picture(int i)
    {
        // The background hue steps 37 degrees per item and wraps at 360: item 1 is hue 37, and
        // item 10 is 370 % 360 = 10. The spot takes kColours[i]. The returned path is what tests
        // put into the module's path arrays.
        return tk::writePicture(dir.filePath(QStringLiteral("pic%1.png").arg(i)), QColor::fromHsv((i * 37) % 360, 30, 250),
                                QSize(160, 120), kColours[i]);
    }

    // Writes a sound file named after its index into dir and returns its path. Calling it twice
    // with the same i rewrites the same file.
    QString clip(int i) { return tk::writeClip(dir.filePath(QStringLiteral("clip%1.wav").arg(i))); }

    // Sets n jumbled items with no fixed items, then names the exercise file. Page captions
    // therefore end in "fruit.qxp".
    void matchItems(int n)
    {
        QStringList jumbled;
        for (int i = 0; i < n; ++i)
            jumbled << QString::fromLatin1(kWords[i]);
        tk::matchPairs({}, jumbled);
        RORozoModule.ExerciseFileName = "fruit.qxp";
    }

    // Gives the Mix & Gap text w words, "w1" up to "w<w>".
    void words(int w) { tk::mixGapWords(tk::numbered("w%1", w)); }
};

// ---- Picture Match --------------------------------------------------------------------------

TEST_F(FrontPagesTest, PicturePageBrowsesThePicturesAndAMissingPictureLeavesAnEmptyFrameNamedOnce)
{
    // Three items are set up. Item 1's picture path names a file that is never written. Item 2's
    // text is too long for the frame at 14 points.
    matchItems(3);
    auto& m = RORozoModule;
    m.PicturePaths[0] = picture(0);
    m.PicturePaths[1] = dir.filePath("gone.png");
    m.PicturePaths[2] = picture(2);
    m.JumbledItems[2] = "a much longer text that cannot fit the frame at fourteen points";
    frmPicFront& page = F<frmPicFront>();
    page.Show();
    EXPECT_TRUE(page.Visible());
    EXPECT_FALSE(page.Image2.Picture().isNull());
    // Captions carry one leading blank before the item's text.
    EXPECT_EQ(page.Label4.Caption(), " apple");
    EXPECT_EQ(page.Label4.FontSize(), 14);

    // The answer is queued before the click that raises the box, with the exact text the missing
    // picture must produce.
    tk::msgBox().answer(vbOK, "gone.png cannot be shown: the file is not there.");
    tk::click(page.Command3);
    // A missing picture leaves the frame empty, but the item's text still shows.
    EXPECT_TRUE(page.Image2.Picture().isNull());
    EXPECT_EQ(page.Label4.Caption(), " bread");
    tk::click(page.Command3);
    EXPECT_FALSE(page.Image2.Picture().isNull());
    // The long text shrinks below 14 points, stays within a width of 3975, and keeps its middle
    // within 1 of Label9's middle.
    EXPECT_LT(page.Label4.FontSize(), 14);
    EXPECT_LE(page.Label4.Width(), 3975);
    EXPECT_NEAR(page.Label4.Top() + page.Label4.Height() / 2, page.Label9.Top() + page.Label9.Height() / 2, 1);
    tk::click(page.Command3);
    EXPECT_EQ(page.Label4.Caption(), " " + m.JumbledItems[2].toString());
    // Command2 steps back to the missing picture, which shows its text again. The history holds a
    // single box, so a missing file is reported only the first time it comes up on the page.
    tk::click(page.Command2);   // back onto it: named once on the page
    EXPECT_EQ(page.Label4.Caption(), " bread");
    EXPECT_EQ(tk::msgBox().history.size(), 1u);

    // With three items, these tiles stand down and these stay. Tile 11's card states how many
    // inputs it needs.
    for (int i : {1, 10, 11, 13})
        EXPECT_FALSE(page.Image1(i).Visible()) << "tile " << i;
    for (int i : {0, 6, 8, 12})
        EXPECT_TRUE(page.Image1(i).Visible()) << "tile " << i;
    EXPECT_EQ(page.Label100(11).Caption(), "Not Available. This exercise requires 6 inputs.");
    EXPECT_EQ(page.Label200(14).Caption(), LangString(285, 0));
    EXPECT_EQ(page.Caption(), "Picture Match - Corvandel - fruit.qxp");
    EXPECT_EQ(page.Image1(7).ToolTipText(), LangString(190, 0));
}

// A sentence item takes two or three lines of its frame before it shrinks: as large as the
// frame holds it whole (these sentences on one line reach 6 points and are cut), a word on
// one line at 14 points.
TEST_F(FrontPagesTest, PicturePageShowsASentenceOnSeveralLinesOfItsFrame)
{
    // Each case gives an item, the font size it must get and the number of lines it must wrap to.
    const struct {
        QString item;
        double size;
        int lines;
    } cases[] = {
        {QString::fromUtf8("Le petit gar\u00e7on mange une pomme rouge dans le jardin de sa grand-m\u00e8re chaque "
                           "matin avant l'\u00e9cole"),
         10, 3},
        {QString::fromUtf8("Mae'r bachgen bach yn bwyta afal coch yn yr ardd gyda'i nain bob bore cyn mynd i'r ysgol "
                           "gyda'i ffrindiau"),
         10, 3},
        {"apple", 14, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.toStdString());
        matchItems(1);
        RORozoModule.JumbledItems[0] = c.item;
        RORozoModule.PicturePaths[0] = picture(0);
        frmPicFront& page = F<frmPicFront>();
        page.Show();
        const rt::Label& l = page.Label4;
        EXPECT_EQ(l.Caption(), " " + c.item);
        // The height of one line in the label's font is measured with a width so wide that "Ag"
        // never wraps. The caption's wrapped height divided by it, rounded, gives the line count.
        const double oneLine = textfit::wrappedHeight(l.Font(), "Ag", 1e6);
        const int lines = int(std::lround(textfit::wrappedHeight(l.Font(), l.Caption(), l.Width()) / oneLine));
        EXPECT_EQ(l.FontSize(), c.size);
        EXPECT_EQ(lines, c.lines);
        EXPECT_TRUE(textfit::fitsBox(l.Font(), l.Caption(), l.Width(), l.Height()));
        // The label stays within Label9's frame, with 1 of slack at the bottom.
        EXPECT_GE(l.Top(), page.Label9.Top());
        EXPECT_LE(l.Top() + l.Height(), page.Label9.Top() + page.Label9.Height() + 1);
        EXPECT_TRUE(tk::textFaults(page).isEmpty()) << tk::textFaults(page).join(u'\n').toStdString();
        // Unloading lets the next case show a fresh page built from its own item.
        page.Unload();
    }
}

// With a single item, Next and Previous both leave the first item's caption in place.
TEST_F(FrontPagesTest, PicturePageWithOneItemDoesNotBrowse)
{
    matchItems(1);
    RORozoModule.PicturePaths[0] = picture(0);
    frmPicFront& page = F<frmPicFront>();
    page.Show();
    tk::click(page.Command3);
    tk::click(page.Command2);
    EXPECT_EQ(page.Label4.Caption(), " apple");
}

// The picture path names a metafile. The check looks in the frame for the red rectangle that
// metafile draws.
TEST_F(FrontPagesTest, PicturePageShowsAMetafileInItsFrame)
{
    matchItems(1);
    RORozoModule.PicturePaths[0] = tk::writeMetafile(dir.filePath("shape.wmf"), tk::Metafile::RedRectangle);
    frmPicFront& page = F<frmPicFront>();
    page.Show();
    EXPECT_TRUE(tk::showsRedRectangle(page, page.Image2));
}

// ---- Sound Match ----------------------------------------------------------------------------

TEST_F(FrontPagesTest, SoundPagePlaysTheClipOfTheRowAfterScrollingAndScrollingStopsIt)
{
    // Six items, each with a clip. Setting JumbledWordsAvailable to 0 turns tile 11 into its "not
    // made available" card, as listed in the map below.
    matchItems(6);
    for (int i = 0; i < 6; ++i)
        RORozoModule.SoundPaths[i] = clip(i);
    RORozoModule.JumbledWordsAvailable = 0;
    frmSoundFront& page = F<frmSoundFront>();
    page.Show();
    EXPECT_EQ(page.Label1(0).Caption(), LangString(270, 0) + "Sound Match");
    EXPECT_TRUE(page.Command4(3).Visible());

    // One scroll moves the rows down by one item, so row r shows item r + 1. Row 2 then shows item
    // 3, "grapes", and its button plays SoundPaths[3].
    tk::click(page.Command3);
    tk::click(page.Command4(2));
    EXPECT_EQ(page.MediaPlayer1.FileName(), RORozoModule.SoundPaths[3]);
    EXPECT_TRUE(page.MediaPlayer1.playing());
    EXPECT_EQ(page.Label4(2).BackColor(), vbYellow);
    EXPECT_EQ(page.Label4(1).BackColor(), vbWhite);
    EXPECT_EQ(page.Label4(2).Caption(), " grapes");

    // A second scroll stops the clip and clears the highlight, and the top row then shows item 2,
    // "cheese". A third scroll changes nothing: six items over four rows reach the end after two
    // steps.
    tk::click(page.Command3);
    EXPECT_FALSE(page.MediaPlayer1.playing());
    EXPECT_EQ(page.Label4(2).BackColor(), vbWhite);
    EXPECT_EQ(page.Label4(0).Caption(), " cheese");
    tk::click(page.Command3);
    EXPECT_EQ(page.Label4(0).Caption(), " cheese");

    // Maps each tile that stands down to its card's text. The loop expects a tile to be hidden
    // exactly when it has an entry here.
    const std::map<int, QString> cards = {
        {1, "Not Available. This exercise requires 16 inputs."},
        {7, "Not Available. This exercise requires 15 inputs."},
        {10, "Not Available. This exercise requires 12 inputs."},
        {11, "You have not made this exercise available."},
    };
    for (int i = 0; i <= 11; ++i) {
        EXPECT_EQ(page.Image1(i).Visible(), !cards.count(i)) << "tile " << i;
        if (cards.count(i)) {
            EXPECT_EQ(page.Label100(i).Caption(), cards.at(i));
        }
    }
}

TEST_F(FrontPagesTest, SoundPageWithTwoItemsHidesTheLowerRowsAndAMissingClipPlaysNothingAndIsNamed)
{
    // With two items, rows 2 and 3 and Shape1 are hidden. Item 0's clip path names a file that is
    // never written.
    matchItems(2);
    RORozoModule.SoundPaths[0] = dir.filePath("gone.wav");
    frmSoundFront& page = F<frmSoundFront>();
    page.Show();
    for (int r : {2, 3}) {
        EXPECT_FALSE(page.Command4(r).Visible());
        EXPECT_FALSE(page.Label4(r).Visible());
    }
    EXPECT_FALSE(page.Shape1.Visible());
    // The missing clip is named in a box, the player does not start and the page stays shown.
    tk::msgBox().answer(vbOK, "gone.wav cannot be played: the file is not there.");
    tk::click(page.Command4(0));
    EXPECT_FALSE(page.MediaPlayer1.playing());
    EXPECT_TRUE(page.Visible());
}

// A clip on a shared folder that stalls: the page draws while its play button loads the clip
// (a timer of the page's fires, and lets the read go on), and a clip whose file does not come
// within the safety net plays nothing and says so, naming the folder that gave no answer.
TEST_F(FrontPagesTest, SoundPageDrawsWhileAClipLoadsAndAClipThatNeverComesPlaysNothing)
{
    // SlowMedia holds back every read of the files named to holdReads until something releases
    // them.
    tk::SlowMedia slow;
    slow.install();
    matchItems(2);
    for (int i = 0; i < 2; ++i) {
        RORozoModule.SoundPaths[i] = clip(i);
        slow.holdReads(QStringLiteral("clip%1.wav").arg(i));
    }
    frmSoundFront& page = F<frmSoundFront>();
    page.Show();
    {
        // This object releases the read of clip0 while the page draws, and counts the draws.
        // fired() of at least 1 shows the page drew while the clip was still loading.
        tk::ReleasedWhileDrawing drawing(slow, "clip0.wav");
        tk::click(page.Command4(0));
        EXPECT_EQ(slow.readsHeld(), 1);
        EXPECT_GE(drawing.fired(), 1);
    }
    EXPECT_EQ(page.MediaPlayer1.FileName(), RORozoModule.SoundPaths[0]);
    EXPECT_TRUE(page.MediaPlayer1.playing());

    // clip1 is never released. The message names its folder with a trailing slash, and \r\r
    // separates the two sentences.
    tk::msgBox().answer(vbOK, "clip1.wav cannot be played.\r\rThe folder " + QFileInfo(clip(1)).absolutePath() +
                                  "/ gave no answer for too long. Please try again once it can be reached.");
    tk::click(page.Command4(1));
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Cannot Play Sound"));
    // Both clips' reads were held, the second one in vain. The player is left with no file and
    // does not play.
    EXPECT_EQ(slow.readsHeld(), 2);
    EXPECT_TRUE(page.MediaPlayer1.FileName().isEmpty());
    EXPECT_FALSE(page.MediaPlayer1.playing());
    // The row that was clicked stays highlighted even though nothing plays.
    EXPECT_EQ(page.Label4(1).BackColor(), vbYellow);
    EXPECT_TRUE(page.Visible());
}

// ---- Pic-Sound ------------------------------------------------------------------------------

TEST_F(FrontPagesTest, PicSoundPageCountsTheCompletePairsAndScrollsUntilTheLastFive)
{
    // Each case sets the numbers of pictures and clips, the pair count the page must show, whether
    // its scroll button shows, and how many of four down clicks change the top picture.
    struct Case {
        int pictures, clips, count;
        bool scroll;
        int downMoves;
    };
    // Five pictures and four clips give four pairs and no scrolling. Five of each fill the five
    // rows, so the button shows but never moves them. Seven pictures and nine clips give seven
    // pairs, which five rows can pass in two moves.
    for (const Case& c : {Case{5, 4, 4, false, 0}, Case{5, 5, 5, true, 0}, Case{7, 9, 7, true, 2}}) {
        // Resets between cases so that paths from the previous case do not carry over.
        tk::reset();
        for (int i = 0; i < c.pictures; ++i)
            RORozoModule.PSPicturePaths[i] = picture(i);
        for (int i = 0; i < c.clips; ++i)
            RORozoModule.PSSoundPaths[i] = clip(i);
        frmPSFront& page = F<frmPSFront>();
        page.Show();
        EXPECT_EQ(page.itemCount(), c.count);
        EXPECT_EQ(page.Command3.Visible(), c.scroll);
        for (int r = 0; r < 5; ++r) {
            EXPECT_EQ(page.Image2(r).Visible(), r < c.count) << "row " << r;
            EXPECT_EQ(page.Label9(r).Visible(), r < c.count) << "row " << r;
        }
        const Picture first = page.Image2(0).Picture();
        int moves = 0;
        // A move is counted when the top row's picture changes its cacheKey after a click.
        for (int k = 0; k < 4; ++k) {
            const qint64 before = page.Image2(0).Picture().cacheKey();
            if (c.scroll)
                tk::click(page.Command3);
            if (page.Image2(0).Picture().cacheKey() != before)
                ++moves;
        }
        EXPECT_EQ(moves, c.downMoves) << c.pictures << " pictures";
        // Tile 6 needs at least three pairs and tile 8 at least six. Tiles 1, 7 and 9 never show
        // here.
        EXPECT_EQ(page.Image1(6).Visible(), c.count >= 3);
        EXPECT_EQ(page.Image1(8).Visible(), c.count >= 6);
        for (int i : {1, 7, 9})
            EXPECT_FALSE(page.Image1(i).Visible()) << "tile " << i;
        EXPECT_EQ(page.Label9(0).Caption(), LangString(274, 0));
    }
}

TEST_F(FrontPagesTest, PicSoundPlayLabelPlaysTheClipOfItsRowAndTheTileDrawsNoShuffle)
{
    // Seven complete pairs. After one scroll, row 1 shows pair 2, so its label plays
    // PSSoundPaths[2].
    for (int i = 0; i < 7; ++i) {
        RORozoModule.PSPicturePaths[i] = picture(i);
        RORozoModule.PSSoundPaths[i] = clip(i);
    }
    frmPSFront& page = F<frmPSFront>();
    page.Show();
    tk::click(page.Command3);
    tk::click(page.Label9(1));
    EXPECT_EQ(page.MediaPlayer1.FileName(), RORozoModule.PSSoundPaths[2]);
    EXPECT_TRUE(page.MediaPlayer1.playing());
    EXPECT_EQ(page.Label9(1).BackColor(), vbYellow);
    EXPECT_EQ(page.Label9(0).BackColor(), vbWhite);
    // Scrolling back with Command2 stops the clip and clears the row's highlight.
    tk::click(page.Command2);
    EXPECT_FALSE(page.MediaPlayer1.playing());
    EXPECT_EQ(page.Label9(1).BackColor(), vbWhite);
}

// ---- Mix & Gap ------------------------------------------------------------------------------

TEST_F(FrontPagesTest, MixAndGapWithSevenWordsHidesTileZeroAndWorksheetsAndShowsFiveCards)
{
    // Seven words and two gaps: too few words for tile 0, for the worksheet button or for the five
    // tiles listed in the cards map below.
    words(7);
    RORozoModule.GapCount = 2;
    frmExampPupStart& page = F<frmExampPupStart>();
    page.Show();
    EXPECT_FALSE(page.Image1(0).Visible());
    EXPECT_FALSE(page.Command4.Visible());
    // The card's text stands on its frame, 50 twips clear of each side.
    EXPECT_EQ(page.Label1(1).Left(), 240);
    EXPECT_EQ(page.Label1(1).Width(), 9015);
    // That is, the label sits at 240 + 50 = 290 with width 9015 − 100 = 8915.
    EXPECT_EQ(page.Label1(0).Left(), 240 + 50);
    EXPECT_EQ(page.Label1(0).Width(), 9015 - 100);
    // Maps each tile to the least number of words it needs. Each of these tiles must be hidden and
    // show its reason.
    const std::map<int, QString> cards = {
        {1, "Not Available. This exercise requires at least 15 words."},
        {2, "Not Available. This exercise requires at least 24 words."},
        {3, "Not Available. This exercise requires at least 10 words."},
        {9, "Not Available. This exercise requires at least 16 words."},
        {11, "Not Available. This exercise requires at least 10 words."},
    };
    for (const auto& [i, reason] : cards) {
        EXPECT_FALSE(page.Image1(i).Visible()) << "tile " << i;
        EXPECT_EQ(page.Label100(i).Caption(), reason) << "tile " << i;
    }
    for (int i : {4, 5, 6, 7, 8, 10})
        EXPECT_TRUE(page.Image1(i).Visible()) << "tile " << i;
    // Text1 shows each word followed by a single blank.
    EXPECT_EQ(page.Text1.Text(), "w1 w2 w3 w4 w5 w6 w7 ");
    // Without a clip the text box is 2955 tall. The next test expects 1695 once a clip is set.
    EXPECT_EQ(page.Text1.Height(), 2955);
    EXPECT_EQ(page.Caption(), "Mix and Gap - Corvandel - Untitled Exercise");
}

// Both 251 words and a single word make Show throw run-time error 364 and leave the form unloaded.
TEST_F(FrontPagesTest, MixAndGapDoesNotOpenOutsideTwoTo250Words)
{
    for (int w : {251, 1}) {
        tk::reset();
        words(w);
        try {
            F<frmExampPupStart>().Show();
            ADD_FAILURE() << w << " words: the page opened";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 364);
        }
        EXPECT_FALSE(F<frmExampPupStart>().loaded());
    }
}

// 81 words with 3 gaps offer Gap Fill but are over the 80-word limit of Mix Single. 201 words
// offer neither. 30 words with no gaps offer Mix Single, and the Gap Fill card says that no
// gap-fill exercise was made.
TEST_F(FrontPagesTest, MixAndGapWordLimitsOfGapFillAndMixSingleAndTheClip)
{
    struct Case {
        int words, gaps;
        bool gapFill, mixSingle;
        QString gapReason;
    };
    // When the Gap Fill tile is available, its Label100 holds this text rather than a reason.
    const QString designText = "Made with Corvandel";
    for (const Case& c : {Case{81, 3, true, false, designText}, Case{201, 3, false, false, designText},
                          Case{30, 0, false, true, "Not Available. You have not created a gap-fill exercise."}}) {
        tk::reset();
        words(c.words);
        RORozoModule.GapCount = c.gaps;
        RORozoModule.MixGapSoundPath = clip(0);
        frmExampPupStart& page = F<frmExampPupStart>();
        page.Show();
        EXPECT_EQ(page.Image1(4).Visible(), c.gapFill) << c.words;
        EXPECT_EQ(page.Label100(4).Caption(), c.gapReason) << c.words;
        EXPECT_EQ(page.Image1(5).Visible(), c.mixSingle) << c.words;
        if (!c.mixSingle) {
            EXPECT_EQ(page.Label100(5).Caption(), "Not Available. This exercise requires a maximum of 80 words.");
        }
        // With a clip the player is enabled and loaded, and Text1 shrinks from 2955 to 1695 to
        // make room for it.
        EXPECT_TRUE(page.MediaPlayer1.Enabled());
        EXPECT_EQ(page.Text1.Height(), 1695);
        EXPECT_EQ(page.MediaPlayer1.FileName(), RORozoModule.MixGapSoundPath);
    }
}

// ---- Dialogue -------------------------------------------------------------------------------

TEST_F(FrontPagesTest, DialogueHidesTheUnusedLinesAndEmptiesTheirEntries)
{
    // All seven lines on both sides are filled with old text. The counts of 3 and 2 then must hide
    // the lines beyond them and empty those lines in the module and on the labels.
    auto& m = RORozoModule;
    for (int i = 0; i < 7; ++i) {
        m.SpeakerALines[i] = QStringLiteral("old A %1").arg(i);
        m.SpeakerBLines[i] = QStringLiteral("old B %1").arg(i);
    }
    m.SpeakerACount = 3;
    m.SpeakerBCount = 2;
    m.CaptionBanner = "Corvandel";
    m.SpeakerALines[0] = "Hello, how are you today? I have been looking for you all over the town since this morning";
    frmDialFront2& page = F<frmDialFront2>();
    page.Show();
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(page.Label6(i).Visible(), i < 3) << i;
        EXPECT_EQ(page.Label7(i).Visible(), i < 2) << i;
        if (i >= 3) {
            EXPECT_TRUE(m.SpeakerALines[i].isEmpty()) << i;
            EXPECT_TRUE(page.Label1(i).Caption().isEmpty()) << i;
        }
        if (i >= 2) {
            EXPECT_TRUE(m.SpeakerBLines[i].isEmpty()) << i;
            EXPECT_TRUE(page.Label2(i).Caption().isEmpty()) << i;
        }
    }
    EXPECT_EQ(page.Label1(2).Caption(), "old A 2");
    EXPECT_EQ(page.Label2(1).Caption(), "old B 1");
    // The long line keeps the others' size, broken at blanks over the lines its box gives it.
    const Label& longLine = page.Label1(0);
    // The long first line keeps 13 points and the bold face of the other lines.
    EXPECT_EQ(longLine.FontSize(), 13);
    EXPECT_EQ(longLine.Caption(), m.SpeakerALines[0]);
    EXPECT_TRUE(textfit::fitsBox(longLine.Font(), longLine.Caption(), longLine.Width(), longLine.Height()));
    EXPECT_GE(page.Label2(0).Top(), longLine.Top() + longLine.Height());
    EXPECT_EQ(page.Label1(1).FontSize(), 13);
    EXPECT_TRUE(page.Label1(1).FontBold());
    // Without a clip the description is 4815 wide. The clip test below expects 3735.
    EXPECT_EQ(page.Text2.Width(), 4815);
    EXPECT_FALSE(page.MediaPlayer1.Visible());
    EXPECT_EQ(page.Caption(), "Dialogues - Corvandel - Untitled Exercise");
    EXPECT_EQ(page.Label8.Caption(), LangString(236, 0));
}

// Longer lines take a smaller size: the largest at which all fourteen stand between the
// heading and the note box, or 6 points, where lines longer still run on down the page (each
// that starts on the page as tall as it is; those that start below its bottom do not show).
TEST_F(FrontPagesTest, DialogueLinesTakeTheLargestSizeAtWhichTheyAllStandOnThePage)
{
    // The lines' area runs from top to bottom at the given width. A length of 90 fits at some size
    // between 6 and 13 points. A length of 4000 forces 6 points.
    constexpr double top = 1425, bottom = 6645, width = 8235;
    for (const int length : {90, 4000}) {
        SCOPED_TRACE(length);
        auto& m = RORozoModule;
        QString text;
        // The phrase is repeated until the text is long enough. The B lines are one character
        // shorter than the A lines.
        while (text.size() < length)
            text += QStringLiteral("and more words ");
        m.SpeakerACount = m.SpeakerBCount = 7;
        for (int i = 0; i < 7; ++i) {
            m.SpeakerALines[i] = text.left(length);
            m.SpeakerBLines[i] = text.left(length - 1);
        }
        frmDialFront2& page = F<frmDialFront2>();
        page.Show();
        const double size = page.Label1(0).FontSize();
        // Each line as tall as its text at that size, under the one before.
        auto tallAt = [&](double s, const Label& l) {
            // A line is as tall as its wrapped bold Arial text at size s, but never less than 315.
            return std::max(315.0, textfit::wrappedHeight(font("Arial", s, true), l.Caption(), width));
        };
        // below follows the actual layout. atLarger adds up the heights one point larger, to show
        // that size + 1 would overrun the bottom.
        double below = top, atLarger = top;
        for (int i = 0; i < 7; ++i)
            for (const Label* l : {&page.Label1(i), &page.Label2(i)}) {
                EXPECT_EQ(l->FontSize(), size);
                EXPECT_EQ(l->Top(), below);
                EXPECT_EQ(l->Caption(), l == &page.Label1(i) ? m.SpeakerALines[i] : m.SpeakerBLines[i]);
                // Only labels that start above the page's bottom are laid out whole, so only their
                // heights are checked.
                if (below < page.ScaleHeight()) {
                    EXPECT_EQ(l->Height(), tallAt(size, *l));
                }
                // Each line starts 15 below the end of the one before.
                below += l->Height() + 15;
                atLarger += tallAt(size + 1, *l) + 15;
            }
        if (length == 90) {
            EXPECT_GT(size, 6);
            EXPECT_LT(size, 13);
            EXPECT_LE(below, bottom);
            EXPECT_GT(atLarger, bottom);
        } else {
            EXPECT_EQ(size, 6);
            EXPECT_GT(below, bottom);
        }
        page.Unload();
    }
}

// Lines at the longest a file holds run far below the page at 6 points: only the lines that
// start on the page are laid out whole, those below it no further than their start, and none
// is tried larger in a box it already fills. What shows is the lines whole, in order.
TEST_F(FrontPagesTest, DialogueAtItsLongestLaysOutLittleMoreThanWhatShows)
{
    // The prefix "A0 " is three characters long, so each line is exactly kMaxTextChars long.
    auto& m = RORozoModule;
    QString text;
    while (text.size() < ExerciseFile::kMaxTextChars)
        text += QStringLiteral("and more words ");
    m.SpeakerACount = m.SpeakerBCount = 7;
    for (int i = 0; i < 7; ++i) {
        m.SpeakerALines[i] = QStringLiteral("A%1 ").arg(i) + text.left(ExerciseFile::kMaxTextChars - 3);
        m.SpeakerBLines[i] = QStringLiteral("B%1 ").arg(i) + text.left(ExerciseFile::kMaxTextChars - 3);
    }
    // laidOutCharacters is a running counter. The difference measures only this Show, which must
    // lay out fewer than three lines' worth of characters for all fourteen lines.
    const qsizetype before = textfit::laidOutCharacters();
    frmDialFront2& page = F<frmDialFront2>();
    page.Show();
    EXPECT_LT(textfit::laidOutCharacters() - before, 3 * ExerciseFile::kMaxTextChars);
    const Label& first = page.Label1(0);
    EXPECT_EQ(first.FontSize(), 6);
    EXPECT_EQ(first.Caption(), m.SpeakerALines[0]);
    EXPECT_EQ(first.Height(), textfit::wrappedHeight(first.Font(), first.Caption(), first.Width()));
    // The first line shows whole, so it needs no tooltip for the text that would otherwise be
    // hidden.
    EXPECT_TRUE(first.ToolTipText().isEmpty());
    double below = first.Top();
    for (int i = 0; i < 7; ++i)
        for (const Label* l : {&page.Label1(i), &page.Label2(i)}) {
            EXPECT_EQ(l->Top(), below) << i;
            EXPECT_EQ(l->FontSize(), 6) << i;
            EXPECT_EQ(l->Caption(), l == &page.Label1(i) ? m.SpeakerALines[i] : m.SpeakerBLines[i]) << i;
            below += l->Height() + 15;
        }
    // The first B line starts at or below the page's bottom, so the first A line alone runs past
    // the page.
    EXPECT_GE(page.Label2(0).Top(), page.ScaleHeight());
}

TEST_F(FrontPagesTest, DialogueWithAClipNarrowsTheDescriptionForThePlayer)
{
    auto& m = RORozoModule;
    m.SpeakerACount = 1;
    m.SpeakerALines[0] = "Hi!";
    m.DialogueSoundName = "hi.wav";
    m.DialogueSoundPath = clip(0);
    frmDialFront2& page = F<frmDialFront2>();
    page.Show();
    EXPECT_EQ(page.Text2.Width(), 3735);
    EXPECT_TRUE(page.MediaPlayer1.Visible());
    EXPECT_EQ(page.MediaPlayer1.FileName(), m.DialogueSoundPath);
    EXPECT_FALSE(page.MediaPlayer1.playing());
}

// ---- Captures of the six pages ----------------------------------------------------------

TEST_F(FrontPagesTest, EveryTileOfEveryPageShowsItsNameStrip)
{
    // A strip of the frame's colour with the name in white, then a lighter rule across it.
    for (const char* page : {"frmTextFront", "frmPicFront", "frmSoundFront", "frmPSFront", "frmExampPupStart",
                             "frmDialFront2"}) {
        // dynamic_cast to a reference throws std::bad_cast if the form is not a FrontPage.
        const auto& front = dynamic_cast<FrontPage&>(Forms::get(page));
        for (const FrontTile& t : front.tiles()) {
            const QImage tile =
                tilepictures::load({QStringLiteral(":/tiles/%1").arg(QString::fromLatin1(t.picture))})[0].toImage();
            // Every tile picture must be 290 by 210. The pixel rows checked below are only valid
            // at that size.
            ASSERT_EQ(tile.size(), QSize(290, 210)) << t.picture;
            // The frame colour is read at the top-left corner and the rule colour at (5, 45).
            const QRgb frame = tile.pixel(0, 0), rule = tile.pixel(5, 45);
            // ruled starts true only when the rule's colour differs from the frame's.
            bool plainTop = true, ruled = rule != frame, named = false;
            for (int x = 0; x < 290; ++x) {
                // Rows 0 to 10 must be plain frame colour, and rows 12 to 40 must hold at least
                // one white pixel. Row 45 must be the rule colour from x 5 to 284.
                for (int y = 0; y <= 10; ++y)
                    plainTop = plainTop && tile.pixel(x, y) == frame;
                for (int y = 12; y <= 40; ++y)
                    named = named || tile.pixel(x, y) == qRgb(255, 255, 255);
                if (x >= 5 && x < 285)
                    ruled = ruled && tile.pixel(x, 45) == rule;
            }
            EXPECT_TRUE(plainTop && ruled && named) << page << " " << t.picture << " has no name strip";
        }
    }
}

using tk::contrast;

// What the window shows over a label's box: its commonest colour (the background) and the
// colour that stands out most from it (the text).
std::pair<OleColor, OleColor> shownColours(Form& page, const Label& l)
{
    // The window is sampled every 15 units, starting 8 inside the label's top-left corner.
    std::map<OleColor, int> counts;
    for (double y = l.Top() + 8; y < l.Top() + l.Height(); y += 15)
        for (double x = l.Left() + 8; x < l.Left() + l.Width(); x += 15)
            ++counts[page.Point(x, y)];
    // The commonest colour is taken as the background. The comparison is strict, so a tie keeps
    // the colour that sorts first in the map.
    OleColor back = counts.begin()->first;
    for (const auto& [c, n] : counts)
        if (n > counts[back])
            back = c;
    // The text colour is the one with the highest contrast to the background. If only one colour
    // is seen, the text colour equals the background.
    OleColor text = back;
    for (const auto& [c, n] : counts)
        if (contrast(c, back) > contrast(text, back))
            text = c;
    return {back, text};
}

TEST_F(FrontPagesTest, TheCreditCardSpeaksTheExercisesLanguageAndItsWordsStandOutFromTheirCard)
{
    // Six items with pictures and clips, for the Picture, Sound and Pic-Sound pages alike.
    matchItems(6);
    for (int i = 0; i < 6; ++i) {
        RORozoModule.PicturePaths[i] = picture(i);
        RORozoModule.SoundPaths[i] = clip(i);
        RORozoModule.PSPicturePaths[i] = picture(i);
        RORozoModule.PSSoundPaths[i] = clip(i);
    }
    // Each page is paired with the index of its credit card cell.
    const struct {
        const char* page;
        int cell;
    } pages[] = {{"frmSoundFront", 12}, {"frmPSFront", 12}, {"frmPicFront", 14}};
    for (const int language : {0, 300}) {
        RORozoModule.LanguageOffset = language;
        for (const auto& c : pages) {
            SCOPED_TRACE(std::string(c.page) + " " + std::to_string(language));
            auto& page = static_cast<FrontPage&>(Forms::get(c.page));
            page.Show();
            EXPECT_EQ(page.Label200(c.cell).Caption(), LangString(285, language));
            for (Label* l : {&page.Label201(c.cell), &page.Label200(c.cell)}) {
                ASSERT_FALSE(l->Caption().isEmpty());
                const auto [back, text] = shownColours(page, *l);
                // Both the credit card's words and its heading must reach a contrast of at least
                // 4.5 against the card.
                EXPECT_GE(contrast(back, text), 4.5) << l->Caption().toStdString();
            }
            page.Unload();
        }
    }
}

TEST_F(FrontPagesTest, EveryCardNoteAndPlaceholderReadsOnItsCardInBothPrograms)
{
    // Two items: most tiles stand down, showing their card with its note; in the player every
    // slot the tiles leave shows its placeholder.
    for (auto program : {App::Program::Create, App::Program::Play}) {
        // These are the five pages whose tiles stand down with two items. The Dialogue page is
        // left out.
        for (const char* name : {"frmTextFront", "frmPicFront", "frmSoundFront", "frmPSFront", "frmExampPupStart"}) {
            SCOPED_TRACE(std::string(name) + (program == App::Program::Play ? " in the player" : ""));
            tk::reset();
            App::setProgram(program);
            // Mix & Gap gets eight words. The other pages get two match items and two Pic-Sound
            // pairs.
            if (QLatin1String(name) == QLatin1String("frmExampPupStart")) {
                words(8);
            } else {
                matchItems(2);
                tk::picSound(2, 2);
            }
            auto& page = static_cast<FrontPage&>(Forms::get(name));
            page.Show();
            bool noted = false;
            for (Label& note : page.Label100)
                noted = noted || (note.Visible() && note.Caption().startsWith("Not Available"));
            // In Create, at least one visible note must begin "Not Available". The player is not
            // held to this.
            EXPECT_TRUE(noted || program == App::Program::Play);
            const QStringList faults = tk::contrastFaults(page);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
            page.Unload();
        }
    }
    // Restores Create so that later tests start in that program.
    App::setProgram(App::Program::Create);
}

TEST_F(FrontPagesTest, EveryPageShowsItsWholeDescriptionInEachLanguage)
{
    // Each page is checked in languages 0, 300, 600 and 900.
    for (int language : {0, 300, 600, 900}) {
        for (const char* name :
             {"frmTextFront", "frmPicFront", "frmSoundFront", "frmPSFront", "frmExampPupStart", "frmDialFront2"}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(language));
            matchItems(4);
            words(8);
            tk::picSound(2, 2);
            tk::dialogue({"Hello."}, {"Hi."});
            // A clip on the Text Match page leaves its description the least room.
            tk::textMatchClip();
            RORozoModule.LanguageOffset = language;
            auto& page = static_cast<FrontPage&>(Forms::get(name));
            page.Show();
            // Seam::widget gives the Qt widget behind Text2. That widget must be a scroll area for
            // its bar to be read.
            auto* box = qobject_cast<QAbstractScrollArea*>(Seam::widget(page.Text2));
            ASSERT_TRUE(box);
            ASSERT_FALSE(page.Text2.Text().isEmpty());
            // Either all of it shows, or a scroll bar reaches the rest.
            EXPECT_TRUE(box->verticalScrollBar()->maximum() == 0 || box->verticalScrollBar()->isVisible());
            page.Unload();
        }
    }
}

TEST_F(FrontPagesTest, PicturePageBrowsesInTheExercisesLanguage)
{
    const struct {
        int language;
        const char* previous;
        const char* next;
    } cases[] = {{0, "Previous", "Next"}, {300, "Blaenorol", "Nesaf"}, {600, "Précédent", "Suivant"},
                 {900, "Precedente", "Successivo"}};
    for (const auto& c : cases) {
        matchItems(3);
        RORozoModule.LanguageOffset = c.language;
        auto& page = F<frmPicFront>();
        page.Show();
        // Previous is preceded by ◀ and two blanks, and Next is followed by two blanks and ▶.
        EXPECT_EQ(page.Command2.Caption(), QString::fromUtf8("\u25C0  ") + QString::fromUtf8(c.previous));
        EXPECT_EQ(page.Command3.Caption(), QString::fromUtf8(c.next) + QString::fromUtf8("  \u25B6"));
        page.Unload();
    }
}

TEST_F(FrontPagesTest, CapturesOfTheSixPages)
{
    auto& m = RORozoModule;
    m.CaptionBanner = "Corvandel";
    // Each page shows tiles to play, and the card of a tile that is not available in its place.
    const auto tiles = [](FrontPage& page) {
        int n = 0;
        for (Image& tile : page.Image1)
            n += tk::onScreen(tile);
        return n;
    };

    // Text Match: 12 pairs, jumbled words offered.
    m.ItemCount = 12;
    // Each array gets one slot more than the twelve items.
    m.FixedItems.resize(13);
    m.JumbledItems.resize(13);
    m.ShuffledItems.resize(13);
    const char* english[] = {"the house", "the garden", "the kitchen", "the window", "the door", "the table",
                             "the chair", "the bed", "the street", "the school", "the shop", "the car"};
    const char* french[] = {"la maison", "le jardin", "la cuisine", "la fenêtre", "la porte", "la table",
                            "la chaise", "le lit", "la rue", "l'école", "le magasin", "la voiture"};
    for (int i = 0; i < 12; ++i) {
        m.FixedItems[i] = QString::fromUtf8(english[i]);
        m.JumbledItems[i] = QString::fromUtf8(french[i]);
    }
    m.JumbledWordsAvailable = 1;
    m.ExerciseFileName = "at home.qxl";
    F<frmTextFront>().Show();
    tk::saveCapture(F<frmTextFront>(), "front_text");
    EXPECT_GT(tiles(F<frmTextFront>()), 0) << "front_text";
    F<frmTextFront>().Unload();

    // Picture Match: 8 fruit.
    matchItems(8);
    for (int i = 0; i < 8; ++i)
        m.PicturePaths[i] = picture(i);
    F<frmPicFront>().Show();
    tk::saveCapture(F<frmPicFront>(), "front_picture");
    EXPECT_GT(tiles(F<frmPicFront>()), 0) << "front_picture";
    F<frmPicFront>().Unload();

    // Sound Match: 16 words with clips.
    matchItems(16);
    m.ExerciseFileName = "fruit sounds.qxs";
    for (int i = 0; i < 16; ++i)
        m.SoundPaths[i] = clip(i);
    F<frmSoundFront>().Show();
    // Playing row 1 puts a highlighted row in the capture.
    tk::click(F<frmSoundFront>().Command4(1));
    tk::saveCapture(F<frmSoundFront>(), "front_sound");
    EXPECT_GT(tiles(F<frmSoundFront>()), 0) << "front_sound";
    F<frmSoundFront>().Unload();

    // Pic-Sound: 7 pairs.
    m.ExerciseFileName = "fruit.qss";
    for (int i = 0; i < 7; ++i) {
        m.PSPicturePaths[i] = picture(i);
        m.PSSoundPaths[i] = clip(i);
    }
    F<frmPSFront>().Show();
    tk::saveCapture(F<frmPSFront>(), "front_picsound");
    EXPECT_GT(tiles(F<frmPSFront>()), 0) << "front_picsound";
    F<frmPSFront>().Unload();

    // Mix & Gap: a short story with a clip.
    const QString story = "Once upon a time there was a little red hen who lived on a farm with a lazy cat, a "
                          "sleepy dog and a noisy duck. One day the little red hen found some grains of wheat "
                          "and asked her friends who would help her plant them.";
    const QStringList storyWords = story.split(' ');
    // Words are stored from index 1, so TextWords is one longer than WordCount.
    m.WordCount = int(storyWords.size());
    m.TextWords.resize(m.WordCount + 1);
    for (int i = 0; i < m.WordCount; ++i)
        m.TextWords[i + 1] = storyWords[i];
    m.GapCount = 3;
    m.MixGapSoundPath = clip(0);
    m.ExerciseFileName = "little red hen.qtx";
    F<frmExampPupStart>().Show();
    tk::saveCapture(F<frmExampPupStart>(), "front_mixgap");
    EXPECT_GT(tiles(F<frmExampPupStart>()), 0) << "front_mixgap";
    F<frmExampPupStart>().Unload();

    // Dialogue: 4 A and 3 B lines with a clip.
    const char* a[] = {"Good morning! Can I help you?", "Which size would you like?",
                       "Here you are. That's two euros fifty.", "Have a nice day!"};
    const char* b[] = {"Yes, I'd like a loaf of bread, please.", "A large one, please.",
                       "Thank you. Here's three euros."};
    m.SpeakerACount = 4;
    m.SpeakerBCount = 3;
    for (int i = 0; i < 4; ++i)
        m.SpeakerALines[i] = QString::fromUtf8(a[i]);
    for (int i = 0; i < 3; ++i)
        m.SpeakerBLines[i] = QString::fromUtf8(b[i]);
    m.DialogueSoundName = "bakery.wav";
    m.DialogueSoundPath = clip(1);
    m.ExerciseFileName = "at the bakery.qxd";
    F<frmDialFront2>().Show();
    tk::saveCapture(F<frmDialFront2>(), "front_dialogue");
    EXPECT_GT(tiles(F<frmDialFront2>()), 0) << "front_dialogue";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(F<frmDialFront2>().Label1(i).Caption(), QString::fromUtf8(a[i]));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(F<frmDialFront2>().Label2(i).Caption(), QString::fromUtf8(b[i]));

    // A Text Match page with two pairs, a clip and Welsh texts shows its cards.
    F<frmDialFront2>().Unload();
    m.ItemCount = 2;
    m.TextMatchSoundPath = clip(2);
    m.LanguageOffset = 300;
    // With no file name, the caption falls back to the untitled form.
    m.ExerciseFileName.clear();
    F<frmTextFront>().Show();
    tk::saveCapture(F<frmTextFront>(), "front_text_cards");
    frmTextFront& cardsPage = F<frmTextFront>();
    int cards = 0;
    for (Image& tile : cardsPage.Image1) {
        const int i = tile.Index();
        // A card is counted when its tile is hidden, Label100 has an element at that index, and
        // that label is on screen with non-empty text.
        cards += !tile.Visible() && cardsPage.Label100.exists(i) && tk::onScreen(cardsPage.Label100(i)) &&
                 !cardsPage.Label100(i).Caption().isEmpty();
    }
    EXPECT_GT(cards, 0);
    EXPECT_GT(tiles(F<frmTextFront>()), 0);
}

} // namespace
