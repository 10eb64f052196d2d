// Fitting texts: the size the one-point steps reach (Arial measures as Liberation Sans), the
// 6-point floor with its regular letters, "…" and tooltip, and long items on the front pages'
// lists.
#include "testkit/Captions.h"
#include "testkit/TestKit.h"
#include "testkit/TextSizes.h"

#include "shell/RORozoModule.h"
#include "shell/TextFit.h"
#include "shell/frmSoundFront.h"
#include "shell/frmTextFront.h"

#include <QFontMetricsF>

using namespace rt;

namespace {

// A plain window holding the label a test fits.
class FitTrial : public Form {
public:
    FitTrial() : Form("frmFitTrial") { setClientSize(11880, 8205); }
    Label Label1{this, "Label1"};
};

class TextFitTest : public tk::ScreenTest {
protected:
    // A fresh label, placed and sized as the screens design one.
    Label& label(const Font& f, double width = 3495)
    {
        form_ = std::make_unique<FitTrial>();
        Label& l = form_->Label1;
        l.Move(540, 1200, width, 340);
        l.setFont(f);
        return l;
    }
    void TearDown() override
    {
        form_.reset();
        ScreenTest::TearDown();
    }
    std::unique_ptr<FitTrial> form_;
};

const QString kLongPrompt = "the small brown dog under the kitchen table";
const QString kEndless = "a text that goes on and on and on and will not fit in this place even at the very "
                         "smallest size a pupil could still read, however hard we try to make it fit";

TEST_F(TextFitTest, TheLabelShrinksOnePointAtATimeToTheSizeAtWhichItFits)
{
    struct Case {
        const char* name;
        QString text;
        Font font;
        textfit::Shrink how;
        double limit;
        double size;
        bool bold;
    } cases[] = {
        {"fits at its start", "Pelmanism", font("Arial", 9.75, true), {.start = 14}, 3450, 14, true},
        {"a long prompt", kLongPrompt, font("Arial", 9.75, true), {.start = 14}, 3450, 7, true},
        {"the present size", kLongPrompt, font("Arial", 9.75, true), {}, 3450, 7.75, true},
        {"bold once below 15", kLongPrompt, font("Arial", 9.75), {.start = 15, .boldBelow15 = true}, 3975, 9, true},
        {"regular while it fits at 15", "a red thing", font("Arial", 9.75), {.start = 15, .boldBelow15 = true}, 3975, 15,
         false},
    };
    for (const Case& c : cases) {
        Label& l = label(c.font);
        EXPECT_EQ(textfit::shrinkLabel(l, c.text, c.limit, c.how), c.size) << c.name;
        EXPECT_EQ(l.FontSize(), c.size) << c.name;
        EXPECT_EQ(l.FontBold(), c.bold) << c.name;
        EXPECT_EQ(l.Caption(), c.text) << c.name;
        EXPECT_TRUE(l.ToolTipText().isEmpty()) << c.name;
        EXPECT_EQ(l.Left(), 540) << c.name;
        EXPECT_EQ(l.Top(), 1200) << c.name;
    }
}

TEST_F(TextFitTest, BelowSixPointsTheTextIsCutWithAnEllipsisAndShowsWholeAsItsTooltip)
{
    Label& l = label(font("Arial", 14, true));
    l.setToolTipText("Hold mouse down to see image.");
    EXPECT_EQ(textfit::shrinkLabel(l, kEndless, 3450), 6);
    EXPECT_TRUE(l.Caption().endsWith(QChar(0x2026)));
    EXPECT_TRUE(kEndless.startsWith(l.Caption().chopped(1)));
    EXPECT_LE(l.Width(), 3450 + 15);
    EXPECT_EQ(l.ToolTipText(), kEndless);

    // Fitted again with a text that fits, the label loses the tooltip the cut gave it.
    textfit::shrinkLabel(l, "cat", 3450, {.start = 14});
    EXPECT_EQ(l.Caption(), "cat");
    EXPECT_EQ(l.FontSize(), 14);
    EXPECT_TRUE(l.ToolTipText().isEmpty());

    // A tooltip of its own stays while the text fits.
    l.setToolTipText("Click for instructions.");
    textfit::shrinkLabel(l, "dog", 3450, {.start = 14});
    EXPECT_EQ(l.ToolTipText(), "Click for instructions.");
}

TEST_F(TextFitTest, TheMeasuringFormGivesTheSizeOfTheStepsAndStopsAtSixPoints)
{
    struct Case {
        QString text;
        double start, limit;
        bool bold, boldBelow15;
        double size;
    } cases[] = {
        {"x", 24, 2300, false, false, 24},
        {"A rather long answer text", 24, 2300, false, false, 10},
        {"A rather long answer text", 24, 2300, true, false, 9},
        {"A rather long answer text", 18, 2300, false, true, 9},
        {kEndless, 18, 2055, false, true, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textfit::measuredSize(c.text, c.start, c.limit, c.bold, c.boldBelow15), c.size) << c.text.toStdString();
}

TEST_F(TextFitTest, AMeasuredFitCutsWhatDoesNotFitAtSixPoints)
{
    Label& l = label(font("Arial", 18), 2055);
    EXPECT_EQ(textfit::fitMeasured(l, "A rather long answer text", 18, 2055, false, true), 8);
    EXPECT_TRUE(l.FontBold());
    EXPECT_EQ(l.Caption(), "A rather long answer text");

    EXPECT_EQ(textfit::fitMeasured(l, kEndless, 18, 2055, false, true), 6);
    EXPECT_TRUE(l.Caption().endsWith(QChar(0x2026)));
    EXPECT_LE(textWidthTwips(l.Font(), l.Caption()), 2055);
    EXPECT_EQ(l.ToolTipText(), kEndless);
}

// ---- Front pages ------------------------------------------------------------------------------

void fillPairs(const QStringList& fixed, const QStringList& jumbled)
{
    auto& m = RORozoModule;
    const int n = int(fixed.size());
    m.ItemCount = n;
    m.FixedItems.resize(n + 1);
    m.JumbledItems.resize(n + 1);
    m.ShuffledItems.resize(n + 1);
    for (int i = 0; i < n; ++i) {
        m.FixedItems[i] = fixed[i];
        m.JumbledItems[i] = jumbled[i];
    }
    m.CaptionBanner = "Corvandel";
    m.ExerciseFileName = "animals.QXL";
}

const QString kLongItem = "the small brown dog that always sleeps under the kitchen table after lunch";

TEST_F(TextFitTest, ALongItemOnAFrontPageListShowsCutOnItsOneLineAndWholeAsItsTooltip)
{
    fillPairs({"cat", kLongItem, "cow", "hen", "pig", "fox"}, {"chat", "chien", kLongItem, "poule", "cochon", "renard"});
    frmTextFront& page = F<frmTextFront>();
    page.Show();
    Label& row = page.Label3(1);
    EXPECT_TRUE(row.Caption().startsWith(" the small brown dog"));
    EXPECT_TRUE(row.Caption().endsWith(QChar(0x2026)));
    EXPECT_LE(textWidthTwips(row.Font(), row.Caption()), row.Width());
    EXPECT_EQ(row.ToolTipText(), " " + kLongItem);
    EXPECT_EQ(page.Label4(2).ToolTipText(), " " + kLongItem);
    EXPECT_EQ(page.Label3(0).Caption(), " cat");
    EXPECT_TRUE(page.Label3(0).ToolTipText().isEmpty());
    tk::saveCapture(page, "text_front_long_item");

    // Scrolled on, the row shows a short item whole and the tooltip goes.
    tk::mouseDown(page.Command3);
    EXPECT_EQ(page.Label3(1).Caption(), " cow");
    EXPECT_TRUE(page.Label3(1).ToolTipText().isEmpty());
    EXPECT_EQ(page.Label3(0).ToolTipText(), " " + kLongItem);
}

TEST_F(TextFitTest, ALongItemOnTheSoundPageListShowsCut)
{
    fillPairs({"a", "b"}, {kLongItem + " " + kLongItem, "cat"});
    frmSoundFront& page = F<frmSoundFront>();
    page.Show();
    EXPECT_TRUE(page.Label4(0).Caption().endsWith(QChar(0x2026)));
    EXPECT_LE(textWidthTwips(page.Label4(0).Font(), page.Label4(0).Caption()), page.Label4(0).Width());
    EXPECT_EQ(page.Label4(1).Caption(), " cat");
}

} // namespace

#include "shell/Scores.h"

TEST(Scores, APercentageIsTheWholePartOfRightAnswersAmongAttempts)
{
    struct Case { long long right, attempts; int shown; };
    for (const Case c : {Case{29, 50, 58}, Case{2, 3, 66}, Case{1, 3, 33}, Case{3, 3, 100},
                         Case{0, 7, 0}, Case{0, 0, 0}, Case{3000000000LL, 3000000000LL, 100}})
        EXPECT_EQ(scores::percentRight(c.right, c.attempts), c.shown) << c.right << "/" << c.attempts;
}

namespace {

TEST_F(TextFitTest, AStringTableTextShowsWholeInItsLabelsBoxSmallerOnlyWhenItMustAndCutOnlyBelowSixPoints)
{
    struct Case {
        const char* name;
        QString text;
        double width, height;
        bool autoSize;
        double size;   // the size reached
        bool cut;
    } cases[] = {
        {"fits at its own size", "Restart", 1455, 375, false, 12, false},
        {"one word too wide", "Recommencer", 1455, 375, false, 10, false},
        {"two lines too high for one", "Cyfanswm Posibl :", 1440, 300, false, 7, false},
        {"wraps where the label grows downwards", "Abbinamenti corretti", 1275, 375, true, 10, false},
        {"too long even at 6 points", kEndless, 1455, 375, false, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label& l = label(font("Arial", 12, true), c.width);
        l.setHeight(c.height);
        l.setAlignment(vbCenter);
        l.setWordWrap(c.autoSize);
        l.setAutoSize(c.autoSize);
        l.setToolTipText("stale");
        EXPECT_EQ(textfit::fitInBox(l, c.text), c.size);
        EXPECT_EQ(l.FontSize(), c.size);
        EXPECT_EQ(l.Width(), c.width);
        EXPECT_EQ(l.Caption().endsWith(QChar(0x2026)), c.cut) << l.Caption().toStdString();
        if (c.cut)
            EXPECT_EQ(l.ToolTipText(), c.text);
        else
            EXPECT_EQ(l.Caption(), c.text);
    }
    // Inside a border the text keeps a pixel clear of it on each side.
    Label& button = label(font("Arial", 9.75, true), 810);
    button.setHeight(330);
    button.setBorderStyle(1);
    EXPECT_LT(textfit::fitInBox(button, "Chwarae"), 9.75);
    EXPECT_LE(textWidthTwips(button.Font(), "Chwarae"), 810 - 4 * kTwipsPerPixel);
    EXPECT_EQ(button.Caption(), "Chwarae");
    // A fit from a given size starts there again, so a shorter text grows back.
    Label& l = label(font("Arial", 12, true), 1455);
    l.setHeight(375);
    textfit::fitInBox(l, "Recommencer");
    EXPECT_EQ(textfit::fitInBox(l, "Restart", 12), 12);
}

TEST_F(TextFitTest, ABoxFitTurnsBoldBelowFifteenWhenAskedAndCutsOnEveryLineTheBoxHolds)
{
    Label& l = label(font("Arial", 12), 2415);
    l.setHeight(1095);
    const textfit::Shrink answer{.start = 20, .boldBelow15 = true};
    EXPECT_EQ(textfit::fitInBox(l, "dog", answer), 20);
    EXPECT_FALSE(l.FontBold());
    // Ninety characters: several lines, the largest size at which they all show, bold.
    const QString sentence = "Le week-end, j'aide mes parents au magasin et je promène le chien au parc près de la rivière.";
    const double size = textfit::fitInBox(l, sentence, answer);
    EXPECT_LT(size, 15);
    EXPECT_GE(size, 8);
    EXPECT_TRUE(l.FontBold());
    EXPECT_EQ(l.Caption(), sentence);
    EXPECT_TRUE(textfit::fitsBox(l.Font(), sentence, 2415, 1095));
    EXPECT_FALSE(textfit::fitsBox(font("Arial", size + 1, true), sentence, 2415, 1095));
    // Too long even at 6 points: as much as the box's lines hold, then "…".
    QString endless;
    for (int i = 0; i < 8; ++i)
        endless += kEndless + u' ';
    textfit::fitInBox(l, endless.trimmed(), answer);
    EXPECT_EQ(l.FontSize(), 6);
    EXPECT_TRUE(l.Caption().endsWith(QChar(0x2026)));
    EXPECT_GT(l.Caption().size(), kEndless.size());
    EXPECT_TRUE(textfit::fitsBox(l.Font(), l.Caption(), 2415, 1095));
    EXPECT_EQ(l.ToolTipText(), endless.trimmed());
}

TEST_F(TextFitTest, ABoldTextTooWideEvenAtSixPointsTakesRegularLettersBeforeItIsCut)
{
    // Twenty French words: bold letters need a third line even at 6 points, regular ones do not.
    const QString text = tk::longestItems(600)[15];
    ASSERT_FALSE(textfit::fitsBox(font("Arial", 6, true), text, 3495, 345));
    Label& l = label(font("Arial", 14, true));
    l.setHeight(345);
    const double size = textfit::fitInBox(l, text);
    EXPECT_EQ(l.Caption(), text);
    EXPECT_TRUE(l.ToolTipText().isEmpty());
    EXPECT_FALSE(l.FontBold());
    EXPECT_TRUE(textfit::fitsBox(l.Font(), text, 3495, 345));
    EXPECT_FALSE(textfit::fitsBox(font("Arial", size + 1, false), text, 3495, 345));
    // What regular letters do not hold either stays bold and is cut.
    Label& cut = label(font("Arial", 14, true));
    cut.setHeight(345);
    textfit::fitInBox(cut, text + u' ' + text);
    EXPECT_TRUE(cut.FontBold());
    EXPECT_EQ(cut.FontSize(), 6);
    EXPECT_TRUE(cut.Caption().endsWith(QChar(0x2026)));
}

TEST_F(TextFitTest, AWholeTextKeepsTheTailsOfItsLastLineInsideTheBox)
{
    // Two lines at 14 points need some 43 pixels down to the tail of the y in "younger"; the
    // box has 41, enough only down to the last line's baseline.
    const QString text = "What are you saying to your younger sister?";
    Label& l = label(font("Arial", 14, true), 3600);
    form_->Show();
    l.setWordWrap(true);
    l.setHeight(615);
    EXPECT_GT(textfit::wrappedHeight(l.Font(), text, 3600), 615);
    EXPECT_FALSE(textfit::fitsBox(l.Font(), text, 3600, 615));
    const double size = textfit::fitInBox(l, text, 14);
    EXPECT_LT(size, 14);
    EXPECT_GE(size, 8);
    EXPECT_EQ(l.Caption(), text);
    EXPECT_LE(textfit::wrappedHeight(l.Font(), text, 3600), 615);
    EXPECT_TRUE(tk::captionFaults(*form_).isEmpty()) << tk::captionFaults(*form_).join(u'\n').toStdString();
    // Drawn at 14 points the same text is found cut.
    l.setFontSize(14);
    EXPECT_EQ(tk::captionFaults(*form_).size(), 1);
}

// A long text is laid out only as far as its box needs: whether it fits, and the size it
// takes where it does, are those of the whole text laid out at once.
TEST_F(TextFitTest, ALongTextFitsItsBoxExactlyWhenTheWholeTextLaidOutDoes)
{
    auto repeated = [](const QString& piece, int size) {
        QString text;
        while (text.size() < size)
            text += piece;
        return text.left(size);
    };
    const Font f = font("Arial", 8, true);
    auto whole = [&f](const QString& text, double width) {
        const QRectF r = QFontMetricsF(f.toQFont(), &measureDevice())
                             .boundingRect(QRectF(0, 0, px(width), 1e6), Qt::TextWordWrap, text);
        return QSizeF(twips(r.width()), twips(r.height()));
    };
    struct Case {
        const char* name;
        QString text;
        double width;
    } cases[] = {
        {"words at the limit", repeated("and more words ", 32767), 8235},
        {"narrow letters first, wide ones after", repeated("il ", 3000) + repeated("WWMM ", 29000), 5055},
        {"lines of their own", repeated("a line\n", 20000), 8235},
        {"one word", QString(32767, u'x'), 8235},
        {"one long word after a few", "a few words first " + QString(5000, u'm'), 8235},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSizeF need = whole(c.text, c.width);
        EXPECT_EQ(textfit::wrappedHeight(f, c.text, c.width), need.height());
        EXPECT_EQ(textfit::wrappedWithin(f, c.text, c.width, {1e9, need.height()}), need);
        const bool wide = need.width() > c.width;
        EXPECT_EQ(textfit::fitsBox(f, c.text, c.width, need.height()), !wide);
        EXPECT_FALSE(textfit::fitsBox(f, c.text, c.width, need.height() - 1));
        // A box too small for it: what it gives is past the box as the whole is.
        const QSizeF part = textfit::wrappedWithin(f, c.text, c.width, {c.width, need.height() / 3});
        EXPECT_TRUE(part.height() > need.height() / 3 || part.width() > c.width);
        EXPECT_LE(part.height(), need.height());
    }
}

// A page of long texts one under the other (a dialogue's fourteen lines at their limit) measures
// each for its height, then fits each to the box that height gives it: what was laid out for
// the height is not laid out again to see that the text shows whole there.
TEST_F(TextFitTest, ALongTextMeasuredForItsHeightIsNotLaidOutAgainInThatBox)
{
    const Font f = font("Arial", 6, true);
    constexpr double kWidth = 8235;
    QStringList texts;
    std::vector<double> heights;
    for (int k = 0; k < 14; ++k) {
        QString text = QStringLiteral("Line %1").arg(k);
        while (text.size() < 32767)
            text += QStringLiteral(" and more words");
        texts << text.left(32767);
        heights.push_back(textfit::wrappedHeight(f, texts.back(), kWidth));
    }
    const qsizetype before = textfit::laidOutCharacters();
    for (int k = 0; k < 14; ++k) {
        Label& l = label(f, kWidth);
        l.setWordWrap(true);
        l.Move(540, 0, kWidth, heights[size_t(k)]);
        l.setCaption(texts[k]);
        textfit::growInBox(l, texts[k], 6);
        EXPECT_EQ(l.FontSize(), 6) << k;
        EXPECT_EQ(l.Caption(), texts[k]) << k;
    }
    EXPECT_EQ(textfit::laidOutCharacters() - before, 0);
}

// A text far too long for its box is laid out only a little beyond what the box holds at each
// size tried and for its cut: all told, less than a quarter of the text.
TEST_F(TextFitTest, ATextFarTooLongForItsBoxIsNotLaidOutWhole)
{
    for (const bool bold : {false, true}) {
        QString text;
        while (text.size() < 32767)
            text += QStringLiteral("words that differ %1 ").arg(text.size());
        text = text.left(32767);
        Label& l = label(font("Arial", 12, bold));
        l.setWordWrap(true);
        const qsizetype before = textfit::laidOutCharacters();
        textfit::fitInBox(l, text);
        EXPECT_EQ(l.FontSize(), 6) << bold;
        EXPECT_TRUE(l.Caption().endsWith(QChar(0x2026))) << bold;
        EXPECT_LT(textfit::laidOutCharacters() - before, text.size() / 4) << bold;
    }
}

// A text on one line is cut where the whole text is wider than its place, also when its
// first hundreds of characters fit there.
TEST_F(TextFitTest, ATextOnOneLineIsCutOnlyWhereTheWholeTextIsTooWide)
{
    const Font f = font("Arial", 10);
    for (const int length : {40, 600, 5000}) {
        SCOPED_TRACE(length);
        QString text;
        while (text.size() < length)
            text += QStringLiteral("word ");
        text = text.left(length);
        const double whole = textWidthTwips(f, text);
        EXPECT_EQ(textfit::elided(f, text, whole), text);
        const double less = whole - 200;
        const QString cut = textfit::elided(f, text, less);
        EXPECT_TRUE(cut.endsWith(QChar(0x2026)));
        EXPECT_LE(textWidthTwips(f, cut), less);
        EXPECT_GT(cut.size(), length - 50);
    }
}

TEST_F(TextFitTest, ATextShrunkOnOneLineTakesTheRowsSecondLineWhereThatKeepsItLargerOrWhole)
{
    const QString twelve = "Le week-end, j'aide mes parents au magasin et je promène le chien.";
    struct Case {
        const char* name;
        QString text;
        double rowHeight;
        bool takesRow;
    } cases[] = {
        {"short enough for one line", "a red thing", 375, false},
        {"a row of two lines", twelve, 375, true},
        {"a row of one line only", twelve, 255, false},
        {"cut on one line, whole on two", kEndless, 675, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label& l = label(font("Arial", 15), 3975);
        form_->Show();
        const double reached = textfit::shrinkLabel(l, c.text, 3975, {.start = 15, .boldBelow15 = true});
        l.setAutoSize(false);
        l.setWidth(3975);
        const QRectF row(540, 1200, 3975, c.rowHeight);
        EXPECT_EQ(textfit::growInto(l, c.text, row, 15, true), c.takesRow);
        if (c.takesRow) {
            EXPECT_EQ(l.Caption(), c.text);
            EXPECT_EQ(QRectF(l.Left(), l.Top(), l.Width(), l.Height()), row);
            EXPECT_GE(l.FontSize(), reached);
            EXPECT_TRUE(tk::captionFaults(*form_).isEmpty()) << tk::captionFaults(*form_).join(u'\n').toStdString();
        } else {
            EXPECT_EQ(l.FontSize(), reached);
        }
        EXPECT_TRUE(tk::smallTextFaults(*form_).isEmpty()) << tk::smallTextFaults(*form_).join(u'\n').toStdString();
    }
}

} // namespace

namespace {

// A window with an instruction label over a band, a button below it and a panel round both.
class BandTrial : public Form {
public:
    BandTrial() : Form("frmBandTrial") { setClientSize(11880, 8205); }
    Shape Shape1{this, "Shape1"};
    Label Label1{this, "Label1"};
    CommandButton Command1{this, "Command1"};
};

using RisingFit = tk::ScreenTest;

TEST_F(RisingFit, AnInstructionTakesTheFreeRoomBelowItsBandBeforeGoingUnderEightPoints)
{
    const QString text = tk::longestInstructions(600, 200);
    constexpr double kTop = 240, kBottom = 600 - kTwipsPerPixel, kHighest = 60;
    struct Case {
        const char* what;
        QRectF button;       // the control below
        QRectF panel;        // the panel the label stands on (empty: none)
        double design;       // the label's own size
        bool readable;       // 8 points or more reached
        double lowest;       // how far the label may reach down
        bool hidden = false; // the control below not shown
    } cases[] = {
        {"room below", {240, 2400, 1200, 495}, {}, 9.75, true, 2400 - 30},
        {"a button a pixel below the band", {240, 600, 1200, 495}, {}, 9.75, false, kBottom},
        // One shown later would stand over the lines.
        {"a hidden button a little below the band", {3000, 660, 1200, 495}, {}, 9.75, false, 660 - 30, true},
        {"a button beside the column", {7000, 700, 1200, 495}, {}, 9.75, true, 8205 - 30},
        {"a panel's bottom", {240, 6000, 1200, 495}, {0, 0, 11880, 1400}, 9.75, true, 1400 - 30},
        {"a label designed under 8 points", {240, 2400, 1200, 495}, {}, 7, false, kBottom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = std::make_unique<BandTrial>();
        f->Command1.Move(c.button.left(), c.button.top(), c.button.width(), c.button.height());
        f->Command1.setCaption("Next");
        f->Command1.setVisible(!c.hidden);
        if (c.panel.isEmpty())
            f->Shape1.setVisible(false);
        else
            f->Shape1.Move(c.panel.left(), c.panel.top(), c.panel.width(), c.panel.height());
        Label& l = f->Label1;
        l.Move(240, kTop, 6000, kBottom - kTop);
        l.setFont(font("Arial", c.design, true));
        f->Show();
        const double size = textfit::fitRising(l, text, kTop, kBottom, kHighest);
        EXPECT_EQ(l.Caption(), text);
        EXPECT_EQ(size >= kReadableSize, c.readable) << size;
        EXPECT_TRUE(textfit::fitsBox(l.Font(), text, l.Width(), l.Height()));
        EXPECT_GE(l.Top(), kHighest);
        EXPECT_LE(l.Top() + l.Height(), c.lowest);
        // It reaches down no further than 8 points need.
        if (c.readable) {
            EXPECT_LT(size, 9);
        }
        EXPECT_TRUE(tk::captionFaults(*f).isEmpty()) << tk::captionFaults(*f).join(u'\n').toStdString();
    }
}

} // namespace
